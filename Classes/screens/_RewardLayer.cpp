/*
 * Builds a popup of seven day pictures with a collect button, and pays gold at most once per
 * cycle. The day index, the claim flag and the time of the last collection live in the profile, so
 * a run of days survives a restart. init loads them and settles which day is current before any
 * picture is made; onEnter then saves that decision. A tap on the button pays, stamps the time and
 * closes the layer.
 */
#include "screens/_RewardLayer.h"

#include <algorithm>

#include <cmath>

#include "common/Common.h"
#include "common/CustomMenuItemImage.h"
#include "common/ProfileKeys.h"
#include "common/TouchDisableLayer.h"
#include "eng/Clock.h"
#include "eng/Director.h"
#include "eng/Label.h"
#include "eng/Menu.h"
#include "eng/Settings.h"
#include "eng/Sprite.h"
#include "eng/Touch.h"

eng::RefPtr<_RewardLayer> _RewardLayer::create() { return eng::makeInit<_RewardLayer>(); }

// The stored index and claim flag must be loaded before createAndPlaceComponent runs, because it
// moves the cycle on and draws from them. A profile with no claim flag counts as unclaimed, so its
// day can be collected at once.
bool _RewardLayer::init() {
    if (!eng::ColorLayer::initWithColor(eng::Color4B(0, 0, 0, 220))) return false;
    profile = &eng::Settings::getInstance();
    rewardDayIndex = profile->getIntegerForKey(ProfileKeys::CLAIM_REWARD_ID);
    // A stored index outside the cycle (an edited or damaged profile) starts it again.
    if (rewardDayIndex < 0 || rewardDayIndex >= DAY_COUNT) rewardDayIndex = 0;
    isRewardClaimed = profile->getBoolForKey(ProfileKeys::IS_REWARD_CLAIM, false);
    setTouchEnabled(true);
    createAndPlaceComponent();
    return true;
}

// Gives null for an index outside 0 to 6, so callers can probe without checking the range first.
eng::Sprite* _RewardLayer::getDayPicture(int index) const {
    if (index < 0 || index >= DAY_COUNT) return nullptr;
    return dayPictures[static_cast<size_t>(index)];
}

void _RewardLayer::createAndPlaceComponent() {
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    eng::RefPtr<TouchDisableLayer> blocker = TouchDisableLayer::create();
    if (blocker) {
        blocker->setPosition(eng::Vec2(0.f, 0.f));
        blocker->setOpacity(0);
        blocker->setTouchEnabled(true);
        addChild(blocker);
        touchBlocker = blocker.get();
    }
    eng::RefPtr<eng::Sprite> bg = eng::Sprite::create("reward_bg.jpg");
    bg->setPosition(eng::Vec2(0.5f * visible.width, 0.5f * visible.height));
    bg->setScale(0.9f * visible.width / bg->getContentSize().width);
    addChild(bg);
    background = bg.get();
    // The background is scaled to 90% of the visible width, so its children are laid out in the
    // picture's own unscaled units and follow that scale.
    const eng::Size bs = bg->getContentSize();

    // Has to come before the loop: it may change rewardDayIndex, which picks the highlighted
    // picture and the ticks.
    advanceCycle();

    // With rewardDayIndex 3, pictures 0 to 2 get a tick, picture 3 loads day_4_select.png and the
    // rest load their normal image. After a wrap to 0 no picture has a tick.
    for (int i = 0; i < DAY_COUNT; ++i) {
        const std::string image =
            "day_" + std::to_string(i + 1) + "_" + (i == rewardDayIndex ? "select" : "normal") + ".png";
        eng::RefPtr<eng::Sprite> day = eng::Sprite::create(image);
        day->setPosition(
            eng::Vec2(0.105f * bs.width + static_cast<float>(i) * 1.005f * day->getContentSize().width, 0.6f * bs.height));
        background->addChild(day);
        dayPictures[static_cast<size_t>(i)] = day.get();
        addAmount(day.get(), REWARD_GOLD[static_cast<size_t>(i)]);
        if (i < rewardDayIndex) addCollectedTick(day.get());
    }

    auto collect = CustomMenuItemImage::create("collect_btn.png", "collect_btn.png", true, this,
                                               [this](eng::Ref* s) { clickOnRewardBtn(s); });
    collect->setPosition(eng::Vec2(0.5f * bs.width, 0.3f * bs.height));
    eng::RefPtr<eng::Menu> menu = eng::Menu::create({collect.get()});
    menu->setPosition(eng::Vec2(0.f, 0.f));
    menu->setTouchPriority(eng::TouchDispatcher::HIGHEST_PRIORITY);
    background->addChild(menu);
    collectButton = collect.get();
}

// What the day pays, at the foot of its picture.
// The days of this run already collected wear a tick in their top corner.
void _RewardLayer::addCollectedTick(eng::Sprite* day) {
    const eng::Size ds = day->getContentSize();
    eng::RefPtr<eng::Sprite> tick = eng::Sprite::create("selected_item_tick.png");
    if (!tick) return;
    // Makes the tick 42% as tall as the day picture: a 200-unit day and a 100-unit tick give a
    // scale of 0.84. The lower bound of 1 avoids dividing by zero.
    tick->setScale(0.42f * ds.height / std::max(1.f, tick->getContentSize().height));
    tick->setPosition(eng::Vec2(0.78f * ds.width, 0.8f * ds.height));
    day->addChild(tick, 2);
}

void _RewardLayer::addAmount(eng::Sprite* day, int gold) {
    const eng::Size ds = day->getContentSize();
    auto amount = eng::Label::createWithTTF(std::to_string(gold), Common::FONT_NAME, 0.14f * ds.height,
                                            eng::Size(0.95f * ds.width, 0.18f * ds.height), eng::TextHAlignment::Center,
                                            eng::TextVAlignment::Center);
    amount->setColor(eng::Color3B{255, 224, 90});
    amount->enableStroke(eng::Color3B{40, 20, 0}, 0.015f * ds.height);
    amount->setPosition(eng::Vec2(0.5f * ds.width, 0.12f * ds.height));
    day->addChild(amount);
}

// Decided when built, so the pictures mark the right day; written when shown.
void _RewardLayer::advanceCycle() {
    const double now = Common::getElapsedTime();
    // Whole minutes, cut towards zero. A clock set back 30 seconds gives -0.5, cut to zero, and
    // does not count as going back; a full minute does.
    const double minutes = std::trunc((now - profile->getDoubleForKey(ProfileKeys::LAST_REWARD_TIME)) / 60.0);
    clockWentBack = minutes < 0;
    // The comparison is strict, so the next day needs 1440 whole minutes: 86399 seconds cut to
    // 1439 are not enough, 86400 are. An unclaimed day stays current however long it waits.
    cycleAdvanced = isRewardClaimed && minutes > CYCLE_MINUTES;
    if (cycleAdvanced) {
        // Moves on a single day even after a long absence; index 6 wraps to 0.
        rewardDayIndex = (rewardDayIndex + 1) % DAY_COUNT;
        isRewardClaimed = false;
    }
}

void _RewardLayer::onEnter() {
    eng::ColorLayer::onEnter();
    // The clock went back: start counting again from now.
    if (clockWentBack) profile->setDoubleForKey(ProfileKeys::LAST_REWARD_TIME, Common::getElapsedTime());
    if (cycleAdvanced) {
        profile->setIntegerForKey(ProfileKeys::CLAIM_REWARD_ID, rewardDayIndex);
        profile->setBoolForKey(ProfileKeys::IS_REWARD_CLAIM, false);
        profile->flush();
    }
    // Cleared so that entering again does not repeat the writes.
    clockWentBack = cycleAdvanced = false;
}

// Left with the map, uncollected: the next map may offer it again.
void _RewardLayer::onExit() {
    Common::isRewardPopupOpen = false;
    eng::ColorLayer::onExit();
}

void _RewardLayer::clickOnRewardBtn(eng::Ref*) {
    // A tap that arrives after closing has begun must not pay or close again.
    if (closed) return;
    if (!isRewardClaimed) {
        // The gold and the claim in one write: a kill between them gives neither.
        profile->transaction([this] {
            collectRewardItem(rewardDayIndex);
            profile->setDoubleForKey(ProfileKeys::LAST_REWARD_TIME_CLOCK,
                                     static_cast<double>(eng::Clock::getInstance().time()));
            profile->setDoubleForKey(ProfileKeys::LAST_REWARD_TIME, Common::getElapsedTime());
            profile->setBoolForKey(ProfileKeys::IS_REWARD_CLAIM, true);
        });
        // Passes the following day's number counted from 1: index 0 gives 2, and index 6 wraps
        // round to 1.
        Common::setNotification(((rewardDayIndex + 1) % DAY_COUNT) + 1);
        isRewardClaimed = true;
    }
    closeRewardLayer();
}

// Expects an index from 0 to 6, as the table lookup is unchecked; init and advanceCycle keep
// rewardDayIndex in that range. The logged number counts from 0, so the first day is REWARD_0.
void _RewardLayer::collectRewardItem(int dayIndex) {
    Common::logFlurryEventWithParameters("REWARD_COLLECTED", "REWARD_" + std::to_string(dayIndex), "REWARD_ANALYTICS");
    Common::addToIntegerKeySaturating(ProfileKeys::GOLD_SCORE, REWARD_GOLD[static_cast<size_t>(dayIndex)]);
    profile->flush();
}

void _RewardLayer::closeRewardLayer() {
    closed = true;
    Common::playEffectSound(Common::BUTTON_SOUND);
    Common::isRewardPopupOpen = false;
    // Removal from the parent may drop the last reference, so this one keeps the layer alive until
    // the method ends.
    eng::RefPtr<_RewardLayer> self(this);
    removeFromParent();
    Common::showBrightwallAds();
}
