#pragma once
// The 23 zombie kinds, one row each: identity, health and pay, attack figures and look.
// The battle, the loot and the zombie itself read them from here.
#include <array>
#include <cstddef>
#include <string_view>

struct ZombieKindInfo {
    int kind;                   // 1..23
    const char* levelName;      // as the level scripts name it
    const char* skeleton;       // "%s.json" / "%s.atlas"
    int category;               // ZombieKindTable::WALKER ... INNOCENT
    int health;
    float crossingTime;         // seconds to cross one visible width
    int gold;                   // paid for a kill
    // --- attack ---
    int meleeDamage;
    float meleeInterval;        // seconds between melee hits
    int rangedDamage;           // 0: no ranged attack
    float rangedInterval;       // seconds between ranged attacks (and innocent actions)
    float throwDelay;           // seconds into the attack animation the projectile leaves
    const char* projectileImage; // null without a ranged attack
    float projectileWidth;      // in columns
    float muzzleX;              // fractions of the zombie's width and height
    float muzzleY;
    const char* attackSound;
    // --- look ---
    float bodyHeight;           // times the visible height
    float skeletonScale;        // times 0.12 x the visible height
    float walkTimeScale;
    float meleeTimeScale;
    float attackToggle;         // seconds between flips of the continue-attack flag; 0 = none
};

class ZombieKindTable {
public:
    static constexpr int WALKER = 100;
    static constexpr int SHOOTER = 101;
    static constexpr int FLYER = 102;
    static constexpr int INNOCENT = 103;
    static constexpr int COUNT = 23;
    // A name the battle does not know gives this kind.
    static constexpr int DEFAULT_KIND = 1;

    static constexpr const char* HIT_SOUND = "Enemy_Attack.mp3";

    static constexpr std::array<ZombieKindInfo, COUNT> ROWS = {{
        {1, "scorpionZombie", "zombie_scorpion", WALKER, 90, 10, 20,
         15, 1, 0, 1, 0, nullptr, 0, 0, 0, "Enemy_Attack.mp3", 0.14f, 0.005f, 2, 2, 0},
        {2, "camelRiderZombie", "zombie_camel_rider", SHOOTER, 950, 30, 100,
         5, 1, 25, 1, 0.7f, "camel_bullet.png", 1.2f, 1, 0.7f, "black_witch.mp3", 0.36f, 0.008f, 0.7f, 1, 20},
        {3, "cannonManZombie", "zombie_cannon_carrier", SHOOTER, 100, 30, 50,
         30, 1, 30, 1, 0.2f, "cannon_rider_bomb.png", 0.3f, 0.8f, 0.83f, "Enemy_Attack.mp3", 0.26f, 0.009f, 1.5f, 1, 0},
        {4, "banditZombie", "zombie_bandit", WALKER, 150, 20, 30,
         70, 5, 0, 1, 0, nullptr, 0, 0, 0, "Enemy_Attack.mp3", 0.25f, 0.007f, 2, 0.5f, 0},
        {5, "innocentGirlZombie", "zombie_girl", INNOCENT, 200, 40, 0,
         0, 1, 0, 1, 0, nullptr, 0, 0, 0, "Enemy_Attack.mp3", 0.19f, 0.007f, 1, 1, 0},
        {6, "daemonZombie", "zombie_daemon", SHOOTER, 3500, 40, 1500,
         30, 1, 70, 1, 0.7f, "m15_weapon.png", 0.4f, 1, 0.8f, "Enemy_Attack.mp3", 0.53f, 0.016f, 1, 1, 0},
        {7, "guitarZombie", "zombie_guitar", WALKER, 100, 25, 100,
         50, 1, 0, 1, 0, nullptr, 0, 0, 0, "Enemy_Attack.mp3", 0.225f, 0.008f, 1.5f, 1, 0},
        {8, "womanWithBottleZombie", "zombie_woman_with_bottle", WALKER, 140, 35, 150,
         70, 1, 0, 1, 0, nullptr, 0, 0, 0, "Enemy_Attack.mp3", 0.23f, 0.004f, 1.8f, 1, 0},
        {9, "bombZombie", "zombie_bomb", WALKER, 150, 20, 150,
         300, 1, 0, 1, 0, nullptr, 0, 0, 0, "blast.mp3", 0.23f, 0.009f, 1, 1, 0},
        {10, "chainGiantZombie", "zombie_chain_giant", WALKER, 900, 60, 250,
         90, 2, 0, 1, 0, nullptr, 0, 0, 0, "Enemy_Attack.mp3", 0.27f, 0.0025f, 1, 1, 0},
        {11, "helicopterZombie", "zombie_helicopter", FLYER, 500, 70, 300,
         3, 1, 20, 0.25f, 0.2f, "m15_weapon.png", 0.3f, 1, 0.2f, "helicopter_fire.mp3", 0.3f, 0.0045f, 1, 1, 0},
        {12, "robotZombie", "zombie_robot", SHOOTER, 1500, 90, 1000,
         3, 1, 60, 0.45f, 0.3f, "m15_weapon.png", 0.2f, 1, 0.5f, "Enemy_Attack.mp3", 0.38f, 0.007f, 1, 1, 0},
        {13, "polarBearZombie", "zombie_polar_bear", WALKER, 150, 30, 30,
         10, 1, 0, 1, 0, nullptr, 0, 0, 0, "Enemy_Attack.mp3", 0.23f, 0.0098f, 1, 1, 0},
        {14, "eskimoGunmanZombie", "zombie_eskimo_gunman", SHOOTER, 150, 60, 50,
         10, 1, 10, 1, 0.7f, "m15_weapon.png", 0.2f, 1, 0.9f, "black_witch.mp3", 0.25f, 0.008f, 1, 1, 0},
        {15, "whiteHelicopterZombie", "zombie_white_helicopter", FLYER, 500, 120, 200,
         5, 1, 25, 1, 0.7f, "m15_weapon.png", 0.3f, 1, 0.2f, "Enemy_Attack.mp3", 0.3f, 0.0045f, 1, 1, 0},
        {16, "frostGiantZombie", "zombie_frost_giant", SHOOTER, 300, 120, 300,
         15, 1, 15, 1, 0.5f, "ice_ball.png", 0.8f, 1, 1, "Enemy_Attack.mp3", 0.25f, 0.009f, 1, 1, 0},
        {17, "iglooZombie", "zombie_igloo", INNOCENT, 5000, 60, 3000,
         5, 1, 0, 1, 0, nullptr, 0, 0, 0, "Enemy_Attack.mp3", 0.23f, 0.009f, 1, 1, 0},
        {18, "crippledZombie", "zombie_cripple", SHOOTER, 120, 120, 8,
         0, 1, 12, 1, 0.7f, "m15_weapon.png", 0.2f, 1, 0.7f, "Enemy_Attack.mp3", 0.18f, 0.002f, 1, 1, 0},
        {19, "bulldozer", "zombie_bulldozer", SHOOTER, 1500, 120, 500,
         20, 1, 0, 1, 0, nullptr, 0, 0, 0, "Enemy_Attack.mp3", 0.25f, 0.003f, 1, 1, 10},
        {20, "fighterJetZombie", "zombie_fighter_jet", FLYER, 120, 120, 500,
         5, 1, 5, 1, 0.5f, "m15_weapon.png", 0.4f, 1.2f, 0.3f, "Enemy_Attack.mp3", 0.25f, 0.003f, 1, 1, 0},
        {21, "golemZombie", "zombie_golem", WALKER, 1200, 150, 1,
         15, 1, 0, 1, 0, nullptr, 0, 0, 0, "Enemy_Attack.mp3", 0.34f, 0.012f, 1, 1, 0},
        {22, "pantShooterZombie", "zombie_pant_shooter", SHOOTER, 120, 120, 1,
         10, 1, 10, 1, 0.7f, "m15_weapon.png", 0.2f, 1, 0.5f, "black_witch.mp3", 0.25f, 0.008f, 1, 1, 0},
        {23, "redIndianZombie", "zombie_redindian", SHOOTER, 100, 90, 40,
         10, 1, 10, 1, 0.7f, "m15_weapon.png", 0.6f, 1, 0.5f, "Enemy_Attack.mp3", 0.25f, 0.011f, 1, 1, 10},
    }};

    static constexpr bool isValid(int kind) { return kind >= 1 && kind <= COUNT; }
    // The row of the kind, or null for an unknown kind.
    static constexpr const ZombieKindInfo* find(int kind) {
        return isValid(kind) ? &ROWS[static_cast<std::size_t>(kind - 1)] : nullptr;
    }
    // The row of the kind; an unknown kind reads as kind 1.
    static constexpr const ZombieKindInfo& get(int kind) {
        return ROWS[static_cast<std::size_t>((isValid(kind) ? kind : DEFAULT_KIND) - 1)];
    }
    // The kind a level script names; an unknown name gives kind 1.
    static constexpr int kindForLevelName(std::string_view name) {
        for (const auto& row : ROWS)
            if (name == row.levelName) return row.kind;
        return DEFAULT_KIND;
    }
    static constexpr bool isHelicopter(int kind) { return kind == 11 || kind == 15; }
    // Whether the kind fires projectiles (innocents never do).
    static constexpr bool hasRangedAttack(int kind) {
        return get(kind).rangedDamage > 0 && get(kind).category != INNOCENT;
    }
};

static_assert(ZombieKindTable::kindForLevelName("banditZombie") == 4);
static_assert(ZombieKindTable::get(12).rangedInterval == 0.45f);
