#pragma once
// What the battle pays: gold for every kill, gems for every third, the bonus coin a kill drops
// for the player to tap, and the coin bag of a won battle.
namespace eng {
class Menu;
class Node;
class Ref;
class Sprite;
struct Vec2;
}  // namespace eng
class _GamePlayLayer;
class CustomMenuItemImage;
class ZombieLayer;
struct BattleRooms;

class BattleLoot {
public:
    BattleLoot(_GamePlayLayer& battle, BattleRooms& rooms) : battle_(battle), rooms_(rooms) {}

    // The menu the bonus coins are tapped in.
    void build();
    void dropGems(ZombieLayer* zombie);
    void payKillGold(ZombieLayer* zombie);
    void produceGemsOnZombieDie(const eng::Vec2& point, int amount);
    void goldCoinAnimation(const eng::Vec2& point);
    void enableGoldCoinAfterAnimation(eng::Node* coin);
    void clickOnGold(eng::Ref* sender);
    void removeGoldCoinAndIncrementGoldScore(eng::Node* coin, int amount);
    void updateGoldScore();
    void updateCollectedGems();
    void animateGamewincoinBagJumpAnimation(const eng::Vec2& point);
    void setUnlockButtonClickflag();
    void gameWinCoinBagClicked();
    void animateCoinValueLabelOnGameWin(const eng::Vec2& point, eng::Node* parent, int amount);

    int gold() const { return gold_; }
    int gems() const { return gems_; }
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

    _GamePlayLayer& battle_;
    BattleRooms& rooms_;
    int gold_ = 0;
    int gems_ = 0;
    eng::Menu* coinMenu_ = nullptr;
    eng::Node* coinBagContainer_ = nullptr;
    eng::Menu* coinBagMenu_ = nullptr;
    CustomMenuItemImage* coinBag_ = nullptr;
    eng::Sprite* coinBagGlow_ = nullptr;
    bool coinBagClickable_ = false;
};
