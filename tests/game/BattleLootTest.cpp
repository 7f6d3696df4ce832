// Gold and gems of kills, the bonus coins and the victory coin bag.
#include "BattleFixture.h"

#include "common/CustomMenuItemImage.h"

namespace {

// Runs short battles and compares two tallies of each reward, the player's running total and the
// battle's own count, with what a kill, a coin or the bag should pay. The script is always written
// before the battle starts, and its entries at second 500 are not due while the tests run, so each
// zombie killed is one placed by hand. Rewards show on the labels or land on the field only after
// some animation time, so the clock is advanced before those checks.
class BattleLootTest : public BattleFixture {
protected:
    // The default script has two entries because killing as many zombies as the script lists wins
    // the battle; with two, a single kill leaves it running.
    _GamePlayLayer* play(const std::string& script = "banditZombie_0_500\nbanditZombie_0_500\n", int level = 1) {
        finishTutorial();
        writeScript(script, level);
        return startPlaying();
    }
    // Picks the bag out of the other nodes of its class by image name. Returns null while no bag
    // exists, so assert that before passing the result to tapNode(), which dereferences it.
    CustomMenuItemImage* bag() const {
        for (eng::Node* n : harness().findAllByClass("CustomMenuItemImage"))
            if (n->describeImage() == "potli.png") return static_cast<CustomMenuItemImage*>(n);
        return nullptr;
    }
    void tapNode(eng::Node* node) {
        // A node's position is relative to its parent, so the parent does the conversion to the
        // world point that gets tapped.
        const eng::Vec2 at = node->getParent()->convertToWorldSpace(node->getPosition());
        harness().tap(at.x, at.y);
    }
};

struct GoldCase {
    const char* kindName;
    bool atNight;
    int gold;
};

class BattleKillGold : public BattleLootTest, public ::testing::WithParamInterface<GoldCase> {};

TEST_P(BattleKillGold, EachKillPaysItsKindsGold) {
    finishTutorial();
    if (GetParam().atNight) night();
    writeScript("banditZombie_0_500\nbanditZombie_0_500\n");
    _GamePlayLayer* b = startPlaying();
    const int before = gold();
    kill(placeActive(GetParam().kindName, 2, 0.5f));
    EXPECT_EQ(b->getBattleGold(), GetParam().gold);
    EXPECT_EQ(gold(), before + GetParam().gold);
    // The label counts up to the new sum instead of jumping. The wait allows one 0.05 s tick for
    // every two gold plus two spare: 225 gold gives 112 + 2 ticks, or 5.7 s.
    harness().advance(0.05 * (GetParam().gold / 2 + 2));
    EXPECT_EQ(b->getGoldLabel()->getString(), std::to_string(GetParam().gold));
}

// Test names must be unique and free of punctuation, so they are built from the kind name and the
// time of day.
INSTANTIATE_TEST_SUITE_P(Kinds, BattleKillGold,
                         ::testing::Values(GoldCase{"scorpionZombie", true, 30}, GoldCase{"golemZombie", true, 1},
                                           GoldCase{"robotZombie", false, 1000}, GoldCase{"bombZombie", true, 225},
                                           GoldCase{"innocentGirlZombie", false, 0}),
                         [](const auto& info) {
                             return std::string(info.param.kindName) + (info.param.atNight ? "AtNight" : "ByDay");
                         });

TEST_F(BattleLootTest, TheFirstFourthAndSeventhKillsDropGems) {
    // Eight entries for seven kills, so the seventh does not win the battle and end the run early.
    _GamePlayLayer* b = play("banditZombie_0_500\nbanditZombie_0_500\nbanditZombie_0_500\nbanditZombie_0_500\n"
                             "banditZombie_0_500\nbanditZombie_0_500\nbanditZombie_0_500\nbanditZombie_0_500\n");
    std::vector<int> dropped;
    for (int kill = 1; kill <= 7; ++kill) {
        const int before = gems();
        // The loop variable hides the fixture's kill(), hence this->. The remainder spreads the
        // zombies over 1, 2, 3, 4, 0, 1, 2.
        this->kill(placeActive("banditZombie", kill % 5, 0.5f));
        const int gained = gems() - before;
        if (gained > 0) {
            dropped.push_back(kill);
            EXPECT_GE(gained, 5);
            EXPECT_LE(gained, 9);
        }
    }
    EXPECT_EQ(dropped, (std::vector<int>{1, 4, 7}));
    harness().advance(1.0);
    EXPECT_EQ(b->getGemsLabel()->getString(), std::to_string(b->getBattleGems()));
}

// A column is 0.8 * 0.96 / 9 of the screen width, so three make 0.256 W: the left coin goes from
// 0.1 W to 0.356 W, the right one from 0.7 W to 0.444 W.
TEST_F(BattleLootTest, BonusCoinsFallThreeColumnsTowardsTheMiddle) {
    _GamePlayLayer* b = play();
    const float column = b->getColumnWidth();
    b->goldCoinAnimation(eng::Vec2(0.1f * W(), 0.4f * H()), 0);
    b->goldCoinAnimation(eng::Vec2(0.7f * W(), 0.5f * H()), 0);
    harness().advance(1.05);
    const auto shown = coins();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NEAR(shown[0]->getPositionX(), 0.1f * W() + 3 * column, 0.5f);
    EXPECT_NEAR(shown[0]->getPositionY(), 0.4f * H(), 0.5f);
    EXPECT_NEAR(shown[1]->getPositionX(), 0.7f * W() - 3 * column, 0.5f);
    EXPECT_TRUE(shown[0]->isEnabled());
}

TEST_F(BattleLootTest, TrainingCoinsFallOnTheMarkedSpot) {
    // The battle reads the flag when it starts.
    finishTutorial();
    // Set between finishTutorial() and startPlaying(); play() runs both in one go and leaves no
    // room for it.
    profile().setBoolForKey(ProfileKeys::IS_COLLECT_GOLD_COIN, false);
    writeScript("banditZombie_0_500\nbanditZombie_0_500\n");
    _GamePlayLayer* b = startPlaying();
    b->goldCoinAnimation(eng::Vec2(0.7f * W(), 0.5f * H()), 0);
    harness().advance(1.05);
    ASSERT_EQ(coins().size(), 1u);
    // The drop point is the one that gives 0.444 W in ordinary play, so this position comes from
    // the flag and not from the argument.
    EXPECT_NEAR(coins()[0]->getPositionX(), 0.6f * W(), 0.5f);
    EXPECT_NEAR(coins()[0]->getPositionY(), 0.27f * H(), 0.5f);
}

TEST_F(BattleLootTest, ATappedCoinPaysTwoToNineOnce) {
    _GamePlayLayer* b = play();
    b->goldCoinAnimation(eng::Vec2(0.7f * W(), 0.5f * H()), 0);
    harness().advance(1.05);
    ASSERT_EQ(coins().size(), 1u);
    eng::MenuItem* coin = coins()[0];
    const int before = gold();
    tapNode(coin);
    // The second tap comes before the clock is advanced again, and the sum of both must still lie
    // within one coin's range.
    tapNode(coin);
    harness().advance(0.7);
    EXPECT_TRUE(coins().empty());
    const int paid = gold() - before;
    EXPECT_GE(paid, 2);
    EXPECT_LE(paid, 9);
    EXPECT_EQ(b->getBattleGold(), paid);
}

TEST_F(BattleLootTest, OnLevelThreeEachBagCoinPays120) {
    _GamePlayLayer* b = play("banditZombie_0_500\n", 3);
    kill(placeActive("banditZombie", 2, 0.5f));
    ASSERT_TRUE(b->isWon());
    // Read after the kill, so the zombie's own gold stays out of the bag's sum.
    const int afterKill = gold();
    const int battleGold = b->getBattleGold();
    // Before it has landed the bag does not react.
    harness().advance(1.0);
    ASSERT_NE(bag(), nullptr);
    tapNode(bag());
    harness().advance(0.2);
    EXPECT_FALSE(logged("Gold_bag_clicked"));
    harness().advance(1.1);
    tapNode(bag());
    // One second after the tap nothing is paid yet; 2.4 s after it all three coins have arrived, 3
    // * 120 = 360.
    harness().advance(1.0);
    EXPECT_EQ(gold(), afterKill);
    harness().advance(1.4);
    EXPECT_EQ(gold(), afterKill + 3 * 120);
    EXPECT_EQ(b->getBattleGold(), battleGold + 360);
}

TEST_F(BattleLootTest, TheFirstBagEverLandsOnTheMarkedSpotAndIsReported) {
    _GamePlayLayer* b = play("banditZombie_0_500\n");
    // Cleared after the start but before the kill: the bag must go by the flag's value at the win,
    // not at the start.
    profile().setBoolForKey(ProfileKeys::IS_GOLD_COIN_BAG_COLLECTED, false);
    kill(placeActive("banditZombie", 2, 0.5f));
    harness().advance(2.1);
    ASSERT_NE(bag(), nullptr);
    const eng::Vec2 at = bag()->getParent()->convertToWorldSpace(bag()->getPosition());
    EXPECT_NEAR(at.x, 0.6f * W(), 1.f);
    EXPECT_NEAR(at.y, 0.27f * H(), 1.f);
    tapNode(bag());
    harness().advance(0.2);
    ASSERT_EQ(events("DEMO_TAP_ON_GOLD_BAG").size(), 1u);
    EXPECT_EQ(events("DEMO_TAP_ON_GOLD_BAG")[0].value, "THEME9_LEVEL_1");
    EXPECT_TRUE(profile().getBoolForKey(ProfileKeys::IS_GOLD_COIN_BAG_COLLECTED));
    (void)b;
}

}  // namespace
