/*
 * Swaps the button's pictures, dips it while it is held and calls the click handler one animation
 * length after the click. selected() and unselected() work as a pair: the first stores the current
 * scale and shrinks from it, the second grows back to the stored scale and then clears
 * isAnimationRunning. Picture changes go through showImage(), which keeps the wanted picture in
 * showsSelected.
 */
#include "common/CustomMenuItemImage.h"

#include "eng/Actions.h"

eng::RefPtr<CustomMenuItemImage> CustomMenuItemImage::create(const std::string& normalImage,
                                                             const std::string& selectedImage,
                                                             bool autoSelection, eng::Ref* target,
                                                             eng::MenuCallback selector) {
    return eng::makeInit<CustomMenuItemImage>(normalImage, selectedImage, autoSelection, target,
                                              std::move(selector));
}

bool CustomMenuItemImage::init(const std::string& normalImage, const std::string& selectedImage,
                               bool autoSelection, eng::Ref* target, eng::MenuCallback selector) {
    // The click goes through activate() after the release animation, not through the base.
    if (!initWithImages(normalImage, selectedImage, "", nullptr)) return false;
    isAutoSelectionEnabled = autoSelection;
    isPressAnimationEnabled = true;
    isAnimationRunning = false;
    clickTarget = target;
    clickSelector = std::move(selector);
    showImage(false);
    return true;
}

void CustomMenuItemImage::setSelected(bool selected) {
    if (isAutoSelectionEnabled) return;
    showImage(selected);
}

// The choice is stored before the enabled check. With auto selection off, a button disabled while
// it shows the selected picture therefore gets that picture back when it is enabled again.
void CustomMenuItemImage::showImage(bool selectedImage) {
    showsSelected = selectedImage;
    eng::Sprite* normal = getNormalImage();
    eng::Sprite* selected = getSelectedImage();
    eng::Sprite* disabled = getDisabledImage();
    if (!isEnabled() && disabled) {
        if (normal) normal->setVisible(false);
        if (selected) selected->setVisible(false);
        disabled->setVisible(true);
        return;
    }
    if (disabled) disabled->setVisible(false);
    // Reached when the button is enabled or has no disabled picture. Without a selected picture
    // the normal one stays up, even if the selected one was asked for.
    if (selected) {
        selected->setVisible(selectedImage);
        if (normal) normal->setVisible(!selectedImage);
    } else if (normal) {
        normal->setVisible(true);
    }
}

void CustomMenuItemImage::selected() {
    // The base keeps the pressed state; which picture shows is decided here.
    eng::MenuItem::selected();
    if (isAutoSelectionEnabled) showImage(true);
    else showImage(showsSelected);
    startPressAnimation();
}

void CustomMenuItemImage::unselected() {
    eng::MenuItem::unselected();
    if (isAutoSelectionEnabled) showImage(false);
    else showImage(showsSelected);
    startReleaseAnimation();
}

void CustomMenuItemImage::setEnabled(bool enabled) {
    // The base must take the new state first, because showImage() reads isEnabled() to choose the
    // disabled picture.
    eng::MenuItem::setEnabled(enabled);
    showImage(isAutoSelectionEnabled ? false : showsSelected);
}

void CustomMenuItemImage::startPressAnimation() {
    // A press during a running animation must not store the scale again. A button of scale 1
    // caught at 0.95 on its way back would otherwise take 0.95 as its full size and end up smaller
    // after each such press.
    if (!isPressAnimationEnabled || isAnimationRunning) return;
    pressScaleX = getScaleX();
    pressScaleY = getScaleY();
    isAnimationRunning = true;
    stopAllActionsByTag(PRESS_ACTION_TAG);
    auto press = eng::Spawn::create(
        {eng::FadeTo::create(SCALE_ANIM_DURATION, PRESSED_OPACITY).get(),
         eng::ScaleTo::create(SCALE_ANIM_DURATION, PRESSED_SCALE * pressScaleX,
                              PRESSED_SCALE * pressScaleY)
             .get()});
    press->setTag(PRESS_ACTION_TAG);
    runAction(press.get());
}

void CustomMenuItemImage::startReleaseAnimation() {
    if (!isPressAnimationEnabled) return;
    // A release before the dip ended must not be overtaken by the rest of the dip.
    stopAllActionsByTag(PRESS_ACTION_TAG);
    // Fade and scale last equally long, so either may clear the flag; after that the next press
    // may store the scale afresh.
    auto clearRunning = [this] { isAnimationRunning = false; };
    auto fade = eng::Sequence::create({eng::FadeTo::create(SCALE_ANIM_DURATION, 255).get(),
                                       eng::CallFunc::create(clearRunning).get()});
    auto scale = eng::Sequence::create(
        {eng::ScaleTo::create(SCALE_ANIM_DURATION, pressScaleX, pressScaleY).get(),
         eng::CallFunc::create(clearRunning).get()});
    // Both sequences carry the press tag, so one stop by tag ends them together.
    fade->setTag(PRESS_ACTION_TAG);
    scale->setTag(PRESS_ACTION_TAG);
    runAction(fade.get());
    runAction(scale.get());
}

void CustomMenuItemImage::activate() {
    if (!isEnabled()) return;
    auto click = eng::Sequence::create(
        {eng::DelayTime::create(SCALE_ANIM_DURATION).get(), eng::CallFunc::create([this] {
             // Keep the button alive while its own handler may remove it.
             eng::RefPtr<CustomMenuItemImage> self(this);
             if (clickSelector) clickSelector(this);
         }).get()});
    // The click has its own tag, so a new press, which stops actions by the press tag, does not
    // cancel a click still waiting.
    click->setTag(CLICK_ACTION_TAG);
    runAction(click.get());
}
