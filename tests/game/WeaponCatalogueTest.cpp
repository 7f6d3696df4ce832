// Unlocking weapons for gold on the unlock timer, across leaving the screen, a clock set
// back, and the first visit's tutorial that ends in the battle.
#include "FrontScreenFixture.h"
#include "armoury/WeaponScrollItem.h"
#include "armoury/_FightPreparationLayer.h"
#include "common/CustomProgressTimer.h"
#include "eng/Label.h"

namespace {

class WeaponCatalogueTest : public FrontScreenFixture {
protected:
    void SetUp() override {
        FrontScreenFixture::SetUp();
        // Set before a test opens the screen, so that these tests run without the first visit's
        // tutorial, which would lock it.
        profile().setBoolForKey(ProfileKeys::IS_WEAPON_UNLOCK_SHOWN, true);
    }
    _FightPreparationLayer* screen() { return find<_FightPreparationLayer>(); }
    // The cast gives null for an entry that is not a WeaponScrollItem. Fetch the item anew after
    // another open(), since the earlier one belongs to the screen that was replaced.
    WeaponScrollItem* weapon(int id) { return dynamic_cast<WeaponScrollItem*>(screen()->findEntry(id)); }
    int gold() { return profile().getIntegerForKey(ProfileKeys::GOLD_SCORE); }
};

struct PriceCase {
    int gold;
    bool bought;
};

class WeaponPriceTest : public WeaponCatalogueTest, public ::testing::WithParamInterface<PriceCase> {};

// The price is inclusive: 5000 gold buys and leaves 0, 4999 is refused. A purchase has to show in
// the balance, the started flag and the progress bar together; a refusal leaves all three alone
// and raises one message box.
TEST_P(WeaponPriceTest, TheHammerCostsFiveThousandGold) {
    const PriceCase c = GetParam();
    profile().setIntegerForKey(ProfileKeys::GOLD_SCORE, c.gold);
    open("prep");
    press(weapon(3)->getUnlockButton());
    EXPECT_EQ(gold(), c.bought ? c.gold - 5000 : c.gold);
    EXPECT_EQ(profile().getBoolForKey("is_weapon3_unlock_process_started"), c.bought);
    EXPECT_EQ(weapon(3)->getProgressBar() != nullptr, c.bought);
    if (c.bought) {
        EXPECT_EQ(platformCalls("scheduleUnlockItemNotification"), 1u);
        EXPECT_EQ(lastPlatformArgument("scheduleUnlockItemNotification"), "New ItemUnclocked#15");
        EXPECT_EQ(analyticsEvents("WEAPON_ANALYTICS"), 1u);
        EXPECT_TRUE(messageBoxes().empty());
    } else {
        // Ends the test when the box is missing, before the index below would read past the end.
        ASSERT_EQ(messageBoxes().size(), 1u);
        EXPECT_EQ(messageBoxes()[0].text, "You don't have enough gold balance");
        EXPECT_EQ(messageBoxes()[0].title, "ALERT");
        EXPECT_NE(weapon(3)->getUnlockButton(), nullptr);
        EXPECT_EQ(platformCalls("scheduleUnlockItemNotification"), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Balances, WeaponPriceTest,
                         ::testing::Values(PriceCase{6000, true}, PriceCase{5000, true}, PriceCase{4999, false},
                                           PriceCase{0, false}));

// At 14 s weapon 3 is still locked; at 15 s it is added to both lists, joining the selection
// because there is still room among the three places. The bar and the started flag go with the
// countdown, and the select and ammunition buttons take over.
TEST_F(WeaponCatalogueTest, TheUnlockCountsDownFifteenSecondsAndJoinsTheSelection) {
    profile().setIntegerForKey(ProfileKeys::GOLD_SCORE, 6000);
    open("prep");
    press(weapon(3)->getUnlockButton());
    ASSERT_NE(weapon(3)->getTimerLabel(), nullptr);
    EXPECT_EQ(weapon(3)->getTimerLabel()->getString(), "15 S");
    harness->advance(1.0);
    EXPECT_EQ(weapon(3)->getTimerLabel()->getString(), "14 S");
    harness->advance(13.0);
    EXPECT_EQ(profile().getStringForKey(ProfileKeys::UNLOCKED_WEAPONS), "1");
    harness->advance(1.0);
    EXPECT_EQ(profile().getStringForKey(ProfileKeys::UNLOCKED_WEAPONS), "1,3");
    EXPECT_EQ(profile().getStringForKey(ProfileKeys::SELECTED_WEAPONS), "1,3");
    EXPECT_FALSE(profile().getBoolForKey("is_weapon3_unlock_process_started"));
    EXPECT_EQ(weapon(3)->getProgressBar(), nullptr);
    EXPECT_TRUE(weapon(3)->getSelectButton()->isVisible());
    EXPECT_TRUE(weapon(3)->getBuyAmmoButton()->isVisible());
    EXPECT_TRUE(weapon(3)->getTick()->isVisible());
}

// Time away counts: 5 s on the screen and 20 s off it are past the 15 s needed. Opening the screen
// shows a full bar but does not finish the unlock; that waits for the tick one second later, so
// the list still reads 1 until then.
TEST_F(WeaponCatalogueTest, TheCountdownGoesOnWhileTheScreenIsClosed) {
    profile().setIntegerForKey(ProfileKeys::GOLD_SCORE, 6000);
    open("prep");
    press(weapon(3)->getUnlockButton());
    harness->advance(5.0);
    open("map");
    harness->advance(20.0);
    open("prep");
    ASSERT_NE(weapon(3)->getProgressBar(), nullptr);
    EXPECT_FLOAT_EQ(weapon(3)->getProgressBar()->getRangePercentage(), 100.f);
    EXPECT_EQ(profile().getStringForKey(ProfileKeys::UNLOCKED_WEAPONS), "1");
    harness->advance(1.0);
    EXPECT_EQ(profile().getStringForKey(ProfileKeys::UNLOCKED_WEAPONS), "1,3");
}

// The start time lies 1000 s ahead, as a clock set back would leave it, yet the unlock does not
// wait for the clock to catch up.
TEST_F(WeaponCatalogueTest, AStartTimeInTheFutureCompletesAtTheFirstTick) {
    const int64_t now = eng::Clock::getInstance().time();
    // The profile holds the start as a 32-bit integer of epoch seconds, hence the cast. It and the
    // started flag must be there before the screen opens, which is when a running unlock is picked
    // up.
    profile().setIntegerForKey("weapon4_unlock_initiated_time", static_cast<int32_t>(now + 1000));
    profile().setBoolForKey("is_weapon4_unlock_process_started", true);
    open("prep");
    ASSERT_NE(weapon(4)->getProgressBar(), nullptr);
    EXPECT_EQ(weapon(4)->getUnlockButton(), nullptr);
    harness->advance(1.0);
    EXPECT_EQ(profile().getStringForKey(ProfileKeys::UNLOCKED_WEAPONS), "1,4");
}

TEST_F(WeaponCatalogueTest, AResumedUnlockShowsTheShareAlreadyElapsed) {
    const int64_t now = eng::Clock::getInstance().time();
    // 6 of 15 s gone makes 40 percent, and the 9 s left complete the unlock.
    profile().setIntegerForKey("weapon5_unlock_initiated_time", static_cast<int32_t>(now - 6));
    profile().setBoolForKey("is_weapon5_unlock_process_started", true);
    open("prep");
    ASSERT_NE(weapon(5)->getProgressBar(), nullptr);
    EXPECT_FLOAT_EQ(weapon(5)->getProgressBar()->getRangePercentage(), 40.f);
    harness->advance(9.0);
    EXPECT_EQ(profile().getStringForKey(ProfileKeys::UNLOCKED_WEAPONS), "1,5");
}

// Three selected weapons are the limit. The new one is stored as unlocked, but the selection does
// not change and its tick stays hidden.
TEST_F(WeaponCatalogueTest, AWeaponUnlockedWithThreeSelectedIsNotAdded) {
    profile().setStringForKey(ProfileKeys::UNLOCKED_WEAPONS, "1,2,3");
    profile().setStringForKey(ProfileKeys::SELECTED_WEAPONS, "1,2,3");
    profile().setIntegerForKey(ProfileKeys::GOLD_SCORE, 10000);
    open("prep");
    press(weapon(4)->getUnlockButton());
    harness->advance(16.0);
    EXPECT_EQ(profile().getStringForKey(ProfileKeys::UNLOCKED_WEAPONS), "1,2,3,4");
    EXPECT_EQ(profile().getStringForKey(ProfileKeys::SELECTED_WEAPONS), "1,2,3");
    EXPECT_FALSE(weapon(4)->getTick()->isVisible());
}

// 12000 gold would cover two payments, so a double charge would show as 2000 instead of being
// stopped by the balance. Both activations come before the clock moves, while the first click is
// still pending.
TEST_F(WeaponCatalogueTest, PressingTwiceDuringTheHalfSecondOfTheClickPaysOnce) {
    profile().setIntegerForKey(ProfileKeys::GOLD_SCORE, 12000);
    open("prep");
    CustomMenuItemImage* unlock = weapon(3)->getUnlockButton();
    unlock->activate();
    unlock->activate();
    harness->advance(0.2);
    EXPECT_EQ(gold(), 7000);
}

// --- the first visit ---------------------------------------------------------------------------------

class FirstVisitTutorialTest : public FrontScreenFixture {
protected:
    _FightPreparationLayer* screen() { return find<_FightPreparationLayer>(); }
};

// Weapon 2 is free and ready after one second, where weapon 3 takes 15. Unlocking it does not end
// the lock: isLocked() stays true while isStartAllowed() opens the one way on, with the cover
// sitting on the start button.
TEST_F(FirstVisitTutorialTest, UnlockingWeaponTwoLeavesOnlyStartToPress) {
    open("prep");
    _FightPreparationLayer* prep = screen();
    ASSERT_TRUE(prep->getTutorial().isLocked());
    auto* m15 = dynamic_cast<WeaponScrollItem*>(prep->findEntry(2));
    ASSERT_NE(m15->getUnlockButton(), nullptr);
    press(m15->getUnlockButton());
    EXPECT_EQ(analyticsEvents("DEMO_GUN_UNLOCK"), 1u);
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::GOLD_SCORE), 3000);  // it is free
    harness->advance(1.0);
    EXPECT_EQ(profile().getStringForKey(ProfileKeys::UNLOCKED_WEAPONS), "1,2");
    EXPECT_EQ(profile().getStringForKey(ProfileKeys::SELECTED_WEAPONS), "1,2");
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::weaponAmmoCount(2)), 200);
    EXPECT_TRUE(profile().getBoolForKey(ProfileKeys::IS_WEAPON_UNLOCK_SHOWN));
    EXPECT_TRUE(prep->getTutorial().isLocked());
    EXPECT_TRUE(prep->getTutorial().isStartAllowed());
    ASSERT_NE(prep->getTutorial().itemCover(), nullptr);
    EXPECT_EQ(prep->getTutorial().itemCover()->getParent(), prep->getStartButton());
    ASSERT_NE(prep->getTutorial().message(), nullptr);

    // Back is still locked; start is the way on, by day.
    prep->backButtonClicked(nullptr);
    // The locked screen ignores this too, so the weapons tab stays open.
    prep->showClubListInScroll(nullptr);
    EXPECT_EQ(prep->getOpenTab(), _FightPreparationLayer::Tab::Weapons);
    press(prep->getStartButton());
    // 1 is day. A first start is fought by day whatever the hour, so this does not hang on the
    // time the clock shows.
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::IS_DAY_OR_NIGHT), 1);
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::FIRST_TIME), 0);
}

// The test sets the unlocked list and not IS_WEAPON_UNLOCK_SHOWN, so owning weapon 2 is enough to
// keep the tutorial away.
TEST_F(FirstVisitTutorialTest, TheTutorialRunsOnlyUntilWeaponTwoIsUnlocked) {
    profile().setStringForKey(ProfileKeys::UNLOCKED_WEAPONS, "1,2");
    open("prep");
    EXPECT_FALSE(screen()->getTutorial().isLocked());
    EXPECT_EQ(screen()->getTutorial().message(), nullptr);
}

}  // namespace
