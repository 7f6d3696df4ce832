// A hit on the hero shows it: his health bar comes into view at what he has left.
#include "../BattleFixture.h"

#include "common/CustomProgressTimer.h"

namespace {

class HeroHurtTest : public BattleFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(HeroHurtTest, AShotThatHitsTheHeroShowsHisBarAtWhatIsLeft) {
    finishTutorial();
    writeScript("banditZombie_0_500\n");
    _GamePlayLayer* b = startPlaying();
    ArjunLayer* hero = b->getHero();
    ASSERT_NE(hero->healthBar, nullptr);
    // Whether or not the bar was in view before the hit.
    hero->healthBar->setVisible(GetParam());
    const int before = hero->health;
    const eng::Rect heroBox = Common::getBoundingBoxToNodeSpace(b, hero, grid());
    placeProjectile(eng::Vec2(heroBox.getMidX(), heroBox.getMidY()), 50, WeaponLayer::ZOMBIE_SIDE, 14);
    harness().step(2);
    ASSERT_EQ(hero->health, before - 50);
    EXPECT_TRUE(hero->healthBar->isVisible());
    EXPECT_NEAR(hero->healthBar->getPercentage(), 100.f * static_cast<float>(before - 50) / static_cast<float>(hero->maxHealth),
                0.01f);
}

INSTANTIATE_TEST_SUITE_P(BarBefore, HeroHurtTest, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "Shown" : "Hidden"); });

class HeroMeleeTest : public BattleFixture {};

// A walker at the hero hurts him on every melee hit; the bar shows each.
TEST_F(HeroMeleeTest, AWalkerAtTheHeroBringsHisBarDownHitByHit) {
    finishTutorial();
    writeScript("banditZombie_0_500\nbanditZombie_0_500\n");
    _GamePlayLayer* b = startPlaying();
    ArjunLayer* hero = b->getHero();
    hero->healthBar->setVisible(false);
    const int before = hero->health;
    // A scorpion bites for 15 once a second.
    ZombieLayer* z = placeActive("scorpionZombie", 2, 0.f);
    const eng::Rect heroBox = Common::getBoundingBoxToNodeSpace(b, hero, grid());
    z->setPosition(heroBox.getMidX(), z->getPositionY());
    ASSERT_TRUE(advanceUntil([&] { return !b->getHeroContactZombies().empty(); }, 1.0));
    harness().advance(2.05);
    EXPECT_EQ(hero->health, before - 30);
    EXPECT_TRUE(hero->healthBar->isVisible());
}

}  // namespace
