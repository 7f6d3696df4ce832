/*
 * Builds a level button in one pass: the image button first, then the stored star value, then the
 * stars and the number laid out from the button's size. The number is the part that changes
 * afterwards, as setEnabled restyles it whenever the button is locked or opened. The stars keep
 * the state they had when they were made.
 */
#include "screens/LevelTempleCustomMenuItemImage.h"

#include "common/Common.h"
#include "common/ProfileKeys.h"
#include "eng/Label.h"
#include "eng/Settings.h"
#include "eng/Sprite.h"

eng::RefPtr<LevelTempleCustomMenuItemImage> LevelTempleCustomMenuItemImage::create(int level,
                                                                                   const std::string& normalImage,
                                                                                   const std::string& selectedImage,
                                                                                   eng::Ref* target,
                                                                                   eng::MenuCallback selector) {
    return eng::makeInit<LevelTempleCustomMenuItemImage>(level, normalImage, selectedImage, target,
                                                         std::move(selector));
}

bool LevelTempleCustomMenuItemImage::init(int level, const std::string& normalImage, const std::string& selectedImage,
                                          eng::Ref* target, eng::MenuCallback selector) {
    // The image button has to be set up first, because the stars and the number are measured from
    // its size.
    if (!CustomMenuItemImage::init(normalImage, selectedImage, true, target, std::move(selector))) return false;
    createComponent(level);
    return true;
}

// Meant to run once, from init: nothing is removed here, so a second call would add another row of
// stars and another number on top of the first.
void LevelTempleCustomMenuItemImage::createComponent(int level) {
    levelNumber = level;
    profile = &eng::Settings::getInstance();
    starValue = profile->getIntegerForKey(ProfileKeys::starValueForLevel(level), 0);
    addStarSprite();
    addLevelNumber();
}

// The level's number on its button, so that the map says which is which.
void LevelTempleCustomMenuItemImage::addLevelNumber() {
    const eng::Size size = getContentSize();
    auto number = eng::Label::createWithTTF(std::to_string(levelNumber), Common::FONT_NAME, 0.42f * size.height);
    number->setColor(eng::Color3B::WHITE);
    number->enableStroke(eng::Color3B{30, 24, 20}, 0.04f * size.height);
    addChild(number, 2);
    numberLabel = number.get();
    placeLevelNumber();
}

void LevelTempleCustomMenuItemImage::setEnabled(bool enabled) {
    // The base class goes first, so that isEnabled gives the new state when the number is placed.
    CustomMenuItemImage::setEnabled(enabled);
    placeLevelNumber();
}

void LevelTempleCustomMenuItemImage::placeLevelNumber() {
    // Covers a setEnabled call that arrives before the label has been made.
    if (!numberLabel) return;
    const eng::Size size = getContentSize();
    const bool locked = !isEnabled();
    // The padlock fills the middle of a locked button; its number goes small at the foot.
    numberLabel->setScale(locked ? 0.5f : 1.f);
    numberLabel->setColor(locked ? eng::Color3B{225, 225, 225} : eng::Color3B::WHITE);
    // On a button 100 high the number is made at size 42. Open, it sits at height 50 in full size;
    // locked, it is drawn at half that size at height 24.
    numberLabel->setPosition(eng::Vec2(0.5f * size.width, (locked ? 0.24f : 0.5f) * size.height));
}

void LevelTempleCustomMenuItemImage::addStarSprite() {
    const eng::Size size = getContentSize();
    // Each star gets a slot of 0.3 of the button's width. At a width of 200 and scale 1 a slot is
    // 60, and the stars' left edges fall at 24, 84 and 144.
    const float spacing = 0.9f * getBoundingBox().size.width / 3.f;
    for (int k = 1; k <= 3; ++k) {
        // A stored value lights the stars below it: 3 lights two, 0 or 1 none.
        const bool lit = k < starValue;
        // All three stars are created, but the unlit ones stay hidden. A stored 2 shows one star,
        // and 4 or more shows all three.
        eng::RefPtr<eng::Sprite> star = eng::Sprite::create(lit ? "star_glow.png" : "star_gray.png");
        star->setVisible(lit);
        star->setAnchorPoint(eng::Vec2(0.f, 0.f));
        // The anchor is the star's lower left corner, so this height stands the row on the
        // button's top edge.
        star->setPosition(eng::Vec2(0.12f * size.width + static_cast<float>(k - 1) * spacing, size.height));
        star->setScale(spacing / star->getContentSize().width);
        addChild(star);
    }
}
