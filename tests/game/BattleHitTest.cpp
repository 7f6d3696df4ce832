// What hits what: projectiles against zombies and the hero, blasts, freezing, the end of a
// zombie and the innocent ones.
#include "BattleFixture.h"

#include "battle/popups/GameOverPopUpLayer.h"
#include "actors/CustomBodyObj.h"
#include "actors/ShotEffects.h"
#include "common/CustomProgressTimer.h"

namespace {

// Starts a battle past its lead-in, puts chosen zombies and shots on the field by hand, then
// checks the health, kills, gold, sounds or nodes that result. The profile and script must be
// ready before the start, because the battle reads them then. Script lines name second 500, long
// after these tests end, so they add no walkers of their own. Their number still matters: with one
// line a single kill wins the battle, so tests that must go on after a kill list two. Stepped
// shots are found through the shared weapon list that placeProjectile fills.
class BattleHitTest : public BattleFixture {
protected:
    _GamePlayLayer* play(const std::string& script = "banditZombie_0_500\n") {
        finishTutorial();
        writeScript(script);
        return startPlaying();
    }
    // The point is in the grid's coordinates, the space placeProjectile expects. A node of the
    // battle layer needs the conversion done in landingOn.
    eng::Vec2 centreOf(ZombieLayer* z) const {
        const eng::Rect box = z->getBoundingBox();
        return eng::Vec2(box.getMidX(), box.getMidY());
    }
    // A node in the battle layer over the zombie, as a thrown bomb lands.
    eng::Node* landingOn(ZombieLayer* z) {
        auto node = eng::Node::create();
        // Grid and battle layer have their own coordinates, so the point goes through world space.
        // Used unconverted, it could land beside the zombie and the blast would miss.
        node->setPosition(battle()->convertToNodeSpace(grid()->convertToWorldSpace(centreOf(z))));
        battle()->addChild(node.get());
        // The caller gets a plain pointer; the battle layer, as parent, keeps the node alive after
        // the local reference goes.
        return node.get();
    }
};

TEST_F(BattleHitTest, AShotThroughTwoOverlappingZombiesHitsOnlyTheFirst) {
    _GamePlayLayer* b = play();
    ZombieLayer* first = placeActive("chainGiantZombie", 2, 0.5f);
    // Same row and same x as the first, so the shot overlaps both bodies and only the one-hit rule
    // can spare the second.
    ZombieLayer* second = placeActive("chainGiantZombie", 2, 0.5f);
    WeaponLayer* shot = placeProjectile(centreOf(first), 30);
    harness().step();
    EXPECT_EQ(first->health, 900 - 30);
    EXPECT_EQ(second->health, 900);
    EXPECT_EQ(shot->getParent(), nullptr);
    EXPECT_TRUE(std::none_of(Common::arrayOfWeapon->begin(), Common::arrayOfWeapon->end(),
                             [shot](const auto& p) { return p.get() == shot; }));
    // Further frames show that the spent shot does not reach the second zombie late.
    harness().step(3);
    EXPECT_EQ(second->health, 900);
    (void)b;
}

// The spark a player sees where a shot lands: over the hit's red flash (drawn over every
// walking figure), on the struck body, gone once its moment is over.
TEST_F(BattleHitTest, AHitShowsASparkOverTheRedFlashOnTheStruckBody) {
    play();
    ZombieLayer* z = placeActive("chainGiantZombie", 2, 0.5f);
    placeProjectile(centreOf(z), 30);
    harness().step();
    auto withImage = [this](const std::string& image) -> eng::Node* {
        // Only direct children of the grid are searched. Local z orders can be compared only
        // between siblings, and the spark's position must share the zombie's coordinate space for
        // the containsPoint check below.
        for (const auto& child : grid()->getChildren())
            if (child->describeImage() == image) return child.get();
        return nullptr;
    };
    eng::Node* spark = withImage("hit_spark.png");
    eng::Node* flash = withImage("skeleton_kaboom_gold.json");
    ASSERT_NE(spark, nullptr);
    ASSERT_NE(flash, nullptr);
    EXPECT_GT(spark->getLocalZOrder(), flash->getLocalZOrder());
    EXPECT_TRUE(z->getBoundingBox().containsPoint(spark->getPosition()));
    // At least a quarter of the body's height across: seen at a glance on the smallest screen.
    EXPECT_GE(spark->getBoundingBox().size.width, 0.25f * z->getContentSize().height);
    harness().advance(ShotEffects::SPARK_SECONDS + 0.1);
    EXPECT_EQ(withImage("hit_spark.png"), nullptr);
}

TEST_F(BattleHitTest, ZombieShotsPassThroughZombiesAndHurtTheHero) {
    _GamePlayLayer* b = play();
    ZombieLayer* z = placeActive("chainGiantZombie", 2, 0.5f);
    placeProjectile(centreOf(z), 40, WeaponLayer::ZOMBIE_SIDE, 14);
    // Two frames give the shot time to count if it were going to. The hero's health is read only
    // afterwards, so the 40 points checked below come from the second shot alone.
    harness().step(2);
    EXPECT_EQ(z->health, 900);
    ArjunLayer* hero = b->getHero();
    const int before = hero->health;
    // The hero's box is converted to grid coordinates because the projectile is placed as a child
    // of the grid.
    const eng::Rect heroBox = Common::getBoundingBoxToNodeSpace(b, hero, grid());
    placeProjectile(eng::Vec2(heroBox.getMidX(), heroBox.getMidY()), 40, WeaponLayer::ZOMBIE_SIDE, 14);
    harness().step();
    EXPECT_EQ(hero->health, before - 40);
}

TEST_F(BattleHitTest, TheHerosOwnShotsNeverHurtHim) {
    _GamePlayLayer* b = play();
    ArjunLayer* hero = b->getHero();
    const int before = hero->health;
    const eng::Rect heroBox = Common::getBoundingBoxToNodeSpace(b, hero, grid());
    // Same spot as in the test above, but with the default hero side, so the side alone decides
    // that no health is lost.
    placeProjectile(eng::Vec2(heroBox.getMidX(), heroBox.getMidY()), 30);
    harness().step(2);
    EXPECT_EQ(hero->health, before);
}

TEST_F(BattleHitTest, BeforeTheTrainingCoinEveryHitCountsFourTimes) {
    // The battle reads the flag when it starts.
    finishTutorial();
    // This must follow finishTutorial, which sets the flag to true, and come before the start.
    // play() cannot be used here, as it would do both in one go.
    profile().setBoolForKey(ProfileKeys::IS_COLLECT_GOLD_COIN, false);
    writeScript("banditZombie_0_500\n");
    _GamePlayLayer* b = startPlaying();
    ZombieLayer* shotAt = placeActive("chainGiantZombie", 1, 0.3f);
    ZombieLayer* bombed = placeActive("chainGiantZombie", 5, 0.7f);
    placeProjectile(centreOf(shotAt), 30);
    harness().step();
    // Four times the shot's 30 is 120, leaving 780. The bomb below takes 400, four times 100,
    // leaving 500.
    EXPECT_EQ(shotAt->health, 900 - 120);
    b->zombiesAreaDamage(landingOn(bombed));
    EXPECT_EQ(bombed->health, 900 - 400);
}

TEST_F(BattleHitTest, ABombSparesHelicoptersAndHitsTheJet) {
    _GamePlayLayer* b = play();
    // All three share one row and one x, so the blast reaches them equally and only their kind can
    // explain who is spared.
    ZombieLayer* heli = placeActive("helicopterZombie", 5, 0.6f);
    ZombieLayer* white = placeActive("whiteHelicopterZombie", 5, 0.6f);
    ZombieLayer* jet = placeActive("fighterJetZombie", 5, 0.6f);
    b->zombiesAreaDamage(landingOn(jet));
    EXPECT_EQ(heli->health, 500);
    EXPECT_EQ(white->health, 500);
    EXPECT_EQ(jet->health, 20);
    EXPECT_TRUE(logged("Bomb Attack"));
}

TEST_F(BattleHitTest, NitroTwiceKeepsTheFreezeUntilSixSecondsAfterTheSecond) {
    _GamePlayLayer* b = play();
    ZombieLayer* z = placeActive("banditZombie", 2, 0.6f);
    b->zombiesAreaFreeze(landingOn(z));
    EXPECT_TRUE(z->isFrozen);
    harness().advance(4.0);
    b->zombiesAreaFreeze(landingOn(z));
    // This is 9.8 s after the first freeze and 5.8 s after the second. If the first freeze's end
    // still counted, the zombie would have thawed at 6 s. The next 0.4 s brings the second freeze
    // to 6.2 s, past its end.
    harness().advance(5.8);
    EXPECT_TRUE(z->isFrozen);
    harness().advance(0.4);
    EXPECT_FALSE(z->isFrozen);
}

TEST_F(BattleHitTest, FrozenGuitarShowsItsIcePictureAndComesBack) {
    _GamePlayLayer* b = play();
    ZombieLayer* z = placeActive("guitarZombie", 2, 0.6f);
    b->startFreezActionOnZombie(z, 1.f, true);
    ASSERT_NE(z->freezeSprite, nullptr);
    EXPECT_EQ(z->freezeSprite->describeImage(), "freeze_zombie_guitar.png");
    // The body is hidden by opacity, not removed, so the thaw has to restore 255 as well as drop
    // the ice picture.
    EXPECT_EQ(z->bodySkeleton->getOpacity(), 0);
    harness().advance(1.1);
    EXPECT_EQ(z->freezeSprite, nullptr);
    EXPECT_EQ(z->bodySkeleton->getOpacity(), 255);
}

TEST_F(BattleHitTest, AnIglooEndingLastWinsAtOnceWhileItsPassengersWalkIn) {
    _GamePlayLayer* b = play("iglooZombie_2_500\n");
    ZombieLayer* igloo = placeActive("iglooZombie", 2, 0.7f);
    kill(igloo);
    // The script has one line, so this kill is the last one needed. The six passengers are already
    // pending but do not hold back the win.
    EXPECT_TRUE(b->isWon());
    ASSERT_EQ(b->getPendingZombies().size(), 6u);
    std::vector<std::pair<int, int>> kindsAndRows;
    for (const auto& z : b->getPendingZombies()) kindsAndRows.emplace_back(z->kind, z->row);
    // Pairs of kind and row in the order of creation; the comparison fails if the passengers
    // merely come in another order. The positions below belong to the first and the last of them.
    const std::vector<std::pair<int, int>> expected = {{13, 0}, {13, 1}, {13, 2}, {14, 0}, {14, 2}, {16, 1}};
    EXPECT_EQ(kindsAndRows, expected);
    EXPECT_NEAR(b->getPendingZombies()[0]->getPositionX(), 0.35f * W(), 0.5f);
    EXPECT_NEAR(b->getPendingZombies()[5]->getPositionX(), 0.5f * W(), 0.5f);
}

TEST_F(BattleHitTest, ShootingTheInnocentGirlLosesAtOnce) {
    _GamePlayLayer* b = play("innocentGirlZombie_2_500\nbanditZombie_1_500\n");
    ZombieLayer* girl = placeActive("innocentGirlZombie", 2, 0.6f);
    // With 10 health left, one shot of 30 is sure to end her.
    girl->health = 10;
    placeProjectile(centreOf(girl), 30);
    harness().step();
    EXPECT_TRUE(_GamePlayLayer::isBattleLost());
    EXPECT_EQ(b->getInnocentPenalty(), 10);
    EXPECT_NE(harness().findByClass("GameOverPopUpLayer"), nullptr);
    // Her death brings the loss and the penalty but is not counted as a kill, unlike her vanishing
    // at her own spot.
    EXPECT_EQ(b->getZombiesKilled(), 0);
}

TEST_F(BattleHitTest, KillingAnIglooIsNoLoss) {
    _GamePlayLayer* b = play("iglooZombie_2_500\nbanditZombie_1_500\n");
    // The second script line keeps this kill from winning, so the checks see a battle still going
    // on.
    kill(placeActive("iglooZombie", 2, 0.6f));
    EXPECT_FALSE(_GamePlayLayer::isBattleLost());
    EXPECT_EQ(b->getInnocentPenalty(), 0);
    EXPECT_EQ(b->getZombiesKilled(), 1);
}

TEST_F(BattleHitTest, TheGirlReachingHerSpotVanishesAndRevealsTheDaemon) {
    _GamePlayLayer* b = play("innocentGirlZombie_2_500\ndaemonZombie_3_500\n");
    ZombieLayer* girl = placeActive("innocentGirlZombie", 2, 0.4f);
    ZombieLayer* daemon = b->createZombie("daemonZombie", 3);
    ASSERT_FALSE(daemon->isVisible());
    // placeActive stopped her walk, so the arrival is set by hand and the method that handles it
    // is called directly.
    girl->hasReachedDestination = true;
    b->innocentZombiesAttackMethod(girl);
    EXPECT_TRUE(girl->isInnocentDying);
    // The kill is counted and the daemon revealed only after her vanishing has played, hence the
    // wait for her own death duration.
    harness().advance(girl->deathDuration + 0.05);
    EXPECT_EQ(b->getZombiesKilled(), 1);
    EXPECT_TRUE(daemon->isVisible());
    EXPECT_FALSE(_GamePlayLayer::isBattleLost());
}

TEST_F(BattleHitTest, AnIglooAtItsSpotDestroysItselfAndPaysItsGold) {
    _GamePlayLayer* b = play("iglooZombie_2_500\nbanditZombie_1_500\n");
    ZombieLayer* igloo = placeActive("iglooZombie", 2, 0.4f);
    igloo->hasReachedDestination = true;
    const int gold = profile().getIntegerForKey(ProfileKeys::GOLD_SCORE);
    b->innocentZombiesAttackMethod(igloo);
    // No frame is stepped: the kill, the 3000 gold in the profile and the six passengers are all
    // there when the call returns.
    EXPECT_EQ(b->getZombiesKilled(), 1);
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::GOLD_SCORE), gold + 3000);
    EXPECT_EQ(b->getPendingZombies().size(), 6u);
}

TEST_F(BattleHitTest, AZombieEndsOnceAndLeavesTheFieldASecondLater) {
    _GamePlayLayer* b = play("banditZombie_0_500\nbanditZombie_0_500\n");
    ZombieLayer* z = placeActive("banditZombie", 2, 0.6f);
    // The extra reference keeps the zombie alive after it leaves the field, so its parent can
    // still be read at the end.
    eng::RefPtr<ZombieLayer> keep(z);
    kill(z);
    // A second ending of the same zombie must change nothing; counted twice, it would use up both
    // script lines and win the battle.
    b->removeZombieAfterDie(z);
    EXPECT_EQ(b->getZombiesKilled(), 1);
    EXPECT_NE(z->getParent(), nullptr);
    EXPECT_FALSE(z->healthBar->isVisible());
    harness().advance(1.05);
    EXPECT_EQ(z->getParent(), nullptr);
}

TEST_F(BattleHitTest, AMissileHitsFor150AndShakesTheField) {
    _GamePlayLayer* b = play();
    ZombieLayer* z = placeActive("chainGiantZombie", 2, 0.6f);
    // The resting place is taken before the launch, as the shake moves the whole battle layer and
    // has to bring it back here.
    const eng::Vec2 rest = b->getPosition();
    b->missileAttack();
    ASSERT_TRUE(advanceUntil([z] { return z->health < 900; }, 4.0));
    EXPECT_EQ(z->health, 750);
    // The field jolts as the missile lands, then settles where it was.
    float furthest = 0.f;
    // The largest distance over 45 frames is kept because a single frame could catch the layer
    // near its resting place in mid-shake.
    for (int frame = 0; frame < 45; ++frame) {
        harness().step();
        furthest = std::max(furthest, b->getPosition().distance(rest));
    }
    EXPECT_GT(furthest, 5.f);
    EXPECT_LT(b->getPosition().distance(rest), 0.5f);
    EXPECT_EQ(z->health, 750) << "one missile, one hit";
}

TEST_F(BattleHitTest, BarrudaHitsNearZombiesTwiceAndFarOnesOnce) {
    _GamePlayLayer* b = play();
    ZombieLayer* near = placeActive("chainGiantZombie", 3, 0.5f);
    ZombieLayer* far = placeActive("chainGiantZombie", 3, 0.5f);
    // At 1.2 columns away the far zombie is reached by just one of the two passes, while the near
    // one takes both: 2 x 35 = 70 against 35.
    far->setPositionX(near->getPositionX() + 1.2f * b->getColumnWidth());
    auto shot = WeaponLayer::create("barruda_weapon.png", WeaponLayer::HERO_SIDE, 4, 35, 1);
    shot->setPosition(centreOf(near));
    // The shot is not put in the weapon list and no frame is stepped, so the damage comes from the
    // two direct calls alone.
    grid()->addChild(shot.get());
    b->barrudaWeaponAreaAttack(shot.get(), 0);
    b->barrudaWeaponAreaAttack(shot.get(), 1);
    EXPECT_EQ(near->health, 900 - 70);
    EXPECT_EQ(far->health, 900 - 35);
}

TEST_F(BattleHitTest, TheLastHelicopterDownStopsTheWarning) {
    _GamePlayLayer* b = play("helicopterZombie_7_500\nbanditZombie_1_500\n");
    ZombieLayer* heli = placeActive("helicopterZombie", 7, 0.8f);
    ASSERT_EQ(harness().audio().loopingEffects().size(), 1u);
    // The bandit line keeps the battle unwon, so it is the loss of the last helicopter, not a
    // victory, that silences the loop.
    kill(heli);
    EXPECT_TRUE(harness().audio().loopingEffects().empty());
    EXPECT_TRUE(logged("Helicopter Coming sound stop"));
    EXPECT_TRUE(Common::zombieComingSoundPlayNameArray->empty());
    (void)b;
}

TEST_F(BattleHitTest, AReplayDoesNotTakeTheHelicopterWarningAlong) {
    _GamePlayLayer* b = play("helicopterZombie_7_500\nbanditZombie_1_500\n");
    placeActive("helicopterZombie", 7, 0.8f);
    ASSERT_EQ(harness().audio().loopingEffects().size(), 1u);
    b->resetGame();
    harness().step(2);
    EXPECT_TRUE(harness().audio().loopingEffects().empty());
    // The list of warning names is shared through Common and outlives a battle, so a replay has to
    // empty it as well as stop the loop.
    EXPECT_TRUE(Common::zombieComingSoundPlayNameArray->empty());
}

TEST_F(BattleHitTest, ADeathThrowsTenPiecesInTheirOrderAndAHitABandage) {
    _GamePlayLayer* b = play();
    auto pieces = [this] {
        std::vector<CustomBodyObj*> out;
        for (eng::Node* n : harness().findAllByClass("CustomBodyObj")) out.push_back(static_cast<CustomBodyObj*>(n));
        return out;
    };
    b->addSpriteWithBody(1, eng::Vec2(0.5f * W(), 0.6f * H()), 1);
    ASSERT_EQ(pieces().size(), 1u);
    EXPECT_TRUE(pieces()[0]->pieceIndex == 1 || pieces()[0]->pieceIndex == 2);
    EXPECT_EQ(pieces()[0]->shapeKind, CustomBodyObj::CIRCLE_SHAPE);
    // The bandage is cleared so that the count of ten below covers the new throw only. The lambda
    // returns its own vector, so removing nodes does not disturb the loop.
    for (CustomBodyObj* p : pieces()) p->removeFromParent();

    b->addSpriteWithBody(1, eng::Vec2(0.5f * W(), 0.6f * H()), 10);
    const auto thrown = pieces();
    ASSERT_EQ(thrown.size(), 10u);
    // Entry i lists the piece numbers allowed at place i of the throw; where two are given, either
    // may come.
    const std::vector<std::vector<int>> allowed = {{1, 2}, {6, 7}, {6, 7}, {9, 10}, {9, 10}, {8}, {8}, {11}, {12, 13}, {12, 13}};
    bool boxes = false;
    for (size_t i = 0; i < thrown.size(); ++i) {
        const auto& ok = allowed[i];
        EXPECT_NE(std::find(ok.begin(), ok.end(), thrown[i]->pieceIndex), ok.end()) << "piece " << i;
        // Once a piece turns to a box, the rest of the throw stays boxes.
        if (boxes) {
            EXPECT_EQ(thrown[i]->shapeKind, CustomBodyObj::BOX_SHAPE) << "piece " << i;
        }
        // Updated after the check, so the first box is not tested against itself. If piece 3 is
        // the first box, pieces 4 to 9 must be boxes; piece 7 is always one, so 8 and 9 are too.
        boxes = boxes || thrown[i]->shapeKind == CustomBodyObj::BOX_SHAPE;
    }
    EXPECT_EQ(thrown[7]->shapeKind, CustomBodyObj::BOX_SHAPE);
}

}  // namespace
