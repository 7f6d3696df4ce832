// Which gun of the bar the built-in player takes up, as a person with its thumb would: the one
// that deals most at the pace it taps, the shell for a group in neighbouring rows, the spread
// gun only where its pellets all land, and never a shell whose blast would reach the girl.
#include "../BattleFixture.h"

#include "autoplay/AutoPlayer.h"
#include "autoplay/BattleView.h"
#include "battle/BattleTables.h"
#include "battle/WeaponIconMenuItemImage.h"
#include "common/CustomMenuItemImage.h"

namespace {

struct Placed {
    const char* kind;
    int row;
    float fx;
};

class AutoPlayerWeaponChoiceTest : public BattleFixture {
protected:
    // A battle with the weapons in the bar, all with rounds and full clips, the zombies standing
    // where placed and the weapon in hand.
    _GamePlayLayer* battleWith(const std::string& bar, const std::vector<Placed>& zombies, int inHand = 2) {
        finishTutorial();
        for (int item : {BattleTables::BOMB, BattleTables::LIQUID_NITRO, BattleTables::AIR_STRIKE,
                         BattleTables::HEALTH_PACK})
            profile().setIntegerForKey(ProfileKeys::defenceCount(item), 0);
        profile().setStringForKey(ProfileKeys::SELECTED_WEAPONS, bar);
        for (int w = 1; w <= 7; ++w) profile().setIntegerForKey(ProfileKeys::weaponAmmoCount(w), 60);
        writeScript("banditZombie_0_500\n");
        _GamePlayLayer* b = startPlaying();
        if (WeaponIconMenuItemImage* gun = button(*b, inHand); gun && b->getSelectedWeaponButton() != gun)
            b->clickOnWeaponIcons(gun);
        for (const Placed& z : zombies) placeActive(z.kind, z.row, z.fx);
        return b;
    }
    static WeaponIconMenuItemImage* button(const _GamePlayLayer& b, int weapon) {
        for (WeaponIconMenuItemImage* item : BattleView::weaponButtons(b))
            if (item->getWeaponType() == weapon) return item;
        return nullptr;
    }
    // The weapon in hand once the player's first tap has acted.
    int weaponAfterFirstTap(_GamePlayLayer& b, const std::string& player) {
        const eng::RefPtr<AutoPlayer> autoplayer = AutoPlayer::start(player, 5, "", false);
        const int before = b.getSelectedWeapon();
        advanceUntil([&] { return b.getSelectedWeapon() != before || countHeroShots(b) > 0; }, 3.0);
        autoplayer->stop();
        harness().advance(CustomMenuItemImage::SCALE_ANIM_DURATION + 0.1);
        return b.getSelectedWeapon();
    }
    // Shots fired so far: rounds gone from the bar.
    static int countHeroShots(const _GamePlayLayer& b) {
        int spent = 0;
        for (WeaponIconMenuItemImage* item : BattleView::weaponButtons(b)) spent += 60 - item->getNumberOfRemainingWeapons();
        return spent;
    }
};

struct Choice {
    const char* what;
    const char* bar;
    const char* player;
    std::vector<Placed> zombies;
    int expected;
    bool m15Emptied = false;  // its clip fired off, its reserve still full
    friend void PrintTo(const Choice& c, std::ostream* os) { *os << c.what; }
};

class TakesUpTheGunThatDealsMostAtItsOwnPace : public AutoPlayerWeaponChoiceTest,
                                              public ::testing::WithParamInterface<Choice> {};

TEST_P(TakesUpTheGunThatDealsMostAtItsOwnPace, Case) {
    const Choice& c = GetParam();
    _GamePlayLayer* b = battleWith(c.bar, c.zombies);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->getSelectedWeapon(), 2);
    if (c.m15Emptied) {
        WeaponIconMenuItemImage* m15 = button(*b, 2);
        m15->decreseClipSize(m15->getNumberOfRemainingClipAmmo());
    }
    EXPECT_EQ(weaponAfterFirstTap(*b, c.player), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    AutoPlayerWeaponChoice, TakesUpTheGunThatDealsMostAtItsOwnPace,
    ::testing::Values(
        // With the M15's clip fired off, a thumb that keeps tapping every 0.4 s fires it every
        // second tap; the hammer, loaded, deals twice as much a shot at a zombie close enough
        // for all three pellets to land.
        Choice{"a slow thumb, an emptied M15, a near zombie", "1,2,3", "player-0.40-0.30", {{"banditZombie", 1, 0.35f}}, 3,
               true},
        // Far away the outer pellets pass above and below it.
        Choice{"a slow thumb, an emptied M15, a far zombie", "1,2,3", "player-0.40-0.30", {{"banditZombie", 1, 0.95f}}, 2,
               true},
        // Loaded, the M15 at every tap deals as much as the hammer, whose long pause costs the
        // same thumb every second tap.
        Choice{"a slow thumb, a loaded M15", "1,2,3", "player-0.40-0.30", {{"banditZombie", 1, 0.35f}}, 2},
        // A thumb as quick as the M15's pause gets more from it than from the hammer.
        Choice{"a quick thumb, a loaded M15", "1,2,3", "skilled", {{"banditZombie", 1, 0.35f}}, 2},
        // One shell on one zombie is two hits a second, less than the M15 at 0.4 s.
        Choice{"a shell on a lone zombie", "1,2,4", "player-0.40-0.30", {{"banditZombie", 1, 0.6f}}, 2},
        // Three in neighbouring rows: each in the wide blast, the one it lands on twice.
        Choice{"a shell on a group", "1,2,4", "player-0.40-0.30",
               {{"banditZombie", 1, 0.62f}, {"banditZombie", 2, 0.6f}, {"banditZombie", 3, 0.62f}}, 4}));

// The shell's wide blast would catch the girl standing beside the zombie: no shell goes there,
// though it lands on the zombie and not on her.
TEST_F(AutoPlayerWeaponChoiceTest, NoShellWhoseBlastWouldReachTheGirl) {
    _GamePlayLayer* b = battleWith("1,4", {{"banditZombie", 1, 0.6f}, {"innocentGirlZombie", 2, 0.6f}}, 4);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->getSelectedWeapon(), 4);
    ZombieLayer* girl = nullptr;
    for (const auto& z : b->getActiveZombies())
        if (z->kind == 5) girl = z.get();
    ASSERT_NE(girl, nullptr);
    const int full = girl->health;
    const eng::RefPtr<AutoPlayer> player = AutoPlayer::start("player-0.40-0.30", 5, "", false);
    harness().advance(4.0);
    player->stop();
    harness().advance(2.0);
    EXPECT_EQ(girl->health, full);
    EXPECT_EQ(button(*b, 4)->getNumberOfRemainingWeapons(), 60) << "no shell was fired";
}

}  // namespace
