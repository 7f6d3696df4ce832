/*
 * Asks the player for a rating and handles the answer once. init nests the parts, with the blocker
 * in the popup, the board in the blocker, and the offer and buttons on the board. Both buttons
 * lead to rateUsPopUpbuttonclicked, which takes the popup down, pays the gold and opens the store
 * page if the answer was yes, then logs the answer and flushes the profile.
 */
#include "screens/RateUsPopUpLayer.h"

#include <algorithm>
#include <cstdio>

#include "common/Common.h"
#include "common/CustomMenuItemImage.h"
#include "common/ProfileKeys.h"
#include "common/TouchDisableLayer.h"
#include "eng/Engine.h"
#include "eng/Label.h"

eng::RefPtr<RateUsPopUpLayer> RateUsPopUpLayer::create(int level) { return eng::makeInit<RateUsPopUpLayer>(level); }

bool RateUsPopUpLayer::init(int lvl) {
    if (!initWithColor(eng::Color4B(0, 0, 0, 200))) return false;
    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);
    level = lvl;
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();

    auto blocker = TouchDisableLayer::create();
    if (!blocker) return false;
    blocker->setColor(eng::Color3B::BLACK);
    // This black lies over the popup's own, and the two add up: with ordinary blending, 55/255
    // times 95/255 leaves about 8% of the screen behind visible.
    blocker->setOpacity(160);
    blocker->setTouchEnabled(true);
    addChild(blocker, 10);
    touchBlocker = blocker.get();

    auto background = eng::Sprite::create("rate_us_pop_up_bg.jpg");
    const eng::Size bs = background->getContentSize();
    // Makes the board 70% of the visible height: at 1000, a picture 1400 high gets scale 0.5. The
    // lower bound of 1 avoids a division by zero for a picture without height.
    background->setScale(0.7f * visible.height / std::max(1.f, bs.height));
    background->setPosition(0.5f * visible.width, 0.5f * visible.height);
    // As a child of the blocker, the board is drawn over the dimming and not under it.
    touchBlocker->addChild(background, 10);

    auto sure = CustomMenuItemImage::create("sure_btn.png", "sure_btn.png", true, this,
                                            [this](eng::Ref* b) { rateUsPopUpbuttonclicked(b); });
    auto later = CustomMenuItemImage::create("no_thanks_btn.png", "no_thanks_btn.png", true, this,
                                             [this](eng::Ref* b) { rateUsPopUpbuttonclicked(b); });
    if (!sure || !later) return false;
    // Both buttons share one handler, so the tag is what tells the answers apart.
    sure->setTag(SURE_TAG);
    later->setTag(NOT_NOW_TAG);
    // On the board: at its very foot the buttons would hang below it.
    sure->setPosition(0.3f * bs.width, 0.14f * bs.height);
    // Positions on the board use the picture's unscaled size, because children of the board
    // inherit its scale.
    later->setPosition(0.7f * bs.width, 0.14f * bs.height);
    auto offer = eng::Label::createWithTTF("Enjoying the game?\nRate us and get " + std::to_string(RATE_REWARD_GOLD) +
                                               " gold coins!",
                                           Common::FONT_NAME, 0.06f * bs.height, eng::Size(0.9f * bs.width, 0.4f * bs.height),
                                           eng::TextHAlignment::Center, eng::TextVAlignment::Center);
    offer->setColor(eng::Color3B::WHITE);
    offer->enableStroke(eng::Color3B{40, 20, 0}, 2.f);
    offer->setPosition(0.5f * bs.width, 0.52f * bs.height);
    background->addChild(offer);
    auto menu = eng::Menu::create({sure.get(), later.get()});
    menu->setPosition(0.f, 0.f);
    // Equal to the blocker's priority, so it is the later registration that lets the buttons be
    // asked first.
    menu->setTouchPriority(eng::TouchDispatcher::HIGHEST_PRIORITY);
    background->addChild(menu);
    return true;
}

// Registers the popup itself at the highest priority and as swallowing, so together with
// onTouchBegan it also claims touches that no button takes.
void RateUsPopUpLayer::registerWithTouchDispatcher() {
    eng::Director::getInstance().getTouchDispatcher().addTargetedHandler(this, eng::TouchDispatcher::HIGHEST_PRIORITY,
                                                                         true);
}

bool RateUsPopUpLayer::onTouchBegan(eng::Touch*) { return true; }

void RateUsPopUpLayer::rateUsPopUpbuttonclicked(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::Node*>(sender);
    // A second press, on either button, stops here, so the gold cannot be paid twice by one popup.
    if (!button || answered) return;
    answered = true;
    // Leaving the parent may drop the last reference to the popup, yet level and the pressed
    // button are still read below. This reference keeps them alive until the method ends.
    eng::RefPtr<RateUsPopUpLayer> keep(this);
    removeFromParentAndCleanup(true);
    auto& profile = eng::Settings::getInstance();
    std::string answer = "NOT_NOW";
    if (button->getTag() == SURE_TAG) {
        Common::addToIntegerKeySaturating(ProfileKeys::GOLD_SCORE, RATE_REWARD_GOLD);
        // Set for a yes only; after "no thanks" the flag stays as it was.
        profile.setBoolForKey(ProfileKeys::IS_RATE_US_SHOW, true);
        Common::openGooglePlayLink();
        answer = "SURE";
    }
    // Level 12 gives "RATEUS_12". The prefix takes 7 characters and a 32-bit int at most 11, so
    // with the terminator 19 of the 32 bytes are enough.
    char key[32];
    std::snprintf(key, sizeof key, "RATEUS_%d", level);
    Common::logFlurryEventWithParameters(key, answer, "RATE_US_ANALYTICS");
    // Comes last, so that it covers the gold and the flag written above.
    profile.flush();
}
