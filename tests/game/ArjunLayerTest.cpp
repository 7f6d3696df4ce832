/*
 * Drives an ArjunLayer on the fixture's stage, from building the hero through changing weapons to
 * firing and losing health. A shot starts with a tap given to startFireSkeletonAnimation, which
 * turns the gun and plays the sound at once. The projectile leaves about 0.2 seconds later, and
 * the next tap counts only after the hero's fire pause. Effects are read from the shared
 * projectile list, the grid's children, the calls recorded by the host and the audio log. Time
 * moves only through advance and step, so each check depends on how much time has been let pass
 * before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "ActorFixture.h"
#include "actors/ArjunLayer.h"
#include "actors/WeaponTable.h"
#include "common/CustomProgressTimer.h"
#include "common/HeroTable.h"
#include "common/ProfileKeys.h"
#include "eng/Settings.h"
#include "platform/AnalyticsSink.h"

namespace {

class ArjunLayerTest : public ActorFixture {
protected:
    // The hero type travels through the settings because create() takes no argument, so it must be
    // written before the hero is built. The raw pointer stays valid because host_ holds the hero
    // as a child; a second call adds another hero beside the first.
    ArjunLayer* addHero(int heroType = 101) {
        eng::Settings::getInstance().setIntegerForKey(ProfileKeys::SELECTED_HERO, heroType);
        auto hero = ArjunLayer::create();
        // Where the battle puts it: left of and partly below the field.
        hero->setPosition(0.07f * W(), 0.3f * H());
        hero->setBattleHost(host_);
        host_->addChild(hero.get(), 2);
        return hero.get();
    }
    // A tap in the middle of the field, in world (screen) coordinates.
    eng::Vec2 fieldTap(float fx = 0.5f, float fy = 0.5f) const {
        // fx and fy are fractions of the field, measured from its lower left corner. The 0.2
        // offsets and the 0.6 height repeat the grid's placement in SetUp and must change with it.
        // The defaults give x = 0.2W + 0.5 * 0.8W = 0.6W and y = 0.2H + 0.3H = 0.5H.
        return eng::Vec2(0.2f * W() + fx * fieldWidth(), 0.2f * H() + fy * 0.6f * H());
    }
    // Hero and grid are both children of host_, so the position goes through world space to reach
    // the grid's coordinates, in which projectiles move.
    eng::Vec2 heroInGrid(ArjunLayer* hero) const {
        return grid_->convertToNodeSpace(host_->convertToWorldSpace(hero->getPosition()));
    }
    // Fires and lets the release delay pass.
    void fire(ArjunLayer* hero, const eng::Vec2& tap) {
        hero->startFireSkeletonAnimation(tap, grid_);
        advance(0.22);
    }
    // Searches the grid's children instead of the projectile list, because a lobbed shot is never
    // entered in that list. The pointers are not owned and hold only while the shots remain on the
    // grid.
    std::vector<WeaponLayer*> heroProjectilesInGrid() const {
        std::vector<WeaponLayer*> out;
        for (const auto& child : grid_->getChildren())
            if (auto* w = dynamic_cast<WeaponLayer*>(child.get())) out.push_back(w);
        return out;
    }
};

TEST_F(ArjunLayerTest, BuildsEveryCommandoFromTheHeroTable) {
    for (const HeroInfo& info : HeroTable::ROWS) {
        ArjunLayer* hero = addHero(info.id);
        EXPECT_EQ(hero->heroType, info.id);
        EXPECT_EQ(hero->health, info.health);
        EXPECT_EQ(hero->maxHealth, info.health);
        EXPECT_EQ(hero->weapon, 1);
        EXPECT_EQ(hero->defaultWeapon, 1);
        EXPECT_TRUE(hero->isFireEnabled);
        EXPECT_EQ(hero->standAnimation, std::string(info.skeletonPrefix) + "_black_witch_stand");
        EXPECT_EQ(hero->attackAnimation, std::string(info.skeletonPrefix) + "_black_witch_attack");
        EXPECT_EQ(hero->bodySkeleton->getCurrentAnimation(), hero->standAnimation);
        EXPECT_NEAR(hero->getContentSize().height, 0.25f * H(), 1e-3);
        EXPECT_NEAR(hero->getContentSize().width, 0.9f * 0.25f * H(), 1e-3);
        EXPECT_FLOAT_EQ(hero->healthBar->getPercentage(), 100.f);
        // Every hero built in this loop adds its own record, so only the last one belongs to the
        // current row.
        const auto& records = AnalyticsSink::getInstance().records();
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records.back().event, "COMMANDO_ANALYTICS");
        EXPECT_EQ(records.back().key, "LEVEL_WITH_COMMANDO");
        EXPECT_EQ(records.back().value, std::string("HERO_") + info.name);
    }
}

TEST_F(ArjunLayerTest, AnUnknownCommandoBuildsJohn) {
    // 7 is no row of the hero table, so the build falls back to hero 101 with its 1000 health.
    ArjunLayer* hero = addHero(7);
    EXPECT_EQ(hero->heroType, 101);
    EXPECT_EQ(hero->maxHealth, 1000);
}

TEST_F(ArjunLayerTest, ChangingTheWeaponRenamesTheAnimations) {
    ArjunLayer* hero = addHero(102);
    hero->changeWeapon(2);
    EXPECT_EQ(hero->weapon, 2);
    EXPECT_EQ(hero->attackAnimation, "hero2_m15_attack");
    EXPECT_EQ(hero->standAnimation, "hero2_m15_stand");
    EXPECT_EQ(hero->bodySkeleton->getCurrentAnimation(), "hero2_m15_stand");
    hero->changeWeapon(0);  // not a weapon: the hand keeps what it has
    EXPECT_EQ(hero->weapon, 2);
}

// One hero and weapon pair with the pause, in seconds, expected between its shots.
struct PauseCase {
    int hero;
    int weapon;
    float seconds;
};

class ArjunFirePauseTest : public ArjunLayerTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(ArjunFirePauseTest, DuringTheFirePauseAShotDoesNothingAtAll) {
    const PauseCase c = GetParam();
    ArjunLayer* hero = addHero(c.hero);
    hero->changeWeapon(c.weapon);
    EXPECT_NEAR(hero->getFirePause(), c.seconds, 1e-4);
    const std::string sound = WeaponTable::get(c.weapon).fireSound;

    hero->startFireSkeletonAnimation(fieldTap(), grid_);
    EXPECT_FALSE(hero->isFireEnabled);
    EXPECT_EQ(countSound(sound), 1);
    // The second tap comes 0.05 seconds before the pause ends. The 0.3 seconds that follow reach
    // past the pause and also past the 0.2 second release delay, so a shot wrongly started by that
    // tap would show up as a second weapon count call. With a pause of 1.2 the tap falls at 1.15,
    // its projectile would leave at 1.35, and the check runs at 1.45.
    advance(c.seconds - 0.05);
    hero->startFireSkeletonAnimation(fieldTap(), grid_);
    EXPECT_EQ(countSound(sound), 1);
    advance(0.3);
    EXPECT_EQ(host_->weaponCountCalls, 1);
    EXPECT_TRUE(hero->isFireEnabled);
    hero->startFireSkeletonAnimation(fieldTap(), grid_);
    EXPECT_EQ(countSound(sound), 2);
}

INSTANTIATE_TEST_SUITE_P(HeroesAndWeapons, ArjunFirePauseTest,
                         ::testing::Values(PauseCase{101, 1, 1.2f}, PauseCase{104, 2, 0.16f},
                                           PauseCase{102, 3, 0.5f}, PauseCase{103, 7, 1.5f}),
                         [](const auto& info) {
                             // Gives names such as hero104weapon2. GoogleTest needs them unique
                             // and made of letters, digits or underscores, so a pair may appear
                             // only once in the list.
                             return "hero" + std::to_string(info.param.hero) + "weapon" +
                                    std::to_string(info.param.weapon);
                         });

TEST_F(ArjunLayerTest, ProjectilesLeaveTwoTenthsOfASecondAfterTheTapAndTheGunTurns) {
    ArjunLayer* hero = addHero();
    const eng::Vec2 tap = fieldTap(0.6f, 0.9f);
    hero->startFireSkeletonAnimation(tap, grid_);
    const eng::Vec2 heroWorld = host_->convertToWorldSpace(hero->getPosition());
    EXPECT_NEAR(hero->bodySkeleton->findBone("top_wrapper")->rotation,
                ArjunLayer::findAngleToRotate(heroWorld, tap), 1e-3);
    EXPECT_EQ(hero->bodySkeleton->getCurrentAnimation(), hero->attackAnimation);
    // The two steps bracket the release: nothing has left at 0.18 seconds, one shot is out at
    // 0.22.
    advance(0.18);
    EXPECT_EQ(projectilesInFlight(), 0u);
    advance(0.04);
    ASSERT_EQ(projectilesInFlight(), 1u);
    WeaponLayer* shot = projectile(0);
    EXPECT_EQ(shot->getParent(), grid_);
    EXPECT_EQ(shot->getLocalZOrder(), 13);
    EXPECT_EQ(shot->getSide(), 1);
    EXPECT_EQ(shot->getWeaponKind(), 1);
    EXPECT_EQ(shot->getDamage(), 30);
    EXPECT_EQ(shot->getRow(), 1);
    EXPECT_EQ(shot->getAttackType(), 1);
    EXPECT_NEAR(shot->getBoundingBox().size.width, 0.25f * hero->getContentSize().width,
                0.1f * hero->getContentSize().width);
    EXPECT_EQ(hero->bodySkeleton->getCurrentAnimation(), hero->standAnimation);
    EXPECT_EQ(host_->weaponCountCalls, 1);
    // The shot's picture (its nose on the right) lies along the line it flies: turned by the
    // gun's angle from the hero, a few degrees off the line from the muzzle, never mirrored.
    const eng::Size picture = shot->getContentSize();
    // Both points lie at half height on the picture's left and right edges. Taken to world space
    // they carry its rotation, so the angle from tail to nose is the way the picture points.
    const eng::Vec2 tail = shot->convertToWorldSpace(eng::Vec2(0.f, 0.5f * picture.height));
    const eng::Vec2 nose = shot->convertToWorldSpace(eng::Vec2(picture.width, 0.5f * picture.height));
    const eng::Vec2 from = grid_->convertToWorldSpace(shot->getPosition());
    step();
    const float flight = ArjunLayer::findAngleToRotate(from, grid_->convertToWorldSpace(shot->getPosition()));
    // Keeps the next check meaningful: with a flight angle above 10 degrees, a picture left
    // unturned at 0 would miss the 5 degree tolerance.
    EXPECT_GT(flight, 10.f) << "the tap is well above the hero";
    EXPECT_NEAR(ArjunLayer::findAngleToRotate(tail, nose), flight, 5.f);
}

TEST_F(ArjunLayerTest, TheLobbedShotAimsHigher) {
    ArjunLayer* hero = addHero();
    hero->changeWeapon(4);
    const eng::Vec2 tap = fieldTap();
    hero->startFireSkeletonAnimation(tap, grid_);
    const eng::Vec2 heroWorld = host_->convertToWorldSpace(hero->getPosition());
    // The gun aims at a point 0.2H above the tap. For the default tap at 0.5H that is 0.7H.
    EXPECT_NEAR(hero->bodySkeleton->findBone("top_wrapper")->rotation,
                ArjunLayer::findAngleToRotate(heroWorld, eng::Vec2(tap.x, tap.y + 0.2f * H())), 1e-3);
}

TEST_F(ArjunLayerTest, HammerFiresThreeProjectilesSevenDegreesApartForOneUnit) {
    ArjunLayer* hero = addHero(104);
    hero->changeWeapon(3);
    fire(hero, fieldTap(0.5f, 0.3f));
    ASSERT_EQ(projectilesInFlight(), 3u);
    EXPECT_EQ(host_->weaponCountCalls, 1);
    // Holds the shots by reference, so the later reads do not depend on their places in the
    // projectile list.
    std::vector<eng::RefPtr<WeaponLayer>> shots;
    std::vector<eng::Vec2> before;
    for (size_t i = 0; i < 3; ++i) {
        shots.emplace_back(projectile(i));
        before.push_back(projectile(i)->getPosition());
        EXPECT_EQ(projectile(i)->getDamage(), 20);
    }
    advance(0.05);
    std::vector<float> directions;
    for (size_t i = 0; i < 3; ++i)
        directions.push_back(ArjunLayer::findAngleToRotate(before[i], shots[i]->getPosition()));
    // Only differences from the middle shot are compared, so the aim itself does not matter. If
    // the middle one flew at 10 degrees, the others would fly at 3 and 17.
    EXPECT_NEAR(directions[0] - directions[1], -7.f, 0.05f);
    EXPECT_NEAR(directions[2] - directions[1], 7.f, 0.05f);
    EXPECT_EQ(countSound("shotgun_reload.mp3"), 1);
}

TEST_F(ArjunLayerTest, ReloadSoundFollowsOnlyTheShotguns) {
    ArjunLayer* hero = addHero(104);
    hero->changeWeapon(6);
    hero->startFireSkeletonAnimation(fieldTap(), grid_);
    advance(0.18);
    EXPECT_EQ(countSound("shotgun_reload.mp3"), 0);
    advance(0.04);
    EXPECT_EQ(countSound("shotgun_reload.mp3"), 1);
    // Lets the pause of the first shot run out; otherwise the tap with weapon 7 would be ignored.
    advance(1.0);
    hero->changeWeapon(7);
    fire(hero, fieldTap());
    advance(1.0);
    EXPECT_EQ(countSound("shotgun_reload.mp3"), 1);
    EXPECT_EQ(countSound("eagle_eyes.mp3"), 1);
    EXPECT_EQ(countSound("bazooka.mp3"), 1);
}

TEST_F(ArjunLayerTest, EveryWeaponFiresASoundOfItsOwn) {
    ArjunLayer* hero = addHero(104);
    std::set<std::string> heard;
    for (int weapon = 1; weapon <= WeaponTable::COUNT; ++weapon) {
        hero->changeWeapon(weapon);
        // Cleared after the weapon change and before the shot, so the first call in the log is the
        // one made by this tap.
        harness().audio().clear();
        fire(hero, fieldTap());
        ASSERT_FALSE(harness().audio().calls().empty()) << "weapon " << weapon;
        heard.insert(harness().audio().calls().front().name);
        // Outlasts the fire pause, since a swallowed tap would leave the log empty and stop the
        // test at the next weapon.
        advance(3.0);
    }
    EXPECT_EQ(heard.size(), static_cast<size_t>(WeaponTable::COUNT));
}

TEST_F(ArjunLayerTest, AStraightShotFliesOnAlongTheTappedLineBeyondTheField) {
    ArjunLayer* hero = addHero(104);
    hero->changeWeapon(2);
    const eng::Vec2 tap = fieldTap(0.3f, 0.8f);
    fire(hero, tap);
    ASSERT_EQ(projectilesInFlight(), 1u);
    // The reference keeps the shot alive once it has left both the list and the grid, so its final
    // position can still be read.
    eng::RefPtr<WeaponLayer> shot(projectile(0));
    advance(1.0);
    EXPECT_EQ(projectilesInFlight(), 0u);
    EXPECT_EQ(shot->getParent(), nullptr);
    const eng::Vec2 p = heroInGrid(hero);
    const eng::Vec2 t = grid_->convertToNodeSpace(tap);
    const float x = 1.05f * fieldWidth();
    EXPECT_NEAR(shot->getPositionX(), x, 1e-2);
    // Extends the line from hero through tap to the end of the flight at 1.05 field widths. In
    // grid coordinates the hero is at (-0.13W, 0.1H), the tap at (0.24W, 0.48H) and the end at x =
    // 0.84W, so y = 0.1H + 0.38H * 0.97 / 0.37, about 1.10H.
    EXPECT_NEAR(shot->getPositionY(), p.y + (t.y - p.y) * (x - p.x) / (t.x - p.x), 1e-2);
    EXPECT_TRUE(host_->blasts.empty());
}

TEST_F(ArjunLayerTest, ALobbedShotLandsOnTheTappedPointAndBlastsTwice) {
    ArjunLayer* hero = addHero();
    hero->changeWeapon(4);
    const eng::Vec2 tap = fieldTap(0.7f, 0.4f);
    fire(hero, tap);
    EXPECT_EQ(projectilesInFlight(), 0u);  // hit resolution never sees it
    ASSERT_EQ(heroProjectilesInGrid().size(), 1u);
    EXPECT_EQ(host_->weaponCountCalls, 1);
    hero->changeWeapon(1);  // what lands is still a barruda shot
    advance(1.5);
    ASSERT_EQ(host_->blasts.size(), 2u);
    // The host records the projectile's own position, which is relative to the grid, so the tap is
    // converted before comparing.
    const eng::Vec2 t = grid_->convertToNodeSpace(tap);
    EXPECT_EQ(host_->blasts[0].second, 0);
    EXPECT_EQ(host_->blasts[1].second, 1);
    EXPECT_NEAR(host_->blasts[0].first.x, t.x, 1e-2);
    EXPECT_NEAR(host_->blasts[0].first.y, t.y, 1e-2);
    EXPECT_TRUE(heroProjectilesInGrid().empty());
}

TEST_F(ArjunLayerTest, HealthStaysBetweenZeroAndTheMaximum) {
    ArjunLayer* hero = addHero(101);
    EXPECT_EQ(hero->decreaseHealth(300), 700);
    EXPECT_FLOAT_EQ(hero->healthBar->getPercentage(), 70.f);
    // The pack adds 200, taking 700 to 900. A second one would reach 1100 and is cut to the
    // maximum of 1000, just as a loss of 5000 stops at 0. Both methods return the health after the
    // limit is applied.
    EXPECT_EQ(hero->increaseHealth(ArjunLayer::HEALTH_PACK), 900);
    EXPECT_EQ(hero->increaseHealth(ArjunLayer::HEALTH_PACK), 1000);
    EXPECT_FLOAT_EQ(hero->healthBar->getPercentage(), 100.f);
    EXPECT_EQ(hero->decreaseHealth(5000), 0);
    EXPECT_EQ(hero->health, 0);
    EXPECT_FLOAT_EQ(hero->healthBar->getPercentage(), 0.f);
}

}  // namespace
