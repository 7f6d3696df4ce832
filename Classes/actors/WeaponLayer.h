#pragma once
// One projectile in flight, the hero's or a zombie's: an invisible layer holding the picture
// and what hit resolution needs to know about the shot.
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

    // Common::arrayOfWeapon is the list hit resolution scans; these keep it in step.
    static void addToFlightList(WeaponLayer* projectile);
    static void removeFromFlightList(WeaponLayer* projectile);
    static bool isInFlightList(const WeaponLayer* projectile);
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
};
