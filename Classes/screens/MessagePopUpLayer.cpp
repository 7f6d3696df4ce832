/*
 * Assembles the popup from back to front: its own half-transparent black, an invisible touch
 * blocker, the scaled frame picture, and a content layer that holds the texts and the button menu.
 * Measures on the board are fractions of the frame's size on screen, so the layout follows the
 * screen. A press runs the callback given for that button; this class has no closing step of its
 * own, so what happens next is up to the callback.
 */
#include "screens/MessagePopUpLayer.h"

#include "common/Common.h"
#include "common/CustomMenuItemImage.h"
#include "common/TouchDisableLayer.h"
#include "eng/Director.h"
#include "eng/Label.h"
#include "eng/Layer.h"
#include "eng/Menu.h"
#include "eng/Sprite.h"
#include "eng/Touch.h"

namespace {
const eng::Color3B TITLE_COLOUR{255, 255, 188};
const eng::Color3B TITLE_STROKE{36, 16, 0};
const eng::Color3B MESSAGE_STROKE{57, 1, 1};
}  // namespace

eng::RefPtr<MessagePopUpLayer> MessagePopUpLayer::create(const std::string& title, const std::string& message,
                                                         Button left, Button right) {
    return eng::makeInit<MessagePopUpLayer>(title, message, std::move(left), std::move(right));
}

bool MessagePopUpLayer::init(const std::string& title, const std::string& message, Button left, Button right) {
    if (!eng::ColorLayer::initWithColor(eng::Color4B(0, 0, 0, 150))) return false;
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();

    eng::RefPtr<TouchDisableLayer> blocker = TouchDisableLayer::create();
    if (blocker) {
        blocker->setColor(eng::Color3B::BLACK);
        // The dimming comes from the popup's own colour, so the blocker adds none. If it could not
        // be made, the popup is still built without it.
        blocker->setOpacity(0);
        blocker->setTouchEnabled(true);
        addChild(blocker);
    }

    eng::RefPtr<eng::Sprite> frame = eng::Sprite::create("popup_bg.png");
    // Makes the frame three quarters of the visible width: on a screen 1000 wide, a picture 500
    // wide gets scale 1.5.
    const float scale = 0.75f * visible.width / frame->getContentSize().width;
    frame->setPosition(eng::Vec2(0.5f * visible.width, 0.48f * visible.height));
    frame->setScale(scale);
    addChild(frame);

    // The content lies beside the frame in the tree, not inside it, so the frame's scale does not
    // multiply the text sizes. The buttons therefore get that scale explicitly.
    eng::RefPtr<eng::Layer> content = eng::Layer::create();
    // Read after setScale, so this is the size on screen and not that of the picture file.
    const eng::Size size = frame->getBoundingBox().size;
    content->setContentSize(size);
    // With the anchor point honoured, the centre anchor set next puts the middle of the content on
    // the middle of the frame.
    content->ignoreAnchorPointForPosition(false);
    content->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    content->setPosition(frame->getPosition());
    addChild(content);
    const float w = size.width;
    const float h = size.height;

    eng::RefPtr<eng::Label> titleText =
        Common::makeLabel(title, Common::FONT_NAME, 0.11f * h, eng::Vec2(0.5f * w, 0.83f * h), TITLE_COLOUR, false);
    // The alignments below work within this box, which keeps the title inside 90% of the board's
    // width.
    titleText->setDimensions(eng::Size(0.9f * w, 0.25f * h));
    titleText->setHorizontalAlignment(eng::TextHAlignment::Center);
    titleText->setVerticalAlignment(eng::TextVAlignment::Center);
    titleText->enableStroke(TITLE_STROKE, 0.015f * h);
    content->addChild(titleText);
    titleLabel = titleText.get();

    eng::RefPtr<eng::Label> messageText = Common::makeLabel(message, Common::FONT_NAME, 0.04f * w,
                                                            eng::Vec2(0.5f * w, 0.48f * h), eng::Color3B::WHITE, false);
    messageText->enableStroke(MESSAGE_STROKE, 2.f);
    content->addChild(messageText);
    messageLabel = messageText.get();

    // On the board, clear of its frame: at its very foot the buttons would hang below it.
    auto leftItem = makeButton(std::move(left), scale, eng::Vec2(0.25f * w, 0.16f * h));
    auto rightItem = makeButton(std::move(right), scale, eng::Vec2(0.75f * w, 0.16f * h));
    // The members are plain pointers and keep nothing alive; leftItem and rightItem hold the
    // buttons until the menu has been built from them.
    leftButton = leftItem.get();
    rightButton = rightItem.get();
    eng::RefPtr<eng::Menu> menu = eng::Menu::create({leftButton, rightButton});
    menu->setPosition(eng::Vec2(0.f, 0.f));
    // Before the blocker and everything else on screen.
    menu->setTouchPriority(eng::TouchDispatcher::HIGHEST_PRIORITY);
    // The blocker has the same priority, and among equals the handler registered later is asked
    // first. The menu therefore has to come after the blocker, or its buttons would get no
    // touches.
    content->addChild(menu);
    Common::openPopupAnimation(this);
    return true;
}

// Takes the button by value, so that its callback can be moved into the menu item.
eng::RefPtr<CustomMenuItemImage> MessagePopUpLayer::makeButton(Button button, float scale, const eng::Vec2& position) {
    auto item = CustomMenuItemImage::create(button.normalImage, button.selectedImage, true, this,
                                            std::move(button.callback));
    item->setScale(scale);
    item->setPosition(position);
    return item;
}
