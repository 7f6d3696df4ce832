// Power-ups: buying units with gems, and unlocking an item the profile lacks.
#include "FrontScreenFixture.h"
#include "armoury/DefenceScrollItem.h"
#include "armoury/_FightPreparationLayer.h"
#include "eng/Label.h"

namespace {

class PowerUpCatalogueTest : public FrontScreenFixture {
protected:
    // The base setup comes first, then the profile is changed. These two values together describe
    // a player past the first visit; with the untouched profile the screen opens locked and the
    // power-up tab does not respond.
    void SetUp() override {
        FrontScreenFixture::SetUp();
        profile().setBoolForKey(ProfileKeys::IS_WEAPON_UNLOCK_SHOWN, true);
        profile().setStringForKey(ProfileKeys::UNLOCKED_WEAPONS, "1,2");
    }
    // Tests that need other balances or unlock lists write them to the profile before calling
    // this, so that the entries are built from them.
    void openPowerUps() {
        open("prep");
        find<_FightPreparationLayer>()->showDefenceListInScroll(nullptr);
    }
    // Looks the entry up afresh on each call, so no pointer is held across a press. The result is
    // null when the entry is absent or of another type.
    DefenceScrollItem* item(int id) {
        return dynamic_cast<DefenceScrollItem*>(find<_FightPreparationLayer>()->findEntry(id));
    }
    int gems() { return profile().getIntegerForKey(ProfileKeys::GEMS_SCORE); }
};

TEST_F(PowerUpCatalogueTest, TheFirstRunOffersAllFourForGems) {
    openPowerUps();
    // Indexed by id - 301, so item 304 reads counts[3], the "0": the player starts with two of
    // each of the others and no health pack.
    const char* counts[] = {"2", "2", "2", "0"};
    for (int id = 301; id <= 304; ++id) {
        EXPECT_TRUE(item(id)->getBuyButton()->isVisible()) << id;
        EXPECT_EQ(item(id)->getUnlockButton(), nullptr) << id;
        EXPECT_EQ(item(id)->getCountLabel()->getString(), counts[id - 301]) << id;
    }
}

TEST_F(PowerUpCatalogueTest, ThreeHealthPacksLeaveOneHundredAndTenGems) {
    openPowerUps();
    for (int i = 0; i < 3; ++i) press(item(304)->getBuyButton());
    // The starting 200 gems less three packs at 30 each leave 110.
    EXPECT_EQ(gems(), 110);
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::defenceCount(304)), 3);
    EXPECT_EQ(item(304)->getCountLabel()->getString(), "3");
    EXPECT_EQ(analyticsEvents("POWER_UPS_ANALYTICS"), 3u);
}

struct GemCase {
    int id;
    int price;  // one unit, in gems
    int gems;   // the balance before
    bool bought;
};
class PowerUpPriceTest : public PowerUpCatalogueTest, public ::testing::WithParamInterface<GemCase> {};

TEST_P(PowerUpPriceTest, OneUnitCostsItsGemPrice) {
    const GemCase c = GetParam();
    profile().setIntegerForKey(ProfileKeys::GEMS_SCORE, c.gems);
    // Read before the purchase because the starting count differs by item: 2 for 301 to 303 and 0
    // for 304.
    const int owned = profile().getIntegerForKey(ProfileKeys::defenceCount(c.id));
    openPowerUps();
    press(item(c.id)->getBuyButton());
    EXPECT_EQ(gems(), c.bought ? c.gems - c.price : c.gems);
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::defenceCount(c.id)), c.bought ? owned + 1 : owned);
    // A refusal is silent: even the cases that are one gem short open no message box.
    EXPECT_TRUE(messageBoxes().empty());
}

// Each price is tried one gem short and then exactly met, which pins the comparison: 9 gems do not
// buy a unit at 10, and 10 gems do, leaving 0.
INSTANTIATE_TEST_SUITE_P(Balances, PowerUpPriceTest,
                         ::testing::Values(GemCase{301, 10, 9, false}, GemCase{301, 10, 10, true},
                                           GemCase{302, 15, 14, false}, GemCase{302, 15, 15, true},
                                           GemCase{303, 20, 19, false}, GemCase{303, 20, 20, true},
                                           GemCase{304, 30, 29, false}, GemCase{304, 30, 30, true}),
                         [](const auto& info) {
                             // Test names must be unique within the suite; the id and the balance
                             // together are, as in "301With9" and "301With10".
                             return std::to_string(info.param.id) + "With" + std::to_string(info.param.gems);
                         });

TEST_F(PowerUpCatalogueTest, ACountAtItsLimitTakesNoMoreAndCostsNothing) {
    // One more unit would overflow a 32-bit count, so the purchase must be refused before any gems
    // are taken.
    profile().setIntegerForKey(ProfileKeys::defenceCount(301), INT32_MAX);
    openPowerUps();
    press(item(301)->getBuyButton());
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::defenceCount(301)), INT32_MAX);
    EXPECT_EQ(gems(), 200);
}

TEST_F(PowerUpCatalogueTest, AnItemMissingFromTheListIsUnlockedForGoldOnTheTimer) {
    // Leaves out 302 only. The stored list begins with a comma, and the expected result below
    // keeps it.
    profile().setStringForKey(ProfileKeys::UNLOCKED_DEFENCE, ",301,303,304");
    openPowerUps();
    ASSERT_NE(item(302)->getUnlockButton(), nullptr);
    EXPECT_FALSE(item(302)->getBuyButton()->isVisible());
    press(item(302)->getUnlockButton());
    // The unlock takes 20 of the starting 3000 gold as soon as it is pressed, before the timer has
    // run.
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::GOLD_SCORE), 2980);
    EXPECT_EQ(lastPlatformArgument("scheduleUnlockItemNotification"), "New Defence Unlocked #15");
    // Half a second past the 15 seconds named in the notification. The id is then added at the end
    // of the list and not sorted into place.
    harness->advance(15.5);
    EXPECT_EQ(profile().getStringForKey(ProfileKeys::UNLOCKED_DEFENCE), ",301,303,304,302");
    EXPECT_TRUE(item(302)->getBuyButton()->isVisible());
}

TEST_F(PowerUpCatalogueTest, AnUnlockWithoutTheGoldIsRefused) {
    profile().setStringForKey(ProfileKeys::UNLOCKED_DEFENCE, ",301,302,303");
    profile().setIntegerForKey(ProfileKeys::GOLD_SCORE, 39);
    openPowerUps();
    press(item(304)->getUnlockButton());
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::GOLD_SCORE), 39);
    // The unlock button must still be there, so the player can try again once there is enough
    // gold.
    EXPECT_NE(item(304)->getUnlockButton(), nullptr);
}

}  // namespace
