// The training battle played by the real program, headless, from a new player's profile: a
// thumb that follows the steps (shoot, coin, bomb), keeps firing along the rows, and collects
// the coin bag. The run must end on the victory picture with the training's events sent and
// the profile updated.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../engine/TempFolder.h"
#include "ProgramRun.h"

namespace {

std::vector<nlohmann::json> jsonLines(const std::string& path) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(nlohmann::json::parse(line));
    return out;
}

std::string at(double t, const std::string& what) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "at %.2f ", t);
    return buffer + what + "\n";
}

std::string tap(double t, int x, int y) { return at(t, "tap " + std::to_string(x) + " " + std::to_string(y)); }

// Screen points of a 1136x640 screen: the training coin's spot, the bomb button, and shot
// lanes that cross the rows the training's zombies walk in, near the hero and far away. Each
// phase taps all its points in turn for a while, so the run does not hang on exact timings.
std::string trainingScript(const std::string& dump) {
    std::string s;
    // Step 1 shows 15 s after the start and step 2 five seconds after its tap; the first
    // zombie walks in row 2.
    s += tap(15.6, 1000, 240);
    s += tap(21.1, 1000, 240);
    for (double t = 22.4; t < 27.0; t += 0.3) s += tap(t, 1000, 240);
    // Steps 3 and 4: the coin, the bomb button, and where the bomb goes.
    const int steps[][2] = {{681, 173}, {1081, 577}, {700, 260}};
    int i = 0;
    for (double t = 27.0; t < 45.0; t += 0.3, ++i) s += tap(t, steps[i % 3][0], steps[i % 3][1]);
    // The rest of the battle along the lanes, and the coin bag once it lands.
    const int lanes[][2] = {{500, 140}, {1000, 240}, {1000, 200}, {500, 140}, {1000, 300}};
    i = 0;
    for (double t = 45.0; t < 120.0; t += 0.3, ++i) {
        s += tap(t, lanes[i % 5][0], lanes[i % 5][1]);
        if (i % 2 == 0) s += tap(t + 0.1, 681, 173);
    }
    s += at(135.0, "dump " + dump);
    s += at(136.0, "quit");
    return s;
}

class BattleTutorialE2ETest : public ::testing::TestWithParam<int> {
protected:
    TempFolder dir;
};

// The seed changes every draw of the run (hit sounds, gore, coins, gems), not the plan.
TEST_P(BattleTutorialE2ETest, ANewPlayerWinsTheTrainingBattle) {
    const std::string profile = dir / "profile.db";
    const std::string analytics = dir / "analytics.jsonl";
    const std::string dump = dir / "end.json";
    const std::string script = dir.write("training.txt", trainingScript(dump));
    ProgramResult run = ProgramRun::game({"--headless", "--profile", profile, "--scene", "battle", "--script", script,
                                          "--seed", std::to_string(GetParam()), "--clock", "1766450000", "--analytics-log", analytics});
    ASSERT_EQ(run.status, 0) << run.err;

    std::vector<std::string> events;
    for (const auto& record : jsonLines(analytics))
        if (record.contains("key")) events.push_back(record["event"].get<std::string>() + ":" + record["key"].get<std::string>() + "=" + record["value"].get<std::string>());
    const std::vector<std::string> expected = {
        "LEVEL_ANALYTICS:LEVEL_POPULARITY=THEME1_LEVEL_0", "LEVEL_ANALYTICS:ACTUAL_LEVEL_PLAYED=THEME1_LEVEL_0",
        "DEMO_ANALYTICS:DEMO_START=demo_start",           "DEMO_START:demo_start=demo_start",
        "COMMANDO_ANALYTICS:LEVEL_WITH_COMMANDO=HERO_John", "DEMO_FIRST_FIRE:first_tap=LEVEL_0",
        "DEMO_SECOND_FIRE:second_tap=LEVEL_0",            "DEMO_COIN_COLLECT:gold_coin_collected=LEVEL_0",
        "DEMO_TAP_ON_BOMP:click_on_power_bomb=LEVEL_0",   "DEMO_ANALYTICS:DEMO_END=LEVEL_0",
        "LEVEL_ANALYTICS:GAME_WIN=THEME1_LEVEL_0",        "DEMO_TAP_ON_GOLD_BAG:Gold_bag_clicked=THEME1_LEVEL_0",
        "DEMO_GAME_OVER:DEMO_GAME_OVER=THEME1_LEVEL_0",   "DEMO_FIRST_WIN:demo_win=demo_win",
    };
    EXPECT_EQ(events, expected);

    ProgramResult printed = ProgramRun::game({"--profile", profile, "--print-profile"});
    ASSERT_EQ(printed.status, 0) << printed.err;
    nlohmann::json keys = nlohmann::json::object();
    std::istringstream in(printed.out);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) {
            auto entry = nlohmann::json::parse(line);
            keys[entry["key"].get<std::string>()] = entry["value"];
        }
    EXPECT_EQ(keys["is_tutorial_on"], false);
    for (const char* flag : {"isDemoStart", "isDemoZombieTap", "isDemoZombieTapSecond", "isCollectGoldCoin",
                             "isPowerUpShown", "isGoldCoinBagCollected", "isDemoGameOver", "isDemoFirstWin"})
        EXPECT_EQ(keys[flag], true) << flag;
    EXPECT_EQ(keys["GAME_PLAYED_COUNT"], 0);
    EXPECT_EQ(keys["theme_1_unlocked_level"], 1);
    // One of the two bombs at least went in the bomb step.
    EXPECT_LT(keys["defence_301_count"].get<int>(), 2);
    // Start gold, then the kills and coins, the bag (3 x 60) and the level bonus (500).
    EXPECT_GT(keys["gold_score"].get<int>(), 3000 + 180 + 500);
    EXPECT_LT(keys["weapons_ammo_count_1"].get<int>(), 200);

    std::ifstream tree(dump);
    const nlohmann::json end = nlohmann::json::parse(tree);
    bool victory = false;
    std::vector<const nlohmann::json*> todo = {&end["root"]};
    while (!todo.empty()) {
        const nlohmann::json* node = todo.back();
        todo.pop_back();
        victory |= (*node)["class"] == "NewHumanUnlockPopUpLayer";
        for (const auto& child : (*node)["children"]) todo.push_back(&child);
    }
    EXPECT_TRUE(victory);
}

INSTANTIATE_TEST_SUITE_P(Seeds, BattleTutorialE2ETest, ::testing::Values(5, 1, 9, 42, 1234));

}  // namespace
