// A new player's first day on the real program, headless with a fixed seed and clock, driven
// by the first-day demo script: splash, the training battle won, the armoury's first visit,
// level 1 won, the level map with level 2 open and the daily reward collected. Then the
// program is started again on the same profile, later that day and the next day.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "../engine/TempFolder.h"
#include "DumpQuery.h"
#include "ProgramRun.h"

namespace {

using namespace dumpquery;

constexpr int64_t START = 1699972200;  // 2023-11-14 14:30:00 UTC
constexpr const char* SEED = "5";

std::string demoScript() {
    std::ifstream in(std::string(ZD_SOURCE_DIR) + "/assets/demo/first-day.txt");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The demo's lines before `until` (game seconds), comments dropped.
std::string demoUntil(double until) {
    std::istringstream in(demoScript());
    std::ostringstream out;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string at;
        double t = 0.0;
        words >> at >> t;
        if (t < until) out << line << "\n";
    }
    return out.str();
}

// The moments the recorder marked in the demo ("#@ NAME SECONDS" lines): where the journey
// reaches each screen.
std::map<std::string, double> demoMarks() {
    std::istringstream in(demoScript());
    std::map<std::string, double> marks;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("#@ ", 0) != 0) continue;
        std::istringstream words(line.substr(3));
        std::string name;
        double at = 0.0;
        if (words >> name >> at) marks[name] = at;
    }
    return marks;
}

std::map<std::string, std::string> storedProfile(const std::string& path) {
    ProgramResult r = ProgramRun::game({"--profile", path, "--print-profile"});
    std::map<std::string, std::string> out;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        auto json = nlohmann::json::parse(line, nullptr, false);
        if (json.is_object()) out[json["key"].get<std::string>()] = json["value"].dump();
    }
    return out;
}

size_t countLines(const std::string& path, const std::string& text) {
    std::ifstream in(path);
    size_t n = 0;
    for (std::string line; std::getline(in, line);) n += line.find(text) != std::string::npos;
    return n;
}

class FirstDayJourneyTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The demo's taps fit the battle as it behaved when they were recorded.
        if (HasFailure()) {
            std::cerr << "If the battle changed, record the demo again from the repository's root:\n"
                         "  python3 assets/demo/record-first-day.py <build>/zombie-defence\n";
        }
    }
    // Plays the demo up to `until` on a fresh profile and dumps the screen there.
    Node playDemoUntil(const std::string& name, double until) {
        const std::string file = dir / (name + ".json");
        std::ostringstream script;
        script << demoUntil(until) << "at " << until << " dump " << file << "\nat " << until << " quit\n";
        ProgramResult r = run(name, script.str(), START);
        EXPECT_EQ(r.status, 0) << r.err;
        return load(file);
    }
    ProgramResult run(const std::string& profileName, const std::string& script, int64_t clock) {
        const std::string path = dir.write(profileName + "-" + std::to_string(runs++) + ".txt", script);
        return ProgramRun::game({"--headless", "--profile", dir / (profileName + ".db"), "--script", path, "--seed",
                                 SEED, "--clock", std::to_string(clock), "--analytics-log",
                                 dir / (profileName + ".analytics"), "--platform-log", dir / (profileName + ".platform")});
    }
    // A copy of a stored profile under a new name, so each later run starts from the same day.
    void copyProfile(const std::string& from, const std::string& to) {
        for (const char* tail : {".db", ".db-wal", ".db-shm"}) {
            std::error_code ec;
            std::filesystem::copy_file(dir / (from + tail), dir / (to + tail),
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
    }
    Node dump(const std::string& file) { return load(dir / file); }
    // The demo until its mark, and the screen there.
    Node atMark(const std::string& mark) {
        auto marks = demoMarks();
        EXPECT_TRUE(marks.count(mark)) << "the demo has no mark " << mark;
        return marks.count(mark) ? playDemoUntil(mark, marks[mark]) : Node();
    }

    TempFolder dir;
    int runs = 0;
};

bool has(const Node& dump, const std::function<bool(const Node&)>& match) {
    return dump.is_object() && findFirst(dump["root"], match) != nullptr;
}
std::string scene(const Node& dump) { return dump.is_object() ? dump.value("scene", "") : ""; }

TEST_F(FirstDayJourneyTest, ANewPlayersFirstDayEndsOnTheMapWithLevelTwoOpenAndTheRewardCollected) {
    // Each look at the screen is a run of its own that ends there, so that no look can change
    // what the demo's later taps meet.
    EXPECT_EQ(scene(playDemoUntil("splash", 10.0)), "_SplashLayer");
    const Node training = playDemoUntil("training", 20.0);
    EXPECT_EQ(scene(training), "_GamePlayLayer");
    EXPECT_TRUE(has(training, withText("Hold up soldier while we set up your training...")));
    EXPECT_TRUE(has(atMark("training-won"), byClass("NewHumanUnlockPopUpLayer")));
    const Node armoury = atMark("armoury");
    EXPECT_EQ(scene(armoury), "_FightPreparationLayer");
    EXPECT_TRUE(has(armoury, withText("Unlock this weapon. Press here.")));
    EXPECT_TRUE(has(atMark("armoury-set"), withText("All set ! Lets shoot some zombies !")));
    const Node level1 = atMark("level1");
    EXPECT_EQ(scene(level1), "_GamePlayLayer");
    EXPECT_TRUE(has(level1, withText("Day")));
    EXPECT_TRUE(has(level1, withImage("m15_icon.jpg")));
    EXPECT_TRUE(has(atMark("level1-won"), byClass("NewHumanUnlockPopUpLayer")));
    const Node map = atMark("reward");
    EXPECT_EQ(scene(map), "_LevelLayer");
    EXPECT_TRUE(has(map, byClass("_RewardLayer")));
    EXPECT_TRUE(has(map, withImage("day_1_select.png")));

    const Node collected = playDemoUntil("day1", demoMarks()["end"]);
    EXPECT_EQ(scene(collected), "_LevelLayer");
    EXPECT_FALSE(has(collected, byClass("_RewardLayer")));
    const Node* level2 = findFirst(collected["root"], byClassAndTag("LevelTempleCustomMenuItemImage", 2));
    ASSERT_NE(level2, nullptr);
    EXPECT_EQ(level2->value("image", ""), "level_selected.png");
    const Node* level3 = findFirst(collected["root"], byClassAndTag("LevelTempleCustomMenuItemImage", 3));
    ASSERT_NE(level3, nullptr);
    EXPECT_EQ(level3->value("image", ""), "level_locked.png");
    auto profile = storedProfile(dir / "day1.db");
    EXPECT_EQ(profile["is_tutorial_on"], "false");
    EXPECT_EQ(profile["theme_1_unlocked_level"], "2");
    EXPECT_EQ(profile["selectedLevel"], "2");
    EXPECT_EQ(profile["unlocked_weapons"], "\"1,2\"");
    EXPECT_EQ(profile["selected_weapons"], "\"1,2\"");
    // Day 1 of the cycle (no index stored yet reads as the first day), collected.
    EXPECT_TRUE(profile.count("claim_Reward_Id") == 0 || profile["claim_Reward_Id"] == "0");
    EXPECT_EQ(profile["is_reward_claim"], "true");
    EXPECT_EQ(countLines(dir / "day1.analytics", "REWARD_ANALYTICS"), 1u);
    EXPECT_EQ(countLines(dir / "day1.platform", "setNotification"), 1u);
}

TEST_F(FirstDayJourneyTest, TheDailyRewardPaysFiveHundredGold) {
    auto marks = demoMarks();
    ASSERT_TRUE(marks.count("reward") && marks.count("end"));
    playDemoUntil("before", marks["reward"]);
    playDemoUntil("after", marks["end"]);
    const int before = std::stoi(storedProfile(dir / "before.db")["gold_score"]);
    const int after = std::stoi(storedProfile(dir / "after.db")["gold_score"]);
    EXPECT_EQ(after - before, 500);
}

TEST_F(FirstDayJourneyTest, AfterARestartEverythingIsWhereItWasLeft) {
    ASSERT_TRUE(demoMarks().count("end"));
    EXPECT_EQ(scene(playDemoUntil("day1", demoMarks()["end"])), "_LevelLayer");
    auto leftBehind = storedProfile(dir / "day1.db");

    // Later the same day: the splash leads home, play leads to the map, and no reward waits.
    copyProfile("day1", "look");
    ASSERT_EQ(run("look", "at 18 dump " + dir / "home.json" + "\nat 18.1 quit\n", START + 2 * 3600).status, 0);
    const Node home = dump("home.json");
    ASSERT_EQ(scene(home), "_HomeLayer");
    const Node* play = findFirst(home["root"], buttonShowing("play_btn_home.png"));
    ASSERT_NE(play, nullptr);
    const std::string toMap = tapLine(18.0, *play);

    copyProfile("day1", "later");
    ASSERT_EQ(run("later", toMap + "at 20.5 dump " + dir / "later.json" + "\nat 20.6 quit\n", START + 2 * 3600).status,
              0);
    const Node later = dump("later.json");
    EXPECT_EQ(scene(later), "_LevelLayer");
    EXPECT_FALSE(has(later, byClass("_RewardLayer")));
    const Node* level2 = findFirst(later["root"], byClassAndTag("LevelTempleCustomMenuItemImage", 2));
    ASSERT_NE(level2, nullptr);
    EXPECT_EQ(level2->value("image", ""), "level_selected.png");
    auto profile = storedProfile(dir / "later.db");
    for (const char* key : {"gold_score", "gems_score", "unlocked_weapons", "selected_weapons", "theme_1_unlocked_level",
                            "weapons_ammo_count_2", "is_tutorial_on", "is_reward_claim", "last_reward_time"}) {
        EXPECT_EQ(profile[key], leftBehind[key]) << key;
    }

    // The next day the map offers the second day's reward.
    copyProfile("day1", "next");
    ASSERT_EQ(run("next", toMap + "at 20.5 dump " + dir / "next.json" + "\nat 20.6 quit\n", START + 86400 + 3600).status,
              0);
    const Node next = dump("next.json");
    EXPECT_TRUE(has(next, byClass("_RewardLayer")));
    EXPECT_TRUE(has(next, withImage("day_2_select.png")));
}

}  // namespace
