#pragma once
// The battle's tutorial: the step it is at, the pauses that wait for the player's tap, the
// cover, arrow and message of each step, and whether taps on the field fire yet.
#include "battle/BattleState.h"
#include "eng/Geometry.h"
#include "eng/Node.h"
#include "eng/Ref.h"

namespace eng {
class Node;
}
class BattleLoot;
class PowerUpBar;
struct BattleStage;

class BattleTutorial {
public:
    BattleTutorial(const BattleStage& stage, const BattleState& state, BattleState::Tutorial& mine,
                   const BattleLoot& loot, PowerUpBar& powerUps)
        : stage_(stage), state_(state), mine_(mine), loot_(loot), powerUps_(powerUps) {}

    // A player who never shot a zombie starts the tutorial a while into the first battle; one
    // who left during the bomb step meets that step again a while into the next one.
    // Also reads the tutorial's flags for the battle.
    void begin();
    void startDemo();
    void checkForSecondTap();
    void removeDemoSprite();
    // A tap on the field: counted; a waiting first or second step moves on.
    void onTap();
    // A zombie died: the shooting steps give way to the coin.
    void onKill();
    void onCoinLanded();
    // The first coin the player ever collects: the bomb step follows a little later.
    void onFirstCoinCollected();
    // A power-up was pressed; false when the bomb step refuses it.
    bool onPowerUpPressed(int id);
    void onBagLanded();
    void onBagCollected();

    void setBattleStarted(bool started) { mine_.battleStarted = started; }
    // The battle's children were removed.
    void forget();

private:
    // What a step's target is called while its arrow points at it.
    static constexpr const char* TARGET_NAME = "tutorialTarget";
    eng::Node* stepTarget();
    void showPowerUpsWithoutBomb();
    void showDemoStep(eng::Node* target, bool pulse, const eng::Vec2& arrow, float rotation,
                      const eng::Vec2& message, const char* text);
    void resumeBattle();
    void runFirstTap();
    void runSecondTap();

    const BattleStage& stage_;
    const BattleState& state_;
    BattleState::Tutorial& mine_;
    const BattleLoot& loot_;
    PowerUpBar& powerUps_;
    // The bomb step offered again in a later battle, after a player left it unfinished.
    bool repeatingBombStep_ = false;
    // Held so that a step's nodes stay valid whatever happens to the target meanwhile.
    eng::RefPtr<eng::Node> demoTarget_;
    eng::RefPtr<eng::Node> demoCover_;
    eng::RefPtr<eng::Node> demoArrow_;
    eng::RefPtr<eng::Node> demoMessage_;
    float demoTargetScale_ = 1.f;
};
