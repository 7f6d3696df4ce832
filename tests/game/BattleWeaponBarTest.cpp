// The weapon bar: which weapon starts, switching, ammunition spent shot by shot, the clip and
// its reloading.
#include "BattleFixture.h"

#include <map>

#include "battle/WeaponIconMenuItemImage.h"
#include "common/ErrorMessageLayer.h"

namespace {

// A battle keeps its rounds in three places: the profile holds the total, the weapon's button the
// loaded clip and the reserve, and the clip strip one icon for each place in the clip. The tests
// set up a battle, fire by tapping the field or by calling decreaseWeaponCount, and check that
// these agree and that button, layer and hero name the same weapon.
class BattleWeaponBarTest : public BattleFixture {
protected:
    // The weapon list and the rounds must be in the profile before startPlaying, because the bar
    // is built from them. Weapons left out of ammo keep the count they had, as weapon 1 does with
    // its 200.
    _GamePlayLayer* play(const std::string& weapons, std::initializer_list<std::pair<int, int>> ammo = {}) {
        finishTutorial();
        profile().setStringForKey(ProfileKeys::SELECTED_WEAPONS, weapons);
        for (auto [id, count] : ammo) profile().setIntegerForKey(ProfileKeys::weaponAmmoCount(id), count);
        writeScript("banditZombie_0_500\n");
        return startPlaying();
    }
    std::vector<WeaponIconMenuItemImage*> buttons() const {
        std::vector<WeaponIconMenuItemImage*> out;
        for (eng::Node* n : harness().findAllByClass("WeaponIconMenuItemImage"))
            out.push_back(static_cast<WeaponIconMenuItemImage*>(n));
        return out;
    }
    // Null when the weapon has no button in the bar.
    WeaponIconMenuItemImage* buttonOf(int weapon) const {
        for (auto* b : buttons())
            if (b->getWeaponType() == weapon) return b;
        return nullptr;
    }
    int emptySlots() const {
        int n = 0;
        for (const auto& child : battle()->getChildren())
            if (child->describeImage() == "game_play_weapon_default_icon.png") ++n;
        return n;
    }
    // The strip keeps its spent icons, so its child count is the clip size and this count is the
    // rounds loaded: 25 and 2 for weapon 2 with two rounds left.
    int loadedClipIcons() const {
        int n = 0;
        for (const auto& icon : battle()->getClipStrip()->getChildren())
            if (icon->describeImage() == "clip_enable.png") ++n;
        return n;
    }
    std::string lastError() const {
        auto* layer = dynamic_cast<ErrorMessageLayer*>(harness().findByClass("ErrorMessageLayer"));
        return layer && !layer->messages.empty() ? layer->messages.back()->getString() : std::string();
    }
};

TEST_F(BattleWeaponBarTest, OneWeaponGivesOneButtonAndTwoEmptySlots) {
    _GamePlayLayer* b = play("1");
    EXPECT_EQ(buttons().size(), 1u);
    EXPECT_EQ(emptySlots(), 2);
    EXPECT_EQ(b->getSelectedWeapon(), 1);
    EXPECT_TRUE(buttonOf(1)->isShowingSelectedImage());
    // The button shows the reserve without the loaded clip: of 200 rounds 12 are in the clip and
    // 188 remain. The profile still counts all 200.
    EXPECT_EQ(buttonOf(1)->getReserveShown(), 200 - 12);
    EXPECT_EQ(buttonOf(1)->getCountLabel()->getString(), "188");
    EXPECT_EQ(b->getClipStrip()->getChildrenCount(), 12u);
    EXPECT_EQ(loadedClipIcons(), 12);
}

// A shot empties one icon of the strip; the others stay the very same icons.
TEST_F(BattleWeaponBarTest, AShotChangesOnlyTheIconItEmptied) {
    _GamePlayLayer* b = play("1");
    std::vector<eng::Node*> before;
    for (const auto& icon : b->getClipStrip()->getChildren()) before.push_back(icon.get());
    b->decreaseWeaponCount();
    ASSERT_EQ(b->getClipStrip()->getChildrenCount(), before.size());
    // Comparing addresses, not pictures, shows that the strip was not rebuilt.
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(b->getClipStrip()->getChildren()[i].get(), before[i]) << i;
    EXPECT_EQ(loadedClipIcons(), 11);
    EXPECT_EQ(b->getClipStrip()->getChildren().front()->describeImage(), "clip_disable.png");
}

TEST_F(BattleWeaponBarTest, TheLargestArmedWeaponAmongTheFirstThreeStarts) {
    // The highest weapon number wins, not the first place or the largest stock: weapon 5 with 10
    // rounds goes before weapon 1 with 200.
    _GamePlayLayer* b = play("1,5,3", {{3, 10}, {5, 10}});
    EXPECT_EQ(b->getSelectedWeapon(), 5);
    EXPECT_TRUE(buttonOf(5)->isShowingSelectedImage());
    EXPECT_FALSE(buttonOf(1)->isShowingSelectedImage());
    EXPECT_EQ(b->getHero()->weapon, 5);
    EXPECT_TRUE(logged("Find Seleced ::5"));
}

// Wherever weapon 1 sits in the bar, the button shown selected is the weapon in the hero's
// hands, and its shots spend that weapon's rounds.
struct BarOrder {
    const char* weapons;
    int holds;
};
class BattleWeaponBarOrderTest : public BattleWeaponBarTest, public ::testing::WithParamInterface<BarOrder> {};

TEST_P(BattleWeaponBarOrderTest, TheSelectedButtonIsTheWeaponTheHeroHolds) {
    // All three stocks are set even when a weapon is not in the bar, so the loop at the end can
    // show that the shot touched no other weapon's rounds.
    _GamePlayLayer* b = play(GetParam().weapons, {{1, 200}, {2, 50}, {5, 10}});
    const int holds = GetParam().holds;
    ASSERT_EQ(b->getSelectedWeapon(), holds);
    EXPECT_EQ(b->getHero()->weapon, holds);
    ASSERT_EQ(b->getSelectedWeaponButton(), buttonOf(holds));
    for (auto* button : buttons())
        EXPECT_EQ(button->isShowingSelectedImage(), button->getWeaponType() == holds) << button->getWeaponType();
    const std::map<int, int> owned = {{1, 200}, {2, 50}, {5, 10}};
    b->decreaseWeaponCount();
    // For the bar 2,5,1 the hero holds 5: its 10 rounds become 9, while 200 and 50 stay.
    for (const auto& [weapon, rounds] : owned)
        EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::weaponAmmoCount(weapon)), rounds - (weapon == holds ? 1 : 0))
            << weapon;
}

INSTANTIATE_TEST_SUITE_P(Orders, BattleWeaponBarOrderTest,
                         ::testing::Values(BarOrder{"1,2", 2}, BarOrder{"2,1", 2}, BarOrder{"5,1,2", 5},
                                           BarOrder{"2,5,1", 5}, BarOrder{"1", 1}));

TEST_F(BattleWeaponBarTest, AWeaponWithoutAmmunitionDoesNotStart) {
    _GamePlayLayer* b = play("1,7", {{7, 0}});
    EXPECT_EQ(b->getSelectedWeapon(), 1);
}

TEST_F(BattleWeaponBarTest, TwoBulletsLeftLoadTwoAndTheEmptiedWeaponGoesBackToOne) {
    _GamePlayLayer* b = play("1,2", {{2, 2}});
    WeaponIconMenuItemImage* m15 = buttonOf(2);
    ASSERT_EQ(b->getSelectedWeapon(), 2);
    EXPECT_EQ(m15->getNumberOfRemainingClipAmmo(), 2);
    EXPECT_EQ(m15->getReserveShown(), 0);
    EXPECT_EQ(loadedClipIcons(), 2);
    EXPECT_EQ(b->getClipStrip()->getChildrenCount(), 25u);
    b->decreaseWeaponCount();
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::weaponAmmoCount(2)), 1);
    b->decreaseWeaponCount();
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::weaponAmmoCount(2)), 0);
    // The last round hides and disables the button, and layer, selected button and hero have to go
    // back to weapon 1 together.
    EXPECT_FALSE(m15->isVisible());
    EXPECT_FALSE(m15->isEnabled());
    EXPECT_EQ(b->getSelectedWeapon(), 1);
    EXPECT_EQ(b->getSelectedWeaponButton(), buttonOf(1));
    EXPECT_EQ(b->getHero()->weapon, 1);
}

TEST_F(BattleWeaponBarTest, TappingTheSelectedButtonAgainReturnsToWeaponOne) {
    _GamePlayLayer* b = play("1,2", {{2, 50}});
    b->clickOnWeaponIcons(buttonOf(1));
    EXPECT_EQ(b->getSelectedWeapon(), 1);
    b->clickOnWeaponIcons(buttonOf(2));
    EXPECT_EQ(b->getSelectedWeapon(), 2);
    EXPECT_TRUE(buttonOf(2)->isShowingSelectedImage());
    EXPECT_FALSE(buttonOf(1)->isShowingSelectedImage());
    // Weapon 2 is in use already, so the click puts it away for weapon 1 rather than doing
    // nothing.
    b->clickOnWeaponIcons(buttonOf(2));
    EXPECT_EQ(b->getSelectedWeapon(), 1);
    EXPECT_TRUE(buttonOf(1)->isShowingSelectedImage());
    EXPECT_FALSE(buttonOf(2)->isShowingSelectedImage());
    EXPECT_EQ(b->getHero()->weapon, 1);
}

TEST_F(BattleWeaponBarTest, AButtonWithoutBulletsSaysOutOfAmmoAndChangesNothing) {
    _GamePlayLayer* b = play("1,2", {{2, 0}});
    b->clickOnWeaponIcons(buttonOf(2));
    EXPECT_EQ(lastError(), "Out of ammo");
    EXPECT_EQ(b->getSelectedWeapon(), 1);
}

TEST_F(BattleWeaponBarTest, EachShotSpendsOneBulletOfTheProfileAsItHappens) {
    _GamePlayLayer* b = play("1");
    tapField(0.7f, 0.5f);
    // 0.3 seconds is enough for the shot and well below the two seconds after which the clip
    // refills, so the 11 is still there to be read.
    harness().advance(0.3);
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::weaponAmmoCount(1)), 199);
    EXPECT_EQ(b->getSelectedWeaponButton()->getNumberOfRemainingClipAmmo(), 11);
    EXPECT_EQ(loadedClipIcons(), 11);
}

TEST_F(BattleWeaponBarTest, AnEmptyClipSaysReloadingAndLoadsAtOnce) {
    _GamePlayLayer* b = play("1");
    WeaponIconMenuItemImage* gun = b->getSelectedWeaponButton();
    // This empties the clip alone and leaves the profile at 200, so the last check can show that
    // reloading costs no rounds.
    gun->decreseClipSize(gun->getNumberOfRemainingClipAmmo());
    tapField(0.7f, 0.5f);
    EXPECT_EQ(lastError(), "Reloading gun");
    EXPECT_TRUE(b->isReloading());
    // The first round is loaded within two steps, and that already ends the reloading state with 1
    // of 12 in the clip.
    harness().step(2);
    EXPECT_EQ(gun->getNumberOfRemainingClipAmmo(), 1);
    EXPECT_FALSE(b->isReloading());
    // then one bullet per half second while the player holds fire
    harness().advance(0.55);
    EXPECT_EQ(gun->getNumberOfRemainingClipAmmo(), 2);
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::weaponAmmoCount(1)), 200);
}

TEST_F(BattleWeaponBarTest, TheClipRefillsTwoSecondsAfterTheLastShot) {
    _GamePlayLayer* b = play("1");
    WeaponIconMenuItemImage* gun = b->getSelectedWeaponButton();
    tapField(0.7f, 0.5f);
    // The readings at 1.9 and 2.1 seconds bracket the two-second wait; the clip goes from 11 to
    // 12.
    harness().advance(1.9);
    EXPECT_EQ(gun->getNumberOfRemainingClipAmmo(), 11);
    harness().advance(0.2);
    EXPECT_EQ(gun->getNumberOfRemainingClipAmmo(), 12);
    EXPECT_TRUE(logged("REload After interval"));
}

TEST_F(BattleWeaponBarTest, WinningDisablesTheBar) {
    finishTutorial();
    profile().setStringForKey(ProfileKeys::SELECTED_WEAPONS, "1,2");
    profile().setIntegerForKey(ProfileKeys::weaponAmmoCount(2), 5);
    writeScript("banditZombie_0_500\n");
    _GamePlayLayer* b = startPlaying();
    ZombieLayer* z = placeActive("banditZombie", 2, 0.5f);
    z->health = 1;
    // The zombie has health 1, so this call kills it and the win is there at once, with no time
    // step in between.
    b->decreaseZombieHealth(z, 0, false, nullptr);
    ASSERT_TRUE(b->isWon());
    for (auto* button : buttons()) EXPECT_FALSE(button->isEnabled());
}

}  // namespace
