// The autoplay record is what the balance tools count on: a record that cannot be written (a
// full disk) must fail the run with the reason, never end it as a success with nothing in it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../engine/TempFolder.h"
#include "ProgramRun.h"

namespace {

TEST(AutoplayRecordTest, ARecordThatCannotBeWrittenEndsTheRunWithTheReason) {
    TempFolder dir;
    const std::string profile = dir / "profile.db";
    std::vector<std::string> args = {"--headless", "--profile", profile, "--scene", "battle", "--seed", "1",
                                     "--autoplay", "skilled", "--autoplay-record", "/dev/full", "--max-seconds", "600"};
    for (const char* set : {"currentSelectedTheme=int:1", "selectedLevel=int:1", "is_day_or_night=int:1",
                            "is_tutorial_on=bool:false", "isDemoZombieTap=bool:true", "isDemoZombieTapSecond=bool:true",
                            "isCollectGoldCoin=bool:true", "isPowerUpShown=bool:true"}) {
        args.push_back("--set");
        args.push_back(set);
    }
    ProgramResult r = ProgramRun::game(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("autoplay record '/dev/full'"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
}

}  // namespace
