/*
 * Follows zombies through building, walking, taking damage, shooting and being frozen, with the
 * clock moved by hand. A ranged attack creates its projectile at once but hidden, and a delayed
 * throw shows it, plays the sound and sends it to the target that the host supplies. Walking and
 * throwing exclude each other through the moving flag and the pending throw, and many tests
 * therefore stop the walk before they shoot. The freeze tests check that pausing and resuming the
 * whole battle neither wakes a frozen zombie nor loses the shot it was preparing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ActorFixture.h"
#include "actors/ZombieKindTable.h"
#include "common/CustomProgressTimer.h"
#include "eng/Sprite.h"

namespace {

class ZombieLayerTest : public ActorFixture {
protected:
    // A hero-sized target at the field's lower left, in the host layer like the real hero.
    eng::Node* addTarget() {
        auto hero = eng::ColorLayer::create(eng::Color4B(0, 0, 255, 0), 0.2f * H(), 0.25f * H());
        // The target stands near the left edge, well to the left of where placeInRange puts
        // shooters, so their shots travel leftwards.
        hero->setPosition(0.05f * W(), 0.1f * H());
        host_->addChild(hero.get(), 2);
        host_->target = hero.get();
        return hero.get();
    }
    // Puts a zombie where shooters may fire (left of half the field) and stops its walk.
    void placeInRange(ZombieLayer* zombie) {
        // The walk has to stop first, or its action would go on moving the zombie away from the
        // place set on the next line. 0.45 is just inside the half of the field from which
        // shooters may fire.
        zombie->stopActionByTag(ZombieLayer::WALK_ACTION_TAG);
        zombie->setPositionX(0.45f * fieldWidth());
    }
};

struct KindCase {
    int kind;
    int category;
    bool shadowShown;
    bool continueAttackAtStart;
};

class ZombieKindBuildTest : public ZombieLayerTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ZombieKindBuildTest, BuildsFromItsRowOfTheKindTable) {
    const KindCase c = GetParam();
    ZombieLayer* zombie = addZombie(c.kind, 2, false);
    const ZombieKindInfo& info = ZombieKindTable::get(c.kind);
    EXPECT_EQ(zombie->getZombieType(), c.kind);
    EXPECT_EQ(zombie->category, c.category);
    EXPECT_EQ(zombie->side, 2);
    EXPECT_EQ(zombie->getRowNum(), 2);
    EXPECT_EQ(zombie->health, info.health);
    EXPECT_EQ(zombie->maxHealth, info.health);
    // Speed comes from the time taken to cross the full width W: kind 1, with a crossing time of
    // 10 s, covers a tenth of W each second.
    EXPECT_FLOAT_EQ(zombie->speed, W() / info.crossingTime);
    EXPECT_NEAR(zombie->getContentSize().height, info.bodyHeight * H(), 1e-3);
    EXPECT_NEAR(zombie->getContentSize().width, 0.5f * info.bodyHeight * H(), 1e-3);
    // A new zombie starts a tenth of a column beyond the right edge of the field.
    EXPECT_NEAR(zombie->getPositionX(), fieldWidth() + 0.1f * columnWidth(), 1e-3);
    const float g = 0.6f * H();
    // Ten rows share 0.96 of the grid height g, above a margin of 0.02 g. Row 2 therefore starts
    // at 0.02 g + 0.192 g = 0.212 g.
    EXPECT_NEAR(zombie->getPositionY(), 0.02f * g + 2 * g * 0.96f / 10.f, 1e-3);
    // Among these cases only the two helicopters, kinds 11 and 15, go without a shadow.
    EXPECT_EQ(zombie->shadow->isVisible(), c.shadowShown);
    EXPECT_EQ(zombie->isContinueAttack, c.continueAttackAtStart);
    EXPECT_TRUE(zombie->getZombieMovingFlag());
    EXPECT_FALSE(zombie->textSkeleton->isVisible());
    EXPECT_FLOAT_EQ(zombie->bodySkeleton->getTimeScale(), info.walkTimeScale);
    EXPECT_EQ(zombie->bodySkeleton->getCurrentAnimation(), "walk");
    EXPECT_FLOAT_EQ(zombie->healthBar->getPercentage(), 100.f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ZombieKindBuildTest,
                         ::testing::Values(KindCase{1, 100, true, true}, KindCase{2, 101, true, false},
                                           KindCase{5, 103, true, true}, KindCase{11, 102, false, true},
                                           KindCase{15, 102, false, true}, KindCase{19, 101, true, false},
                                           KindCase{20, 102, true, true}, KindCase{23, 101, true, false}),
                         [](const auto& info) { return "kind" + std::to_string(info.param.kind); });

TEST_F(ZombieLayerTest, EveryKindBuildsAndAnUnknownKindIsKindOne) {
    // Written out rather than read from the kind table, so a wrong figure in the table fails.
    struct Figures {
        const char* levelName;
        int health;
        float crossingSeconds;
    };
    // Kinds count from 1, so kind k is in entry k - 1 and the order of the rows matters. Raising
    // COUNT without adding a row here leaves a zero-filled entry with a null name, while more rows
    // than COUNT do not compile.
    constexpr Figures kinds[ZombieKindTable::COUNT] = {
        {"scorpionZombie", 90, 10},         {"camelRiderZombie", 950, 30},  {"cannonManZombie", 100, 30},
        {"banditZombie", 150, 20},          {"innocentGirlZombie", 200, 40}, {"daemonZombie", 3500, 40},
        {"guitarZombie", 100, 25},          {"womanWithBottleZombie", 140, 35}, {"bombZombie", 150, 20},
        {"chainGiantZombie", 900, 60},      {"helicopterZombie", 500, 70},  {"robotZombie", 1500, 90},
        {"polarBearZombie", 150, 30},       {"eskimoGunmanZombie", 150, 60}, {"whiteHelicopterZombie", 500, 120},
        {"frostGiantZombie", 300, 120},     {"iglooZombie", 5000, 60},      {"crippledZombie", 120, 120},
        {"bulldozer", 1500, 120},           {"fighterJetZombie", 120, 120}, {"golemZombie", 1200, 150},
        {"pantShooterZombie", 120, 120},    {"redIndianZombie", 100, 90},
    };
    for (int kind = 1; kind <= ZombieKindTable::COUNT; ++kind) {
        const Figures& f = kinds[kind - 1];
        EXPECT_EQ(ZombieKindTable::kindForLevelName(f.levelName), kind) << f.levelName;
        ZombieLayer* zombie = addZombie(kind, 0, false);
        ASSERT_NE(zombie, nullptr) << kind;
        EXPECT_EQ(zombie->getZombieType(), kind);
        EXPECT_NE(zombie->bodySkeleton, nullptr);
        EXPECT_EQ(zombie->health, f.health) << f.levelName;
        EXPECT_FLOAT_EQ(zombie->speed, W() / f.crossingSeconds) << f.levelName;
    }
    // Unknown numbers and unknown level names both fall back to kind 1, so a level with a bad
    // entry still gets a zombie.
    EXPECT_EQ(addZombie(99, 0, false)->getZombieType(), 1);
    EXPECT_EQ(ZombieKindTable::kindForLevelName("noSuchZombie"), 1);
    EXPECT_EQ(ZombieKindTable::kindForLevelName("redIndianZombie"), 23);
}

TEST_F(ZombieLayerTest, DamageEqualToHealthLeavesZeroAndShowsNoBubble) {
    ZombieLayer* zombie = addZombie(4);
    // The call returns the health that is left. Kind 4 has 150, so this hit is the exact boundary
    // at which it reaches zero.
    EXPECT_EQ(zombie->decreaseZombieHealth(150), 0);
    EXPECT_FALSE(zombie->textSkeleton->isVisible());
    EXPECT_FLOAT_EQ(zombie->healthBar->getPercentage(), 0.f);
}

TEST_F(ZombieLayerTest, DamageNeverMakesHealthNegative) {
    ZombieLayer* zombie = addZombie(1);
    EXPECT_EQ(zombie->decreaseZombieHealth(30), 60);
    // The bar shows the share of full health that remains: 60 of 90 is about 66.7 percent.
    EXPECT_NEAR(zombie->healthBar->getPercentage(), 60.f * 100.f / 90.f, 1e-3);
    EXPECT_EQ(zombie->decreaseZombieHealth(1000), 0);
    EXPECT_EQ(zombie->health, 0);
    // A hit on a zombie already at zero is harmless and leaves it at zero.
    EXPECT_EQ(zombie->decreaseZombieHealth(5), 0);
}

TEST_F(ZombieLayerTest, SmallHitsSometimesShowABubbleThatHidesAfterAShortWhile) {
    // Kind 6 has 3500 health, so forty hits of one point come nowhere near killing it.
    ZombieLayer* zombie = addZombie(6);
    int shown = 0;
    for (int i = 0; i < 40; ++i) {
        zombie->decreaseZombieHealth(1);
        if (zombie->textSkeleton->isVisible()) {
            ++shown;
            const std::string animation = zombie->textSkeleton->getCurrentAnimation();
            // The bubble animations are named by number. std::stoi throws on a name that does not
            // begin with one, so a wrong name fails the test too.
            ASSERT_GE(std::stoi(animation), 1);
            ASSERT_LE(std::stoi(animation), 9);
            EXPECT_GE(zombie->textSkeleton->getRotation(), -10.f);
            EXPECT_LE(zombie->textSkeleton->getRotation(), 9.f);
            // Lets the bubble hide before the next hit. Otherwise one bubble would still be
            // visible then and be counted again.
            advance(0.7);
            EXPECT_FALSE(zombie->textSkeleton->isVisible());
        }
    }
    // Whether a hit shows a bubble is left to chance, so the count is only held between wide
    // limits: some hits show one, but not nearly all.
    EXPECT_GT(shown, 3);
    EXPECT_LT(shown, 30);
    EXPECT_EQ(zombie->health, 3500 - 40);
}

struct WalkCase {
    int kind;
    float destinationInFieldWidths;  // used when not a walker
    bool walker;
};

class ZombieWalkTest : public ZombieLayerTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(ZombieWalkTest, WalksAtItsSpeedToWhereItsKindStops) {
    const WalkCase c = GetParam();
    ZombieLayer* zombie = addZombie(c.kind);
    const float startX = zombie->getPositionX();
    // Walkers go on past the left edge to -0.15 W. The others stop inside the field, at 0.4 or 0.8
    // of its width.
    const float destination = c.walker ? -0.15f * W() : c.destinationInFieldWidths * fieldWidth();
    // Worked out from the starting place, so with the first second already walked, the later
    // advance overshoots arrival by a second and the zombie must hold its place.
    const float seconds = (startX - destination) / zombie->speed;
    advance(1.0);
    // After one second it should have covered one second's worth of speed, give or take five
    // percent.
    EXPECT_NEAR(zombie->getPositionX(), startX - zombie->speed, 0.05f * zombie->speed);
    EXPECT_FALSE(zombie->hasReachedDestination);
    advance(seconds);
    EXPECT_NEAR(zombie->getPositionX(), destination, 1e-2);
    EXPECT_TRUE(zombie->hasReachedDestination);
    EXPECT_EQ(zombie->getActionByTag(ZombieLayer::WALK_ACTION_TAG), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Categories, ZombieWalkTest,
                         ::testing::Values(WalkCase{1, 0.f, true}, WalkCase{3, 0.4f, false},
                                           WalkCase{5, 0.4f, false}, WalkCase{11, 0.8f, false},
                                           WalkCase{20, 0.f, true}),
                         [](const auto& info) { return "kind" + std::to_string(info.param.kind); });

TEST_F(ZombieLayerTest, StoppingTheWalkClearsTheMovingFlagAndTheWalkCanResume) {
    ZombieLayer* zombie = addZombie(4);
    advance(0.5);
    zombie->stopActionByTag(ZombieLayer::WALK_ACTION_TAG);
    // Stopping the action by its tag is enough to clear the flag; no separate call is needed.
    EXPECT_FALSE(zombie->getZombieMovingFlag());
    const float x = zombie->getPositionX();
    advance(0.5);
    EXPECT_FLOAT_EQ(zombie->getPositionX(), x);
    zombie->moveZombieTowardsDestination();
    EXPECT_TRUE(zombie->getZombieMovingFlag());
    advance(0.5);
    EXPECT_LT(zombie->getPositionX(), x);
    // The column is the position divided by the column width, cut down to a whole number.
    EXPECT_EQ(zombie->getCurrentColumnNum(), static_cast<int>(zombie->getPositionX() / columnWidth()));
}

TEST_F(ZombieLayerTest, AttackToggleFlipsWhileWalkingAndHoldsOnceArrived) {
    ZombieLayer* zombie = addZombie(23);  // toggles every 10 s, arrives after about 43 s
    EXPECT_FALSE(zombie->isContinueAttack);
    advance(10.0);
    EXPECT_TRUE(zombie->isContinueAttack);
    advance(10.0);
    EXPECT_FALSE(zombie->isContinueAttack);
    advance(30.0);
    ASSERT_TRUE(zombie->hasReachedDestination);
    advance(20.0);
    EXPECT_TRUE(zombie->isContinueAttack);
}

TEST_F(ZombieLayerTest, RangeFiringRepeatsEveryIntervalAndStartsOnlyOnce) {
    ZombieLayer* robot = addZombie(12);
    int calls = 0;
    robot->startRangeFiring(host_, [&](ZombieLayer* z) {
        EXPECT_EQ(z, robot);
        ++calls;
    });
    // The callback of this second start adds 100, so it would stand out in the counts below if it
    // were ever run.
    robot->startRangeFiring(host_, [&](ZombieLayer*) { calls += 100; });
    EXPECT_TRUE(robot->isRangeFiringStarted);
    advance(0.44);
    // The first call comes after a full interval of about 0.45 s, not at the start: none at 0.44
    // s, one at 0.46 s and a second by 0.91 s.
    EXPECT_EQ(calls, 0);
    advance(0.02);
    EXPECT_EQ(calls, 1);
    advance(0.45);
    EXPECT_EQ(calls, 2);
}

TEST_F(ZombieLayerTest, KindsWithoutRangedDamageNeverStartFiring) {
    for (int kind : {1, 5, 17, 19}) {
        ZombieLayer* zombie = addZombie(kind);
        int calls = 0;
        zombie->startRangeFiring(host_, [&](ZombieLayer*) { ++calls; });
        advance(1.1);
        EXPECT_EQ(calls, 0) << kind;
        EXPECT_FALSE(zombie->isRangeFiringStarted) << kind;
    }
}

TEST_F(ZombieLayerTest, InnocentActionRunsEveryInterval) {
    ZombieLayer* girl = addZombie(5);
    int calls = 0;
    girl->innocentZombiesAttackMethodCall(host_, [&](ZombieLayer*) { ++calls; });
    // Kind 5 never starts range firing, yet its own repeated action is kept under the ranged tag,
    // so stopping that tag stops this action as well.
    ASSERT_NE(girl->getActionByTag(ZombieLayer::RANGED_ACTION_TAG), nullptr);
    advance(3.05);
    // Three calls in 3.05 s fit an interval of one second with the first call at the end of the
    // first interval.
    EXPECT_EQ(calls, 3);
}

TEST_F(ZombieLayerTest, RangedAttackCreatesAHiddenMirroredProjectileAndThrowsItAfterTheDelay) {
    addTarget();
    ZombieLayer* robot = addZombie(12, 3);
    placeInRange(robot);
    robot->startRangeFireSkeletonAnimation(host_);
    // The shot joins the flight list as soon as the attack starts, well before it is thrown.
    ASSERT_EQ(projectilesInFlight(), 1u);
    WeaponLayer* shot = projectile(0);
    EXPECT_EQ(shot->getParent(), grid_);
    EXPECT_EQ(shot->getSide(), 2);
    EXPECT_EQ(shot->getWeaponKind(), 12);
    EXPECT_EQ(shot->getDamage(), 60);
    EXPECT_EQ(shot->getRow(), 3);
    EXPECT_EQ(shot->getAttackType(), 0);
    // A negative horizontal scale mirrors the picture.
    EXPECT_LT(shot->getScaleX(), 0.f);
    EXPECT_NEAR(shot->getBoundingBox().size.width, 0.2f * columnWidth(), 0.2f * columnWidth() * 0.3f);
    EXPECT_FALSE(shot->isVisible());
    // Starting the attack ends any walk, so the zombie stands still while it winds up.
    EXPECT_FALSE(robot->getZombieMovingFlag());
    EXPECT_EQ(robot->bodySkeleton->getCurrentAnimation(), "attack");

    // The throw falls between 0.28 and 0.32 s. Picture and sound must come together at that
    // moment, neither of them ahead of it.
    advance(0.28);
    EXPECT_FALSE(shot->isVisible());
    EXPECT_EQ(countSound("machine_attack.mp3"), 0);
    advance(0.04);
    EXPECT_TRUE(shot->isVisible());
    EXPECT_EQ(countSound("machine_attack.mp3"), 1);
    // The skeleton goes back to its walking pace once the shot is away; the attack plays at a pace
    // of its own.
    EXPECT_FLOAT_EQ(robot->bodySkeleton->getTimeScale(), robot->walkTimeScale);
}

TEST_F(ZombieLayerTest, HelicopterAimsItsGunAndFiresQuickly) {
    addTarget();
    ZombieLayer* heli = addZombie(11, 8);
    advance(70.0);  // arrives at 0.8 of the field
    ASSERT_TRUE(heli->hasReachedDestination);
    heli->startRangeFireSkeletonAnimation(host_);
    // The helicopter stops at 0.8 of the field and still fires, so the half-field limit that holds
    // for the robot does not hold here.
    ASSERT_EQ(projectilesInFlight(), 1u);
    EXPECT_EQ(projectile(0)->getAttackType(), 1);
    // High up on row 8 it shoots down at the hero: the gun turns with the shot and holds.
    const float shotRotation = projectile(0)->getRotation();
    EXPECT_GT(std::fabs(shotRotation), 5.f);
    EXPECT_NEAR(heli->bodySkeleton->findBone("top_wrapper")->rotation, shotRotation, 1e-3);
    advance(0.1);
    // The gun must keep its aim while the attack animation plays and not be turned back by it.
    EXPECT_NEAR(heli->bodySkeleton->findBone("top_wrapper")->rotation, shotRotation, 1e-3);
    advance(0.08);
    // The wind-up is shorter than the robot's: still hidden at 0.18 s, thrown by 0.22 s.
    EXPECT_FALSE(projectile(0)->isVisible());
    advance(0.04);
    EXPECT_TRUE(projectile(0)->isVisible());
    EXPECT_EQ(countSound("helicopter_fire.mp3"), 1);
}

TEST_F(ZombieLayerTest, ThrownProjectileFliesToTheTargetsLeftEdgeAndLeaves) {
    eng::Node* hero = addTarget();
    ZombieLayer* camel = addZombie(2);
    placeInRange(camel);
    camel->startRangeFireSkeletonAnimation(host_);
    ASSERT_EQ(projectilesInFlight(), 1u);
    // A reference of the test's own keeps the shot readable after it has landed and left the grid.
    eng::RefPtr<WeaponLayer> shot(projectile(0));
    // The camel rider throws at 0.7 s, so the shot is in the air here, and a second later it has
    // landed.
    advance(0.8);
    EXPECT_TRUE(shot->isVisible());
    advance(1.0);
    EXPECT_EQ(projectilesInFlight(), 0u);
    EXPECT_EQ(shot->getParent(), nullptr);
    // The hero is a child of the host and the shot a child of the grid, so the hero's box is
    // converted to grid space before the two are compared.
    const eng::Rect box = Common::getBoundingBoxToNodeSpace(host_, hero, grid_);
    EXPECT_NEAR(shot->getPositionX(), box.getMinX(), 1e-2);
    EXPECT_NEAR(shot->getPositionY(), box.getMidY(), 1e-2);
}

TEST_F(ZombieLayerTest, NoTargetMeansNoShot) {
    ZombieLayer* robot = addZombie(12);
    placeInRange(robot);
    robot->startRangeFireSkeletonAnimation(host_);
    // The zombie did ask its host for a target, once, and gave up without creating a shot when
    // there was none.
    EXPECT_EQ(host_->targetRequests, 1);
    EXPECT_EQ(projectilesInFlight(), 0u);
}

TEST_F(ZombieLayerTest, ShootersFireOnlyLeftOfHalfTheFieldAndHiddenOnesNever) {
    addTarget();
    ZombieLayer* robot = addZombie(12);
    robot->startRangeFireSkeletonAnimation(host_);  // still at the right edge
    EXPECT_EQ(projectilesInFlight(), 0u);
    // A refused attack must not interrupt the walk, or shooters would stop at the right edge and
    // never come into range.
    EXPECT_TRUE(robot->getZombieMovingFlag());
    placeInRange(robot);
    // In range now, so being hidden is the only thing left to hold the shot back.
    robot->setVisible(false);
    robot->startRangeFireSkeletonAnimation(host_);
    EXPECT_EQ(projectilesInFlight(), 0u);
}

TEST_F(ZombieLayerTest, WalkDoesNotStartDuringAPendingThrow) {
    addTarget();
    ZombieLayer* camel = addZombie(2);
    placeInRange(camel);
    camel->startRangeFireSkeletonAnimation(host_);
    const float x = camel->getPositionX();
    // This request is ignored because the throw is still pending, and it is not remembered either:
    // a fresh call is made after the throw.
    camel->moveZombieTowardsDestination();
    advance(0.5);
    EXPECT_FLOAT_EQ(camel->getPositionX(), x);
    advance(0.3);  // thrown at 0.7 s; now it may walk again
    camel->moveZombieTowardsDestination();
    advance(0.5);
    EXPECT_LT(camel->getPositionX(), x);
}

TEST_F(ZombieLayerTest, FighterJetDoesNotThrowBeforeItArrives) {
    addTarget();
    ZombieLayer* jet = addZombie(20);
    // Tries every five seconds up to 50 s. The jet needs 120 s for the width W, so it is still on
    // its way at each try.
    for (int i = 0; i < 10; ++i) {
        advance(5.0);
        jet->startRangeFireSkeletonAnimation(host_);
        EXPECT_EQ(projectilesInFlight(), 0u) << "after " << 5 * (i + 1) << " s";
        // The flag stays set, so the refused throws did not stop the flight.
        EXPECT_TRUE(jet->getZombieMovingFlag());
    }
    advance(120.0);
    ASSERT_TRUE(jet->hasReachedDestination);
    // Its firing place is beyond the left edge of the field, where the walk ends.
    EXPECT_NEAR(jet->getPositionX(), -0.15f * W(), 1e-2);
    jet->startRangeFireSkeletonAnimation(host_);
    EXPECT_EQ(projectilesInFlight(), 1u);
}

TEST_F(ZombieLayerTest, AShotThatNeverGetsThrownIsTakenAway) {
    addTarget();
    ZombieLayer* camel = addZombie(2);
    placeInRange(camel);
    camel->startRangeFireSkeletonAnimation(host_);
    ASSERT_EQ(projectilesInFlight(), 1u);
    camel->stopAllActions();  // as when the zombie dies mid-attack
    // Well past the 0.7 s at which the throw was due. Without this clean-up the hidden shot would
    // stay in the flight list for good.
    advance(1.0);
    EXPECT_EQ(projectilesInFlight(), 0u);
}

// A freeze pauses the shot being wound up and the thaw resumes it: the shot comes the rest of
// the wind-up after the thaw, even with the battle paused and resumed meanwhile.
TEST_F(ZombieLayerTest, AFrozenShooterKeepsTheShotItWasWindingUp) {
    addTarget();
    for (int kind : {12, 22}) {  // the robot and the pant shooter
        SCOPED_TRACE(kind);
        ZombieLayer* shooter = addZombie(kind, 3);
        placeInRange(shooter);
        shooter->startRangeFireSkeletonAnimation(host_);
        ASSERT_EQ(projectilesInFlight(), 1u);
        WeaponLayer* shot = projectile(0);
        // Sounds are compared with this starting count, so those from an earlier round of the loop
        // do not matter.
        const int sounds = countSound(ZombieKindTable::get(shooter->kind).attackSound);
        // Part of the wind-up passes before the freeze, which makes this a resumed throw and not
        // one that starts afresh.
        advance(0.1);
        shooter->freeze();
        advance(2.0);
        Common::pauseActionAndScheduler(host_);
        advance(1.0);
        // Resuming the host goes through the whole tree, and it must leave the frozen shooter and
        // its pending throw paused. The shot is checked three seconds later.
        Common::resumeActionAndSchedulerForNode(host_);
        advance(3.0);
        ASSERT_EQ(projectilesInFlight(), 1u) << "the shot was taken away while its zombie was frozen";
        EXPECT_FALSE(shot->isVisible());
        shooter->thaw(true);
        // The delay is set at normal animation speed, so dividing by the attack's time scale gives
        // real seconds. 0.1 s was already used up before the freeze, so waiting the full length is
        // enough.
        advance(shooter->throwDelay / shooter->attackTimeScale);
        EXPECT_TRUE(shot->isVisible()) << "the throw came after the thaw";
        EXPECT_EQ(countSound(ZombieKindTable::get(shooter->kind).attackSound), sounds + 1);
        // Time for the shot to fly off, so the next kind starts with an empty flight list and
        // finds its own shot at index 0.
        advance(5.0);
        shooter->removeFromParent();
    }
}

// A shooter killed while frozen never throws: its hidden shot is taken away after the thaw.
TEST_F(ZombieLayerTest, AShooterThatDiesFrozenLeavesNoHiddenShot) {
    addTarget();
    // The reference keeps the zombie alive after it leaves its parent, so that it can still be
    // thawed below.
    eng::RefPtr<ZombieLayer> camel(addZombie(2));
    placeInRange(camel.get());
    camel->startRangeFireSkeletonAnimation(host_);
    ASSERT_EQ(projectilesInFlight(), 1u);
    camel->freeze();
    camel->removeFromParent();  // killed and removed while frozen
    advance(2.0);
    camel->thaw(false);
    advance(2.0);
    EXPECT_EQ(projectilesInFlight(), 0u);
}

TEST_F(ZombieLayerTest, FrozenZombieStaysStillThroughPauseAndResume) {
    ZombieLayer* zombie = addZombie(4);
    advance(0.5);
    // The battle's freeze of an ordinary kind: the flag and the zombie's own work paused.
    zombie->isFrozen = true;
    zombie->pause();
    const float x = zombie->getPositionX();
    Common::pauseActionAndScheduler(host_);
    advance(0.5);
    // Resuming the battle must pass over a zombie whose isFrozen flag is set; the pause alone
    // would not tell it apart from the others.
    Common::resumeActionAndSchedulerForNode(host_);
    advance(1.0);
    EXPECT_FLOAT_EQ(zombie->getPositionX(), x);
    EXPECT_TRUE(zombie->isPaused());
    // The thaw.
    zombie->isFrozen = false;
    // The walk carries on from where it was paused; it is not started again.
    zombie->resumeSchedulerAndActions();
    advance(0.5);
    EXPECT_LT(zombie->getPositionX(), x);
}

TEST_F(ZombieLayerTest, FrozenFigureStaysPausedWhenTheWholeTreeWasPaused) {
    ZombieLayer* zombie = addZombie(7);
    // The freeze of kinds 7 to 10 pauses the zombie and everything below it.
    zombie->isFrozen = true;
    Common::pauseActionAndScheduler(zombie);
    Common::pauseActionAndScheduler(host_);
    Common::resumeActionAndSchedulerForNode(host_);
    EXPECT_TRUE(zombie->isPaused());
    EXPECT_TRUE(zombie->bodySkeleton->isPaused());
    // Only the zombie and its figure are held back. The resume still reaches the other children,
    // so the health bar wakes up while the zombie is frozen.
    EXPECT_FALSE(zombie->healthBar->isPaused());
}

TEST_F(ZombieLayerTest, WalkAnimationFollowsTheMovingFlagUnlessFrozen) {
    ZombieLayer* zombie = addZombie(3);
    zombie->stopActionByTag(ZombieLayer::WALK_ACTION_TAG);
    zombie->setZombieWalkAniamtion();
    // With the moving flag cleared, the call picks the attack animation in place of the walk.
    EXPECT_EQ(zombie->bodySkeleton->getCurrentAnimation(), "attack");
    zombie->moveZombieTowardsDestination();
    // The zombie is moving again, so only the frozen flag keeps the next call from switching the
    // animation.
    zombie->isFrozen = true;
    zombie->setZombieWalkAniamtion();
    EXPECT_EQ(zombie->bodySkeleton->getCurrentAnimation(), "attack");
    zombie->isFrozen = false;
    zombie->setZombieWalkAniamtion();
    EXPECT_EQ(zombie->bodySkeleton->getCurrentAnimation(), "walk");
}

}  // namespace
