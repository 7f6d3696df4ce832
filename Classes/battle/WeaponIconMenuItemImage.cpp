/*
 * Draws one weapon's slot and keeps its ammunition in three counts: all bullets owned, those in
 * the clip, and the reserve that the label shows. Building the slot comes first, then
 * setNumberOfRemainingWeapons fills the counts. Owned equals clip plus reserve only while each
 * shot goes through both decreseClipSize and decrementWeapon with the same k, since each of them
 * lowers a different count.
 */
#include "battle/WeaponIconMenuItemImage.h"

#include <algorithm>

#include "actors/WeaponTable.h"
#include "common/Common.h"
#include "common/ProfileKeys.h"
#include "eng/Director.h"
#include "eng/Label.h"
#include "eng/Settings.h"
#include "eng/Sprite.h"

namespace {
// The eagle eyes is a single-shot rifle: one bullet in the clip whatever its size says.
constexpr int SINGLE_SHOT_WEAPON = 6;
}  // namespace

eng::RefPtr<WeaponIconMenuItemImage> WeaponIconMenuItemImage::create(
    int weaponType, const std::string& normalImage, const std::string& selectedImage,
    bool autoSelection, eng::Ref* target, eng::MenuCallback callback) {
    return eng::makeInit<WeaponIconMenuItemImage>(weaponType, normalImage, selectedImage,
                                                  autoSelection, target, std::move(callback));
}

bool WeaponIconMenuItemImage::init(int type, const std::string& normalImage,
                                   const std::string& selectedImage, bool autoSelection,
                                   eng::Ref* target, eng::MenuCallback callback) {
    // The base init must succeed first: the layout below centres the icon by the button's own
    // content height.
    if (!CustomMenuItemImage::init(normalImage, selectedImage, autoSelection, target,
                                   std::move(callback)))
        return false;
    weaponType = type;
    createAndAlignComponents(type);
    return true;
}

void WeaponIconMenuItemImage::createAndAlignComponents(int type) {
    const float H = eng::Director::getInstance().getVisibleSize().height;
    char name[96];
    std::snprintf(name, sizeof name, "%s_icon.jpg", WeaponTable::name(type));
    auto sprite = eng::Sprite::create(name);
    const eng::Size iconSize = sprite->getContentSize();
    sprite->setPosition(iconSize.width * 0.5f, getContentSize().height * 0.5f);
    addChild(sprite, -1);
    icon = sprite.get();

    auto label = eng::Label::createWithTTF("0", Common::FONT_NAME, H / 700.f * 31.f,
                                           eng::Size(iconSize.width * 0.9f, iconSize.height * 0.32f),
                                           eng::TextHAlignment::Center, eng::TextVAlignment::Center);
    label->setColor(eng::Color3B::WHITE);
    // Across the slot's foot, under the weapon's name and picture, room for four digits.
    label->setPosition(iconSize.width * 0.5f, iconSize.height * 0.2f);
    // The label hangs on the icon, not on the button, so its position is in the icon's space.
    icon->addChild(label);
    countLabel = label.get();
}

void WeaponIconMenuItemImage::setNumberOfRemainingWeapons(int n) {
    remainingWeapons = n;
    reserveShown = n;
    clipAmmo = 0;
    if (n > 0) {
        // With n = 50 and a clip size of 30, the clip gets 30 and the label shows 20; with n = 12
        // the clip gets all 12 and the label shows 0.
        const int load = weaponType == SINGLE_SHOT_WEAPON ? 1 : std::min(n, WeaponTable::clipSize(weaponType));
        setClipSizeAmmoCount(load);
    }
    showReserve();
}

void WeaponIconMenuItemImage::setClipSizeAmmoCount(int k) {
    clipAmmo += k;
    reserveShown -= k;
    showReserve();
}

void WeaponIconMenuItemImage::decreseClipSize(int k) { clipAmmo -= k; }

void WeaponIconMenuItemImage::decrementWeapon(int k) {
    remainingWeapons -= k;
    // The count stops at 0 here, and the spent button is both hidden and disabled. The clip count
    // is left to the caller.
    if (remainingWeapons < 1) {
        remainingWeapons = 0;
        setEnabled(false);
        setVisible(false);
    }
    Common::addToIntegerKeySaturating(ProfileKeys::weaponAmmoCount(weaponType), -int64_t{k});
}

void WeaponIconMenuItemImage::showReserve() {
    if (countLabel) countLabel->setString(std::to_string(reserveShown));
}
