// The first-run profile: exactly the keys, types and values a new player starts with, and a
// second launch that leaves the profile alone.
#include <map>
#include <variant>

#include "AppFixture.h"
#include "app/AppDelegate.h"
#include "app/ProfileKeys.h"

namespace {
using Type = eng::Settings::Type;
using Value = std::variant<int32_t, bool, double, std::string>;
struct Expected {
    std::string key;
    Value value;
};

std::vector<Expected> firstRunProfile() {
    std::vector<Expected> keys = {
        {"soundkey", 1}, {"gold_score", 3000}, {"gems_score", 200}, {"power_up_count", 0},
        {"current_tip", 0}, {"currentSelectedTheme", 1},
        {"theme_1_unlocked_level", 1}, {"theme_2_unlocked_level", 1}, {"theme_3_unlocked_level", 1},
        {"theme_4_unlocked_level", 1}, {"theme_5_unlocked_level", 1},
        {"is_rate_us_show", false}, {"GAME_PLAYED_COUNT", 0},
        {"unlock_status_key_101", 1}, {"unlock_status_key_102", 0}, {"unlock_status_key_103", 0},
        {"unlocked_defence", std::string(",301,302,303,304")},
        {"weapons_ammo_count_1", 200}, {"weapons_ammo_count_2", 0}, {"weapons_ammo_count_3", 0},
        {"weapons_ammo_count_4", 0}, {"weapons_ammo_count_5", 0}, {"weapons_ammo_count_6", 0},
        {"weapons_ammo_count_7", 0},
        {"engeged_hero_type_user_dafault_key", 101}, {"unlocked_weapons", std::string("1")},
        {"selected_weapons", std::string("1")}, {"is_tutorial_on", true}, {"is_userdefaults_set", 1},
        {"last_reward_time", 0.0}, {"new_hero_unlocked_but_not_viewed_user_default_key", true},
        {"selected_hero", 101},
        {"preparationScreenVisitCount", 0},
        {"IS_OUR_AD_REWARDED", true}, {"AD_REWARD_BTN_CLICKED", false},
        {"first_time", 1}, {"korrathane_version", 3},
    };
    // Battle items: on/off, four upgrade levels of 1, and the owned count.
    const int enabled[] = {1, 1, 0, 0};
    const int count[] = {2, 2, 2, 0};
    for (int i = 0; i < 4; ++i) {
        const std::string stem = "defence_" + std::to_string(301 + i);
        keys.push_back({stem, enabled[i]});
        for (const char* upgrade : {"_attack", "_health", "_area", "_cooldown"}) keys.push_back({stem + upgrade, 1});
        keys.push_back({stem + "_count", count[i]});
    }
    for (const char* flag : {"isDemoStart", "isDemoZombieTap", "isDemoZombieTapSecond", "isCollectGoldCoin",
                             "isPowerUpShown", "isGoldCoinBagCollected", "isDemoGameOver", "isDemoFirstLoose",
                             "isDemoFirstWin", "isWeaponUnlockShown", "isBuyAmmoPopUpShown", "isBuyAmmoBackClick",
                             "isBuyAmmoShown", "isWeaponSelect", "isFisrtTimeStartClick", "isWeaponUnselect",
                             "isHeroRoomVisit", "isPowerUpScreenVisit", "isLevelScreenVisit", "isFisrtLevelResult",
                             "isOneMoreGameResult", "isShowFightPreScene"}) {
        keys.push_back({flag, false});
    }
    return keys;
}

Type typeOf(const Value& value) {
    switch (value.index()) {
        case 0: return Type::Int;
        case 1: return Type::Bool;
        case 2: return Type::Double;
        default: return Type::String;
    }
}
}  // namespace

class ProfileDefaultsTest : public AppFixture {
protected:
    void launch() {
        AppDelegate app;
        app.applicationDidFinishLaunching();
    }
};

TEST_F(ProfileDefaultsTest, FirstLaunchWritesExactlyTheFirstRunProfile) {
    launch();
    const std::vector<Expected> expected = firstRunProfile();
    const std::vector<eng::Settings::Entry> stored = eng::Settings::getInstance().allEntries();
    std::map<std::string, const eng::Settings::Entry*> byKey;
    for (const auto& entry : stored) byKey[entry.key] = &entry;

    for (const Expected& want : expected) {
        SCOPED_TRACE(want.key);
        auto found = byKey.find(want.key);
        ASSERT_NE(found, byKey.end());
        EXPECT_EQ(found->second->type, typeOf(want.value));
        EXPECT_EQ(found->second->value, want.value);
        byKey.erase(found);
    }
    for (const auto& [key, entry] : byKey) ADD_FAILURE() << "unexpected key " << key;
    EXPECT_EQ(stored.size(), expected.size());
}

TEST_F(ProfileDefaultsTest, SelectedLevelIsAbsentAndReadsAsTheTutorial) {
    launch();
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
    const size_t keys = profile.allEntries().size();

    launch();
    EXPECT_EQ(profile.getIntegerForKey("gold_score"), 12);
    EXPECT_EQ(profile.getIntegerForKey("first_time"), 0);
    EXPECT_EQ(profile.getStringForKey("unlocked_weapons"), "1,3");
    EXPECT_FALSE(profile.getBoolForKey("is_tutorial_on", true));
    EXPECT_EQ(profile.allEntries().size(), keys);
}

TEST_F(ProfileDefaultsTest, DataVersionIsSetOnlyWhenItReadsZero) {
    eng::Settings& profile = eng::Settings::getInstance();
    profile.setIntegerForKey("is_userdefaults_set", 1);
    profile.setIntegerForKey("korrathane_version", 2);
    launch();
    // An old install keeps its version so the home screen can offer the update gift.
    EXPECT_EQ(profile.getIntegerForKey("korrathane_version"), 2);
    EXPECT_FALSE(profile.hasKey("gold_score"));
}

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

TEST(ProfileKeysTest, ListAppendAndMembership) {
    const std::string unlocked = ProfileKeys::appendToList("1", 3);
    EXPECT_EQ(unlocked, "1,3");
    EXPECT_TRUE(ProfileKeys::listContains(unlocked, 3));
    EXPECT_TRUE(ProfileKeys::listContains(unlocked, 1));
    EXPECT_FALSE(ProfileKeys::listContains(unlocked, 13));
    EXPECT_FALSE(ProfileKeys::listContains("13,31", 3));
    EXPECT_EQ(ProfileKeys::appendToList("", 301), ",301");
    EXPECT_TRUE(ProfileKeys::listContains(",301", 301));
    EXPECT_FALSE(ProfileKeys::listContains("", 0));
}

TEST(ProfileKeysTest, AmmunitionKeyOfUnknownWeaponIsWeaponFours) {
    struct Case { int weapon; const char* key; };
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
    EXPECT_EQ(ProfileKeys::format(ProfileKeys::IS_HERO_UNLOCK_PROCESS_STARTED_FORMAT, 103),
              "is_hero103_unlock_process_started");
    EXPECT_EQ(ProfileKeys::format(ProfileKeys::DEFENCE_UNLOCK_INITIATED_TIME_FORMAT, 302),
              "defence302_unlock_initiated_time");
}
