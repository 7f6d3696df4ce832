#pragma once
// How the battle ends: the hero's health running out or an innocent too many loses it; the
// last scripted zombie killed wins it, with the white flash and the result popup after the
// coin bag.
#include "battle/BattleState.h"

struct BattleStage;
namespace eng {
class Node;
}

class BattleOutcome {
public:
    BattleOutcome(const BattleStage& stage, const BattleState& state, BattleState::Ending& mine)
        : stage_(stage), state_(state), mine_(mine) {}

    // True when the blow took the hero's last health.
    bool decreaseCommandoHealth(int damage);
    // True when the battle was lost now (it ends once: not after a win, not twice).
    bool gameOver();
    // True when the battle was won now: the last scripted zombie is dead and the field empty.
    bool checkForGameWinCondition();
    void addWhiteLayer();
    void showGameOverPopup();
    // The rate-us prompt is due after this battle (also decides the ad panel of the popups).
    bool isRateUsDue() const;
    // A layer over the battle that takes every tap.
    void blockTouches();

private:
    void sendFirstBattleEnded() const;
    // The result popup with the rate-us prompt over it when one is due.
    void showResult(eng::Node* popup, int popupZ, bool rateUs, int promptZ);

    const BattleStage& stage_;
    const BattleState& state_;
    BattleState::Ending& mine_;
};
