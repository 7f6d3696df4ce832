#pragma once
// How the battle ends: the hero's health running out or an innocent too many loses it; the
// last scripted zombie killed wins it, with the coin bag, the white flash and the result popup.
namespace eng {
class Node;
}
class _GamePlayLayer;
struct BattleRooms;

class BattleOutcome {
public:
    BattleOutcome(_GamePlayLayer& battle, BattleRooms& rooms) : battle_(battle), rooms_(rooms) {}

    // The lost flag outlives the battle: the popups and the app read it after the battle left.
    static bool isBattleLost();
    static void clearBattleLost();

    void decreaseCommandoHealth(int damage);
    void gameOver();
    void checkForGameWinCondition(eng::Node* node);
    void addWhiteLayer();
    void showGameOverPopup();
    // The rate-us prompt is due after this battle (also decides the ad panel of the popups).
    bool isRateUsDue() const;
    // A layer over the battle that takes every tap.
    void blockTouches();
    bool isWon() const { return won_; }

private:
    void sendFirstBattleEnded() const;
    // The result popup with the rate-us prompt over it when one is due.
    void showResult(eng::Node* popup, int popupZ, bool rateUs, int promptZ);

    _GamePlayLayer& battle_;
    BattleRooms& rooms_;
    bool won_ = false;
};
