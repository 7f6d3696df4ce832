#pragma once
// What the battle's popups ask of the battle behind them: start it again, or leave it for
// another screen. The battle layer answers; the popups need not know it.
#include <string>

class BattlePopupHost {
public:
    virtual ~BattlePopupHost() = default;
    // Builds the battle anew and leaves this one; the popup asking goes with it.
    virtual void resetGame() = 0;

    // Leaves the battle for a registered scene ("map", "prep"); false (logged) when there is none.
    static bool leaveBattleFor(const std::string& sceneName);
};
