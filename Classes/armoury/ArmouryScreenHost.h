#pragma once
// What the armoury's list entries ask of the screen that owns them. The screen implements it;
// the entries know only this, so the screen may include them without their including it.
namespace eng {
class Node;
struct Vec2;
}  // namespace eng
class ArmouryTutorial;

class ArmouryScreenHost {
public:
    static constexpr int MAX_SELECTED_WEAPONS = 3;

    // The screen's layer (the entries' buttons name it as their target).
    virtual eng::Node* screenNode() = 0;
    // Brings the entry with the node's tag fully into view.
    virtual void clickOnScrollItem(eng::Node* node) = 0;
    virtual void showInsufficientBalanceMessage(const eng::Vec2& point, eng::Node* node) = 0;
    virtual void showArrowIndicatorOnGold() = 0;
    virtual void showArrowIndicatorOnGems() = 0;
    // Appends the weapon to "selected_weapons", shows its tick and refreshes the strip.
    virtual void addWeaponToSelection(int identifier) = 0;
    // A weapon's unlock completed (the tutorial may move on to its start step).
    virtual void onWeaponUnlocked() = 0;
    // The entries report the player's taps to the tutorial, which decides.
    virtual ArmouryTutorial& getTutorial() = 0;

protected:
    ~ArmouryScreenHost() = default;
};
