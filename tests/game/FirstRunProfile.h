/*
 * Builds the list of keys and values a first launch is expected to leave in the settings, and
 * translates a held value into the settings type it stands for. A value's type is carried by
 * whichever variant alternative it holds, so one entry is enough to check both. Callers walk the
 * list and pass each value to typeOf to learn how the key should be stored.
 */
#pragma once
// The profile a new player starts with: every key written by the first launch, its type and
// its value. Shared by the unit tests and the end-to-end run of the program.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "eng/Settings.h"

namespace firstrun {
using Type = eng::Settings::Type;
using Value = std::variant<int32_t, bool, double, std::string>;
// Equality on value compares the held alternative as well as its content, so an int 1 and a bool
// true differ.
struct Expected {
    std::string key;
    Value value;
};

inline std::vector<Expected> firstRunProfile() {
    // The literal picks the stored type: 1 becomes Int, false Bool and 0.0 Double. Writing 0 for
    // last_reward_time would change its expected type. Text is wrapped in std::string because a
    // bare literal is a pointer, which can also convert to bool.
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
        // i = 0 gives "defence_301" and i = 3 gives "defence_304"; each stem adds six keys, 24 in
        // all.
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

inline Type typeOf(const Value& value) {
    // The case numbers follow the order of alternatives in Value, so reordering that variant means
    // reordering these too.
    switch (value.index()) {
        case 0: return Type::Int;
        case 1: return Type::Bool;
        case 2: return Type::Double;
        default: return Type::String;
    }
}
}  // namespace firstrun

