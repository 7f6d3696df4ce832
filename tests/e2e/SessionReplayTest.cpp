// A session recorded with --record plays again with --script alone: the same seed, clock,
// screen, time zone, first scene and profile come from the record's header, and the session
// ends as it did, without touching the player's own profile.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../engine/TempFolder.h"
#include "ProgramRun.h"

namespace {

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The record with a dump of the end written in before its last line (the quit).
std::string withEndDump(const std::string& record, double time, const std::string& dump) {
    return record + "at " + std::to_string(time) + " dump " + dump + "\n";
}

std::string demoScript() {
    return read(std::string(ZD_SOURCE_DIR) + "/assets/demo/first-day.txt");
}

// A moment after the demo's last tap and before its quit, so the dump sees the journey's end
// whatever length the recorder gave the demo.
double beforeQuit(const std::string& script) {
    const size_t quit = script.rfind(" quit");
    const size_t at = script.rfind("at ", quit);
    if (quit == std::string::npos || at == std::string::npos) return 0.0;
    return std::stod(script.substr(at + 3, quit - at - 3)) - 0.78;
}

class SessionReplayTest : public ::testing::Test {
protected:
    // No profile of the player's may be written by a replay: its home is this test's.
    std::map<std::string, std::string> env() const {
        return {{"XDG_DATA_HOME", dir / "data"}, {"XDG_STATE_HOME", dir / "state"}, {"TZ", "Asia/Tokyo"}};
    }
    TempFolder dir;
};

TEST_F(SessionReplayTest, TheFirstDayRecordedHeadlessReplaysToTheSameEnd) {
    const double endAt = beforeQuit(demoScript());
    ASSERT_GT(endAt, 0.0) << "the demo ends with a quit";
    const std::string script =
        dir.write("play.txt", demoScript() + "at " + std::to_string(endAt) + " dump " + (dir / "played.json") + "\n");
    std::map<std::string, std::string> utc = env();
    utc["TZ"] = "UTC";
    ProgramResult played = ProgramRun::game({"--headless", "--profile", ":memory:", "--seed", "5", "--clock", "1699972200",
                                             "--script", script, "--record", dir / "record.txt"},
                                            utc);
    ASSERT_EQ(played.status, 0) << played.err;
    const std::string record = read(dir / "record.txt");
    for (const char* line : {"seed 5\n", "clock 1699972200\n", "window 1136x640\n", "zone UTC\n", "profile\n"}) {
        EXPECT_NE(record.find(line), std::string::npos) << "the header says " << line;
    }
    EXPECT_EQ(record.find("dump"), std::string::npos) << "a dump is no input";

    // Played again elsewhere (another time zone, no options): the same end, to the byte.
    const std::string replay = dir.write("replay.txt", withEndDump(record, endAt, dir / "replayed.json"));
    ProgramResult replayed = ProgramRun::game({"--headless", "--script", replay}, env());
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    const std::string end = read(dir / "played.json");
    ASSERT_FALSE(end.empty());
    EXPECT_EQ(read(dir / "replayed.json"), end);
    EXPECT_FALSE(std::filesystem::exists(dir / "data")) << "the replay made no profile of its own";
}

TEST_F(SessionReplayTest, ARecordedProfileIsReplayedInMemoryAndTheFileIsLeftAlone) {
    const std::string profile = dir / "mine.db";
    ProgramResult set = ProgramRun::game({"--headless", "--profile", profile, "--set", "gold_score=int:4321", "--set",
                                          "player_name=string:Ann # \"the\" \\ first", "--print-profile"},
                                         env());
    ASSERT_EQ(set.status, 0) << set.err;
    const std::string script = dir.write("look.txt", "at 0.5 tap 10 10\nat 1 dump " + (dir / "a.json") + "\nat 1.1 quit\n");
    ProgramResult played = ProgramRun::game({"--headless", "--profile", profile, "--seed", "2", "--clock", "1700000000",
                                             "--scene", "prep", "--script", script, "--record", dir / "r.txt"},
                                            env());
    ASSERT_EQ(played.status, 0) << played.err;
    const std::string record = read(dir / "r.txt");
    EXPECT_NE(record.find("scene prep\n"), std::string::npos);
    EXPECT_NE(record.find("\"key\":\"gold_score\""), std::string::npos) << record;
    EXPECT_NE(record.find("at 0.500000 tap 10 10\n"), std::string::npos) << record;

    std::filesystem::remove(profile);
    const std::string replay = dir.write("again.txt", withEndDump(record, 1.0, dir / "b.json"));
    ProgramResult replayed = ProgramRun::game({"--headless", "--script", replay}, env());
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(read(dir / "b.json"), read(dir / "a.json"));
    EXPECT_FALSE(std::filesystem::exists(profile)) << "the replay played on the recorded profile, in memory";

    // The profile's gold shows in the armoury in both runs: the values came back.
    EXPECT_NE(read(dir / "b.json").find("4321"), std::string::npos);
}

TEST_F(SessionReplayTest, ARecordThatCannotBeWrittenIsSaidAndFailsTheRun) {
    const std::string script = dir.write("s.txt", "at 0.1 tap 5 5\nat 0.2 quit\n");
    ProgramResult missing = ProgramRun::game({"--headless", "--profile", ":memory:", "--script", script, "--record",
                                              dir / "no/such/folder/r.txt"},
                                             env());
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("cannot write --record"), std::string::npos) << missing.err;

    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    ProgramResult full =
        ProgramRun::game({"--headless", "--profile", ":memory:", "--script", script, "--record", "/dev/full"}, env());
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.err.find("cannot write the record '/dev/full'"), std::string::npos) << full.err;
}

}  // namespace
