// The program's start-up as a player's machine sees it: the first-run profile, a second
// launch, the design resolution per screen shape, and a trip to the background and back.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "../engine/TempFolder.h"
#include "../game/FirstRunProfile.h"
#include "ProgramRun.h"

namespace {

// Binary mode keeps the bytes as the program wrote them. A file that cannot be opened reads as
// empty text.
std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Blank lines are skipped; a line that is not valid JSON makes parse throw, which fails the test.
std::vector<nlohmann::json> jsonLines(const std::string& text) {
    std::vector<nlohmann::json> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) out.push_back(nlohmann::json::parse(line));
    }
    return out;
}

// The words must match the "type" field that --print-profile writes.
const char* typeWord(firstrun::Type type) {
    switch (type) {
        case firstrun::Type::Int: return "int";
        case firstrun::Type::Bool: return "bool";
        case firstrun::Type::Double: return "double";
        case firstrun::Type::String: return "string";
    }
    return "";
}

// Googletest builds a new fixture for each test, so tests do not share a folder, while the runs
// inside one test share its profile file and can see what an earlier run stored.
class AppStartupTest : public ::testing::Test {
protected:
    // The seed and clock are fixed so that runs differ only in the extra arguments, which go at
    // the end.
    std::vector<std::string> headless(std::vector<std::string> extra) const {
        std::vector<std::string> args = {"--headless", "--profile", profile(), "--seed", "7", "--clock", "1700000000"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    std::string profile() const { return dir / "profile.db"; }

    // The stored profile, key -> {"type", "value"}.
    std::map<std::string, nlohmann::json> printedProfile() const {
        ProgramResult r = ProgramRun::game({"--profile", profile(), "--print-profile"});
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one.
        EXPECT_EQ(r.status, 0) << r.err;
        std::map<std::string, nlohmann::json> out;
        for (const auto& line : jsonLines(r.out)) out[line["key"].get<std::string>()] = line;
        return out;
    }

    TempFolder dir;
};

// Checks both directions: each expected key must be stored with its type and value, and is then
// erased, so whatever remains in the map at the end is a key that should not be there.
TEST_F(AppStartupTest, FreshProfileHoldsExactlyTheFirstRunKeys) {
    ProgramResult run = ProgramRun::game(headless({"--max-seconds", "1"}));
    ASSERT_EQ(run.status, 0) << run.err;
    std::map<std::string, nlohmann::json> stored = printedProfile();
    for (const firstrun::Expected& want : firstrun::firstRunProfile()) {
        SCOPED_TRACE(want.key);
        auto found = stored.find(want.key);
        ASSERT_NE(found, stored.end());
        // The type is checked separately because JSON numbers compare by value: an int 1 equals a
        // double 1.0.
        EXPECT_EQ(found->second["type"], typeWord(firstrun::typeOf(want.value)));
        nlohmann::json value;
        // Turns whichever alternative the variant holds into a JSON value that can be compared
        // with the printed one.
        std::visit([&value](const auto& v) { value = v; }, want.value);
        EXPECT_EQ(found->second["value"], value);
        stored.erase(found);
    }
    for (const auto& [key, line] : stored) ADD_FAILURE() << "unexpected key " << line.dump();
}

TEST_F(AppStartupTest, SecondLaunchWritesNoDefaultsAndLeavesFirstTimeAlone) {
    ASSERT_EQ(ProgramRun::game(headless({"--max-seconds", "1"})).status, 0);
    // The second run changes three keys of the existing profile. If the launch wrote its defaults
    // again, these values would be overwritten and the checks below would fail.
    ProgramResult second = ProgramRun::game(headless(
        {"--max-seconds", "1", "--set", "first_time=int:0", "--set", "gold_score=int:77", "--set", "soundkey=int:0"}));
    ASSERT_EQ(second.status, 0) << second.err;
    std::map<std::string, nlohmann::json> stored = printedProfile();
    EXPECT_EQ(stored["first_time"]["value"], 0);
    EXPECT_EQ(stored["gold_score"]["value"], 77);
    EXPECT_EQ(stored["soundkey"]["value"], 0);
    // Not among the keys set above, so the launches themselves must have stored it.
    EXPECT_EQ(stored["korrathane_version"]["value"], 3);
}

TEST_F(AppStartupTest, DesignResolutionPerScreenShapeIsInTheDump) {
    struct Case { const char* window; double width, height; };
    // The first three windows keep their own size. The others take a design size by shape: 800x480
    // (ratio 1.67) and 1280x800 (1.6) get 1136x640, while 1400x1000 (1.4) gets 1024x768.
    const Case cases[] = {
        {"1024x768", 1024, 768}, {"960x640", 960, 640},   {"1136x640", 1136, 640},
        {"800x480", 1136, 640},  {"1280x800", 1136, 640}, {"1400x1000", 1024, 768},
    };
    // One script serves all the cases; each run dumps to the same tree.json, which is read before
    // the next run starts.
    const std::string script = dir.write("dump.txt", "at 0.1 dump " + (dir / "tree.json") + "\nat 0.2 quit\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        ProgramResult r = ProgramRun::game(
            {"--headless", "--profile", ":memory:", "--window", c.window, "--seed", "1", "--script", script});
        ASSERT_EQ(r.status, 0) << r.err;
        nlohmann::json tree = nlohmann::json::parse(read(dir / "tree.json"));
        EXPECT_EQ(tree["design"]["width"].get<double>(), c.width);
        EXPECT_EQ(tree["design"]["height"].get<double>(), c.height);
    }
}

TEST_F(AppStartupTest, BackgroundAndBackOutsideABattleChangeOnlyTheSession) {
    // A first launch fills the profile, so that the snapshot taken next already holds the
    // first-run keys and the comparison at the end shows only what the trip changed.
    ASSERT_EQ(ProgramRun::game(headless({"--max-seconds", "0.5"})).status, 0);
    const std::map<std::string, nlohmann::json> before = printedProfile();
    // The first dump comes before the trip, the second at the moment of return, so the two trees
    // differ only by what happened in between.
    const std::string script = dir.write("trip.txt",
                                         "at 0.2 dump " + (dir / "before.json") + "\n"
                                         "at 0.3 background\n"
                                         "at 0.6 foreground\n"
                                         "at 0.6 dump " + (dir / "after.json") + "\n"
                                         "at 0.7 quit\n");
    ProgramResult r = ProgramRun::game(headless({"--script", script, "--analytics-log", dir / "analytics.log",
                                                 "--platform-log", dir / "platform.log"}),
                                       {{"ZD_ANALYTICS_KEY", "e2e-secret-key"}});
    ASSERT_EQ(r.status, 0) << r.err;

    std::vector<std::string> events;
    for (const auto& line : jsonLines(read(dir / "analytics.log"))) events.push_back(line["event"]);
    // The launch opens a session, the background call ends it and the return opens another.
    // Quitting adds no session_end, so the list stops at three.
    EXPECT_EQ(events, (std::vector<std::string>{"session_start", "session_end", "session_start"}));
    for (const char* file : {"analytics.log", "platform.log"}) {
        EXPECT_EQ(read(dir / file).find("e2e-secret-key"), std::string::npos) << file;
    }
    EXPECT_EQ(r.err.find("e2e-secret-key"), std::string::npos);

    // The loop stood still while away: the same scene, no popup, the same game time.
    nlohmann::json beforeTree = nlohmann::json::parse(read(dir / "before.json"));
    nlohmann::json afterTree = nlohmann::json::parse(read(dir / "after.json"));
    EXPECT_EQ(afterTree["scene"], beforeTree["scene"]);
    EXPECT_EQ(afterTree["root"]["children"].size(), beforeTree["root"]["children"].size());
    // The second dump is scheduled at 0.6, but the 0.3 s spent away do not count as game time: 0.6
    // - 0.3 = 0.3. The tolerance leaves room for about one frame.
    EXPECT_NEAR(afterTree["time"].get<double>(), 0.3, 0.02);

    EXPECT_EQ(printedProfile(), before);
}

TEST_F(AppStartupTest, MistypedProfileValueIsReportedOnceAndKept) {
    ASSERT_EQ(ProgramRun::game(headless({"--max-seconds", "0.2"})).status, 0);
    ProgramResult r = ProgramRun::game(
        headless({"--max-seconds", "1", "--set", "gold_score=string:lots", "--log", dir / "game.log"}));
    ASSERT_EQ(r.status, 0) << r.err;
    size_t lines = 0;
    std::istringstream log(read(dir / "game.log"));
    // The comparison adds 1 for a line with the message and 0 otherwise, so the sum is the number
    // of reports.
    for (std::string line; std::getline(log, line);) lines += line.find("\"gold_score\" holds") != std::string::npos;
    EXPECT_EQ(lines, 1u);
    // The mistyped text must survive the run, neither replaced by a default nor converted to a
    // number.
    EXPECT_EQ(printedProfile()["gold_score"]["value"], "lots");
}

}  // namespace
