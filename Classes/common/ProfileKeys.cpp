/*
 * Builds the names under which the profile stores its values, handles the comma-separated
 * identifier lists kept in it, and tells which type a known key holds. The type table is filled by
 * the same helpers that callers use to build keys, so both sides agree on the spelling. A new key
 * or a wider identifier range must be entered in the table too, or expectedType() will not know
 * it.
 */
#include "common/ProfileKeys.h"

#include <cstdio>
#include <initializer_list>
#include <unordered_map>

#pragma GCC diagnostic push
// The formats are our own constants above, never player input.
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"

std::string ProfileKeys::format(const char* keyFormat, int number) {
    // snprintf never writes past the buffer; a key longer than 127 characters would be cut short.
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, keyFormat, number);
    return buffer;
}

// The format must take exactly two integers, in the order of the arguments.
std::string ProfileKeys::format(const char* keyFormat, int first, int second) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, keyFormat, first, second);
    return buffer;
}

#pragma GCC diagnostic pop

std::string ProfileKeys::stemKey(const char* stem, int number) {
    return std::string(stem) + "_" + std::to_string(number);
}

std::string ProfileKeys::themeUnlockedLevel(int theme) { return format(THEME_UNLOCKED_LEVEL_FORMAT, theme); }

std::string ProfileKeys::themeLevelPlayed(int theme, int level) {
    return format(THEME_LEVEL_PLAYED_FORMAT, theme, level);
}

std::string ProfileKeys::starValueForLevel(int level) {
    // Unlike stemKey(), this puts no underscore between stem and number.
    return std::string(STAR_VALUE_FOR_LEVEL_STEM) + std::to_string(level);
}

std::string ProfileKeys::unlockStatus(int hero) { return stemKey(UNLOCK_STATUS_KEY_STEM, hero); }

std::string ProfileKeys::weaponAmmoCount(int weapon) {
    // A weapon outside the range shares the fallback weapon's counter, so no key is ever made for
    // an unknown weapon.
    if (weapon < FIRST_WEAPON || weapon > LAST_WEAPON) weapon = FALLBACK_AMMO_WEAPON;
    return stemKey(WEAPONS_AMMO_COUNT_STEM, weapon);
}

std::string ProfileKeys::defenceCount(int item) { return format(DEFENCE_COUNT_FORMAT, item); }

std::string ProfileKeys::appendToList(const std::string& list, int identifier) {
    std::string extended = list;
    // The comma is added even to an empty list, so the first entry gives ",7". listContains()
    // copes with that, but code that splits the list must expect an empty first item. Duplicates
    // are not checked for.
    extended += ',';
    extended += std::to_string(identifier);
    return extended;
}

bool ProfileKeys::listContains(const std::string& list, int identifier) {
    // Wrapping both list and identifier in commas makes only whole entries match. In "1,12" a
    // search for 2 looks for ",2," in ",1,12," and finds nothing, while 12 matches although it is
    // the last entry.
    std::string haystack;
    haystack.reserve(list.size() + 2);
    haystack += ',';
    haystack += list;
    haystack += ',';
    std::string needle = ",";
    needle += std::to_string(identifier);
    needle += ',';
    return haystack.find(needle) != std::string::npos;
}

namespace {
using Type = eng::Settings::Type;
using TypeTable = std::unordered_map<std::string, Type>;

void addAll(TypeTable& table, std::initializer_list<const char*> keys, Type type) {
    // A key entered twice keeps the type given last.
    for (const char* key : keys) table[key] = type;
}

// Every family for every identifier it is used with.
void addFamilies(TypeTable& table) {
    using K = ProfileKeys;
    for (int theme = K::FIRST_THEME; theme <= K::LAST_THEME; ++theme) {
        table[K::themeUnlockedLevel(theme)] = Type::Int;
        // Level 0 is included, which makes six keys for each theme.
        for (int level = 0; level <= 5; ++level) table[K::themeLevelPlayed(theme, level)] = Type::Int;
    }
    for (int level = 0; level <= 25; ++level) table[K::starValueForLevel(level)] = Type::Int;
    // The loop stays within the valid weapons, so the fallback in weaponAmmoCount() is not used
    // here and each weapon gets its own entry.
    for (int weapon = K::FIRST_WEAPON; weapon <= K::LAST_WEAPON; ++weapon) {
        table[K::weaponAmmoCount(weapon)] = Type::Int;
        table[K::format(K::WEAPON_UNLOCK_INITIATED_TIME_FORMAT, weapon)] = Type::Int;
        table[K::format(K::IS_WEAPON_UNLOCK_PROCESS_STARTED_FORMAT, weapon)] = Type::Bool;
    }
    for (int hero = K::FIRST_HERO; hero <= K::LAST_HERO; ++hero) {
        table[K::unlockStatus(hero)] = Type::Int;
        table[K::format(K::HERO_UNLOCK_INITIATED_TIME_FORMAT, hero)] = Type::Int;
        table[K::format(K::IS_HERO_UNLOCK_PROCESS_STARTED_FORMAT, hero)] = Type::Bool;
    }
    for (int item = K::FIRST_DEFENCE; item <= K::LAST_DEFENCE; ++item) {
        // Each of these formats takes the item number alone and holds an integer; the started flag
        // below is the family's one Bool.
        for (const char* family : {K::DEFENCE_FORMAT, K::DEFENCE_ATTACK_FORMAT, K::DEFENCE_HEALTH_FORMAT,
                                   K::DEFENCE_AREA_FORMAT, K::DEFENCE_COOLDOWN_FORMAT, K::DEFENCE_COUNT_FORMAT,
                                   K::DEFENCE_UNLOCK_INITIATED_TIME_FORMAT}) {
            table[K::format(family, item)] = Type::Int;
        }
        table[K::format(K::IS_DEFENCE_UNLOCK_PROCESS_STARTED_FORMAT, item)] = Type::Bool;
    }
}

TypeTable buildTypeTable() {
    using K = ProfileKeys;
    TypeTable table;
    // The type follows how a value is stored, not its name: IS_USERDEFAULTS_SET, IS_DAY_OR_NIGHT
    // and RN_IS_ENABLE are integers, and RN_IS_TITLE further down is a string.
    addAll(table,
           {K::GOLD_SCORE, K::GEMS_SCORE, K::SOUND_KEY, K::KORRATHANE_VERSION, K::IS_USERDEFAULTS_SET, K::FIRST_TIME,
            K::POWER_UP_COUNT, K::CURRENT_TIP, K::CURRENT_SELECTED_THEME, K::SELECTED_LEVEL, K::GAME_PLAYED_COUNT,
            K::IS_SHOW_PATH_PROGRESS_KEY, K::IS_DAY_OR_NIGHT, K::SELECTED_HERO, K::ENGEGED_HERO_TYPE,
            K::PREPARATION_SCREEN_VISIT_COUNT, K::CLAIM_REWARD_ID, K::RN_VALUE, K::RN_IS_ENABLE},
           Type::Int);
    addAll(table,
           {K::IS_TUTORIAL_ON, K::IS_FIRST_TIME_NIGHT, K::NEW_HERO_UNLOCKED_BUT_NOT_VIEWED, K::IS_REWARD_CLAIM,
            K::IS_RATE_US_SHOW, K::IS_OUR_AD_REWARDED, K::AD_REWARD_BTN_CLICKED, K::IS_VIDEO_FAILED, K::IS_DEMO_START,
            K::IS_DEMO_ZOMBIE_TAP, K::IS_DEMO_ZOMBIE_TAP_SECOND, K::IS_COLLECT_GOLD_COIN, K::IS_POWER_UP_SHOWN,
            K::IS_GOLD_COIN_BAG_COLLECTED, K::IS_DEMO_GAME_OVER, K::IS_DEMO_FIRST_LOOSE, K::IS_DEMO_FIRST_WIN,
            K::IS_WEAPON_UNLOCK_SHOWN, K::IS_BUY_AMMO_POP_UP_SHOWN, K::IS_BUY_AMMO_BACK_CLICK, K::IS_BUY_AMMO_SHOWN,
            K::IS_WEAPON_SELECT, K::IS_FISRT_TIME_START_CLICK, K::IS_WEAPON_UNSELECT, K::IS_HERO_ROOM_VISIT,
            K::IS_POWER_UP_SCREEN_VISIT, K::IS_LEVEL_SCREEN_VISIT, K::IS_FISRT_LEVEL_RESULT, K::IS_ONE_MORE_GAME_RESULT,
            K::IS_SHOW_FIGHT_PRE_SCENE},
           Type::Bool);
    addAll(table, {K::PRE_NIGHT, K::LAST_REWARD_TIME, K::LAST_REWARD_TIME_CLOCK}, Type::Double);
    addAll(table,
           {K::UNLOCKED_WEAPONS, K::SELECTED_WEAPONS, K::UNLOCKED_HEROES, K::UNLOCKED_DEFENCE, K::RN_KEY,
            K::RN_IS_TITLE, K::RN_IS_MESSAGE},
           Type::String);
    addFamilies(table);
    return table;
}
}  // namespace

std::optional<eng::Settings::Type> ProfileKeys::expectedType(const std::string& key) {
    // Built on the first call and then reused; C++ makes this initialisation happen once even with
    // several threads.
    static const TypeTable table = buildTypeTable();
    const auto found = table.find(key);
    // An unknown key gives no type, which callers must tell apart from a real one.
    if (found == table.end()) return std::nullopt;
    return found->second;
}
