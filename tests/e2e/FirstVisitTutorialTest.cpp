// The first visit to the preparation screen, played on the real program: the hint points at
// the second weapon, unlocking it leaves only start to press, and start opens a battle by day
// with weapons 1 and 2. Every tap is located from a dump of the screen.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../engine/TempFolder.h"
#include "DumpQuery.h"
#include "ProgramRun.h"

namespace {

using namespace dumpquery;

// 2023-11-14 14:30:00 UTC: an afternoon start.
constexpr const char* AFTERNOON = "1699972200";

// Positions are never hard-coded: a test dumps the screen, finds a button in the dump, then runs
// the program again from the start with a tap at that point. This works because each run gets the
// same seed, clock and time zone and a profile file named after it, so with a new name the program
// meets the same screen at the same second.
class FirstVisitTutorialTest : public ::testing::Test {
protected:
    // Runs a fresh player's program on the preparation screen with the script.
    ProgramResult run(const std::string& name, const std::string& script) {
        // The name picks the script, the profile and the dump file, so a name used twice in one
        // test would start from the profile the earlier run left.
        const std::string scriptPath = dir.write(name + ".txt", script);
        return ProgramRun::game({"--headless", "--profile", dir / (name + ".db"), "--scene", "prep", "--script",
                                 scriptPath, "--seed", "3", "--clock", AFTERNOON},
                                {{"TZ", "UTC"}});
    }
    // The taps are put straight in front of the dump line, so they must be empty or end in a
    // newline, as tapLine's result does. With no taps and 1.0 the script is "at 1 dump PATH" and
    // "at 1.1 quit".
    Node dumpAfter(const std::string& name, const std::string& taps, double at) {
        const std::string path = dir / (name + ".json");
        std::ostringstream script;
        script << taps << "at " << at << " dump " << path << "\nat " << at + 0.1 << " quit\n";
        ProgramResult r = run(name, script.str());
        // ASSERT_EQ returns without a value and so cannot be used in a function that returns a
        // Node; a bad status is recorded here and the test goes on.
        EXPECT_EQ(r.status, 0) << r.err;
        return load(path);
    }
    // Reads the profile in a second run, after the one that played under the same name has ended,
    // so it sees what was really stored.
    std::string printed(const std::string& name) {
        return ProgramRun::game({"--profile", dir / (name + ".db"), "--print-profile"}).out;
    }

    TempFolder dir;
};

// The search goes to the weapon's own entry first, because the button is known only by its picture
// and that alone does not tell which weapon it belongs to. Null means there is no such entry or no
// visible unlock button in it. The pointer leads into the dump, which must outlive it.
const Node* weaponUnlockButton(const Node& dump, int weapon) {
    const Node* entry = findFirst(dump["root"], byClassAndTag("WeaponScrollItem", weapon));
    return entry ? findFirst(*entry, buttonShowing("unlock_with_gold.png")) : nullptr;
}

TEST_F(FirstVisitTutorialTest, UnlockingTheSecondWeaponLeadsIntoABattleByDayWithBothWeapons) {
    const Node first = dumpAfter("look", "", 1.0);
    ASSERT_EQ(first.value("scene", ""), "_FightPreparationLayer");
    ASSERT_NE(findFirst(first["root"], withText("Unlock this weapon. Press here.")), nullptr);
    const Node* unlock = weaponUnlockButton(first, 2);
    ASSERT_NE(unlock, nullptr);
    // The tap is timed at 1.0, the moment of the dump it was located in.
    const std::string unlockTap = tapLine(1.0, *unlock);

    const Node second = dumpAfter("unlocked", unlockTap, 2.5);
    ASSERT_NE(findFirst(second["root"], withText("All set ! Lets shoot some zombies !")), nullptr);
    const Node* start = findFirst(second["root"], buttonShowing("start_btn.png"));
    ASSERT_NE(start, nullptr);

    // A fresh profile again, so both taps are replayed: unlock at 1.0, start at 2.5, and the look
    // at the battle at 16.0.
    const Node battle = dumpAfter("battle", unlockTap + tapLine(2.5, *start), 16.0);
    EXPECT_EQ(battle.value("scene", ""), "_GamePlayLayer");
    const std::string profile = printed("battle");
    EXPECT_NE(profile.find("{\"key\": \"is_day_or_night\", \"type\": \"int\", \"value\": 1}"), std::string::npos) << profile;
    EXPECT_NE(profile.find("{\"key\": \"selected_weapons\", \"type\": \"string\", \"value\": \"1,2\"}"), std::string::npos);
    EXPECT_NE(profile.find("{\"key\": \"unlocked_weapons\", \"type\": \"string\", \"value\": \"1,2\"}"), std::string::npos);
    EXPECT_NE(profile.find("{\"key\": \"isWeaponUnlockShown\", \"type\": \"bool\", \"value\": true}"), std::string::npos);
    // The battle's weapon bar carries the two weapons.
    EXPECT_NE(findFirst(battle["root"], withImage("black_witch_icon.jpg")), nullptr);
    EXPECT_NE(findFirst(battle["root"], withImage("m15_icon.jpg")), nullptr);
    EXPECT_NE(findFirst(battle["root"], withText("Day")), nullptr);
}

TEST_F(FirstVisitTutorialTest, TheLockedScreenIgnoresTheOtherWeaponsAndBack) {
    const Node first = dumpAfter("look", "", 1.0);
    const Node* hammer = weaponUnlockButton(first, 3);
    const Node* back = findFirst(first["root"], buttonShowing("back_btn.png"));
    ASSERT_NE(hammer, nullptr);
    ASSERT_NE(back, nullptr);
    // Three attempts to leave the hint, each at its own time: another weapon's button at 1.0, the
    // back button at 1.5 and the back command at 2. The dump at 3.0 shows what they did together.
    const Node after = dumpAfter("ignored", tapLine(1.0, *hammer) + tapLine(1.5, *back) + "at 2 back\n", 3.0);
    EXPECT_EQ(after.value("scene", ""), "_FightPreparationLayer");
    // buttonShowing wants a visible button, so finding it again means weapon 3 is still offered
    // for unlocking.
    EXPECT_NE(weaponUnlockButton(after, 3), nullptr);
    EXPECT_NE(findFirst(after["root"], withText("Unlock this weapon. Press here.")), nullptr);
}

}  // namespace
