#pragma once
// The weapon bar: the three chosen weapons' buttons with their ammunition, the weapon in the
// hero's hands, the loaded rounds and the reload after each shot.
#include "battle/BattleState.h"
#include "eng/Geometry.h"

namespace eng {
class Menu;
class Node;
class Ref;
}  // namespace eng
class HeadUpDisplay;
class WeaponIconMenuItemImage;
struct BattleStage;

class WeaponBar {
public:
    WeaponBar(const BattleStage& stage, BattleState::Weapons& mine, HeadUpDisplay& hud)
        : stage_(stage), mine_(mine), hud_(hud) {}

    // The best weapon of the chosen three that has ammunition, or the starting weapon.
    int findSelectedWeapon() const;
    void chooseStartingWeapon() { mine_.selected = findSelectedWeapon(); }
    void build();
    void clickOnWeaponIcons(eng::Ref* sender);
    // The hero fired one shot.
    void decreaseWeaponCount();
    void showWeaponClipSize();
    void reloadCommandoGun();
    // A tap on the field: the hero shoots there, or an empty clip starts the reload.
    void fireAtTouch(const eng::Vec2& location);
    void cancelReload();
    // The battle is won: the buttons take no more taps.
    void disable();
    // The battle's children were removed.
    void forget();

    WeaponIconMenuItemImage* selectedButton() const { return selectedButton_; }

private:
    // Swaps the pictures of the strip's icons whose state changed; false when the strip must
    // be built anew (another clip size, or a picture of another size).
    bool refreshClipIcons(eng::Node* strip, int loaded, int size);
    void buildClipIcons(eng::Node* strip, int loaded, int size);
    // One button of the bar at x; returns the room it takes.
    float addWeaponButton(eng::Menu* menu, int slot, int id, float x);
    void selectWeaponButton(WeaponIconMenuItemImage* button);
    void runReloadAfter(float delay);

    const BattleStage& stage_;
    BattleState::Weapons& mine_;
    HeadUpDisplay& hud_;
    WeaponIconMenuItemImage* selectedButton_ = nullptr;
    WeaponIconMenuItemImage* defaultButton_ = nullptr;
    eng::Menu* menu_ = nullptr;
};
