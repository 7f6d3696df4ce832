// The built-in player's skills by name: the two named rows and the family named by reaction
// and aim, which the balance run sweeps.
#include <gtest/gtest.h>

#include "autoplay/AutoPlaySkill.h"

namespace {

struct NameCase {
    const char* name;
    bool known;
    float reaction = 0.f;
    float aim = 0.f;
    bool powerUps = false;
};

class AutoPlaySkillName : public ::testing::TestWithParam<NameCase> {};

TEST_P(AutoPlaySkillName, ParsesOnlyWhatItCanPlay) {
    const NameCase& c = GetParam();
    const std::string name = c.name;
    const auto skill = AutoPlaySkills::parse(name);
    ASSERT_EQ(skill.has_value(), c.known);
    if (!c.known) return;
    EXPECT_STREQ(skill->name, c.name);
    EXPECT_FLOAT_EQ(skill->reactionSeconds, c.reaction);
    EXPECT_FLOAT_EQ(skill->aimErrorInHeights, c.aim);
    EXPECT_EQ(skill->usesPowerUps, c.powerUps);
}

INSTANTIATE_TEST_SUITE_P(
    Names, AutoPlaySkillName,
    ::testing::Values(NameCase{"casual", true, 0.4f, 0.3f, false}, NameCase{"skilled", true, 0.2f, 0.08f, true},
                      NameCase{"player-0.40-0.30-pu", true, 0.4f, 0.3f, true},
                      NameCase{"player-0.60-0.40", true, 0.6f, 0.4f, false}, NameCase{"player-0.30-0", true, 0.3f, 0.f, false},
                      NameCase{"player-0.40", false}, NameCase{"player-x-0.3", false}, NameCase{"player-0.40-0.30-", false},
                      NameCase{"player-0.01-0.30", false}, NameCase{"player-0.40--0.30", false},
                      NameCase{"player-0.40-0.30-pux", false}, NameCase{"expert", false}, NameCase{"", false}));

// A player of the family keeps the casual habits, but spares the girl, uses the weapon bar and
// taps at a wandering rhythm.
TEST(AutoPlaySkillFamily, KeepsCasualHabitsButSparesTheGirl) {
    const std::string name = "player-0.50-0.35";
    const auto skill = AutoPlaySkills::parse(name);
    ASSERT_TRUE(skill);
    const AutoPlaySkill& casual = *AutoPlaySkills::find("casual");
    EXPECT_TRUE(skill->sparesInnocents);
    EXPECT_GT(skill->tapJitter, 0.f);
    EXPECT_TRUE(skill->switchesWeapons);
    EXPECT_EQ(skill->leadsTargets, casual.leadsTargets);
    EXPECT_EQ(skill->waitsForFirePause, casual.waitsForFirePause);
}

}  // namespace
