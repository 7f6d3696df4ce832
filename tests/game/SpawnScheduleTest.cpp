// The spawn schedule on its own, without a battle or the engine: which entries each second
// releases, what is skipped, and the countdown the progress bar runs.
#include <gtest/gtest.h>

#include "battle/SpawnSchedule.h"

namespace {

std::vector<std::string> lines(std::initializer_list<const char*> texts) { return {texts.begin(), texts.end()}; }

// advance() returns entry positions counted from 0, not the entries themselves. Second 1 releases
// entry 1, second 2 releases entries 0 and 2; second 3 releases nothing but still counts as
// elapsed.
TEST(SpawnScheduleTest, EachSecondReleasesTheEntriesDueAtItInScriptOrder) {
    SpawnSchedule schedule;
    schedule.read(lines({"bombZombie_0_2", "banditZombie_1_1", "robotZombie_2_2", ""}));
    ASSERT_EQ(schedule.entryCount(), 3);
    EXPECT_EQ(schedule.advance(), (std::vector<std::size_t>{1}));
    EXPECT_EQ(schedule.advance(), (std::vector<std::size_t>{0, 2}));
    EXPECT_TRUE(schedule.advance().empty());
    EXPECT_EQ(schedule.elapsedSeconds(), 3);
}

TEST(SpawnScheduleTest, ShortLinesAreSkippedAndNamedByTheirNumber) {
    SpawnSchedule schedule;
    const auto skipped = schedule.read(lines({"bombZombie_3", "banditZombie_1_5", "", "robotZombie__", ""}));
    EXPECT_EQ(skipped, (std::vector<std::size_t>{1, 3, 4}));
    EXPECT_EQ(schedule.kindNames(), (std::vector<std::string>{"banditZombie"}));
    EXPECT_EQ(schedule.lastReleaseTime(), 5);
}

// Rows 0 and 9 pass; -1, 10 and the largest 32-bit int do not. rows() keeps script order, so 9
// comes before 0.
TEST(SpawnScheduleTest, RowsOutsideTheFieldAreSkipped) {
    SpawnSchedule schedule;
    const auto skipped = schedule.read(
        lines({"bombZombie_2147483647_1", "banditZombie_9_2", "robotZombie_-1_3", "guitarZombie_10_4", "bombZombie_0_5", ""}));
    EXPECT_EQ(skipped, (std::vector<std::size_t>{1, 3, 4}));
    EXPECT_EQ(schedule.rows(), (std::vector<int>{9, 0}));
    EXPECT_EQ(schedule.entryCount(), 2);
}

struct CountdownCase {
    int lastRelease;
    int secondsRun;
    int expected;
};

class SpawnScheduleCountdown : public ::testing::TestWithParam<CountdownCase> {};

TEST_P(SpawnScheduleCountdown, TheBarRunsForTheSecondsLeftUntilTheLastRelease) {
    const CountdownCase& c = GetParam();
    SpawnSchedule schedule;
    schedule.read({"bombZombie_0_" + std::to_string(c.lastRelease), ""});
    for (int i = 0; i < c.secondsRun; ++i) schedule.advance();
    EXPECT_EQ(schedule.startCountdown(), c.expected);
    // Read after startCountdown(), the last release counts from now and may be negative: with a
    // release at 3 and 5 seconds run it is -2, while the countdown stops at 0.
    EXPECT_EQ(schedule.lastReleaseTime(), c.lastRelease - c.secondsRun);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpawnScheduleCountdown,
                         ::testing::Values(CountdownCase{20, 1, 19}, CountdownCase{20, 20, 0},
                                           CountdownCase{3, 5, 0}));

}  // namespace
