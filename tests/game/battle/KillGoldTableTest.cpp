// Every kind's kill gold, by day and by night (half as much again, fraction dropped), written
// out here rather than read from the kind table, so a wrong figure in the table fails. One
// battle kills one of each; the igloo, which lets passengers out, and the innocent girl, whose
// death loses the battle, come last.
#include "../BattleFixture.h"

#include "actors/ZombieKindTable.h"

namespace {

constexpr int DAY_GOLD[ZombieKindTable::COUNT] = {20,  100, 50, 30,  0,   1500, 100, 150, 150, 250, 300, 1000,
                                                  30,  50,  200, 300, 3000, 8,   500, 500, 1,   1,   40};

class KillGoldTable : public BattleFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(KillGoldTable, EachKindPaysItsGold) {
    const bool atNight = GetParam();
    finishTutorial();
    if (atNight) night();
    std::string script;
    for (int i = 0; i < 40; ++i) script += "banditZombie_0_500\n";
    writeScript(script);
    _GamePlayLayer* b = startPlaying();
    std::vector<int> kinds;
    for (int kind = 1; kind <= ZombieKindTable::COUNT; ++kind)
        if (kind != 5 && kind != 17) kinds.push_back(kind);
    kinds.push_back(17);
    kinds.push_back(5);
    int paid = 0;
    for (int kind : kinds) {
        const int before = profile().getIntegerForKey(ProfileKeys::GOLD_SCORE);
        ZombieLayer* z = placeActive(ZombieKindTable::get(kind).levelName, 4, 0.5f);
        // The igloo's passengers walked in first: they join the play before her.
        auto active = [&] {
            for (const auto& a : b->getActiveZombies())
                if (a.get() == z) return true;
            return false;
        };
        for (int i = 0; i < 10 && !active(); ++i) b->addZombieToZombiesArray();
        ASSERT_TRUE(active()) << "kind " << kind;
        z->setVisible(true);
        kill(z);
        const int day = DAY_GOLD[kind - 1];
        const int expected = atNight ? day * 3 / 2 : day;
        EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::GOLD_SCORE) - before, expected) << "kind " << kind;
        paid += expected;
    }
    EXPECT_EQ(b->getBattleGold(), paid);
}

INSTANTIATE_TEST_SUITE_P(Times, KillGoldTable, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "AtNight" : "ByDay"); });

TEST(ZombieKindTableTest, KindsOutsideOneToTwentyThreeReadAsKindOne) {
    EXPECT_EQ(ZombieKindTable::find(0), nullptr);
    EXPECT_EQ(ZombieKindTable::find(24), nullptr);
    ASSERT_NE(ZombieKindTable::find(23), nullptr);
    EXPECT_EQ(ZombieKindTable::find(23)->kind, 23);
    EXPECT_EQ(ZombieKindTable::find(1)->kind, 1);
    EXPECT_EQ(ZombieKindTable::get(0).kind, 1);
    EXPECT_EQ(ZombieKindTable::get(24).kind, 1);
    EXPECT_EQ(ZombieKindTable::get(23).kind, 23);
    // Innocents never shoot, whatever their row says; shooters and flyers with a gun do.
    EXPECT_FALSE(ZombieKindTable::hasRangedAttack(5));
    EXPECT_FALSE(ZombieKindTable::hasRangedAttack(17));
    EXPECT_FALSE(ZombieKindTable::hasRangedAttack(4));
    EXPECT_TRUE(ZombieKindTable::hasRangedAttack(11));
    EXPECT_TRUE(ZombieKindTable::hasRangedAttack(2));
}

}  // namespace
