// The health pack as the player uses it: a press heals up to the hero's full health, spends one
// pack and shows in the hero's bar; the last pack's button goes.
#include "../BattleFixture.h"

#include "battle/BattleTables.h"
#include "battle/PowerUpMenuItem.h"
#include "common/CustomProgressTimer.h"

namespace {

// These tests drive the power-up buttons through real taps and then compare the hero, the profile
// and the button itself. In both suites the profile counts are written before startPlaying, the
// button is found by its power-up id, which is its node tag, and the clock is advanced before
// anything is read. The health pack suite runs one press per damage amount, while the badge test
// uses two of four stocked power-ups in a single battle.
struct HealCase {
    const char* name;
    int damage;  // taken before the press
};

class HealthPackTest : public BattleFixture, public ::testing::WithParamInterface<HealCase> {
protected:
    PowerUpMenuItem* pack() const {
        for (eng::Node* n : harness().findAllByClass("PowerUpMenuItem"))
            if (n->getTag() == BattleTables::HEALTH_PACK) return static_cast<PowerUpMenuItem*>(n);
        return nullptr;
    }
};

TEST_P(HealthPackTest, APressHealsUpToFullAndSpendsOnePack) {
    finishTutorial();
    // One pack only, so the press under test also uses up the last one, which the hidden and
    // disabled checks at the end depend on.
    profile().setIntegerForKey(ProfileKeys::defenceCount(BattleTables::HEALTH_PACK), 1);
    writeScript("banditZombie_0_500\n");
    _GamePlayLayer* b = startPlaying();
    ArjunLayer* hero = b->getHero();
    // The expected value below is counted down from maxHealth, so the hero must still be at full
    // health here.
    hero->decreaseHealth(GetParam().damage);
    PowerUpMenuItem* button = pack();
    ASSERT_NE(button, nullptr);
    tapNode(button);
    harness().advance(0.2);
    // The cap matters for small wounds: with damage 1, any heal of 1 or more ends at maxHealth,
    // not above it.
    const int expected = std::min(hero->maxHealth, hero->maxHealth - GetParam().damage + BattleTables::HEALTH_PACK_HEAL);
    EXPECT_EQ(hero->health, expected);
    EXPECT_NEAR(hero->healthBar->getPercentage(), 100.f * static_cast<float>(expected) / static_cast<float>(hero->maxHealth),
                0.01f);
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::defenceCount(BattleTables::HEALTH_PACK)), 0);
    EXPECT_FALSE(button->isVisible());
    EXPECT_FALSE(button->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Damage, HealthPackTest,
                         ::testing::Values(HealCase{"OneBelowFull", 1}, HealCase{"ExactlyAPack", 200},
                                           HealCase{"MoreThanAPack", 201}, HealCase{"Heavy", 350}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each use counts down on the button's badge and in the profile; the others keep theirs.
class PowerUpBadgeTest : public BattleFixture {};

TEST_F(PowerUpBadgeTest, EachUseCountsDownOnItsBadge) {
    finishTutorial();
    const int owned[] = {3, 2, 2, 1};
    // Ids 301 to 304 get 3, 2, 2 and 1 in that order.
    for (int i = 0; i < 4; ++i) profile().setIntegerForKey(ProfileKeys::defenceCount(301 + i), owned[i]);
    writeScript("banditZombie_0_500\n");
    _GamePlayLayer* b = startPlaying();
    placeActive("banditZombie", 4, 0.6f);
    // Reads the button's first Label child. A missing button or label gives "none", which matches
    // no count and so fails the comparison.
    auto badge = [&](int id) {
        for (eng::Node* n : harness().findAllByClass("PowerUpMenuItem")) {
            if (n->getTag() != id) continue;
            for (const auto& child : n->getChildren())
                if (auto* label = dynamic_cast<eng::Label*>(child.get())) return label->getString();
        }
        return std::string("none");
    };
    auto button = [&](int id) -> eng::Node* {
        for (eng::Node* n : harness().findAllByClass("PowerUpMenuItem"))
            if (n->getTag() == id) return n;
        return nullptr;
    };
    EXPECT_EQ(badge(301), "3");
    tapNode(button(301));
    harness().advance(0.2);
    // 301 takes a second tap, on the field, before its count is read; 303 below is read straight
    // after its button.
    tapField(0.3f, 0.3f);
    EXPECT_EQ(badge(301), "2");
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::defenceCount(301)), 2);
    tapNode(button(303));
    harness().advance(0.2);
    EXPECT_EQ(badge(303), "1");
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::defenceCount(303)), 1);
    // 302 and 304 were never pressed, so a use that charged the wrong id would show here.
    EXPECT_EQ(badge(302), "2");
    EXPECT_EQ(badge(304), "1");
    (void)b;
}

}  // namespace
