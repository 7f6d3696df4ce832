#pragma once
// The game's image button: it dips (fades and shrinks) while pressed and runs its action a
// moment after release, so the player sees the button come back before the screen reacts.
#include <string>

#include "eng/MenuItem.h"

class CustomMenuItemImage : public eng::MenuItemImage {
public:
    using eng::MenuItemImage::init;
    // How long the press and release animations last, and how long a click waits.
    static constexpr float SCALE_ANIM_DURATION = 0.1f;
    static constexpr uint8_t PRESSED_OPACITY = 180;
    static constexpr float PRESSED_SCALE = 0.9f;

    // With autoSelection the selected image shows while the finger is down; without it only
    // setSelected() switches images. The selector receives the button.
    static eng::RefPtr<CustomMenuItemImage> create(const std::string& normalImage,
                                                   const std::string& selectedImage,
                                                   bool autoSelection, eng::Ref* target,
                                                   eng::MenuCallback selector);
    bool init(const std::string& normalImage, const std::string& selectedImage, bool autoSelection,
              eng::Ref* target, eng::MenuCallback selector);

    // Shows the selected or the normal image; ignored while auto selection is on.
    void setSelected(bool selected);
    void setPressAnimationEnabled(bool enabled) { isPressAnimationEnabled = enabled; }
    bool isShowingSelectedImage() const { return showsSelected; }

    void selected() override;
    void unselected() override;
    void activate() override;
    void setEnabled(bool enabled) override;

    bool isAutoSelectionEnabled = false;
    bool isPressAnimationEnabled = true;
    bool isAnimationRunning = false;
    float pressScaleX = 1.f;
    float pressScaleY = 1.f;
    // Not retained: the target is the screen that owns the button.
    eng::Ref* clickTarget = nullptr;
    eng::MenuCallback clickSelector;

private:
    static constexpr int PRESS_ACTION_TAG = 0x5ca1e;
    static constexpr int CLICK_ACTION_TAG = 0xc11c;
    void startPressAnimation();
    void startReleaseAnimation();
    void showImage(bool selectedImage);
    bool showsSelected = false;
};
