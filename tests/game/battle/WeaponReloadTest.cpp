// The clip as the player sees it after a shot: the reload fills it to the weapon's size and
// never past it, and only from what is left in reserve.
#include "../BattleFixture.h"

#include "actors/WeaponTable.h"
#include "battle/WeaponIconMenuItemImage.h"
#include "common/ErrorMessageLayer.h"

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

class WeaponReloadEdges : public BattleFixture {
protected:
    _GamePlayLayer* play(int rounds) {
        finishTutorial();
        profile().setStringForKey(ProfileKeys::SELECTED_WEAPONS, "1");
        profile().setIntegerForKey(ProfileKeys::weaponAmmoCount(1), rounds);
        writeScript("banditZombie_0_500\n");
        return startPlaying();
    }
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        if (auto* layer = dynamic_cast<ErrorMessageLayer*>(harness().findByClass("ErrorMessageLayer")))
            for (const auto& m : layer->messages) out.push_back(m->getString());
        return out;
    }
    bool said(const std::string& text) const {
        const auto all = errors();
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    int ammo() { return profile().getIntegerForKey(ProfileKeys::weaponAmmoCount(1)); }
};

// The last round in the clip still fires: no "Reloading gun" for it.
TEST_F(WeaponReloadEdges, TheLastRoundInTheClipFires) {
    _GamePlayLayer* b = play(200);
    WeaponIconMenuItemImage* gun = b->getSelectedWeaponButton();
    gun->decreseClipSize(gun->getNumberOfRemainingClipAmmo() - 1);
    ASSERT_EQ(gun->getNumberOfRemainingClipAmmo(), 1);
    tapField(0.7f, 0.5f);
    harness().advance(0.3);
    EXPECT_EQ(ammo(), 199);
    EXPECT_EQ(gun->getNumberOfRemainingClipAmmo(), 0);
    EXPECT_FALSE(said("Reloading gun"));
}

// With one round left it sits in the clip: the reload has nothing to add and says nothing;
// once that one is fired too, it asks the player to buy more.
TEST_F(WeaponReloadEdges, TheReloadSaysOutOfAmmoOnlyWhenNothingIsLeft) {
    _GamePlayLayer* b = play(2);
    WeaponIconMenuItemImage* gun = b->getSelectedWeaponButton();
    tapField(0.7f, 0.5f);
    harness().advance(2.5);
    ASSERT_EQ(ammo(), 1);
    EXPECT_EQ(gun->getNumberOfRemainingClipAmmo(), 1);
    EXPECT_FALSE(said("Out of ammo Purchase ammo"));
    tapField(0.7f, 0.5f);
    harness().advance(2.5);
    ASSERT_EQ(ammo(), 0);
    EXPECT_TRUE(said("Out of ammo Purchase ammo"));
}

// Each shot puts the reload off: it starts two seconds after the last one, not the first. (The
// starting commando fires at most every 1.2 s.)
TEST_F(WeaponReloadEdges, TheReloadWaitsForTheLastOfSeveralShots) {
    _GamePlayLayer* b = play(200);
    WeaponIconMenuItemImage* gun = b->getSelectedWeaponButton();
    tapField(0.7f, 0.5f);
    harness().advance(1.3);
    tapField(0.7f, 0.4f);
    harness().advance(0.3);
    ASSERT_EQ(ammo(), 198) << "both shots went";
    harness().advance(1.2);
    EXPECT_EQ(gun->getNumberOfRemainingClipAmmo(), 10) << "2.8 s after the first shot, 1.5 s after the second";
    harness().advance(0.6);
    EXPECT_EQ(gun->getNumberOfRemainingClipAmmo(), 11);
}

}  // namespace
