/*
 * Gives the game one place to get the name under which a profile value is saved. Fixed keys are
 * plain string constants; keys that exist once per theme, level, weapon, hero or item are built on
 * demand from a format or stem plus numbers. The finished string is what callers hand to
 * eng::Settings, as the level button does with starValueForLevel. The comma-list helpers work on
 * the text of a stored list, not on a key, and return a new text or an answer, so storing the
 * result is up to the caller.
 */
#pragma once
// Every key of the player profile, spelled exactly as stored (misspellings included: saved
// profiles depend on them), the formats of the key families, and the comma-list helpers.
#include <optional>
#include <string>

#include "eng/Settings.h"

// Every member is static, so no object is needed and no state is held here. The string constants
// point to literals that last for the whole run, so nobody frees them. Compare their text, not the
// pointers: == on two const char* tests addresses.
class ProfileKeys {
public:
    // --- economy and settings ------------------------------------------------------------
    static constexpr const char* GOLD_SCORE = "gold_score";
    static constexpr const char* GEMS_SCORE = "gems_score";
    static constexpr const char* SOUND_KEY = "soundkey";
    static constexpr const char* KORRATHANE_VERSION = "korrathane_version";
    static constexpr const char* IS_USERDEFAULTS_SET = "is_userdefaults_set";
    static constexpr const char* FIRST_TIME = "first_time";
    static constexpr const char* POWER_UP_COUNT = "power_up_count";
    static constexpr const char* CURRENT_TIP = "current_tip";

    // --- progress ------------------------------------------------------------------------
    static constexpr const char* CURRENT_SELECTED_THEME = "currentSelectedTheme";
    static constexpr const char* SELECTED_LEVEL = "selectedLevel";
    // Takes the theme's number: 2 gives "theme_2_unlocked_level", so each theme has an entry of
    // its own.
    static constexpr const char* THEME_UNLOCKED_LEVEL_FORMAT = "theme_%d_unlocked_level";
    // Takes two numbers, theme first and level second: 2 and 5 give "THEME2_LEVEL_PLAYED_5". It
    // needs the two-number overload of format, because a printf format with more conversions than
    // arguments is undefined behaviour.
    static constexpr const char* THEME_LEVEL_PLAYED_FORMAT = "THEME%d_LEVEL_PLAYED_%d";
    static constexpr const char* GAME_PLAYED_COUNT = "GAME_PLAYED_COUNT";
    static constexpr const char* IS_SHOW_PATH_PROGRESS_KEY = "is_show_path_progress_key";
    // This stem already ends in an underscore, so starValueForLevel adds the bare number: level 12
    // gives "star_value_for_level_12". Passing it to stemKey would double the underscore and
    // address a different entry.
    static constexpr const char* STAR_VALUE_FOR_LEVEL_STEM = "star_value_for_level_";
    static constexpr const char* IS_TUTORIAL_ON = "is_tutorial_on";
    static constexpr const char* IS_DAY_OR_NIGHT = "is_day_or_night";
    static constexpr const char* PRE_NIGHT = "pre_night";
    static constexpr const char* IS_FIRST_TIME_NIGHT = "is_first_time_night";

    // --- weapons, heroes, battle items ---------------------------------------------------
    static constexpr const char* UNLOCKED_WEAPONS = "unlocked_weapons";
    static constexpr const char* SELECTED_WEAPONS = "selected_weapons";
    // Has no underscore at its end, because the key's pattern supplies one: weapon 3 gives
    // "weapons_ammo_count_3".
    static constexpr const char* WEAPONS_AMMO_COUNT_STEM = "weapons_ammo_count";
    static constexpr const char* SELECTED_HERO = "selected_hero";
    static constexpr const char* UNLOCKED_HEROES = "unlocked_heroes";
    static constexpr const char* UNLOCKED_DEFENCE = "unlocked_defence";
    static constexpr const char* UNLOCK_STATUS_KEY_STEM = "unlock_status_key";
    // The text here says "dafault" while the next key says "default", so the two cannot be built
    // from one shared suffix.
    static constexpr const char* ENGEGED_HERO_TYPE = "engeged_hero_type_user_dafault_key";
    static constexpr const char* NEW_HERO_UNLOCKED_BUT_NOT_VIEWED =
        "new_hero_unlocked_but_not_viewed_user_default_key";
    // Five longer formats below extend this one: 301 gives "defence_301" here and
    // "defence_301_attack" with the next. The short key is a prefix of the others, so code that
    // sorts keys into families has to match the whole key, not its beginning.
    static constexpr const char* DEFENCE_FORMAT = "defence_%d";
    static constexpr const char* DEFENCE_ATTACK_FORMAT = "defence_%d_attack";
    static constexpr const char* DEFENCE_HEALTH_FORMAT = "defence_%d_health";
    static constexpr const char* DEFENCE_AREA_FORMAT = "defence_%d_area";
    static constexpr const char* DEFENCE_COOLDOWN_FORMAT = "defence_%d_cooldown";
    static constexpr const char* DEFENCE_COUNT_FORMAT = "defence_%d_count";
    // Unlock timers (start time in wall-clock seconds, running flag).
    static constexpr const char* WEAPON_UNLOCK_INITIATED_TIME_FORMAT = "weapon%d_unlock_initiated_time";
    // Start time and flag form a pair, and the same number has to fill both: 3 gives
    // "weapon3_unlock_initiated_time" and "is_weapon3_unlock_process_started". Unlike in the
    // "defence_%d" keys, the number follows the word directly.
    static constexpr const char* IS_WEAPON_UNLOCK_PROCESS_STARTED_FORMAT = "is_weapon%d_unlock_process_started";
    static constexpr const char* DEFENCE_UNLOCK_INITIATED_TIME_FORMAT = "defence%d_unlock_initiated_time";
    static constexpr const char* IS_DEFENCE_UNLOCK_PROCESS_STARTED_FORMAT = "is_defence%d_unlock_process_started";
    static constexpr const char* HERO_UNLOCK_INITIATED_TIME_FORMAT = "hero%d_unlock_initiated_time";
    static constexpr const char* IS_HERO_UNLOCK_PROCESS_STARTED_FORMAT = "is_hero%d_unlock_process_started";

    // --- rewards, prompts, ads, notifications --------------------------------------------
    static constexpr const char* LAST_REWARD_TIME = "last_reward_time";
    // A separate entry from last_reward_time in spite of the similar name; writing one leaves the
    // other as it was.
    static constexpr const char* LAST_REWARD_TIME_CLOCK = "lastRewardTimeClock";
    static constexpr const char* CLAIM_REWARD_ID = "claim_Reward_Id";
    static constexpr const char* IS_REWARD_CLAIM = "is_reward_claim";
    static constexpr const char* IS_RATE_US_SHOW = "is_rate_us_show";
    static constexpr const char* IS_OUR_AD_REWARDED = "IS_OUR_AD_REWARDED";
    static constexpr const char* AD_REWARD_BTN_CLICKED = "AD_REWARD_BTN_CLICKED";
    static constexpr const char* IS_VIDEO_FAILED = "IS_VIDEO_FAILED";
    static constexpr const char* RN_KEY = "RN_KEY";
    static constexpr const char* RN_VALUE = "RN_VALUE";
    static constexpr const char* RN_IS_ENABLE = "RN_IS_ENABLE";
    static constexpr const char* RN_IS_TITLE = "RN_IS_TITLE";
    static constexpr const char* RN_IS_MESSAGE = "RN_IS_MESSAGE";

    // --- one-time flags --------------------------------------------------------------------
    static constexpr const char* IS_DEMO_START = "isDemoStart";
    static constexpr const char* IS_DEMO_ZOMBIE_TAP = "isDemoZombieTap";
    // The text of the key above is a prefix of this one, so the two are told apart by comparing
    // whole keys.
    static constexpr const char* IS_DEMO_ZOMBIE_TAP_SECOND = "isDemoZombieTapSecond";
    static constexpr const char* IS_COLLECT_GOLD_COIN = "isCollectGoldCoin";
    static constexpr const char* IS_POWER_UP_SHOWN = "isPowerUpShown";
    static constexpr const char* IS_GOLD_COIN_BAG_COLLECTED = "isGoldCoinBagCollected";
    static constexpr const char* IS_DEMO_GAME_OVER = "isDemoGameOver";
    static constexpr const char* IS_DEMO_FIRST_LOOSE = "isDemoFirstLoose";
    static constexpr const char* IS_DEMO_FIRST_WIN = "isDemoFirstWin";
    static constexpr const char* IS_WEAPON_UNLOCK_SHOWN = "isWeaponUnlockShown";
    static constexpr const char* IS_BUY_AMMO_POP_UP_SHOWN = "isBuyAmmoPopUpShown";
    static constexpr const char* IS_BUY_AMMO_BACK_CLICK = "isBuyAmmoBackClick";
    static constexpr const char* IS_BUY_AMMO_SHOWN = "isBuyAmmoShown";
    static constexpr const char* IS_WEAPON_SELECT = "isWeaponSelect";
    // Renaming the constant would touch the source alone, but changing the quoted text would make
    // a flag saved under it unreachable.
    static constexpr const char* IS_FISRT_TIME_START_CLICK = "isFisrtTimeStartClick";
    static constexpr const char* IS_WEAPON_UNSELECT = "isWeaponUnselect";
    static constexpr const char* PREPARATION_SCREEN_VISIT_COUNT = "preparationScreenVisitCount";
    static constexpr const char* IS_HERO_ROOM_VISIT = "isHeroRoomVisit";
    static constexpr const char* IS_POWER_UP_SCREEN_VISIT = "isPowerUpScreenVisit";
    static constexpr const char* IS_LEVEL_SCREEN_VISIT = "isLevelScreenVisit";
    static constexpr const char* IS_FISRT_LEVEL_RESULT = "isFisrtLevelResult";
    static constexpr const char* IS_ONE_MORE_GAME_RESULT = "isOneMoreGameResult";
    static constexpr const char* IS_SHOW_FIGHT_PRE_SCENE = "isShowFightPreScene";

    // --- identifier ranges -----------------------------------------------------------------
    static constexpr int FIRST_WEAPON = 1, LAST_WEAPON = 7;
    // The weapon whose ammunition key stands in for an identifier outside 1..7.
    static constexpr int FALLBACK_AMMO_WEAPON = 4;
    // Both ends belong to the range. Weapons 1..7, heroes 101..104 and defence items 301..304 do
    // not overlap, so the number alone tells which of these three kinds an identifier is.
    static constexpr int FIRST_HERO = 101, LAST_HERO = 104;
    static constexpr int FIRST_DEFENCE = 301, LAST_DEFENCE = 304;
    // Theme numbers share 1..5 with the weapons, so a bare 3 does not say which is meant; the key
    // it is put into has to.
    static constexpr int FIRST_THEME = 1, LAST_THEME = 5;

    // --- key families ------------------------------------------------------------------------
    // printf-style format with one or two numbers.
    static std::string format(const char* keyFormat, int number);
    // Both numbers are int, so the compiler does not notice a swap: (2, 5) and (5, 2) both give
    // well-formed keys, but for different entries.
    static std::string format(const char* keyFormat, int first, int second);
    // "%s_%d": stem and number.
    static std::string stemKey(const char* stem, int number);
    static std::string themeUnlockedLevel(int theme);
    static std::string themeLevelPlayed(int theme, int level);
    // "%s%d" with the stem "star_value_for_level_".
    static std::string starValueForLevel(int level);
    static std::string unlockStatus(int hero);
    // weapons_ammo_count_N; an identifier outside 1..7 uses weapon 4's key.
    static std::string weaponAmmoCount(int weapon);
    static std::string defenceCount(int item);

    // The type a known key is stored with; nullopt for a key the game does not know.
    static std::optional<eng::Settings::Type> expectedType(const std::string& key);

    // --- identifier lists ----------------------------------------------------------------------
    // "%s,%d": the list with the identifier appended (an empty list gives ",N").
    static std::string appendToList(const std::string& list, int identifier);
    // Looks for ",N," in ",list,", so "13" never matches 3 and a leading comma is harmless.
    static bool listContains(const std::string& list, int identifier);
};
