// The training battle: its five steps, their flags, events and what reacts meanwhile.
#include "BattleFixture.h"

#include "battle/PowerUpMenuItem.h"

namespace {

// The helpers act through screen taps and time steps, as a player would, and then read the result
// from the battle, the profile and the recorded events. Nodes are found again by class name, tag
// or text at the moment of use, because zombies, the coin and the messages come and go while the
// script runs.
class BattleTutorialTest : public BattleFixture {
protected:
    // A new player's first battle: the shipped training script, at night (never chosen).
    _GamePlayLayer* startTraining() {
        useLevel(1, 0);
        return start();
    }
    void tapZombie(ZombieLayer* z) {
        const eng::Rect box = z->getBoundingBox();
        // The bounding box is in the grid's coordinates, so its centre has to be converted before
        // the harness can tap it on the screen.
        const eng::Vec2 at = grid()->convertToWorldSpace(eng::Vec2(box.getMidX(), box.getMidY()));
        harness().tap(at.x, at.y);
    }
    // Null when no zombie is active; tapZombie dereferences its argument, so callers that pass
    // this on directly need a zombie on the field.
    ZombieLayer* firstZombie() const {
        return battle()->getActiveZombies().empty() ? nullptr : battle()->getActiveZombies().front().get();
    }
    // Taps the first zombie until it dies; false when time runs out.
    bool shootFirstZombieDead(double maxSeconds) {
        const int kills = battle()->getZombiesKilled();
        // One tap every quarter second, so 10 seconds allow up to 40 taps. The zombie is fetched
        // afresh on each pass, since the one tapped before may be gone.
        for (double t = 0; t < maxSeconds; t += 0.25) {
            if (battle()->getZombiesKilled() > kills) return true;
            if (ZombieLayer* z = firstZombie()) tapZombie(z);
            harness().advance(0.25);
        }
        return battle()->getZombiesKilled() > kills;
    }
    PowerUpMenuItem* powerUp(int id) const {
        for (eng::Node* n : harness().findAllByClass("PowerUpMenuItem"))
            if (n->getTag() == id) return static_cast<PowerUpMenuItem*>(n);
        return nullptr;
    }
    eng::Node* coin() const {
        for (eng::Node* n : harness().findAllByClass("MenuItem"))
            if (n->getTag() == _GamePlayLayer::BONUS_COIN_TAG) return n;
        return nullptr;
    }
    bool messageShown(const std::string& text) const {
        for (eng::Node* n : harness().findAllByClass("Label"))
            if (n->describeText() == text) return true;
        return false;
    }
};

TEST_F(BattleTutorialTest, TheTrainingIsPlayedThroughStepByStep) {
    _GamePlayLayer* b = startTraining();
    ASSERT_EQ(b->getTutorialStep(), 1);
    // Step 1 is already set but its prompt is not up yet: at 12 seconds a tap on the field must
    // leave the 200 rounds untouched.
    harness().advance(12.0);
    tapField(0.7f, 0.5f);
    harness().advance(0.3);
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::weaponAmmoCount(1)), 200) << "taps before step 1 fire nothing";

    // 12.0, 0.3 and 2.8 seconds make 15.1, by which time step 1 has stopped the battle.
    harness().advance(2.8);
    ASSERT_TRUE(b->isTutorialWaiting());
    EXPECT_TRUE(messageShown("Tap on the zombie to shoot"));
    ZombieLayer* target = firstZombie();
    ASSERT_NE(target, nullptr);
    const float x = target->getPositionX();
    harness().advance(1.0);
    EXPECT_FLOAT_EQ(target->getPositionX(), x) << "the battle waits for the tap";
    tapZombie(target);
    EXPECT_FALSE(b->isTutorialWaiting());
    EXPECT_TRUE(profile().getBoolForKey(ProfileKeys::IS_DEMO_ZOMBIE_TAP));
    ASSERT_EQ(events("DEMO_FIRST_FIRE").size(), 1u);
    EXPECT_EQ(events("DEMO_FIRST_FIRE")[0].value, "LEVEL_0");

    // Step 2 comes about five seconds after the first shot, provided the first zombie is still
    // alive; AQuickKillSkipsTheSecondStep covers the other case.
    harness().advance(5.1);
    ASSERT_EQ(b->getTutorialStep(), 2);
    EXPECT_TRUE(messageShown("Keep continue tap on zombie to kill"));
    tapZombie(firstZombie());
    EXPECT_TRUE(profile().getBoolForKey(ProfileKeys::IS_DEMO_ZOMBIE_TAP_SECOND));
    EXPECT_EQ(events("DEMO_SECOND_FIRE").size(), 1u);

    ASSERT_TRUE(shootFirstZombieDead(10.0));
    // The kill itself moves the step on to 3, but the coin message and the wait need about one
    // second more.
    EXPECT_EQ(b->getTutorialStep(), 3);
    harness().advance(1.1);
    ASSERT_TRUE(b->isTutorialWaiting());
    EXPECT_TRUE(messageShown("Collect gold by tapping here"));
    const int ammo = profile().getIntegerForKey(ProfileKeys::weaponAmmoCount(1));
    tapField(0.7f, 0.7f);
    harness().advance(0.3);
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::weaponAmmoCount(1)), ammo) << "only the coin reacts";
    tapNode(coin());
    EXPECT_TRUE(profile().getBoolForKey(ProfileKeys::IS_COLLECT_GOLD_COIN));
    EXPECT_EQ(events("DEMO_COIN_COLLECT").size(), 1u);
    EXPECT_EQ(b->getTutorialStep(), 4);

    harness().advance(5.1);
    ASSERT_TRUE(b->isTutorialWaiting());
    EXPECT_TRUE(b->getPowerUpPanel()->isVisible());
    EXPECT_TRUE(messageShown("Tap here to use bomb power up"));
    // While the bomb is asked for, the other two power-ups must not react: their stock stays at 2
    // and no bomb event is sent.
    for (int other : {302, 303}) {
        tapNode(powerUp(other));
        harness().advance(0.2);
    }
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::defenceCount(302)), 2);
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::defenceCount(303)), 2);
    EXPECT_TRUE(events("DEMO_TAP_ON_BOMP").empty());
    // Using the bomb takes two taps: this one arms it and sends the event, the one on the field
    // places it. The stock is read after both.
    tapNode(powerUp(301));
    harness().advance(0.3);
    ASSERT_EQ(events("DEMO_TAP_ON_BOMP").size(), 1u);
    EXPECT_EQ(b->getArmedPowerUp(), 301);
    tapField(0.6f, 0.4f);
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::defenceCount(301)), 1);

    // The rest of the script, finished off quickly.
    const int lastRelease = *std::max_element(b->getScriptTimes().begin(), b->getScriptTimes().end());
    // The battle first runs past the latest release time in the script, within 90 seconds, so that
    // the loop below has the late zombies to deal with too.
    ASSERT_TRUE(advanceUntil([b, lastRelease] { return b->getElapsedSeconds() >= lastRelease; }, 90.0));
    harness().advance(1.0);
    // Pending zombies keep the loop going even when the field is empty, because they still have to
    // come on and be killed.
    while (!b->isWon() && (!b->getActiveZombies().empty() || !b->getPendingZombies().empty())) {
        harness().advance(0.5);
        for (ZombieLayer* z : std::vector<ZombieLayer*>{firstZombie()}) {
            if (!z) continue;
            z->health = 1;
            b->decreaseZombieHealth(z, 0, false, nullptr);
        }
    }
    ASSERT_TRUE(b->isWon());
    // The training flag is cleared at the win itself; step 5 and its message follow about two
    // seconds later.
    EXPECT_FALSE(profile().getBoolForKey(ProfileKeys::IS_TUTORIAL_ON));
    harness().advance(2.1);
    EXPECT_EQ(b->getTutorialStep(), 5);
    EXPECT_TRUE(messageShown("Level Cleared ! Collect your reward by clicking on gold bag"));
    tapNode(findWithImage("CustomMenuItemImage", "potli.png"));
    harness().advance(6.5);
    EXPECT_NE(harness().findByClass("NewHumanUnlockPopUpLayer"), nullptr);
    EXPECT_EQ(events("DEMO_TAP_ON_GOLD_BAG").size(), 1u);
    EXPECT_EQ(events("DEMO_ANALYTICS").size(), 2u);  // the loading screen's start and the end
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::GAME_PLAYED_COUNT), 0);
}

TEST_F(BattleTutorialTest, AQuickKillSkipsTheSecondStep) {
    _GamePlayLayer* b = startTraining();
    harness().advance(15.1);
    ASSERT_TRUE(b->isTutorialWaiting());
    tapZombie(firstZombie());
    // The limit of 4.5 seconds keeps the kill ahead of step 2, which the full playthrough meets
    // 5.1 seconds after the first shot.
    ASSERT_TRUE(shootFirstZombieDead(4.5));
    harness().advance(2.0);
    EXPECT_NE(b->getTutorialStep(), 2);
    EXPECT_FALSE(profile().getBoolForKey(ProfileKeys::IS_DEMO_ZOMBIE_TAP_SECOND));
    EXPECT_TRUE(events("DEMO_SECOND_FIRE").empty());
}

TEST_F(BattleTutorialTest, ALostTrainingRestartsWithTheStepsNotYetDone) {
    profile().setBoolForKey(ProfileKeys::IS_DEMO_ZOMBIE_TAP, true);
    profile().setBoolForKey(ProfileKeys::IS_DEMO_ZOMBIE_TAP_SECOND, true);
    _GamePlayLayer* b = startTraining();
    EXPECT_EQ(b->getTutorialStep(), 0);
    harness().advance(11.0);
    EXPECT_TRUE(b->isBattleStarted());
    ASSERT_TRUE(shootFirstZombieDead(15.0));
    harness().advance(1.1);
    // no shooting steps, but the coin step is still to be done
    EXPECT_FALSE(b->isTutorialWaiting());
    EXPECT_FALSE(profile().getBoolForKey(ProfileKeys::IS_COLLECT_GOLD_COIN));
}

// A player who left the training during the bomb step: shooting and the coin are done.
class BombStepLeftTest : public BattleTutorialTest {
protected:
    void SetUp() override {
        BattleTutorialTest::SetUp();
        finishTutorial();
        // The bomb flag is cleared after finishTutorial, so that nothing that helper stores can
        // close the step again.
        profile().setBoolForKey(ProfileKeys::IS_POWER_UP_SHOWN, false);
        useLevel(1, 1);
    }
};

TEST_F(BombStepLeftTest, TheNextBattleOffersTheBombStepAgainAndThePanelStaysAfterwards) {
    _GamePlayLayer* b = start();
    harness().advance(11.0);
    EXPECT_FALSE(b->getPowerUpPanel()->isVisible());
    EXPECT_EQ(b->getTutorialStep(), 0) << "an ordinary battle until the step shows";
    harness().advance(4.2);
    ASSERT_TRUE(b->isTutorialWaiting());
    EXPECT_EQ(b->getTutorialStep(), 4);
    EXPECT_TRUE(b->getPowerUpPanel()->isVisible());
    EXPECT_TRUE(messageShown("Tap here to use bomb power up"));
    tapNode(powerUp(301));
    harness().advance(0.3);
    EXPECT_TRUE(profile().getBoolForKey(ProfileKeys::IS_POWER_UP_SHOWN));
    EXPECT_EQ(b->getArmedPowerUp(), 301);
    // Here the step drops from 4 back to 0; in the training it goes on to 5 after the win.
    EXPECT_EQ(b->getTutorialStep(), 0);

    // The next battle finds the flag stored in the profile, so the panel is visible from the start
    // and no step stops the battle.
    _GamePlayLayer* next = startPlaying();
    EXPECT_TRUE(next->getPowerUpPanel()->isVisible());
    harness().advance(6.0);
    EXPECT_FALSE(next->isTutorialWaiting());
}

// Once the offered-again bomb step is done the battle is an ordinary one: the back key pauses
// it at once, before any tap on the field.
TEST_F(BombStepLeftTest, AfterTheBombStepTheBackKeyPausesTheBattle) {
    _GamePlayLayer* b = start();
    harness().advance(15.2);
    ASSERT_EQ(b->getTutorialStep(), 4);
    tapNode(powerUp(301));
    harness().advance(0.6);
    EXPECT_FALSE(b->isTutorialWaiting());
    harness().back();
    EXPECT_TRUE(Common::isSceneQuitpopUpShow);
    EXPECT_NE(harness().findByClass("GamePauseLayer"), nullptr);
}

TEST_F(BombStepLeftTest, WithoutABombThePanelShowsForThePowerUpsThereAre) {
    // With no bomb to tap, the step could never be finished, so by 15.2 seconds the panel is open
    // without a wait and the flag is set without a tap.
    profile().setIntegerForKey(ProfileKeys::defenceCount(301), 0);
    _GamePlayLayer* b = start();
    harness().advance(15.2);
    EXPECT_FALSE(b->isTutorialWaiting());
    EXPECT_TRUE(b->getPowerUpPanel()->isVisible());
    EXPECT_NE(powerUp(302), nullptr);
    EXPECT_TRUE(profile().getBoolForKey(ProfileKeys::IS_POWER_UP_SHOWN));
}

TEST_F(BattleTutorialTest, TheTrainingIsFoughtAtNightForANewPlayer) {
    _GamePlayLayer* b = startTraining();
    EXPECT_NE(findWithImage("Sprite", "night_left.png"), nullptr);
    harness().advance(13.5);
    ASSERT_NE(firstZombie(), nullptr);
    EXPECT_EQ(firstZombie()->maxHealth, 225);
    (void)b;
}

}  // namespace
