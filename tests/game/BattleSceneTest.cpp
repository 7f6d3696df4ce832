// The battle scene: set-up, the head-up display, taps, the frame loop's hero contact and
// melee, the progress bar and the physics world.
#include "BattleFixture.h"

#include "actors/ZombieKindTable.h"
#include "common/CustomProgressTimer.h"

namespace {

// Checks a running battle from the outside: what set-up creates and reports, where the field lies,
// which taps fire, and how zombies touching the hero deal damage. A created zombie is pending
// first, then in play, then in the hero's contact list, and the frame loop moves it along, so the
// melee tests wait for contact before they measure time. Health, ammunition and sounds are
// compared with a value read earlier in the same test.
class BattleSceneTest : public BattleFixture {
protected:
    _GamePlayLayer* play(const std::string& script = "banditZombie_0_500\n") {
        finishTutorial();
        writeScript(script);
        return startPlaying();
    }
    // A zombie of the kind standing on the hero, still outside the contact list.
    ZombieLayer* onTheHero(const std::string& kindName) {
        // Walking is stopped first, or the zombie would leave the spot. The hero's box is taken in
        // grid coordinates because zombies are placed inside the grid. The battle must have
        // started, or there is no hero to measure.
        _GamePlayLayer* b = battle();
        ZombieLayer* z = b->createZombie(kindName, 0);
        z->stopActionByTag(ZombieLayer::WALK_ACTION_TAG);
        const eng::Rect hero = Common::getBoundingBoxToNodeSpace(b, b->getHero(), grid());
        z->setPosition(hero.getMidX(), hero.getMinY());
        return z;
    }
    int heroHealth() const { return battle()->getHero()->health; }
    // The plays of the bandit's attack sound (a brute's: kind 4).
    int attackSounds() const {
        int n = 0;
        const std::string sound = ZombieKindTable::get(4).attackSound;
        for (const auto& call : harness().audio().calls())
            if (call.what == "playEffect" && call.name == sound) ++n;
        return n;
    }
};

TEST_F(BattleSceneTest, SetUpReportsTheLevelAndRemembersItWasPlayed) {
    play();
    ASSERT_EQ(events("LEVEL_ANALYTICS").size(), 2u);
    EXPECT_EQ(events("LEVEL_ANALYTICS")[0].key, "LEVEL_POPULARITY");
    EXPECT_EQ(events("LEVEL_ANALYTICS")[0].value, "THEME9_LEVEL_1");
    EXPECT_EQ(events("LEVEL_ANALYTICS")[1].key, "ACTUAL_LEVEL_PLAYED");
    EXPECT_EQ(profile().getIntegerForKey("THEME9_LEVEL_PLAYED_1"), 1);
    // The first set-up sent two events and stored the level as played. Setting up again adds one,
    // not two, for a total of three.
    battle()->resetGame();
    harness().step(2);
    EXPECT_EQ(events("LEVEL_ANALYTICS").size(), 3u);
}

TEST_F(BattleSceneTest, TheLeadInShowsTheFieldWithoutHero) {
    finishTutorial();
    writeScript("banditZombie_0_500\n");
    // Uses start() instead of startPlaying() to stay inside the ten-second lead-in, where the grid
    // exists and the hero does not.
    _GamePlayLayer* b = start();
    EXPECT_EQ(b->getTag(), 740);
    EXPECT_NE(grid(), nullptr);
    EXPECT_EQ(_GamePlayLayer::getGamePlayGridLayer(), grid());
    EXPECT_EQ(b->getHero(), nullptr);
    EXPECT_FALSE(b->isBattleStarted());
    harness().advance(10.05);
    ASSERT_NE(b->getHero(), nullptr);
    EXPECT_TRUE(b->isBattleStarted());
    EXPECT_EQ(b->getHero()->getLocalZOrder(), 2);
    EXPECT_EQ(harness().audio().currentMusic(), "gameplay.mp3");
    EXPECT_EQ(b->getGoldLabel()->getString(), "0");
    EXPECT_NE(findWithImage("Sprite", "hero_101.png"), nullptr);
    EXPECT_NE(findWithImage("Sprite", "sun.png"), nullptr);
    EXPECT_NE(findWithImage("Sprite", "zombie_shadow_theme_9.png"), nullptr);
}

TEST_F(BattleSceneTest, TheFieldSpansTheMiddleOfTheScreen) {
    play();
    const eng::Rect field = grid()->getBoundingBox();
    // From 0.2 W with a width of 0.8 W the field reaches the right edge; in height it covers 0.2 H
    // to 0.8 H.
    EXPECT_FLOAT_EQ(field.origin.x, 0.2f * W());
    EXPECT_FLOAT_EQ(field.origin.y, 0.2f * H());
    EXPECT_FLOAT_EQ(field.size.width, 0.8f * W());
    EXPECT_FLOAT_EQ(field.size.height, 0.6f * H());
    // Nine columns share 96 % of the field's width: on a screen 1000 wide, 768 / 9 = 85.3 each.
    EXPECT_FLOAT_EQ(battle()->getColumnWidth(), 0.8f * W() * 0.96f / 9.f);
    EXPECT_EQ(grid()->getOpacity(), 0);
}

TEST_F(BattleSceneTest, TapsAboveOrLeftOfTheFieldFireNothing) {
    play();
    // 0.9 H lies above the field's top at 0.8 H, and 0.1 W left of its edge at 0.2 W. Both taps
    // are counted although neither uses ammunition.
    harness().tap(0.5f * W(), 0.9f * H());
    harness().tap(0.1f * W(), 0.5f * H());
    harness().advance(0.5);
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::weaponAmmoCount(1)), 200);
    EXPECT_EQ(battle()->getTapCount(), 2);
    // The counter-check: a tap inside the field does use one round, so the unchanged 200 above
    // means something.
    tapField(0.5f, 0.5f);
    harness().advance(0.5);
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::weaponAmmoCount(1)), 199);
}

TEST_F(BattleSceneTest, ZombiesReachingTheHeroTogetherStartOnSuccessiveFrames) {
    _GamePlayLayer* b = play();
    for (int i = 0; i < 3; ++i) onTheHero("scorpionZombie");
    // Each call brings one pending zombie into play. Doing all three by hand skips the frame
    // loop's own pace of one per frame, so the loop below measures only how contacts are taken up.
    for (int i = 0; i < 3; ++i) b->addZombieToZombiesArray();
    ASSERT_EQ(b->getActiveZombies().size(), 3u);
    size_t contacts = 0;
    for (int frame = 0; frame < 3; ++frame) {
        harness().step();
        // The list must grow 1, 2, 3. Starting the three attacks in different frames keeps them
        // from falling together.
        EXPECT_EQ(b->getHeroContactZombies().size(), contacts + 1);
        contacts = b->getHeroContactZombies().size();
    }
}

TEST_F(BattleSceneTest, ABanditHitsForSeventyEveryFiveSeconds) {
    _GamePlayLayer* b = play();
    onTheHero("banditZombie");
    // Contact is the zero point for the times below: nothing at 4.9 s, 70 lost by 5.1 s, 140 by
    // 10.1 s.
    ASSERT_TRUE(advanceUntil([b] { return !b->getHeroContactZombies().empty(); }, 1.0));
    const int full = heroHealth();
    harness().advance(4.9);
    EXPECT_EQ(heroHealth(), full);
    harness().advance(0.2);
    EXPECT_EQ(heroHealth(), full - 70);
    harness().advance(5.0);
    EXPECT_EQ(heroHealth(), full - 140);
}

TEST_F(BattleSceneTest, EveryMeleeHitIsHeard) {
    _GamePlayLayer* b = play();
    onTheHero("banditZombie");
    ASSERT_TRUE(advanceUntil([b] { return !b->getHeroContactZombies().empty(); }, 1.0));
    // A sound already plays on contact, before any damage, so it is taken as the baseline and not
    // counted as a hit.
    const int atContact = attackSounds();
    EXPECT_GE(atContact, 1);
    const int full = heroHealth();
    // Just past the third five-second mark, so hits at 5, 10 and 15 s take 210.
    harness().advance(15.1);
    EXPECT_EQ(heroHealth(), full - 3 * 70);
    EXPECT_EQ(attackSounds() - atContact, 3) << "one for each of the three hits";
}

TEST_F(BattleSceneTest, ABombZombieHitsOnceAndDies) {
    // The second entry keeps the battle from being won when the bomb zombie dies.
    _GamePlayLayer* b = play("bombZombie_0_500\nbanditZombie_0_500\n");
    onTheHero("bombZombie");
    // Read before the first frame, because this kind strikes on contact and not after a delay.
    const int full = heroHealth();
    ASSERT_TRUE(advanceUntil([b] { return b->getZombiesKilled() == 1; }, 1.0));
    EXPECT_EQ(heroHealth(), full - 300);
    harness().advance(3.0);
    EXPECT_EQ(heroHealth(), full - 300);
}

TEST_F(BattleSceneTest, AFrozenZombieReachingTheHeroNeverAttacks) {
    _GamePlayLayer* b = play();
    ZombieLayer* z = onTheHero("scorpionZombie");
    // Frozen while still pending, so it is already frozen when contact is made. The freeze is over
    // by the end of the six seconds, and still no hit has landed.
    b->startFreezActionOnZombie(z, 2.f, true);
    const int full = heroHealth();
    ASSERT_TRUE(advanceUntil([b] { return !b->getHeroContactZombies().empty(); }, 1.0));
    harness().advance(6.0);
    EXPECT_FALSE(z->isFrozen);
    EXPECT_EQ(heroHealth(), full);
}

TEST_F(BattleSceneTest, TheProgressBarRunsFromTheFirstSecondToTheLastEntry) {
    _GamePlayLayer* b = play("banditZombie_0_40\nbanditZombie_1_21\n");
    // The last release is taken from the last line, not from the largest time, and is counted from
    // the first second: 21 - 1 = 20. After 1 + 10 s the bar stands at 10 of 20, or 50 %.
    auto* bar = static_cast<CustomProgressTimer*>(harness().findByClass("CustomProgressTimer"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisible());
    harness().advance(1.0);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(b->getLastReleaseTime(), 20);
    harness().advance(10.0);
    EXPECT_NEAR(bar->getRangePercentage(), 50.0, 3.0);
}

TEST_F(BattleSceneTest, TheTrainingKeepsTheProgressBarEmpty) {
    finishTutorial();
    // Only the training flag differs here from an ordinary battle, in which the bar shows after
    // one second.
    profile().setBoolForKey(ProfileKeys::IS_TUTORIAL_ON, true);
    writeScript("banditZombie_0_40\n");
    startPlaying();
    harness().advance(3.0);
    auto* bar = static_cast<CustomProgressTimer*>(harness().findByClass("CustomProgressTimer"));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(bar->getPercentage(), 0.f);
}

TEST_F(BattleSceneTest, GoreFallsOntoTheGroundAndStopsWhilePaused) {
    _GamePlayLayer* b = play();
    b->addSpriteWithBody(1, eng::Vec2(0.5f * W(), 0.6f * H()), 1);
    harness().step();
    auto pieces = harness().findAllByClass("CustomBodyObj");
    ASSERT_EQ(pieces.size(), 1u);
    // Taken after one frame of falling. If the physics ran on during the pause, half a second
    // would move the piece, so the positions are compared exactly.
    const eng::Vec2 before = pieces[0]->getPosition();
    harness().back();
    harness().advance(0.5);
    EXPECT_EQ(pieces[0]->getPosition(), before);
    EXPECT_NE(b->getWorld(), nullptr);
}

TEST_F(BattleSceneTest, ShakingReturnsTheNodeToTheOrigin) {
    _GamePlayLayer* b = play();
    // The battle layer itself is shaken; an offset left over at the end would shift the whole
    // scene.
    b->shakeAnimation(b);
    harness().advance(0.1);
    harness().advance(0.5);
    EXPECT_NEAR(b->getPositionX(), 0.f, 0.01f);
    EXPECT_NEAR(b->getPositionY(), 0.f, 0.01f);
}

}  // namespace
