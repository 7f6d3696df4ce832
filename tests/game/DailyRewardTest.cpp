// The daily reward: the seven-day cycle, collecting, the clock going back, and closing.
#include "FrontScreenFixture.h"
#include "eng/Sprite.h"
#include "screens/_LevelLayer.h"
#include "screens/_RewardLayer.h"

namespace {

// The popup's state lives in three profile values: the zero-based index of the day, whether that
// day is collected, and the time of the last collection. The tests set these, open the popup and
// compare its mark, the gold and the values it stores. Opening is what moves the cycle on;
// collecting pays and leaves the index alone.
class DailyRewardTest : public FrontScreenFixture {
protected:
    double now() { return static_cast<double>(eng::Clock::getInstance().time()); }
    // Opens the popup as the level map does, over an empty scene.
    _RewardLayer* openReward() {
        eng::RefPtr<eng::Scene> scene = eng::Scene::create();
        harness->runScene(scene.get());
        harness->step();
        // The local reference ends with the method; the popup lives on as a child of the scene.
        // Once it has closed, the returned pointer must not be used, so the tests look for it with
        // find.
        eng::RefPtr<_RewardLayer> reward = _RewardLayer::create();
        Common::isRewardPopupOpen = true;
        harness->runningScene()->addChild(reward, _LevelLayer::REWARD_LAYER_Z);
        harness->step();
        return reward.get();
    }
    // Gives the index from 0, or -1 when no day is marked, while the picture names count from 1:
    // day_1_select.png gives 0.
    int markedDay(_RewardLayer* reward) {
        int marked = -1;
        for (int i = 0; i < _RewardLayer::DAY_COUNT; ++i) {
            const std::string expected = "day_" + std::to_string(i + 1) + "_select.png";
            if (reward->getDayPicture(i)->describeImage() == expected) marked = i;
        }
        return marked;
    }
    int gold() { return profile().getIntegerForKey(ProfileKeys::GOLD_SCORE); }
};

TEST_F(DailyRewardTest, TheFirstRewardIsDayOneAndPaysFiveHundred) {
    _RewardLayer* reward = openReward();
    EXPECT_EQ(markedDay(reward), 0);
    press(reward->getCollectButton());
    EXPECT_EQ(gold(), 3500);
    EXPECT_TRUE(profile().getBoolForKey(ProfileKeys::IS_REWARD_CLAIM));
    EXPECT_DOUBLE_EQ(profile().getDoubleForKey(ProfileKeys::LAST_REWARD_TIME), now());
    // The notification carries the number of the coming day, 2 after day one; after day seven it
    // is 1 again.
    EXPECT_EQ(lastPlatformArgument("setNotification"), "2");
    EXPECT_EQ(analyticsEvents("REWARD_ANALYTICS"), 1u);
    EXPECT_FALSE(Common::isRewardPopupOpen);
    EXPECT_EQ(find<_RewardLayer>(), nullptr);
    EXPECT_EQ(platformCalls("showBrightwallAds"), 1u);
}

TEST_F(DailyRewardTest, EachDayOfTheCyclePaysFiveHundredTimesItsNumber) {
    for (int index = 0; index < _RewardLayer::DAY_COUNT; ++index) {
        // Gold, index and the collected flag are set back on each pass, since the pass before has
        // paid out and marked its day as collected. Index 0 pays 500 and index 6 pays 3500.
        profile().setIntegerForKey(ProfileKeys::GOLD_SCORE, 0);
        profile().setIntegerForKey(ProfileKeys::CLAIM_REWARD_ID, index);
        profile().setBoolForKey(ProfileKeys::IS_REWARD_CLAIM, false);
        press(openReward()->getCollectButton());
        EXPECT_EQ(gold(), 500 * (index + 1)) << index;
    }
}

TEST_F(DailyRewardTest, AfterDaySevenTheNextOpeningMarksDayOne) {
    profile().setIntegerForKey(ProfileKeys::CLAIM_REWARD_ID, 6);
    profile().setBoolForKey(ProfileKeys::IS_REWARD_CLAIM, false);
    press(openReward()->getCollectButton());
    EXPECT_EQ(gold(), 6500);
    EXPECT_EQ(lastPlatformArgument("setNotification"), "1");
    // Collecting does not turn the index over; it is the next opening, 86400 seconds later, that
    // takes it from 6 to 0 and clears the collected flag.
    eng::Clock::getInstance().setNow(now() + 86400);
    _RewardLayer* next = openReward();
    EXPECT_EQ(markedDay(next), 0);
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::CLAIM_REWARD_ID), 0);
    EXPECT_FALSE(profile().getBoolForKey(ProfileKeys::IS_REWARD_CLAIM));
}

TEST_F(DailyRewardTest, ACollectedDayPaysNothingTwiceAndOnlyCloses) {
    profile().setBoolForKey(ProfileKeys::IS_REWARD_CLAIM, true);
    profile().setDoubleForKey(ProfileKeys::LAST_REWARD_TIME, now() - 3600);
    _RewardLayer* reward = openReward();
    EXPECT_EQ(markedDay(reward), 0);
    press(reward->getCollectButton());
    EXPECT_EQ(gold(), 3000);
    EXPECT_EQ(find<_RewardLayer>(), nullptr);
}

TEST_F(DailyRewardTest, AClockSetBackRestartsTheCountWithoutAdvancing) {
    profile().setIntegerForKey(ProfileKeys::CLAIM_REWARD_ID, 2);
    profile().setBoolForKey(ProfileKeys::IS_REWARD_CLAIM, true);
    // The last collection lies five days ahead of the clock. Opening pulls it back to the present
    // and keeps day index 2 as collected, so the wait for the next day starts again from now.
    profile().setDoubleForKey(ProfileKeys::LAST_REWARD_TIME, now() + 5 * 86400);
    _RewardLayer* reward = openReward();
    EXPECT_EQ(markedDay(reward), 2);
    EXPECT_DOUBLE_EQ(profile().getDoubleForKey(ProfileKeys::LAST_REWARD_TIME), now());
    EXPECT_TRUE(profile().getBoolForKey(ProfileKeys::IS_REWARD_CLAIM));
}

TEST_F(DailyRewardTest, MissedDaysDoNotResetTheCycle) {
    profile().setIntegerForKey(ProfileKeys::CLAIM_REWARD_ID, 3);
    profile().setBoolForKey(ProfileKeys::IS_REWARD_CLAIM, true);
    // Thirty days have passed, but opening moves on by a single day, from index 3 to 4, which pays
    // 2500 on top of 3000.
    profile().setDoubleForKey(ProfileKeys::LAST_REWARD_TIME, now() - 30 * 86400);
    press(openReward()->getCollectButton());
    EXPECT_EQ(gold(), 5500);
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::CLAIM_REWARD_ID), 4);
}

TEST_F(DailyRewardTest, TheMapDoesNotOfferItAgainTheSameDay) {
    open("map");
    harness->advance(1.0);
    auto* reward = find<_RewardLayer>();
    ASSERT_NE(reward, nullptr);
    press(reward->getCollectButton());
    // Five seconds give the map several of its once-a-second looks, and none may open the popup
    // again.
    harness->advance(5.0);
    EXPECT_EQ(find<_RewardLayer>(), nullptr);
    EXPECT_EQ(gold(), 3500);
}

// The next day comes round 1440 whole minutes after a collection, not a minute sooner: the
// popup moves its mark and the map offers it only from then on.
struct RewardEdge {
    // Becomes part of the test's name, so it may hold letters, digits and underscores only, and no
    // two may be alike.
    const char* name;
    double secondsAgo;  // since the last collection
    bool due;
};

class DailyRewardEdge : public DailyRewardTest, public ::testing::WithParamInterface<RewardEdge> {};

TEST_P(DailyRewardEdge, ThePopupMovesToTheNextDayOnlyAfterAWholeDay) {
    profile().setIntegerForKey(ProfileKeys::CLAIM_REWARD_ID, 2);
    profile().setBoolForKey(ProfileKeys::IS_REWARD_CLAIM, true);
    profile().setDoubleForKey(ProfileKeys::LAST_REWARD_TIME, now() - GetParam().secondsAgo);
    _RewardLayer* reward = openReward();
    EXPECT_EQ(markedDay(reward), GetParam().due ? 3 : 2);
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::CLAIM_REWARD_ID), GetParam().due ? 3 : 2);
    EXPECT_EQ(profile().getBoolForKey(ProfileKeys::IS_REWARD_CLAIM), !GetParam().due);
    press(reward->getCollectButton());
    EXPECT_EQ(gold(), GetParam().due ? 3000 + 2000 : 3000);
}

TEST_P(DailyRewardEdge, TheMapOffersItOnlyAfterAWholeDay) {
    profile().setIntegerForKey(ProfileKeys::CLAIM_REWARD_ID, 2);
    profile().setBoolForKey(ProfileKeys::IS_REWARD_CLAIM, true);
    open("map");
    // The map looks once a second: set so that its first look comes at the case's time.
    profile().setDoubleForKey(ProfileKeys::LAST_REWARD_TIME, now() + 1.0 - GetParam().secondsAgo);
    // 1.2 seconds take in the first look and stop before the second, at which the case of 86399
    // seconds would have become due.
    harness->advance(1.2);
    EXPECT_EQ(find<_RewardLayer>() != nullptr, GetParam().due);
}

INSTANTIATE_TEST_SUITE_P(Minutes, DailyRewardEdge,
                         ::testing::Values(RewardEdge{"OneHourAgo", 3600, false},
                                           RewardEdge{"LastSecondOfMinute1439", 1439 * 60 + 59, false},
                                           RewardEdge{"Minute1440", 1440 * 60, true},
                                           RewardEdge{"Minute1441", 1441 * 60, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
