// The top bar as the player reads it by day and by night, and its counters catching up with
// the battle's gold and gems.
#include "../BattleFixture.h"

namespace {

struct TimeCase {
    const char* name;
    bool atNight;
    const char* sky;
    const char* word;
};

class HeadUpDisplayByTime : public BattleFixture, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(HeadUpDisplayByTime, TheBarSaysDayOrNightAndTheFieldDarkensAtNight) {
    finishTutorial();
    if (GetParam().atNight) night();
    writeScript("banditZombie_0_500\n");
    startPlaying();
    const std::string other = GetParam().atNight ? "sun.png" : "moon.png";
    EXPECT_NE(findWithImage("Sprite", GetParam().sky), nullptr);
    EXPECT_EQ(findWithImage("Sprite", other), nullptr);
    // Each theme has its night picture (the test theme is drawn as the desert).
    const bool nightShown = findWithImage("Sprite", "night_left.png") || findWithImage("Sprite", "night_left_theme_2.png");
    EXPECT_EQ(nightShown, GetParam().atNight);
    bool wordShown = false, otherWordShown = false;
    for (eng::Node* n : harness().findAllByClass("Label")) {
        const std::string text = static_cast<eng::Label*>(n)->getString();
        wordShown |= text == GetParam().word;
        otherWordShown |= text == (GetParam().atNight ? "Day" : "Night");
    }
    EXPECT_TRUE(wordShown);
    EXPECT_FALSE(otherWordShown);
}

INSTANTIATE_TEST_SUITE_P(Times, HeadUpDisplayByTime,
                         ::testing::Values(TimeCase{"ByDay", false, "sun.png", "Day"},
                                           TimeCase{"AtNight", true, "moon.png", "Night"}),
                         [](const auto& info) { return std::string(info.param.name); });

class HeadUpDisplayCounters : public BattleFixture {};

// The gold counter climbs two at a time towards the battle's gold and stops there; the gems
// counter three at a time, never past it.
TEST_F(HeadUpDisplayCounters, TheCountersClimbToTheBattlesLootAndStop) {
    finishTutorial();
    writeScript("banditZombie_0_500\nbanditZombie_0_500\n");
    _GamePlayLayer* b = startPlaying();
    kill(placeActive("banditZombie", 2, 0.5f));
    ASSERT_EQ(b->getBattleGold(), 30);
    const int gems = b->getBattleGems();
    ASSERT_GE(gems, 5);
    // Frame by frame: never back, never more than a step at a time, never past the loot.
    int shownGold = 0, shownGems = 0;
    for (int frame = 0; frame < 120; ++frame) {
        harness().step();
        const int g = std::stoi(b->getGoldLabel()->getString());
        const int m = std::stoi(b->getGemsLabel()->getString());
        EXPECT_GE(g, shownGold);
        EXPECT_LE(g - shownGold, 2) << frame;
        EXPECT_LE(g, 30);
        EXPECT_GE(m, shownGems);
        EXPECT_LE(m - shownGems, 3) << frame;
        EXPECT_LE(m, gems);
        shownGold = g;
        shownGems = m;
    }
    harness().advance(3.0);
    EXPECT_EQ(b->getGoldLabel()->getString(), "30");
    EXPECT_EQ(b->getGemsLabel()->getString(), std::to_string(gems));
}

}  // namespace
