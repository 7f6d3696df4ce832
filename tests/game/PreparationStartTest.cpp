// Start: the day and night clock, what start stores, and the first start's analytics.
#include "FrontScreenFixture.h"
#include "armoury/DayNightClock.h"
#include "armoury/_FightPreparationLayer.h"

namespace {

// 2023-11-14 00:00:00 UTC; the fixture runs with TZ=UTC.
constexpr int64_t DAY = 1699920000;
constexpr int64_t HOUR = 3600;
constexpr int64_t MINUTE = 60;
constexpr double NEXT_20_01 = DAY + 20 * HOUR + 1 * MINUTE;

// localtime_r reads the process time zone, so the hours in this file hold only under UTC: in a
// zone one hour ahead, the 14:30 start would arrive as 15:30.
std::tm localOf(int64_t t) {
    const std::time_t time = static_cast<std::time_t>(t);
    std::tm tm{};
    localtime_r(&time, &tm);
    return tm;
}

class DayNightClockTest : public FrontScreenFixture {
protected:
    // Both arguments come from one instant, so the epoch time and the calendar time cannot
    // disagree. True means a battle by day. The call also writes the profile, so the order of
    // starts within a test matters.
    bool startAt(int64_t t) { return DayNightClock::decide(t, localOf(t)); }
    double preNight() { return profile().getDoubleForKey(ProfileKeys::PRE_NIGHT); }
};

TEST_F(DayNightClockTest, AFirstStartInTheAfternoonFightsByDayAndAnchorsAtTonight) {
    EXPECT_TRUE(startAt(DAY + 14 * HOUR + 30 * MINUTE));
    EXPECT_DOUBLE_EQ(preNight(), NEXT_20_01);
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::FIRST_TIME), 0);
    EXPECT_FALSE(profile().getBoolForKey(ProfileKeys::IS_FIRST_TIME_NIGHT));
}

// The starts share one profile and must stay in this order, because a start can move the anchor
// for those after it. Counting from 20:01, 05:59 is minute 598 and still night; 06:02 is minute
// 601, which is day and moves the anchor on by 86400 s. The last case, 21:00, is night because it
// lies 59 minutes past the new anchor.
TEST_F(DayNightClockTest, LaterStartsFollowTheNightFromEightToSix) {
    ASSERT_TRUE(startAt(DAY + 14 * HOUR + 30 * MINUTE));
    struct Case {
        int64_t at;
        bool day;
        double preNightAfter;
    };
    const Case cases[] = {
        {DAY + 19 * HOUR + 59 * MINUTE, true, NEXT_20_01},
        {DAY + 23 * HOUR, false, NEXT_20_01},
        {DAY + 24 * HOUR + 5 * HOUR + 59 * MINUTE, false, NEXT_20_01},
        {DAY + 24 * HOUR + 6 * HOUR + 2 * MINUTE, true, NEXT_20_01 + 86400},
        {DAY + 24 * HOUR + 12 * HOUR, true, NEXT_20_01 + 86400},
        {DAY + 24 * HOUR + 21 * HOUR, false, NEXT_20_01 + 86400},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(startAt(c.at), c.day) << c.at - DAY;
        EXPECT_DOUBLE_EQ(preNight(), c.preNightAfter) << c.at - DAY;
    }
}

// The edges of the night, to the minute, each from the same first start: the first whole
// minute after 20:01 is night, and the 600th after it (06:01) is day again.
struct NightEdge {
    const char* name;
    int64_t at;
    bool day;
};

class DayNightEdgeTest : public DayNightClockTest, public ::testing::WithParamInterface<NightEdge> {};

// Seconds within a minute do not count: 20:01:59 is 59 s past the anchor, minute 0, so day;
// 06:00:59 is still minute 599, so night.
TEST_P(DayNightEdgeTest, TheNightRunsFromMinuteOneToMinute599) {
    ASSERT_TRUE(startAt(DAY + 14 * HOUR + 30 * MINUTE));
    EXPECT_EQ(startAt(GetParam().at), GetParam().day);
    // A day result has two meanings for the anchor. Up to 20:01:59 the night is still ahead and
    // the anchor stays; at 06:01 the night is over and it moves one day on.
    EXPECT_DOUBLE_EQ(preNight(), GetParam().day && GetParam().at > NEXT_20_01 + MINUTE ? NEXT_20_01 + 86400 : NEXT_20_01);
}

INSTANTIATE_TEST_SUITE_P(Minutes, DayNightEdgeTest,
                         ::testing::Values(NightEdge{"At2001", DAY + 20 * HOUR + 1 * MINUTE, true},
                                           NightEdge{"At2001And59Seconds", DAY + 20 * HOUR + 1 * MINUTE + 59, true},
                                           NightEdge{"At2002", DAY + 20 * HOUR + 2 * MINUTE, false},
                                           NightEdge{"At0600", DAY + 24 * HOUR + 6 * HOUR, false},
                                           NightEdge{"At0600And59Seconds", DAY + 24 * HOUR + 6 * HOUR + 59, false},
                                           NightEdge{"At0601", DAY + 24 * HOUR + 6 * HOUR + 1 * MINUTE, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// With the anchor at tomorrow's 20:01, the starts at 23:00, 03:00 and 19:00 lie before it and stay
// day, though 23:00 is night after an afternoon first start. 20:30 is 29 minutes past it and
// brings the first night battle.
TEST_F(DayNightClockTest, AFirstStartAtNightFightsByDayAndAnchorsAtTomorrowNight) {
    EXPECT_TRUE(startAt(DAY + 21 * HOUR + 15 * MINUTE));
    EXPECT_DOUBLE_EQ(preNight(), NEXT_20_01 + 86400);
    EXPECT_TRUE(profile().getBoolForKey(ProfileKeys::IS_FIRST_TIME_NIGHT));
    EXPECT_TRUE(startAt(DAY + 23 * HOUR));
    EXPECT_TRUE(startAt(DAY + 24 * HOUR + 3 * HOUR));
    EXPECT_TRUE(startAt(DAY + 24 * HOUR + 19 * HOUR));
    EXPECT_FALSE(startAt(DAY + 24 * HOUR + 20 * HOUR + 30 * MINUTE));
}

// Where the first start falls decides the record of a night start and which 20:01 the clock
// counts from; the battle itself is fought by day whatever the hour.
struct FirstStartCase {
    int64_t at;  // since midnight
    bool recordedAsNight;
    double preNight;
};
class DayNightFirstStartTest : public DayNightClockTest, public ::testing::WithParamInterface<FirstStartCase> {};

TEST_P(DayNightFirstStartTest, FightsByDayAndAnchorsAtTheNextNight) {
    const FirstStartCase c = GetParam();
    EXPECT_TRUE(startAt(DAY + c.at));
    EXPECT_EQ(profile().getBoolForKey(ProfileKeys::IS_FIRST_TIME_NIGHT), c.recordedAsNight);
    EXPECT_DOUBLE_EQ(preNight(), c.preNight);
}

// 05:59 and 20:00 are both recorded as night, but 05:59 is anchored at the same day's 20:01, while
// 20:00 is anchored a day later even though 20:01 has not struck. The offset in minutes makes the
// case name, as in At359Minutes for 05:59.
INSTANTIATE_TEST_SUITE_P(Hours, DayNightFirstStartTest,
                         ::testing::Values(FirstStartCase{5 * HOUR + 59 * MINUTE, true, NEXT_20_01},
                                           FirstStartCase{6 * HOUR, false, NEXT_20_01},
                                           FirstStartCase{19 * HOUR + 30 * MINUTE, false, NEXT_20_01},
                                           FirstStartCase{20 * HOUR, true, NEXT_20_01 + 86400}),
                         [](const auto& info) { return "At" + std::to_string(info.param.at / MINUTE) + "Minutes"; });

TEST_F(DayNightClockTest, AnEarlyMorningFirstStartCountsAsNightForTheRecordOnly) {
    EXPECT_TRUE(startAt(DAY + 4 * HOUR));
    EXPECT_TRUE(profile().getBoolForKey(ProfileKeys::IS_FIRST_TIME_NIGHT));
    EXPECT_DOUBLE_EQ(preNight(), NEXT_20_01);
}

TEST_F(DayNightClockTest, TheStartButtonStoresTheModeAndLeavesForTheBattle) {
    profile().setBoolForKey(ProfileKeys::IS_WEAPON_UNLOCK_SHOWN, true);
    profile().setStringForKey(ProfileKeys::UNLOCKED_WEAPONS, "1,2");
    ASSERT_TRUE(startAt(DAY + 14 * HOUR));  // the first start is behind us
    // The button takes its time from the engine clock. 22:00 is 119 minutes past the anchor set by
    // the 14:00 start, so the stored mode is 0, night.
    eng::Clock::getInstance().setNow(static_cast<double>(DAY + 22 * HOUR));
    Common::hasComeFromLevelToPreparation = true;
    open("prep");
    press(find<_FightPreparationLayer>()->getStartButton());
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::IS_DAY_OR_NIGHT), 0);
    EXPECT_FALSE(Common::hasComeFromLevelToPreparation);
    EXPECT_EQ(analyticsEvents("DEMO_START_NEW_LEVEL"), 1u);
    EXPECT_TRUE(harness->audio().calls().size() > 0);
    harness->step(2);
    // Where no battle scene is registered, the test ends with what the press stored.
    if (eng::SceneRegistry::has("battle")) {
        EXPECT_EQ(runningLayerClass(), "_GamePlayLayer");
    }
}

}  // namespace
