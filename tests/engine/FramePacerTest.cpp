// The window's frames are paced to absolute deadlines: a sleep that wakes late shortens the
// next wait instead of stretching every frame, and a long stall is not raced through.
#include <gtest/gtest.h>

#include "eng/FramePacer.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;

// A clock that moves only by the frames' work and by sleeps that overshoot by a fixed amount.
struct FakeTime {
    double now = 100.0;
    double overshoot = 0.0;
    eng::FramePacer pacer() {
        return eng::FramePacer([this] { return now; }, [this](double s) { now += s + overshoot; });
    }
};

struct PaceCase {
    const char* name;
    double work;       // seconds of each frame's own work
    double overshoot;  // how late each sleep wakes
};

class FramePacerTest : public ::testing::TestWithParam<PaceCase> {};

TEST_P(FramePacerTest, AMinuteOfFramesTakesAMinute) {
    FakeTime time;
    time.overshoot = GetParam().overshoot;
    eng::FramePacer pacer = time.pacer();
    pacer.wait(FRAME);
    const double start = time.now;
    for (int frame = 0; frame < 3600; ++frame) {
        time.now += GetParam().work;
        pacer.wait(FRAME);
    }
    // Frame 3600 is due at a minute; the last wait may wake one overshoot late at most.
    EXPECT_GE(time.now - start, 60.0 - 1e-6);
    EXPECT_LE(time.now - start, 60.0 + GetParam().overshoot + 1e-6);
}

const PaceCase CASES[] = {
    {"ExactSleeps", 0.004, 0.0},
    {"SleepsWakingLate", 0.004, 0.0004},
    {"LateAndHeavyFrames", 0.015, 0.0011},
};
INSTANTIATE_TEST_SUITE_P(Pacing, FramePacerTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<PaceCase>& info) { return std::string(info.param.name); });

TEST(FramePacerStall, AStallStartsTheDeadlinesAgainRatherThanRacing) {
    FakeTime time;
    eng::FramePacer pacer = time.pacer();
    pacer.wait(FRAME);
    time.now += 2.0;  // a breakpoint, a dragged window
    pacer.wait(FRAME);
    const double afterStall = time.now;
    pacer.wait(FRAME);
    EXPECT_NEAR(time.now - afterStall, FRAME, 1e-9) << "the next frame a whole frame later, not at once";
}

}  // namespace
