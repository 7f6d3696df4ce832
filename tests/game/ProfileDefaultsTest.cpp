// The first-run profile: exactly the keys, types and values a new player starts with, and a
// second launch that leaves the profile alone.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include "../engine/TempFolder.h"

#include "AppFixture.h"
#include "FirstRunProfile.h"
#include "app/AppDelegate.h"
#include "common/ProfileKeys.h"

using namespace firstrun;

class ProfileDefaultsTest : public AppFixture {
protected:
    // The delegate lives only for this call, while the settings are a process-wide singleton.
    // Calling launch twice in a test therefore acts as a second start on the same profile.
    void launch() {
        AppDelegate app;
        app.applicationDidFinishLaunching();
    }
};

TEST_F(ProfileDefaultsTest, FirstLaunchWritesExactlyTheFirstRunProfile) {
    launch();
    const std::vector<Expected> expected = firstRunProfile();
    const std::vector<eng::Settings::Entry> stored = eng::Settings::getInstance().allEntries();
    // The map holds pointers into stored, so that vector must stay alive and unchanged while the
    // map is in use.
    std::map<std::string, const eng::Settings::Entry*> byKey;
    for (const auto& entry : stored) byKey[entry.key] = &entry;

    for (const Expected& want : expected) {
        SCOPED_TRACE(want.key);
        auto found = byKey.find(want.key);
        // This has to be an ASSERT, because the lines below dereference found and erase it.
        ASSERT_NE(found, byKey.end());
        EXPECT_EQ(found->second->type, typeOf(want.value));
        EXPECT_EQ(found->second->value, want.value);
        // Removing each matched key leaves in the map just those keys that the expected list
        // doesn't name.
        byKey.erase(found);
    }
    for (const auto& [key, entry] : byKey) ADD_FAILURE() << "unexpected key " << key;
    // The map folds repeated keys into one, so a key stored twice would pass the checks above and
    // show up only in this count.
    EXPECT_EQ(stored.size(), expected.size());
}

TEST_F(ProfileDefaultsTest, SelectedLevelIsAbsentAndReadsAsTheTutorial) {
    launch();
    // A stored 0 would read the same as a missing key, so absence is checked separately from the
    // value.
    EXPECT_FALSE(eng::Settings::getInstance().hasKey(ProfileKeys::SELECTED_LEVEL));
    EXPECT_EQ(eng::Settings::getInstance().getIntegerForKey(ProfileKeys::SELECTED_LEVEL), 0);
}

TEST_F(ProfileDefaultsTest, SecondLaunchWritesNoDefaultsAndLeavesFirstTimeAlone) {
    launch();
    eng::Settings& profile = eng::Settings::getInstance();
    profile.setIntegerForKey("gold_score", 12);
    profile.setIntegerForKey("first_time", 0);
    profile.setStringForKey("unlocked_weapons", "1,3");
    profile.setBoolForKey("is_tutorial_on", false);
    // Counted after the edits, so a default added by the second launch would change the number
    // even if its key isn't checked by name.
    const size_t keys = profile.allEntries().size();

    launch();
    EXPECT_EQ(profile.getIntegerForKey("gold_score"), 12);
    EXPECT_EQ(profile.getIntegerForKey("first_time"), 0);
    EXPECT_EQ(profile.getStringForKey("unlocked_weapons"), "1,3");
    // The fallback is true, so a missing key would fail here; false can come only from the stored
    // value.
    EXPECT_FALSE(profile.getBoolForKey("is_tutorial_on", true));
    EXPECT_EQ(profile.allEntries().size(), keys);
}

TEST_F(ProfileDefaultsTest, DataVersionIsSetOnlyWhenItReadsZero) {
    eng::Settings& profile = eng::Settings::getInstance();
    // With this flag at 1 the launch skips the defaults, which is why gold_score is still absent
    // at the end.
    profile.setIntegerForKey("is_userdefaults_set", 1);
    profile.setIntegerForKey("korrathane_version", 2);
    launch();
    // An old install keeps its version so the home screen can offer the update gift.
    EXPECT_EQ(profile.getIntegerForKey("korrathane_version"), 2);
    EXPECT_FALSE(profile.hasKey("gold_score"));
}

// The set-up flag is not set here, so launch writes the defaults over what is there: gold goes
// from 99 to 3000, while the played mark, which is not among the defaults, survives.
TEST_F(ProfileDefaultsTest, ClearedSetUpFlagRewritesDefaultsAndKeepsOtherKeys) {
    eng::Settings& profile = eng::Settings::getInstance();
    profile.setIntegerForKey("gold_score", 99);
    profile.setIntegerForKey("THEME1_LEVEL_PLAYED_2", 1);
    profile.setStringForKey("unlocked_defence", ",301,302,303,304");
    launch();
    EXPECT_EQ(profile.getIntegerForKey("gold_score"), 3000);
    EXPECT_EQ(profile.getIntegerForKey("THEME1_LEVEL_PLAYED_2"), 1);
    // Written again, the list is the first-run list, not the old one with the items repeated.
    EXPECT_EQ(profile.getStringForKey("unlocked_defence"), ",301,302,303,304");
}

TEST_F(ProfileDefaultsTest, LaunchReportsEachMistypedValueOnceAndItReadsAsTheDefault) {
    launch();
    eng::Settings& profile = eng::Settings::getInstance();
    // Three kinds of mismatch: text where an integer is read, an integer where a bool is read, and
    // a double where an integer is read.
    profile.setStringForKey("gold_score", "3000");
    profile.setIntegerForKey("is_tutorial_on", 1);
    profile.setDoubleForKey("weapons_ammo_count_2", 50.0);
    profile.setIntegerForKey("my_own_key", 5);  // not the game's: nothing to say about it
    // Drops the lines of the first launch, so the counts below belong to the second one.
    log_.clear();
    launch();
    // The quotes are part of the search text, so a key can't be counted inside a longer one that
    // starts the same way.
    for (const char* key : {"\"gold_score\"", "\"is_tutorial_on\"", "\"weapons_ammo_count_2\""}) {
        EXPECT_EQ(logLinesWith(key), 1u) << key;
    }
    EXPECT_EQ(logLinesWith("Profile:"), 3u);
    // Read again by a screen: the default, and no second line.
    EXPECT_EQ(Common::getProfileInteger("gold_score"), 0);
    EXPECT_TRUE(Common::getProfileBool("is_tutorial_on", true));
    EXPECT_EQ(logLinesWith("Profile:"), 3u);
    // Nothing was thrown away.
    EXPECT_EQ(profile.getStringForKey("gold_score"), "3000");
}

TEST_F(ProfileDefaultsTest, FirstRunValuesHaveTheTypesTheGameReadsThemWith) {
    launch();
    // Ties two separate descriptions together: the type each default is stored with and the type
    // expectedType gives for its key. A new default has to agree in both.
    for (const auto& entry : eng::Settings::getInstance().allEntries()) {
        EXPECT_EQ(ProfileKeys::expectedType(entry.key), entry.type) << entry.key;
    }
    EXPECT_EQ(logLinesWith("Profile:"), 0u);
}

TEST(ProfileKeysTest, ListAppendAndMembership) {
    const std::string unlocked = ProfileKeys::appendToList("1", 3);
    EXPECT_EQ(unlocked, "1,3");
    EXPECT_TRUE(ProfileKeys::listContains(unlocked, 3));
    EXPECT_TRUE(ProfileKeys::listContains(unlocked, 1));
    // Membership compares whole entries, not characters: "1,3" holds 1 and 3 but not 13, and
    // "13,31" does not hold 3.
    EXPECT_FALSE(ProfileKeys::listContains(unlocked, 13));
    EXPECT_FALSE(ProfileKeys::listContains("13,31", 3));
    EXPECT_EQ(ProfileKeys::appendToList("", 301), ",301");
    // A leading comma leaves an empty first entry, which must not hide the item after it. The
    // first-run defence list has this shape.
    EXPECT_TRUE(ProfileKeys::listContains(",301", 301));
    EXPECT_FALSE(ProfileKeys::listContains("", 0));
}

TEST(ProfileKeysTest, AmmunitionKeyOfUnknownWeaponIsWeaponFours) {
    struct Case { int weapon; const char* key; };
    // Weapons 1 and 7 get keys of their own, while 0, 8, -3 and 101 all lie outside that range and
    // share the key of weapon 4.
    const Case cases[] = {{1, "weapons_ammo_count_1"}, {7, "weapons_ammo_count_7"}, {4, "weapons_ammo_count_4"},
                          {0, "weapons_ammo_count_4"}, {8, "weapons_ammo_count_4"}, {-3, "weapons_ammo_count_4"},
                          {101, "weapons_ammo_count_4"}};
    for (const Case& c : cases) EXPECT_EQ(ProfileKeys::weaponAmmoCount(c.weapon), c.key) << c.weapon;
}

TEST(ProfileKeysTest, KeyFamilies) {
    EXPECT_EQ(ProfileKeys::themeUnlockedLevel(2), "theme_2_unlocked_level");
    EXPECT_EQ(ProfileKeys::themeLevelPlayed(1, 5), "THEME1_LEVEL_PLAYED_5");
    EXPECT_EQ(ProfileKeys::starValueForLevel(3), "star_value_for_level_3");
    EXPECT_EQ(ProfileKeys::unlockStatus(102), "unlock_status_key_102");
    EXPECT_EQ(ProfileKeys::defenceCount(304), "defence_304_count");
    // These formats carry the number in the middle of the key, so 103 lands between "is_hero" and
    // "_unlock_process_started".
    EXPECT_EQ(ProfileKeys::format(ProfileKeys::IS_HERO_UNLOCK_PROCESS_STARTED_FORMAT, 103),
              "is_hero103_unlock_process_started");
    EXPECT_EQ(ProfileKeys::format(ProfileKeys::DEFENCE_UNLOCK_INITIATED_TIME_FORMAT, 302),
              "defence302_unlock_initiated_time");
}

namespace {
// Kills this process at the n-th row SQLite changes, on every connection it opens: a launch
// cut off at an exact point of its writes.
int killAtChange = 0;
// Counted in the forked child, whose memory is a copy, so the parent's value stays 0 and each
// child starts from 0.
int changesSeen = 0;

// The counter is raised before the comparison, so a killAtChange of 0 never matches. SIGKILL can't
// be caught: no destructor runs and SQLite gets no chance to close or roll back, so the file is
// left as a sudden death leaves it.
void countChange(void*, int, const char*, const char*, sqlite3_int64) {
    if (++changesSeen == killAtChange) raise(SIGKILL);
}

// SQLite calls this for each connection opened after it is registered. Anything but SQLITE_OK
// would make the open itself fail.
int installKillHook(sqlite3* db, char**, const sqlite3_api_routines*) {
    sqlite3_update_hook(db, countChange, nullptr);
    return SQLITE_OK;
}
}  // namespace

// Wherever the first launch is killed, the next launch ends with the whole first-run profile.
TEST_F(ProfileDefaultsTest, AFirstLaunchKilledAnywhereIsCompletedByTheNext) {
    const size_t complete = firstRunProfile().size();
    for (int killAt : {1, 40, 70, 75, 80, 85}) {
        SCOPED_TRACE(killAt);
        // A new folder for each kill point, so no round starts from the half-written file of the
        // one before.
        TempFolder folder;
        const std::string path = folder / "profile.db";
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            killAtChange = killAt;
            // Must come before open, since SQLite runs automatic extensions while opening a
            // connection. Registering in the child keeps the parent's own launch below free of the
            // hook.
            sqlite3_auto_extension(reinterpret_cast<void (*)()>(installKillHook));
            eng::Settings::getInstance().open(path);
            launch();
            // Reached only if the launch outlived the kill point. _exit ends the child without
            // running the parent's exit handlers or the remaining tests a second time, and the
            // parent then sees a normal exit and fails the round.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the launch wrote fewer rows than " << killAt;

        ASSERT_TRUE(eng::Settings::getInstance().open(path));
        launch();
        EXPECT_EQ(eng::Settings::getInstance().allEntries().size(), complete);
        EXPECT_EQ(eng::Settings::getInstance().getIntegerForKey(ProfileKeys::FIRST_TIME), 1);
        // Moves the shared settings off the file before folder goes out of scope at the end of the
        // round.
        eng::Settings::getInstance().open(":memory:");
    }
}
