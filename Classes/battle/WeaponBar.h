#pragma once
// The weapon bar: the three chosen weapons' buttons with their ammunition, the weapon in the
// hero's hands, the loaded rounds and the reload after each shot.
#include "eng/Geometry.h"

namespace eng {
class Menu;
class Node;
class Ref;
}  // namespace eng
class _GamePlayLayer;
class WeaponIconMenuItemImage;
struct BattleRooms;

class WeaponBar {
public:
    WeaponBar(_GamePlayLayer& battle, BattleRooms& rooms) : battle_(battle), rooms_(rooms) {}

    // The best weapon of the chosen three that has ammunition, or the starting weapon.
    int findSelectedWeapon() const;
    void chooseStartingWeapon() { selected_ = findSelectedWeapon(); }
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

    int selected() const { return selected_; }
    WeaponIconMenuItemImage* selectedButton() const { return selectedButton_; }
    bool isReloading() const { return reloading_; }

private:
    // Swaps the pictures of the strip's icons whose state changed; false when the strip must
    // be built anew (another clip size, or a picture of another size).
    bool refreshClipIcons(eng::Node* strip, int loaded, int size);
    void buildClipIcons(eng::Node* strip, int loaded, int size);
    // One button of the bar at x; returns the room it takes.
    float addWeaponButton(eng::Menu* menu, int slot, int id, float x);
    void selectWeaponButton(WeaponIconMenuItemImage* button);
    void runReloadAfter(float delay);

    _GamePlayLayer& battle_;
    BattleRooms& rooms_;
    int selected_ = 1;
    WeaponIconMenuItemImage* selectedButton_ = nullptr;
    WeaponIconMenuItemImage* defaultButton_ = nullptr;
    bool reloading_ = false;
    eng::Menu* menu_ = nullptr;
};
