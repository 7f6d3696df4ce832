/*
 * Builds the text keys under which profile values are stored, and appends to and searches
 * comma-separated lists of identifiers. Values are found again only under exactly the same key, so
 * a changed format or stem loses what players have already saved.
 */
#include "app/ProfileKeys.h"

#include <cstdio>

#pragma GCC diagnostic push
// The formats are our own constants above, never player input.
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"

std::string ProfileKeys::format(const char* keyFormat, int number) {
    // A longer key would be cut to 127 characters; the format must take exactly one int.
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, keyFormat, number);
    return buffer;
}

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
    return std::string(STAR_VALUE_FOR_LEVEL_STEM) + std::to_string(level);
}

std::string ProfileKeys::unlockStatus(int hero) { return stemKey(UNLOCK_STATUS_KEY_STEM, hero); }

std::string ProfileKeys::weaponAmmoCount(int weapon) {
    // Numbers outside the range share the fallback weapon's key, so a write for one changes that
    // weapon's count.
    if (weapon < FIRST_WEAPON || weapon > LAST_WEAPON) weapon = FALLBACK_AMMO_WEAPON;
    return stemKey(WEAPONS_AMMO_COUNT_STEM, weapon);
}

std::string ProfileKeys::defenceCount(int item) { return format(DEFENCE_COUNT_FORMAT, item); }

// Does not look for duplicates. An empty list gives ",301", which listContains() still reads
// correctly.
std::string ProfileKeys::appendToList(const std::string& list, int identifier) {
    std::string extended = list;
    extended += ',';
    extended += std::to_string(identifier);
    return extended;
}

// Commas around both sides make whole numbers match: 1 is not found in "11,21".
bool ProfileKeys::listContains(const std::string& list, int identifier) {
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
