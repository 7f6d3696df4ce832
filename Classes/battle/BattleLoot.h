#pragma once
// What the battle pays: gold for every kill, gems for every third, the bonus coin a kill drops
// for the player to tap, and the coin bag of a won battle.
#include "battle/BattleState.h"

namespace eng {
class Menu;
class Node;
class Ref;
class Sprite;
struct Size;
struct Vec2;
}  // namespace eng
class BattleFacts;
class CustomMenuItemImage;
class HeadUpDisplay;
struct BattleStage;

class BattleLoot {
public:
    BattleLoot(const BattleStage& stage, const BattleState& state, BattleState::Loot& mine, HeadUpDisplay& hud,
               BattleFacts& facts)
        : stage_(stage), state_(state), mine_(mine), hud_(hud), facts_(facts) {}

    // The menu the bonus coins are tapped in.
    void build();
    // Gems jump out of a zombie that died at place (in the field) with a box of size.
    void dropGems(const eng::Vec2& place, const eng::Size& size);
    void payKillGold(int kind);
    void produceGemsOnZombieDie(const eng::Vec2& point, int amount);
    // A bonus coin jumps from the point (screen coordinates); its value is drawn when it is
    // tapped, so the amount decides nothing.
    void goldCoinAnimation(const eng::Vec2& point, int amount);
    void enableGoldCoinAfterAnimation(eng::Node* coin);
    void clickOnGold(eng::Ref* sender);
    void removeGoldCoinAndIncrementGoldScore(eng::Node* coin, int amount);
    void updateGoldScore();
    void updateCollectedGems();
    void animateGamewincoinBagJumpAnimation(const eng::Vec2& point);
    void setUnlockButtonClickflag();
    void gameWinCoinBagClicked();
    void animateCoinValueLabelOnGameWin(const eng::Vec2& point, eng::Node* parent, int amount);

    // The bonus coin now on the field, if any.
    eng::Node* bonusCoin() const;
    eng::Node* bagGlow() const;
    // The battle's children were removed.
    void forget();

private:
    // The bag's three coins fly to the gold counter, each paying the value.
    void flyBagCoins(int value);
    void addGold(int amount);
    // The counter steps towards the battle's gold at this interval.
    void countGoldEvery(float seconds);

    const BattleStage& stage_;
    const BattleState& state_;
    BattleState::Loot& mine_;
    HeadUpDisplay& hud_;
    BattleFacts& facts_;
    eng::Menu* coinMenu_ = nullptr;
    eng::Node* coinBagContainer_ = nullptr;
    eng::Menu* coinBagMenu_ = nullptr;
    CustomMenuItemImage* coinBag_ = nullptr;
    eng::Sprite* coinBagGlow_ = nullptr;
    bool coinBagClickable_ = false;
};
