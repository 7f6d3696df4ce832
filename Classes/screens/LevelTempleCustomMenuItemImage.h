#pragma once
// A level button on the level map: an image button that knows its level and shows the stars
// stored for it.
#include "common/CustomMenuItemImage.h"

namespace eng {
class Label;
class Settings;
}

class LevelTempleCustomMenuItemImage : public CustomMenuItemImage {
public:
    static eng::RefPtr<LevelTempleCustomMenuItemImage> create(int level, const std::string& normalImage,
                                                              const std::string& selectedImage, eng::Ref* target,
                                                              eng::MenuCallback selector);
    bool init(int level, const std::string& normalImage, const std::string& selectedImage, eng::Ref* target,
              eng::MenuCallback selector);

    void createComponent(int level);
    // A locked level shows its number small under the padlock, an open one large.
    void setEnabled(bool enabled) override;
    int getLevel() const { return levelNumber; }
    int getStarValue() const { return starValue; }

    int levelNumber = 0;
    int starValue = 0;
    eng::Settings* profile = nullptr;

private:
    using CustomMenuItemImage::init;
    void addStarSprite();
    void addLevelNumber();
    void placeLevelNumber();

    eng::Label* numberLabel = nullptr;
};
