#pragma once
// One button of the battle's power-up panel: the item's picture with a red badge counting
// what the player owns, and a frame that shows while the item is armed.
#include "common/CustomMenuItemImage.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

class PowerUpMenuItem : public CustomMenuItemImage {
public:
    static eng::RefPtr<PowerUpMenuItem> create(const std::string& normalImage,
                                               const std::string& selectedImage,
                                               bool autoSelection, eng::Ref* target,
                                               eng::MenuCallback callback);

    // Reads the count of the item and builds the frame, the badge and the count label; a
    // button of an item the player does not own hides.
    void createAndPlaceComponents(int itemId);
    // Adds delta to the count and stores it; an emptied button hides.
    void updateCounterValue(int delta);
    void setLabelValue();
    int getCountValue() const { return count; }
    int getItemId() const { return itemId; }
    eng::Sprite* getSelectionFrame() const { return selectionFrame; }
    void showSelectionFrame(bool shown);

private:
    int itemId = 0;
    int count = 0;
    eng::Label* countLabel = nullptr;
    eng::Sprite* selectionFrame = nullptr;
};
