#pragma once
// One projectile in flight, the hero's or a zombie's: an invisible layer holding the picture
// and what hit resolution needs to know about the shot.
#include <cstddef>
#include <string>

#include "eng/ColorLayer.h"
#include "eng/Sprite.h"

class WeaponLayer : public eng::ColorLayer {
public:
    using eng::ColorLayer::init;
    static constexpr int HERO_SIDE = 1;
    static constexpr int ZOMBIE_SIDE = 2;

    // image: the picture file; side: HERO_SIDE or ZOMBIE_SIDE; weaponKind: the hero's weapon
    // id or the shooting zombie's kind; row: the shooter's row (1 for the hero).
    static eng::RefPtr<WeaponLayer> create(const std::string& image, int side, int weaponKind,
                                           int damage, int row);
    bool init(const std::string& image, int side, int weaponKind, int damage, int row);

    void setWeaponTypeOfAttack(int type) { attackType = type; }
    int getSide() const { return side; }
    int getWeaponKind() const { return weaponKind; }
    int getDamage() const { return damage; }
    int getRow() const { return row; }
    int getAttackType() const { return attackType; }
    eng::Sprite* getPicture() const { return picture; }

    // Common::arrayOfWeapon is the list hit resolution scans, in the order the shots were fired;
    // these keep it in step. A crowd's volley is thousands long and dozens of shots leave it a
    // frame, so a shot leaving a long list only empties its place (the list may hold nulls);
    // compactFlightList closes the gaps in order, which the hit pass does once a frame. A short
    // list, or one half gaps, closes them at once.
    static void addToFlightList(WeaponLayer* projectile);
    static void removeFromFlightList(WeaponLayer* projectile);
    static bool isInFlightList(const WeaponLayer* projectile);
    static void compactFlightList();
    // A projectile that arrived untouched leaves the list and its parent.
    static void land(WeaponLayer* projectile);

    int side = HERO_SIDE;
    int weaponKind = 0;
    int damage = 0;
    int row = 1;
    // 1 for the hero's shots and the helicopter's aimed fire, 0 for the other zombies'.
    int attackType = 0;
    eng::Sprite* picture = nullptr;

private:
    // Where the shot stood in the list when last placed; checked before use, since tests and
    // the list's reset also change the list.
    std::size_t flightSlot_ = 0;
};
