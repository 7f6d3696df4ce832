// The preparation screen: tabs and lists, weapon and commando selection, the tutorial lock,
// the visit hints, balances, and the ways out.
#include <cmath>

#include "FrontScreenFixture.h"
#include "armoury/DefenceScrollItem.h"
#include "armoury/HeroesScrollItem.h"
#include "armoury/WeaponScrollItem.h"
#include "armoury/_FightPreparationLayer.h"
#include "eng/Label.h"
#include "eng/Menu.h"
#include "eng/Sprite.h"

namespace {

// Opens the "prep" scene and checks it through two fixtures: this one, whose profile opens the
// screen unlocked, and PreparationTutorialLockTest, which keeps the bare first-run profile and so
// meets the tutorial's lock. A test writes its profile values, opens the scene, then presses
// buttons or calls the tab and arrow handlers, and reads the result from the profile, the entries
// and the strip. Scrolls and timed hints are given an explicit advance before they are checked.
// The helpers search the running scene on each call, whereas a pointer kept by a test belongs to
// the scene it was taken from.
class PreparationScreenTest : public FrontScreenFixture {
protected:
    // A player past the first visit, with weapons 1 to 6 unlocked.
    void SetUp() override {
        FrontScreenFixture::SetUp();
        // These values must be stored before the scene opens, since the bare first-run profile
        // brings the screen up locked. Weapon 7 is left out of the list and serves as the locked
        // entry.
        profile().setBoolForKey(ProfileKeys::IS_WEAPON_UNLOCK_SHOWN, true);
        profile().setStringForKey(ProfileKeys::UNLOCKED_WEAPONS, "1,2,3,4,5,6");
    }

    _FightPreparationLayer* openScreen() {
        // A failed ASSERT inside open() leaves only open(), so this method carries on and may
        // return null.
        open("prep");
        return find<_FightPreparationLayer>();
    }
    // Null when the entry found is not a weapon. The screen must be open, because the result of
    // screen() is used unchecked.
    WeaponScrollItem* weapon(int id) { return dynamic_cast<WeaponScrollItem*>(screen()->findEntry(id)); }
    _FightPreparationLayer* screen() { return find<_FightPreparationLayer>(); }
    std::string selection() { return profile().getStringForKey(ProfileKeys::SELECTED_WEAPONS); }
    std::vector<int> stripIcons() {
        std::vector<int> ids;
        // The strip holds menus and the menus hold the icons, hence two levels. An icon's tag is
        // its weapon's id, and the ids come out in child order, which the tests compare.
        for (const auto& menu : screen()->getSelectedWeaponsStrip()->getChildren()) {
            for (const auto& icon : menu->getChildren()) ids.push_back(icon->getTag());
        }
        return ids;
    }
    CustomMenuItemImage* stripIcon(int id) {
        for (const auto& menu : screen()->getSelectedWeaponsStrip()->getChildren()) {
            // A menu without this icon gives null and the search moves on to the next one.
            if (auto* icon = dynamic_cast<CustomMenuItemImage*>(menu->getChildByTag(id))) return icon;
        }
        return nullptr;
    }
};

TEST_F(PreparationScreenTest, OpensOnTheWeaponsListWithEverySeventhWeaponInOrder) {
    _FightPreparationLayer* prep = openScreen();
    ASSERT_NE(prep, nullptr);
    EXPECT_EQ(prep->getOpenTab(), _FightPreparationLayer::Tab::Weapons);
    const auto& entries = prep->getScrollView()->getContainer()->getChildren();
    // Stops the test here if entries are missing, since the loop below indexes seven of them.
    ASSERT_EQ(entries.size(), 7u);
    for (int id = 1; id <= 7; ++id) {
        EXPECT_EQ(entries[static_cast<size_t>(id - 1)]->getTag(), id);
    }
    EXPECT_EQ(prep->getGoldLabel()->getString(), "3000");
    EXPECT_EQ(prep->getGemsLabel()->getString(), "200");
    EXPECT_EQ(prep->getSelectedDot(), 0);
    EXPECT_FALSE(prep->getTutorial().isLocked());
}

TEST_F(PreparationScreenTest, AFourthWeaponIsRefusedAndRemovingOneKeepsTheOrder) {
    // Three weapons fill the selection, so the press on weapon 6 must leave the list alone and
    // raise one message box.
    profile().setStringForKey(ProfileKeys::SELECTED_WEAPONS, "1,3,5");
    openScreen();
    press(weapon(6)->getSelectButton());
    EXPECT_EQ(selection(), "1,3,5");
    ASSERT_EQ(messageBoxes().size(), 1u);
    EXPECT_EQ(messageBoxes()[0].text, "You already own 3 weapons");
    EXPECT_EQ(messageBoxes()[0].title, "ALERT");

    // The same button takes a chosen weapon out again. Removing the middle one of 1, 3, 5 shows
    // that the others keep their order, both in the profile and on the strip.
    press(weapon(3)->getSelectButton());
    EXPECT_EQ(selection(), "1,5");
    EXPECT_FALSE(weapon(3)->getTick()->isVisible());
    EXPECT_EQ(stripIcons(), (std::vector<int>{1, 5}));
}

TEST_F(PreparationScreenTest, SelectingAddsTheWeaponToTheStripAndItsTick) {
    openScreen();
    press(weapon(2)->getSelectButton());
    EXPECT_EQ(selection(), "1,2");
    EXPECT_TRUE(weapon(2)->getTick()->isVisible());
    EXPECT_TRUE(weapon(2)->getSelectButton()->isShowingSelectedImage());
    EXPECT_EQ(stripIcons(), (std::vector<int>{1, 2}));
    EXPECT_EQ(analyticsEvents("DEMO_SELECT_GUN"), 1u);
    // These two presses take weapon 2 out and put it back. The count staying at 1 shows that
    // choosing it again is not reported a second time.
    press(weapon(2)->getSelectButton());
    press(weapon(2)->getSelectButton());
    EXPECT_EQ(analyticsEvents("DEMO_SELECT_GUN"), 1u);
}

TEST_F(PreparationScreenTest, WeaponOneNeverLeavesTheSelection) {
    profile().setStringForKey(ProfileKeys::SELECTED_WEAPONS, "1,3");
    openScreen();
    // Weapon 1 offers no visible select button, so its removal is tried through its icon on the
    // strip. The same press on icon 3 does remove that weapon.
    EXPECT_FALSE(weapon(1)->getSelectButton()->isVisible());
    press(stripIcon(1));
    EXPECT_EQ(selection(), "1,3");
    press(stripIcon(3));
    EXPECT_EQ(selection(), "1");
    EXPECT_EQ(stripIcons(), (std::vector<int>{1}));
}

TEST_F(PreparationScreenTest, LockedWeaponsShowTheirUnlockButtonAndNoOthers) {
    openScreen();
    WeaponScrollItem* bazooka = weapon(7);
    // An owned weapon has no unlock button at all, whereas the select and ammo buttons exist on a
    // locked entry too and are merely hidden. The two kinds therefore need different checks: null
    // for one, visibility for the other.
    ASSERT_NE(bazooka->getUnlockButton(), nullptr);
    EXPECT_FALSE(bazooka->getSelectButton()->isVisible());
    EXPECT_FALSE(bazooka->getBuyAmmoButton()->isVisible());
    EXPECT_EQ(weapon(3)->getUnlockButton(), nullptr);
    EXPECT_TRUE(weapon(3)->getBuyAmmoButton()->isVisible());
}

TEST_F(PreparationScreenTest, ATabOpenAlreadyChangesNothing) {
    _FightPreparationLayer* prep = openScreen();
    eng::ScrollView* list = prep->getScrollView();
    prep->showWeaponListInScroll(nullptr);
    // The same pointer means the list was kept rather than built anew.
    EXPECT_EQ(prep->getScrollView(), list);
}

TEST_F(PreparationScreenTest, TabsSwitchTheListAndMarkTheFirstVisits) {
    _FightPreparationLayer* prep = openScreen();
    prep->showDefenceListInScroll(nullptr);
    EXPECT_EQ(prep->getOpenTab(), _FightPreparationLayer::Tab::PowerUps);
    // Searched inside the current scroll view, so the match proves what the new list holds.
    EXPECT_NE(findIn<DefenceScrollItem>(prep->getScrollView()), nullptr);
    EXPECT_TRUE(profile().getBoolForKey(ProfileKeys::IS_POWER_UP_SCREEN_VISIT));
    prep->showClubListInScroll(nullptr);
    EXPECT_EQ(prep->getOpenTab(), _FightPreparationLayer::Tab::Commandos);
    EXPECT_NE(findIn<HeroesScrollItem>(prep->getScrollView()), nullptr);
    EXPECT_TRUE(profile().getBoolForKey(ProfileKeys::IS_HERO_ROOM_VISIT));
    // This search covers the whole scene: the weapon entries must be gone from it, not just
    // hidden.
    EXPECT_EQ(find<WeaponScrollItem>(), nullptr);
}

TEST_F(PreparationScreenTest, ArrowsPageThroughTheListAndTheDotsFollow) {
    _FightPreparationLayer* prep = openScreen();
    eng::ScrollView* list = prep->getScrollView();
    prep->rightArrowClicked(nullptr);
    harness->advance(0.5);
    // The offset turns negative as the list moves on to later entries, so the sign is flipped to
    // get a distance.
    const float page = -list->getContentOffset().x;
    EXPECT_GT(page, 0.f);
    EXPECT_GT(prep->getSelectedDot(), 0);
    prep->leftArrowClicked(nullptr);
    harness->advance(0.5);
    EXPECT_FLOAT_EQ(list->getContentOffset().x, 0.f);
    EXPECT_EQ(prep->getSelectedDot(), 0);
    // At the far end the right arrow stops at the last position.
    for (int i = 0; i < 10; ++i) {
        // Ten presses are more than seven one-entry pages need, so the last ones push against the
        // end. The offset must then rest exactly at its lower limit.
        prep->rightArrowClicked(nullptr);
        harness->advance(0.5);
    }
    EXPECT_FLOAT_EQ(list->getContentOffset().x, list->minContainerOffset().x);
    EXPECT_EQ(prep->getSelectedDot(), _FightPreparationLayer::DOT_COUNT - 1);
}

// Every page of every list shows one whole entry and nothing of its neighbours, so that no
// entry's words stand cut at the list's edge.
TEST_F(PreparationScreenTest, EachPageShowsOneWholeEntryAndNothingOfTheNext) {
    _FightPreparationLayer* prep = openScreen();
    using Opener = void (_FightPreparationLayer::*)(eng::Ref*);
    // One body serves all three tabs through member pointers. The weapons tab is open already, so
    // the first call changes nothing and the list is still at its first page.
    for (Opener open : {&_FightPreparationLayer::showWeaponListInScroll, &_FightPreparationLayer::showDefenceListInScroll,
                        &_FightPreparationLayer::showClubListInScroll}) {
        (prep->*open)(nullptr);
        eng::ScrollView* list = prep->getScrollView();
        const auto& entries = list->getContainer()->getChildren();
        for (size_t page = 0; page < entries.size(); ++page) {
            SCOPED_TRACE("tab " + std::to_string(static_cast<int>(prep->getOpenTab())) + ", page " + std::to_string(page));
            // The visible window in the container's coordinates, the same ones the entries' boxes
            // use. With an offset of -300 and a view 300 wide it runs from 300 to 600.
            const float left = -list->getContentOffset().x;
            const float right = left + list->getViewSize().width;
            int whole = 0, cut = 0;
            for (const auto& entry : entries) {
                const eng::Rect box = entry->getBoundingBox();
                // Entries that lie outside or only touch an edge are passed over.
                if (box.getMaxX() <= left || box.getMinX() >= right) continue;
                // The half unit of slack forgives rounding for the whole entry alone. In a window
                // from 300 to 600, a box from 299.7 to 599.7 is whole, but a neighbour ending at
                // 300.3 still counts as cut.
                if (box.getMinX() >= left - 0.5f && box.getMaxX() <= right + 0.5f) ++whole;
                else ++cut;
            }
            EXPECT_EQ(whole, 1);
            EXPECT_EQ(cut, 0);
            prep->rightArrowClicked(nullptr);
            harness->advance(0.5);
        }
    }
}

TEST_F(PreparationScreenTest, BalancesShowMoneyEarnedElsewhereWithinHalfASecond) {
    _FightPreparationLayer* prep = openScreen();
    // Both values change after the screen has opened and without a press, so the labels have to
    // pick them up by themselves.
    profile().setIntegerForKey(ProfileKeys::GOLD_SCORE, 7);
    profile().setIntegerForKey(ProfileKeys::weaponAmmoCount(2), 55);
    harness->advance(0.5);
    // The gold label pads to three digits: 7 becomes "007", while 3000 stays as it is.
    EXPECT_EQ(prep->getGoldLabel()->getString(), "007");
    EXPECT_EQ(weapon(2)->getAmmoLabel()->getString(), "55");
}

TEST_F(PreparationScreenTest, CommandoSelectionMovesTheTickAndTheIcon) {
    profile().setStringForKey(ProfileKeys::UNLOCKED_HEROES, "101,102");
    _FightPreparationLayer* prep = openScreen();
    prep->showClubListInScroll(nullptr);
    // These pointers are used again after the selection, so the test relies on the entries
    // outliving it.
    auto* john = dynamic_cast<HeroesScrollItem*>(prep->findEntry(101));
    auto* simon = dynamic_cast<HeroesScrollItem*>(prep->findEntry(102));
    auto* kitty = dynamic_cast<HeroesScrollItem*>(prep->findEntry(103));
    EXPECT_TRUE(john->getTick()->isVisible());
    EXPECT_FALSE(john->getSelectButton()->isVisible());
    EXPECT_TRUE(simon->getSelectButton()->isVisible());
    EXPECT_FALSE(kitty->getSelectButton()->isVisible());
    press(simon->getSelectButton());
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::SELECTED_HERO), 102);
    EXPECT_TRUE(simon->getTick()->isVisible());
    EXPECT_FALSE(john->getTick()->isVisible());
    EXPECT_TRUE(john->getSelectButton()->isVisible());
    // The panel's icon is tagged with the commando's id, so tag 102 must appear and tag 101 must
    // be gone.
    EXPECT_NE(prep->getUpperPanel()->getChildByTag(102), nullptr);
    EXPECT_EQ(prep->getUpperPanel()->getChildByTag(101), nullptr);
}

TEST_F(PreparationScreenTest, BackReturnsToTheMapAndTheKeyClosesTheShopFirst) {
    // Set before the scene opens, as a visit from the map. Going back must clear it, which the
    // last line checks.
    Common::hasComeFromLevelToPreparation = true;
    _FightPreparationLayer* prep = openScreen();
    press(weapon(2)->getBuyAmmoButton());
    ASSERT_NE(prep->getBuyAmmoLayer(), nullptr);
    // The open shop takes the first back key for itself; the screen stays until the second.
    harness->back();
    harness->step();
    EXPECT_EQ(prep->getBuyAmmoLayer(), nullptr);
    EXPECT_FALSE(BuyAmmoLayer::IS_BUY_AMMO_LAYER_OPEN);
    EXPECT_EQ(runningLayerClass(), "_FightPreparationLayer");
    harness->back();
    harness->step(2);
    EXPECT_EQ(runningLayerClass(), "_LevelLayer");
    EXPECT_FALSE(Common::hasComeFromLevelToPreparation);
}

// --- the visit counter and its hints -------------------------------------------------------------

TEST_F(PreparationScreenTest, OnlyVisitsFromTheMapAreCounted) {
    // Opened without the map flag, so the count stays at 0. The second opening has the flag and
    // raises it to 1.
    openScreen();
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::PREPARATION_SCREEN_VISIT_COUNT), 0);
    Common::hasComeFromLevelToPreparation = true;
    openScreen();
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::PREPARATION_SCREEN_VISIT_COUNT), 1);
}

TEST_F(PreparationScreenTest, TheSecondVisitHintsAtPowerUpsUntilTheirTabIsOpened) {
    // One visit is already on record, so the opening below is counted as the second.
    profile().setIntegerForKey(ProfileKeys::PREPARATION_SCREEN_VISIT_COUNT, 1);
    Common::hasComeFromLevelToPreparation = true;
    _FightPreparationLayer* prep = openScreen();
    ASSERT_NE(prep->getTutorial().message(), nullptr);
    EXPECT_NE(prep->getTutorial().arrow(), nullptr);
    prep->showDefenceListInScroll(nullptr);
    EXPECT_EQ(prep->getTutorial().message(), nullptr);

    // The flag and the count are put back to recreate the second visit. What differs now is that
    // the profile remembers the power-ups tab as opened, so no hint may appear.
    Common::hasComeFromLevelToPreparation = true;
    profile().setIntegerForKey(ProfileKeys::PREPARATION_SCREEN_VISIT_COUNT, 1);
    prep = openScreen();
    EXPECT_EQ(prep->getTutorial().message(), nullptr);
}

TEST_F(PreparationScreenTest, TheThirdVisitHintsAtCommandosForTenSeconds) {
    profile().setIntegerForKey(ProfileKeys::PREPARATION_SCREEN_VISIT_COUNT, 2);
    Common::hasComeFromLevelToPreparation = true;
    _FightPreparationLayer* prep = openScreen();
    ASSERT_NE(prep->getTutorial().message(), nullptr);
    // The ten seconds are bracketed: the hint still stands at 9.5 and is gone at 10.5.
    harness->advance(9.5);
    EXPECT_NE(prep->getTutorial().message(), nullptr);
    harness->advance(1.0);
    EXPECT_EQ(prep->getTutorial().message(), nullptr);
    EXPECT_EQ(prep->getTutorial().arrow(), nullptr);
}

// --- the first visit's lock ---------------------------------------------------------------------------

class PreparationTutorialLockTest : public FrontScreenFixture {
protected:
    // How far, in degrees, the arrow (its picture points right) turns away from the node.
    static float aimError(eng::Sprite* arrow, eng::Node* target) {
        // A node's box and position are given in its parent's space, so both ends go through their
        // own parent to meet in world coordinates.
        const eng::Rect box = target->getBoundingBox();
        const eng::Vec2 to = target->getParent()->convertToWorldSpace(eng::Vec2(box.getMidX(), box.getMidY()));
        const eng::Vec2 from = arrow->getParent()->convertToWorldSpace(arrow->getPosition());
        const float wanted = std::atan2(to.y - from.y, to.x - from.x) * 180.f / 3.14159265f;
        // Rotation runs the opposite way to the angle from atan2, hence the minus. For a target
        // straight above, wanted is 90, and an arrow rotated by -90 points at 90, an error of 0.
        const float pointed = -arrow->getRotation();
        // The remainder folds the difference into -180 to 180, so angles of 170 and -170 are 20
        // degrees apart, not 340.
        return std::fabs(std::remainder(wanted - pointed, 360.f));
    }
};

TEST_F(PreparationTutorialLockTest, TabsArrowsBackAndStartDoNothingWhileLocked) {
    open("prep");
    auto* prep = find<_FightPreparationLayer>();
    ASSERT_TRUE(prep->getTutorial().isLocked());
    EXPECT_FALSE(prep->getTutorial().allowsAmmo());
    EXPECT_FALSE(prep->getTutorial().allowsWeaponSelection());
    // The opening scroll must be over before the offset is noted, or its own movement would later
    // look like an answer to the arrows.
    harness->advance(0.5);
    const float offset = prep->getScrollView()->getContentOffset().x;
    EXPECT_LT(offset, 0.f);  // weapon 2 is brought to the front
    prep->showClubListInScroll(nullptr);
    prep->showDefenceListInScroll(nullptr);
    prep->rightArrowClicked(nullptr);
    prep->leftArrowClicked(nullptr);
    harness->advance(0.5);
    EXPECT_EQ(prep->getOpenTab(), _FightPreparationLayer::Tab::Weapons);
    EXPECT_FLOAT_EQ(prep->getScrollView()->getContentOffset().x, offset);
    // The ways out are tried one after another: the back button, the start button and the back
    // key. The same layer must still be running after all three.
    prep->backButtonClicked(nullptr);
    prep->startButtonClicked(nullptr);
    harness->back();
    harness->step(2);
    EXPECT_EQ(runningLayerClass(), "_FightPreparationLayer");
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::FIRST_TIME), 1);
}

TEST_F(PreparationTutorialLockTest, OnlyWeaponTwoIsLitAndOtherWeaponsDoNotRespond) {
    open("prep");
    auto* prep = find<_FightPreparationLayer>();
    EXPECT_NE(prep->getTutorial().boardCover(), nullptr);
    EXPECT_NE(prep->getTutorial().listCover(), nullptr);
    EXPECT_NE(prep->getTutorial().itemCover(), nullptr);
    // As a child of the entry, this cover moves along with it when the list scrolls.
    EXPECT_EQ(prep->getTutorial().itemCover()->getParent(), prep->findEntry(2));
    // The list's cover lies under weapon 2's entry, so the entry's buttons stay bright.
    EXPECT_EQ(prep->getTutorial().listCover()->getParent(), prep->findEntry(2)->getParent());
    // The order of drawing compares siblings, which is why the shared parent is checked first.
    EXPECT_LT(prep->getTutorial().listCover()->getLocalZOrder(), prep->findEntry(2)->getLocalZOrder());
    harness->advance(1.0);  // the list has scrolled weapon 2 to the front
    auto* weaponTwo = dynamic_cast<WeaponScrollItem*>(prep->findEntry(2));
    ASSERT_NE(prep->getTutorial().arrow(), nullptr);
    EXPECT_LT(aimError(prep->getTutorial().arrow(), weaponTwo->getUnlockButton()), 20.f) << "the arrow points at its button";
    // Gold is raised far above the first-run 3000, so that a refusal points to the lock and not to
    // a short balance.
    profile().setIntegerForKey(ProfileKeys::GOLD_SCORE, 100000);
    auto* hammer = dynamic_cast<WeaponScrollItem*>(prep->findEntry(3));
    // press() calls the button directly, so the refusal has to come from what the button does, not
    // from a cover catching the touch.
    press(hammer->getUnlockButton());
    EXPECT_NE(hammer->getUnlockButton(), nullptr);
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::GOLD_SCORE), 100000);
    EXPECT_FALSE(profile().getBoolForKey("is_weapon3_unlock_process_started"));
}

}  // namespace

namespace {

TEST_F(PreparationScreenTest, ButtonsOfEntriesOutsideTheListsViewCannotBePressed) {
    _FightPreparationLayer* prep = openScreen();
    eng::ScrollView* list = prep->getScrollView();
    // Scroll so that weapon 3's select button sits just beyond the view's right edge, where
    // the screen still shows the empty board around the list.
    CustomMenuItemImage* button = weapon(3)->getSelectButton();
    ASSERT_TRUE(button->isVisible());
    const eng::Size size = button->getContentSize();
    // Worked out anew on each call, because scrolling moves the button.
    auto centre = [&] { return button->convertToWorldSpace(eng::Vec2(size.width / 2.f, size.height / 2.f)); };
    // The distance the list must shift to put the button's centre 10 units past the right edge.
    // With a view 300 wide and the centre at 350, beyond is 40, and lowering the offset by 40
    // leaves the centre at 310.
    const float beyond = list->convertToNodeSpace(centre()).x - (list->getViewSize().width + 10.f);
    // Set without animation, so the position read on the next line is already final.
    list->setContentOffset(list->getContentOffset() - eng::Vec2(beyond, 0.f), false);
    const eng::Vec2 world = centre();
    // Both conditions must hold for the tap to mean anything: the button is outside the list's
    // view, yet still within the visible screen.
    ASSERT_GT(list->convertToNodeSpace(world).x, list->getViewSize().width);
    ASSERT_LT(world.x, prep->getVisibleSize().width);
    // A tap at a screen position goes through touch handling, which press() would bypass, and that
    // is where a button outside the view has to be ruled out.
    harness->tap(world.x, world.y);
    harness->advance(0.2);
    // Weapon 3 is unlocked and there is room for it, so a press that got through would have given
    // "1,3".
    EXPECT_EQ(selection(), "1");
}

}  // namespace
