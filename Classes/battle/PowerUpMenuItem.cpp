/*
 * Draws one power-up button with its owned count and keeps that count in step with the stored one.
 * createAndPlaceComponents() has to run first: it fixes the item id that picks the stored key, and
 * makes the frame and label that later calls change. A count of 0 or less turns the button off and
 * hides it.
 */
#include "battle/PowerUpMenuItem.h"

#include "common/Common.h"
#include "common/ProfileKeys.h"
#include "eng/Actions.h"
#include "eng/Label.h"
#include "eng/Log.h"
#include "eng/Settings.h"
#include "eng/Sprite.h"

eng::RefPtr<PowerUpMenuItem> PowerUpMenuItem::create(const std::string& normalImage,
                                                     const std::string& selectedImage,
                                                     bool autoSelection, eng::Ref* target,
                                                     eng::MenuCallback callback) {
    eng::RefPtr<PowerUpMenuItem> item(new PowerUpMenuItem());
    // init() can fail after the object exists; the item is then released by its RefPtr and the
    // caller gets null.
    if (!item->CustomMenuItemImage::init(normalImage, selectedImage, autoSelection, target,
                                         std::move(callback)))
        return nullptr;
    return item;
}

void PowerUpMenuItem::createAndPlaceComponents(int id) {
    eng::log("Create and place components for special power menu item ");
    itemId = id;
    count = eng::Settings::getInstance().getIntegerForKey(ProfileKeys::defenceCount(id));
    const eng::Size size = getContentSize();

    auto frame = eng::Sprite::create("power_ups_select.png");
    frame->setPosition(size.width * 0.5f, size.height * 0.5f);
    frame->setVisible(false);
    // Armed, the ring beats so the player cannot miss that the next tap throws it.
    auto beat = eng::Sequence::create({eng::ScaleTo::create(0.35f, 1.12f).get(), eng::ScaleTo::create(0.35f, 1.f).get()});
    // The beat of 0.7 seconds runs from here on, hidden or not, so showSelectionFrame() just
    // switches visibility.
    frame->runAction(eng::RepeatForever::create(beat.get()).get());
    addChild(frame, 1);
    selectionFrame = frame.get();

    auto badge = eng::Sprite::create("red_score.png");
    badge->setScale(4.6f);
    badge->setPosition(size.width * 0.75f, size.height * 0.2f);
    addChild(badge, 2);

    eng::log("Count VAl::%d,,%d", count, id);
    // The count stays readable on the smallest phone: 12 pixels tall at 800 x 480.
    auto label = Common::makeLabel(std::to_string(count), Common::FONT_NAME, 0.27f * size.width,
                                   eng::Vec2(size.width * 0.8f, size.height * 0.15f),
                                   eng::Color3B::WHITE, true);
    addChild(label, 3);
    countLabel = label.get();
    if (count <= 0) {
        setEnabled(false);
        setVisible(false);
    }
}

// The stored total wins over the cached count: it is changed by delta and the result is copied
// back. With 1 left and a delta of -1 the count becomes 0, so the button is disabled and hidden.
void PowerUpMenuItem::updateCounterValue(int delta) {
    // The stored count, read and written in one transaction, is what the button shows.
    count = Common::addToIntegerKeySaturating(ProfileKeys::defenceCount(itemId), delta);
    eng::log("AFter decrease::%d", count);
    if (count < 1) {
        setEnabled(false);
        setVisible(false);
    }
    setLabelValue();
}

void PowerUpMenuItem::setLabelValue() {
    // Before createAndPlaceComponents() there is no label, and the call does nothing.
    if (countLabel) countLabel->setString(std::to_string(count));
}

void PowerUpMenuItem::showSelectionFrame(bool shown) {
    if (selectionFrame) selectionFrame->setVisible(shown);
}
