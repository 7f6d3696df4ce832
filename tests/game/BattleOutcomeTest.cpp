// How a battle ends: the hero's death, the win check, the next level's unlock, the rate-us
// decision and the result popups' arrival.
#include "BattleFixture.h"

#include "common/CustomMenuItemImage.h"

namespace {

// Brings battles to a win or a defeat and checks what follows: popups and their drawing order,
// reported events, music and the values kept in the profile. Profile values are set after
// finishTutorial() and before the start, so the battle runs with them. A defeat comes from damage
// dealt straight to the hero, a win from killing as many placed zombies as the script has entries.
// The defeat popup is there at once, while the victory popup waits for the coin bag to be
// collected.
class BattleOutcomeTest : public BattleFixture {
protected:
    _GamePlayLayer* play(int level = 1, const std::string& script = "banditZombie_0_500\n") {
        finishTutorial();
        writeScript(script, level);
        return startPlaying();
    }
    // Deals ten points more than the hero has left, so it is deadly at any health. It needs a
    // started battle, since the hero is missing during the lead-in.
    void loseNow() { battle()->decreaseCommandoHealth(battle()->getHero()->health + 10); }
    // Wins only where the script has a single entry and no other zombie is in play, because it
    // makes exactly one kill.
    void winNow() { kill(placeActive("banditZombie", 2, 0.5f)); }
    // Lands the bag, taps it and waits for the white flash to bring the popup.
    void collectBag() {
        // The bag ignores taps until it has landed, which it has by 2.1 s. Without a bag nothing
        // is tapped, and the caller's popup count then fails.
        harness().advance(2.1);
        for (eng::Node* n : harness().findAllByClass("CustomMenuItemImage")) {
            if (n->describeImage() != "potli.png") continue;
            const eng::Vec2 at = n->getParent()->convertToWorldSpace(n->getPosition());
            harness().tap(at.x, at.y);
        }
        // Long enough for the bag's coins to be paid out and for the flash that follows.
        harness().advance(6.2);
    }
    size_t count(const char* cls) const { return harness().findAllByClass(cls).size(); }
};

TEST_F(BattleOutcomeTest, TwoShotsKillingTheHeroInOneFrameOpenOneDefeat) {
    _GamePlayLayer* b = play();
    ArjunLayer* hero = b->getHero();
    hero->health = 30;
    const eng::Rect box = Common::getBoundingBoxToNodeSpace(b, hero, grid());
    placeProjectile(eng::Vec2(box.getMidX(), box.getMidY()), 25, WeaponLayer::ZOMBIE_SIDE, 14);
    // Set 2 units above the first at the middle of the hero's box, so both touch him in the same
    // frame.
    placeProjectile(eng::Vec2(box.getMidX(), box.getMidY() + 2.f), 25, WeaponLayer::ZOMBIE_SIDE, 14);
    harness().step(3);
    EXPECT_TRUE(_GamePlayLayer::isBattleLost());
    EXPECT_EQ(count("GameOverPopUpLayer"), 1u);
    EXPECT_EQ(events("LEVEL_ANALYTICS").back().key, "GAME_LOOSE");
    size_t losses = 0;
    // Other events share this name, such as those sent at set-up, so the defeats are counted by
    // key; each match adds 1.
    for (const auto& e : events("LEVEL_ANALYTICS")) losses += e.key == "GAME_LOOSE";
    EXPECT_EQ(losses, 1u);
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::GAME_PLAYED_COUNT), 1);
    EXPECT_EQ(harness().audio().currentMusic(), "game_loose.mp3");
}

TEST_F(BattleOutcomeTest, ALostBattleStandsStill) {
    // The entry is due at second 2. Had the battle run on for the 3 s below, the zombie would be
    // pending and the clock would have moved.
    _GamePlayLayer* b = play(1, "banditZombie_0_2\n");
    loseNow();
    const int seconds = b->getElapsedSeconds();
    harness().advance(3.0);
    EXPECT_EQ(b->getElapsedSeconds(), seconds);
    EXPECT_TRUE(b->getPendingZombies().empty());
}

TEST_F(BattleOutcomeTest, ZombieHitsAfterTheWinDoNotLoseIt) {
    _GamePlayLayer* b = play();
    winNow();
    ASSERT_TRUE(b->isWon());
    // The same deadly damage that ends a running battle must do nothing once it is won.
    loseNow();
    EXPECT_FALSE(_GamePlayLayer::isBattleLost());
    EXPECT_EQ(count("GameOverPopUpLayer"), 0u);
}

TEST_F(BattleOutcomeTest, WinningTheLastScriptedZombieWinsEvenWithAnUnscriptedOnePending) {
    _GamePlayLayer* b = play(1, "banditZombie_0_500\nbanditZombie_0_500\n");
    kill(placeActive("banditZombie", 1, 0.5f));
    // Created by hand and never stepped, so it stays in the pending list. The second scripted kill
    // wins regardless: zombies still pending do not hold up the win, unlike those already in play.
    b->createZombie("polarBearZombie", 2);
    EXPECT_FALSE(b->isWon());
    kill(placeActive("banditZombie", 3, 0.5f));
    EXPECT_TRUE(b->isWon());
    EXPECT_EQ(harness().audio().currentMusic(), "game_win.mp3");
    EXPECT_EQ(events("LEVEL_ANALYTICS").back().value, "THEME9_LEVEL_1");
}

TEST_F(BattleOutcomeTest, AWinNeedsTheFieldEmpty) {
    _GamePlayLayer* b = play(1, "banditZombie_0_500\n");
    // This one is in play and stays alive, so the single kill below matches the entry count and
    // still does not win.
    placeActive("banditZombie", 1, 0.5f);
    kill(placeActive("banditZombie", 3, 0.5f));
    EXPECT_FALSE(b->isWon());
}

// The level played and the theme's highest open level before and after the win. Winning 3 with 3
// open gives 4; winning 3 with 4 open changes nothing; winning 5 leaves 5, as no further level
// opens.
struct UnlockCase {
    int level;
    int unlockedBefore;
    int unlockedAfter;
};

class BattleUnlock : public BattleOutcomeTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(BattleUnlock, WinningTheFrontierLevelOpensTheNext) {
    finishTutorial();
    profile().setIntegerForKey(ProfileKeys::themeUnlockedLevel(TEST_THEME), GetParam().unlockedBefore);
    // Zeroed first, so a 1 afterwards can only come from this win. It is expected just where the
    // open level changed.
    profile().setIntegerForKey(ProfileKeys::IS_SHOW_PATH_PROGRESS_KEY, 0);
    writeScript("banditZombie_0_500\n", GetParam().level);
    startPlaying();
    winNow();
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::themeUnlockedLevel(TEST_THEME)), GetParam().unlockedAfter);
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::IS_SHOW_PATH_PROGRESS_KEY),
              GetParam().unlockedAfter != GetParam().unlockedBefore ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, BattleUnlock,
                         ::testing::Values(UnlockCase{3, 3, 4}, UnlockCase{3, 4, 4}, UnlockCase{5, 5, 5},
                                           UnlockCase{1, 1, 2}, UnlockCase{4, 4, 5}));

// The prompt is due on levels 2, 3 and 5 as long as alreadyRated is false; the last case repeats
// level 2 with it true and expects none.
struct RateUsCase {
    int level;
    bool alreadyRated;
    bool prompt;
};

class BattleRateUsDecision : public BattleOutcomeTest, public ::testing::WithParamInterface<RateUsCase> {};

TEST_P(BattleRateUsDecision, TheDefeatAsksForARatingOnLevelsTwoThreeAndFive) {
    finishTutorial();
    profile().setBoolForKey(ProfileKeys::IS_RATE_US_SHOW, GetParam().alreadyRated);
    writeScript("banditZombie_0_500\n", GetParam().level);
    startPlaying();
    loseNow();
    EXPECT_EQ(count("GameOverPopUpLayer"), 1u);
    EXPECT_EQ(count("RateUsPopUpLayer"), GetParam().prompt ? 1u : 0u);
    // In a defeat the result popup itself has 13000; after a win it has 12000 and the rating
    // prompt takes 13000.
    EXPECT_EQ(harness().findByClass("GameOverPopUpLayer")->getLocalZOrder(), 13000);
}

INSTANTIATE_TEST_SUITE_P(Levels, BattleRateUsDecision,
                         ::testing::Values(RateUsCase{1, false, false}, RateUsCase{2, false, true},
                                           RateUsCase{3, false, true}, RateUsCase{4, false, false},
                                           RateUsCase{5, false, true}, RateUsCase{2, true, false}));

TEST_F(BattleOutcomeTest, TheVictoryArrivesAfterTheBagAndTheWhiteFlash) {
    // Level 2 is one that asks for a rating, so both popups can be checked in one run.
    _GamePlayLayer* b = play(2);
    winNow();
    // Right after the win no popup may be there yet, as it has to wait for the bag.
    EXPECT_EQ(count("NewHumanUnlockPopUpLayer"), 0u);
    collectBag();
    ASSERT_EQ(count("NewHumanUnlockPopUpLayer"), 1u);
    EXPECT_EQ(harness().findByClass("NewHumanUnlockPopUpLayer")->getLocalZOrder(), 12000);
    ASSERT_EQ(count("RateUsPopUpLayer"), 1u);
    EXPECT_EQ(harness().findByClass("RateUsPopUpLayer")->getLocalZOrder(), 13000);
    EXPECT_EQ(events("DEMO_GAME_OVER").size(), 1u);
    (void)b;
}

TEST_F(BattleOutcomeTest, TheFirstBattleEverEndedIsReportedOnce) {
    play();
    loseNow();
    harness().step();
    EXPECT_EQ(events("DEMO_GAME_OVER").size(), 1u);
    EXPECT_EQ(events("DEMO_GAME_OVER")[0].value, "THEME9_LEVEL_1");
    // The flag is stored along with the report, which marks the first ended battle as already
    // told.
    EXPECT_TRUE(profile().getBoolForKey(ProfileKeys::IS_DEMO_GAME_OVER));
}

TEST_F(BattleOutcomeTest, WinningTheTrainingBattleEndsTheTrainingWithoutCountingAGame) {
    finishTutorial();
    // Must follow finishTutorial(), which prepares an ordinary battle; the training is then
    // switched on again for level 0.
    profile().setBoolForKey(ProfileKeys::IS_TUTORIAL_ON, true);
    writeScript("banditZombie_0_500\n", 0);
    _GamePlayLayer* b = startPlaying();
    winNow();
    ASSERT_TRUE(b->isWon());
    EXPECT_FALSE(profile().getBoolForKey(ProfileKeys::IS_TUTORIAL_ON));
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::GAME_PLAYED_COUNT), 0);
    ASSERT_EQ(events("DEMO_ANALYTICS").size(), 1u);
    // The training reports its level without the theme prefix that ordinary levels carry.
    EXPECT_EQ(events("DEMO_ANALYTICS")[0].value, "LEVEL_0");
}

TEST_F(BattleOutcomeTest, LosingTheTrainingBattleChangesNeitherFlagNorCount) {
    finishTutorial();
    profile().setBoolForKey(ProfileKeys::IS_TUTORIAL_ON, true);
    writeScript("banditZombie_0_500\n", 0);
    startPlaying();
    loseNow();
    // With the flag still on, the player remains in the training after a defeat.
    EXPECT_TRUE(profile().getBoolForKey(ProfileKeys::IS_TUTORIAL_ON));
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::GAME_PLAYED_COUNT), 0);
}

}  // namespace
