#pragma once
// Figures only the battle uses: the power-up items of the panel, the passengers an igloo
// releases, the tutorial's steps and the loot.
#include <array>

struct PowerUpInfo {
    int id;
    const char* buttonImage;
};

struct IglooPassenger {
    const char* kindName;
    int row;
    float xInWidths;  // x in the field, in visible widths
};

struct DemoStepInfo {
    int step;
    const char* skipFlag;  // null: never skipped
    float arrowX, arrowY;  // in visible widths and heights
    float arrowRotation;
    float messageX, messageY;
    const char* message;
};

class BattleTables {
public:
    static constexpr int BOMB = 301;
    static constexpr int LIQUID_NITRO = 302;
    static constexpr int AIR_STRIKE = 303;
    static constexpr int HEALTH_PACK = 304;

    static constexpr std::array<PowerUpInfo, 4> POWER_UPS = {{
        {BOMB, "bomb_button.png"},
        {LIQUID_NITRO, "nitro_button.png"},
        {AIR_STRIKE, "air_strike.png"},
        {HEALTH_PACK, "health_button.png"},
    }};

    static constexpr std::array<IglooPassenger, 6> IGLOO_PASSENGERS = {{
        {"polarBearZombie", 0, 0.35f},
        {"polarBearZombie", 1, 0.35f},
        {"polarBearZombie", 2, 0.35f},
        {"eskimoGunmanZombie", 0, 0.45f},
        {"eskimoGunmanZombie", 2, 0.45f},
        {"frostGiantZombie", 1, 0.5f},
    }};

    static constexpr std::array<DemoStepInfo, 5> DEMO_STEPS = {{
        {1, "isDemoZombieTap", 0.72f, 0.5f, 50.f, 0.45f, 0.5f, "Tap on the zombie to shoot"},
        {2, "isDemoZombieTapSecond", 0.72f, 0.5f, 50.f, 0.45f, 0.5f,
         "Keep continue tap on zombie to kill"},
        {3, "isCollectGoldCoin", 0.64f, 0.6f, 90.f, 0.37f, 0.6f, "Collect gold by tapping here"},
        {4, "isPowerUpShown", 0.94f, 0.76f, -90.f, 0.67f, 0.75f, "Tap here to use bomb power up"},
        {5, nullptr, 0.64f, 0.6f, 90.f, 0.37f, 0.6f,
         "Level Cleared ! Collect your reward by clicking on gold bag"},
    }};

    // Damage of the blasts and missiles, and what a hit does without a projectile.
    static constexpr int BOMB_DAMAGE = 100;
    static constexpr int AIR_STRIKE_DAMAGE = 150;
    static constexpr int PLAIN_DAMAGE = 10;
    // Before the tutorial's coin is collected every hit counts four times.
    static constexpr int TUTORIAL_DAMAGE_FACTOR = 4;
    static constexpr float FREEZE_SECONDS = 6.f;
    static constexpr int HEALTH_PACK_HEAL = 200;
    static constexpr int MAX_MISSILES = 10;
    static constexpr int INNOCENT_GIRL_PENALTY = 10;
    static constexpr int INNOCENT_PENALTY_LIMIT = 5;
    // Gems of every third kill: 5 + (a draw of 0..4).
    static constexpr int GEMS_BASE = 4;
    static constexpr int BONUS_COIN_MIN = 2, BONUS_COIN_MAX = 9;
    static constexpr int RATE_US_LEVELS[] = {2, 3, 5};
    static constexpr float BAG_COIN_OFFSETS[3] = {-0.45f, 0.f, 0.45f};
    static constexpr float BAG_COIN_ANGLES[3] = {45.f, 67.5f, 90.f};
    // The victory bag's coin: 20 x level + 60 gold, three of them.
    static constexpr int bagCoinValue(int level) { return 20 * level + 60; }
};
