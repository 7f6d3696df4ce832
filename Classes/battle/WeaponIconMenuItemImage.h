#pragma once
// One button of the battle's weapon bar: the weapon's icon and the number of bullets not yet
// loaded, the clip it has loaded, and its ammunition in the profile, spent shot by shot.
#include "common/CustomMenuItemImage.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

class WeaponIconMenuItemImage : public CustomMenuItemImage {
public:
    static eng::RefPtr<WeaponIconMenuItemImage> create(int weaponType, const std::string& normalImage,
                                                       const std::string& selectedImage,
                                                       bool autoSelection, eng::Ref* target,
                                                       eng::MenuCallback callback);
    bool init(int weaponType, const std::string& normalImage, const std::string& selectedImage,
              bool autoSelection, eng::Ref* target, eng::MenuCallback callback);

    // The icon "%s_icon.jpg" at the button's left and the count label on it.
    void createAndAlignComponents(int type);
    void setWeaponType(int type) { weaponType = type; }
    int getWeaponType() const { return weaponType; }

    // All bullets owned; loads the clip from them (the eagle eyes always loads one).
    void setNumberOfRemainingWeapons(int n);
    // Moves k bullets from the reserve into the clip.
    void setClipSizeAmmoCount(int k);
    void decreseClipSize(int k);
    // Spends k bullets, in the profile too; an empty weapon's button hides.
    void decrementWeapon(int k);
    int getNumberOfRemainingWeapons() const { return remainingWeapons; }
    int getNumberOfRemainingClipAmmo() const { return clipAmmo; }
    int getReserveShown() const { return reserveShown; }
    eng::Label* getCountLabel() const { return countLabel; }

private:
    using CustomMenuItemImage::init;
    void showReserve();

    int weaponType = 1;
    int remainingWeapons = 0;
    int clipAmmo = 0;
    int reserveShown = 0;
    eng::Sprite* icon = nullptr;
    eng::Label* countLabel = nullptr;
};
