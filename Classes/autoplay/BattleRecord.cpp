/*
 * Turns one battle into a line of JSON by comparing the saved profile at two moments. Opening
 * stores the balances and ammunition, and closing subtracts them from the values then current, so
 * open must run first. Shots and the start time are not reset by open, so each battle needs a
 * fresh record.
 */
#include "autoplay/BattleRecord.h"

#include <nlohmann/json.hpp>

#include "actors/ArjunLayer.h"
#include "battle/_GamePlayLayer.h"
#include "common/ProfileKeys.h"
#include "eng/Settings.h"

namespace {
using Keys = ProfileKeys;

eng::Settings& profile() { return eng::Settings::getInstance(); }

int ammoOf(int weapon) { return profile().getIntegerForKey(Keys::weaponAmmoCount(weapon)); }
}  // namespace

void BattleRecord::open(const _GamePlayLayer& battle, const std::string& skill, unsigned long long seed) {
    theme_ = battle.getTheme();
    level_ = battle.getLevel();
    night_ = profile().getIntegerForKey(Keys::IS_DAY_OR_NIGHT) == 0;
    skill_ = skill;
    seed_ = seed;
    weapons_ = profile().getStringForKey(Keys::SELECTED_WEAPONS);
    hero_ = profile().getIntegerForKey(Keys::SELECTED_HERO);
    goldAtStart_ = profile().getIntegerForKey(Keys::GOLD_SCORE);
    gemsAtStart_ = profile().getIntegerForKey(Keys::GEMS_SCORE);
    ammoOwned_ = 0;
    for (int w = 1; w <= WEAPONS; ++w) {
        ammoAtStart_[static_cast<size_t>(w - 1)] = ammoOf(w);
        // Only the loadout counts here: weapons 1 and 3 with 30 and 12 rounds give 42, while
        // ammoAtStart_ covers all seven.
        if (Keys::listContains(weapons_, w)) ammoOwned_ += ammoOf(w);
    }
}

void BattleRecord::markFirstPlayableFrame(double gameSeconds) {
    // The negative start value means "not yet playable", so later calls change nothing.
    if (startSeconds_ < 0.0) startSeconds_ = gameSeconds;
}

void BattleRecord::close(const _GamePlayLayer& battle, bool won, double gameSeconds, const std::string& ended) {
    won_ = won;
    ended_ = ended;
    battleSeconds_ = startSeconds_ < 0.0 ? 0.0 : gameSeconds - startSeconds_;
    if (const ArjunLayer* hero = battle.getHero()) {
        healthLeft_ = hero->health;
        healthMax_ = hero->maxHealth;
    }
    kills_ = battle.getZombiesKilled();
    killsNeeded_ = battle.getScriptEntryCount();
    ammoUsed_ = 0;
    // Runs over the same seven weapons as open, whether or not they are in the loadout.
    for (int w = 1; w <= WEAPONS; ++w) ammoUsed_ += ammoAtStart_[static_cast<size_t>(w - 1)] - ammoOf(w);
    gold_ = profile().getIntegerForKey(Keys::GOLD_SCORE) - goldAtStart_;
    gems_ = profile().getIntegerForKey(Keys::GEMS_SCORE) - gemsAtStart_;
}

std::string BattleRecord::toJson() const {
    // Seconds are rounded to hundredths by adding a half and truncating: 83.456 becomes 8346.1,
    // then 8346, then 83.46. The library sorts the keys by name, so the order written here is not
    // the order of the output.
    nlohmann::json line = {
        {"theme", theme_},
        {"level", level_},
        {"time", night_ ? "night" : "day"},
        {"skill", skill_},
        {"seed", seed_},
        {"loadout", {{"weapons", weapons_}, {"hero", hero_}}},
        {"won", won_},
        {"ended", ended_},
        {"seconds", static_cast<double>(static_cast<long long>(battleSeconds_ * 100.0 + 0.5)) / 100.0},
        {"health_left", healthLeft_},
        {"health_max", healthMax_},
        {"kills", kills_},
        {"kills_needed", killsNeeded_},
        {"shots", shots_},
        {"ammo_used", ammoUsed_},
        {"ammo_owned", ammoOwned_},
        {"gold", gold_},
        {"gems", gems_},
    };
    return line.dump();
}
