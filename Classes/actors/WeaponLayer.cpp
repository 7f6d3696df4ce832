/*
 * Builds a projectile and keeps the shared flight list. A shot that hit resolution should see is
 * added with addToFlightList after creation, and land takes it out of both the list and the scene.
 * The list is optional: while it is null, adding and removing do nothing and lookups report false.
 */
#include "actors/WeaponLayer.h"

#include <algorithm>

#include "common/Common.h"

eng::RefPtr<WeaponLayer> WeaponLayer::create(const std::string& image, int side, int weaponKind,
                                             int damage, int row) {
    return eng::makeInit<WeaponLayer>(image, side, weaponKind, damage, row);
}

bool WeaponLayer::init(const std::string& image, int sideValue, int kindValue, int damageValue,
                       int rowValue) {
    if (!initWithColor(eng::Color4B(0, 255, 0, 0))) return false;
    side = sideValue;
    weaponKind = kindValue;
    damage = damageValue;
    row = rowValue;
    attackType = 0;
    auto sprite = eng::Sprite::create(image);
    // A picture that cannot be loaded makes init fail, so there is no projectile without a
    // picture.
    if (!sprite) return false;
    const eng::Size size = sprite->getContentSize();
    setContentSize(size);
    // Positioned by its centre, so a rotation turns it in place.
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    sprite->setPosition(size.width / 2.f, size.height / 2.f);
    addChild(sprite.get());
    picture = sprite.get();
    return true;
}

void WeaponLayer::addToFlightList(WeaponLayer* projectile) {
    if (!projectile || !Common::arrayOfWeapon) return;
    // The entry holds a reference, so a listed projectile stays alive even after it has left its
    // parent.
    Common::arrayOfWeapon->push_back(eng::RefPtr<eng::Node>(projectile));
}

void WeaponLayer::removeFromFlightList(WeaponLayer* projectile) {
    if (!projectile || !Common::arrayOfWeapon) return;
    auto& list = *Common::arrayOfWeapon;
    // Removes every entry for this projectile; one that is not listed, such as a lobbed shot,
    // changes nothing.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [projectile](const eng::RefPtr<eng::Node>& node) {
                                  return node.get() == projectile;
                              }),
               list.end());
}

bool WeaponLayer::isInFlightList(const WeaponLayer* projectile) {
    if (!projectile || !Common::arrayOfWeapon) return false;
    const auto& list = *Common::arrayOfWeapon;
    return std::any_of(list.begin(), list.end(), [projectile](const eng::RefPtr<eng::Node>& node) {
        return node.get() == projectile;
    });
}

void WeaponLayer::land(WeaponLayer* projectile) {
    if (!projectile) return;
    // List and parent may hold the last two references, so this one keeps the projectile valid
    // until both have let go.
    eng::RefPtr<WeaponLayer> keepAlive(projectile);
    removeFromFlightList(projectile);
    projectile->removeFromParent();
}
