// Commandos: unlocking for gems on the timer and what their entries show.
#include "FrontScreenFixture.h"
#include "common/HeroTable.h"
#include "armoury/HeroesScrollItem.h"
#include "armoury/_FightPreparationLayer.h"
#include "eng/Label.h"

namespace {

// Opens the commandos tab of the preparation screen, presses the entries' buttons and checks the
// outcome in the profile, on the entries and in the recorded platform and analytics calls. SetUp
// adds its values to the fixture's first-run profile; a test then sets its gems, calls
// openCommandos() and reaches entries by id through hero(). That lookup searches the running scene
// afresh on each call, so it needs the screen to be open already.
class HeroCatalogueTest : public FrontScreenFixture {
protected:
    void SetUp() override {
        FrontScreenFixture::SetUp();
        profile().setBoolForKey(ProfileKeys::IS_WEAPON_UNLOCK_SHOWN, true);
        profile().setStringForKey(ProfileKeys::UNLOCKED_WEAPONS, "1,2");
    }
    void openCommandos() {
        open("prep");
        find<_FightPreparationLayer>()->showClubListInScroll(nullptr);
    }
    HeroesScrollItem* hero(int id) {
        return dynamic_cast<HeroesScrollItem*>(find<_FightPreparationLayer>()->findEntry(id));
    }
    int gems() { return profile().getIntegerForKey(ProfileKeys::GEMS_SCORE); }
};

TEST_F(HeroCatalogueTest, TheFirstRunShowsJohnChosenAndTheOthersForSale) {
    openCommandos();
    // Three parts tell an entry's state: the tick marks the chosen commando, a visible select
    // button one that is owned but not chosen, and an unlock button one still for sale.
    EXPECT_TRUE(hero(101)->getTick()->isVisible());
    EXPECT_FALSE(hero(101)->getSelectButton()->isVisible());
    EXPECT_EQ(hero(101)->getUnlockButton(), nullptr);
    for (int id : {102, 103, 104}) {
        EXPECT_NE(hero(id)->getUnlockButton(), nullptr) << id;
        EXPECT_FALSE(hero(id)->getSelectButton()->isVisible()) << id;
        EXPECT_FALSE(hero(id)->getTick()->isVisible()) << id;
    }
}

TEST_F(HeroCatalogueTest, TooFewGemsBuyNothing) {
    openCommandos();
    press(hero(102)->getUnlockButton());
    // The first-run balance of 200 is below the 300 that commando 102 costs, so the press changes
    // nothing and opens no message box.
    EXPECT_EQ(gems(), 200);
    EXPECT_NE(hero(102)->getUnlockButton(), nullptr);
    EXPECT_FALSE(profile().getBoolForKey("is_hero102_unlock_process_started"));
    EXPECT_TRUE(messageBoxes().empty());
}

TEST_F(HeroCatalogueTest, SimonUnlocksTwoMinutesAfterPayingThreeHundredGems) {
    profile().setIntegerForKey(ProfileKeys::GEMS_SCORE, 450);
    openCommandos();
    press(hero(102)->getUnlockButton());
    EXPECT_EQ(gems(), 150);
    ASSERT_NE(hero(102)->getTimerLabel(), nullptr);
    EXPECT_EQ(hero(102)->getTimerLabel()->getString(), "02 M : 00 S");
    EXPECT_EQ(lastPlatformArgument("scheduleUnlockItemNotification"), "New Hero Unlocked #120");
    EXPECT_EQ(analyticsEvents("COMMANDO_ANALYTICS"), 1u);
    // The two minutes are walked in three steps: 1 second, then 118, which leaves the commando
    // locked at 119, then the last one to 120. press() has already added a fraction of a second.
    harness->advance(1.0);
    EXPECT_EQ(hero(102)->getTimerLabel()->getString(), "01 M : 59 S");
    harness->advance(118.0);
    // The list may not be stored yet, so "101" stands in as the default.
    EXPECT_FALSE(ProfileKeys::listContains(profile().getStringForKey(ProfileKeys::UNLOCKED_HEROES, "101"), 102));
    harness->advance(1.0);
    EXPECT_EQ(profile().getStringForKey(ProfileKeys::UNLOCKED_HEROES), "101,102");
    EXPECT_TRUE(hero(102)->getSelectButton()->isVisible());
    // Unlocking does not select: 101 stays chosen.
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::SELECTED_HERO), 101);
}

// Each commando's price in gems, exactly and one short.
struct HeroPriceCase {
    int id;
    int gems;
    bool bought;
};

class HeroPriceTest : public HeroCatalogueTest, public ::testing::WithParamInterface<HeroPriceCase> {};

TEST_P(HeroPriceTest, ACommandoCostsItsGemPriceToTheGem) {
    const HeroPriceCase& c = GetParam();
    profile().setIntegerForKey(ProfileKeys::GEMS_SCORE, c.gems);
    openCommandos();
    press(hero(c.id)->getUnlockButton());
    // The table's price is used for the subtraction, while the cases pin it from both sides: 300
    // buys commando 102 and 299 does not.
    const int price = HeroTable::get(c.id).unlockPriceGems;
    EXPECT_EQ(gems(), c.bought ? c.gems - price : c.gems);
    EXPECT_EQ(profile().getBoolForKey("is_hero" + std::to_string(c.id) + "_unlock_process_started"), c.bought);
    EXPECT_EQ(hero(c.id)->getTimerLabel() != nullptr, c.bought);
}

INSTANTIATE_TEST_SUITE_P(Balances, HeroPriceTest,
                         ::testing::Values(HeroPriceCase{102, 300, true}, HeroPriceCase{102, 299, false},
                                           HeroPriceCase{103, 500, true}, HeroPriceCase{103, 499, false},
                                           HeroPriceCase{104, 1000, true}, HeroPriceCase{104, 999, false}),
                         [](const auto& info) {
                             // Gives names such as 102With300. They must be unique and made of
                             // letters, digits or underscores.
                             return std::to_string(info.param.id) + "With" + std::to_string(info.param.gems);
                         });

}  // namespace
