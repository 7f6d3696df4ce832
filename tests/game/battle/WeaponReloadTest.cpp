// The clip as the player sees it after a shot: the reload fills it to the weapon's size and
// never past it, and only from what is left in reserve.
#include "../BattleFixture.h"

#include "actors/WeaponTable.h"
#include "battle/WeaponIconMenuItemImage.h"

namespace {

struct ReloadCase {
    const char* name;
    int weapon;
    int ammo;         // rounds owned before the battle
    int loadedAfter;  // in the clip once the reload has settled
};

class WeaponReloadTest : public BattleFixture, public ::testing::WithParamInterface<ReloadCase> {
protected:
    int loadedIcons() const {
        int n = 0;
        for (const auto& icon : battle()->getClipStrip()->getChildren())
            if (icon->describeImage() == "clip_enable.png") ++n;
        return n;
    }
};

TEST_P(WeaponReloadTest, AfterOneShotTheClipRefillsToItsSizeAndNoFurther) {
    const ReloadCase& c = GetParam();
    finishTutorial();
    profile().setStringForKey(ProfileKeys::SELECTED_WEAPONS, c.weapon == 1 ? "1" : "1," + std::to_string(c.weapon));
    profile().setIntegerForKey(ProfileKeys::weaponAmmoCount(c.weapon), c.ammo);
    writeScript("banditZombie_0_500\n");
    _GamePlayLayer* b = startPlaying();
    ASSERT_EQ(b->getSelectedWeapon(), c.weapon);
    tapField(0.7f, 0.5f);
    // The reload starts two seconds after the shot and moves one round per interval; wait for
    // all of them and a few intervals more.
    const int size = WeaponTable::clipSize(c.weapon);
    harness().advance(2.0 + (size + 3) * WeaponTable::reloadInterval(c.weapon));
    WeaponIconMenuItemImage* gun = b->getSelectedWeaponButton();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::weaponAmmoCount(c.weapon)), c.ammo - 1);
    EXPECT_EQ(gun->getNumberOfRemainingClipAmmo(), c.loadedAfter);
    EXPECT_EQ(loadedIcons(), c.loadedAfter);
    EXPECT_EQ(b->getClipStrip()->getChildrenCount(), static_cast<size_t>(size));
    // The corner shows the rounds outside the clip.
    EXPECT_EQ(gun->getReserveShown(), c.ammo - 1 - c.loadedAfter);
    EXPECT_FALSE(b->isReloading());
}

INSTANTIATE_TEST_SUITE_P(Weapons, WeaponReloadTest,
                         ::testing::Values(ReloadCase{"BlackWitchPlenty", 1, 200, 12},
                                           // one round beyond a clip: the reload takes the last one
                                           ReloadCase{"BlackWitchOneBeyondAClip", 1, 13, 12},
                                           // exactly a clip: nothing left to load after the shot
                                           ReloadCase{"BlackWitchExactlyAClip", 1, 12, 11},
                                           ReloadCase{"Hammer", 3, 20, 3}, ReloadCase{"Bazooka", 7, 50, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
