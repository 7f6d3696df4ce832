#pragma once
// The armoury's tutorial: the first visit's two steps (unlock the second weapon, then start)
// and the later visits' hints on the commando and power-up tabs. The screen and its list
// entries report what the player did; this room decides what the tutorial lets through, and
// alone shows, turns and removes the arrow, the message and the covers.
#include "eng/Geometry.h"
#include "eng/Ref.h"

namespace eng {
class ColorLayer;
class Menu;
class Node;
class ScrollView;
class Sprite;
}  // namespace eng
class CustomMenuItemImage;

class ArmouryTutorial {
public:
    // The weapon the first visit has the player unlock, and the rounds it comes with.
    static constexpr int TUTORIAL_WEAPON = 2;
    static constexpr int TUTORIAL_WEAPON_AMMO = 200;

    // screen: the armoury's layer, which owns this room; visible: the size it is laid out for
    // (the screen's own, set when it is built).
    ArmouryTutorial(eng::Node& screen, const eng::Size& visible) : screen_(screen), visible_(visible) {}

    // A hint of a later visit: the message and an arrow turned towards the tab.
    void showHint(eng::Node* tab, const eng::Vec2& message, const char* text, const eng::Vec2& arrow);
    // The first visit's unlock step, in two parts around the list's scroll to the second
    // weapon: the lock and the message first, then the covers over all but its unlock button.
    void beginUnlockStep();
    void coverForUnlockStep(eng::Sprite* board, eng::ScrollView* list, eng::Node* weaponTwo,
                            CustomMenuItemImage* unlockButton);

    // A weapon's unlock button was tapped: false when the tutorial holds the tap back (the
    // first visit lets only the second weapon be unlocked).
    bool onUnlockTapped(int weaponId);
    // A weapon's unlock completed: on the first visit, the tutorial weapon's rounds and the
    // start step (only start may be pressed then).
    void onWeaponUnlocked(eng::Sprite* board, eng::ScrollView* list, eng::Menu* startBackMenu,
                          CustomMenuItemImage* startButton);
    // The first weapon ever taken out of the selection ends the tutorial's locks.
    void onFirstWeaponUnselected();
    // The arrow, the message and the covers go; the locks stay.
    void removeSprites();

    bool isLocked() const { return locked_; }
    bool allowsStart() const { return !locked_ || startAllowed_; }
    bool allowsAmmo() const { return ammoEnabled_; }
    bool allowsWeaponSelection() const { return weaponSelectionEnabled_; }
    bool isStartAllowed() const { return startAllowed_; }
    eng::Sprite* message() const { return message_; }
    eng::Sprite* arrow() const { return arrow_; }
    eng::ColorLayer* boardCover() const { return boardCover_; }
    eng::ColorLayer* listCover() const { return listCover_; }
    eng::ColorLayer* itemCover() const { return itemCover_; }

private:
    // Turns the arrow towards the node, and keeps it turned while the node moves (the list
    // scrolls into place), whatever the screen's size. beside: the arrow also moves up to the
    // target's left, so nothing stands between them.
    void pointArrowAt(eng::Node* target, bool beside = false);
    void aimArrow();

    eng::Node& screen_;
    const eng::Size& visible_;
    bool locked_ = false;
    bool startAllowed_ = false;
    bool ammoEnabled_ = true;
    bool weaponSelectionEnabled_ = true;
    eng::Sprite* message_ = nullptr;
    eng::Sprite* arrow_ = nullptr;
    eng::ColorLayer* boardCover_ = nullptr;
    eng::ColorLayer* listCover_ = nullptr;
    eng::ColorLayer* itemCover_ = nullptr;
    eng::RefPtr<eng::Node> arrowTarget_;
    bool arrowBeside_ = false;
};
