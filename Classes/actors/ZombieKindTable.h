#pragma once
// The 23 zombie kinds, one row each: identity, health and pay, attack figures, look, and every
// rule the battle or the zombie applies to some kinds only. Adding a kind touches one row.
#include <array>
#include <cstddef>
#include <string_view>

// Where a zombie's walk ends.
enum class WalkEnd {
    PastTheHero,  // walkers: beyond the left edge, through the hero
    MidField,     // shooters and innocents: at four tenths of the field
    BackOfField,  // helicopters: hover at eight tenths
};

// What an innocent does each time its action timer fires once it stopped walking.
enum class InnocentAct {
    None,
    DieAndReveal,  // falls dead by itself and reveals the hidden daemon
    BreakOpen,     // breaks open: it dies and lets its passengers out
};

struct ZombieKindInfo {
    int kind = 0;                       // 1..23
    const char* levelName = "";         // as the level scripts name it
    const char* skeleton = "";          // "%s.json" / "%s.atlas"; "freeze_%s.png"
    int category = 0;                   // ZombieKindTable::WALKER ... INNOCENT
    int health = 0;
    float crossingTime = 1.f;           // seconds to cross one visible width
    int gold = 0;                       // paid for a kill
    // --- attack ---
    int meleeDamage = 0;
    float meleeInterval = 1.f;          // seconds between melee hits
    int rangedDamage = 0;               // 0: no ranged attack
    float rangedInterval = 1.f;         // seconds between ranged attacks (and innocent actions)
    float throwDelay = 0.f;             // seconds into the attack animation the projectile leaves
    const char* projectileImage = nullptr;  // null without a ranged attack
    float projectileWidth = 0.f;        // in columns
    float muzzleX = 0.f;                // fractions of the zombie's width and height
    float muzzleY = 0.f;
    // Its shots, its melee contact and every melee hit; its death with the coin it pays. By
    // family: walkers (these defaults), beasts, brutes and machines each sound their own.
    const char* attackSound = "Enemy_Attack.mp3";
    const char* deathSound = "Enemy_die_Gold_Coin.mp3";
    // --- look ---
    float bodyHeight = 0.2f;            // times the visible height
    float skeletonScale = 0.005f;       // times 0.12 x the visible height
    float walkTimeScale = 1.f;
    float meleeTimeScale = 1.f;
    float attackToggle = 0.f;           // seconds between flips of the continue-attack flag; 0 = none
    // --- rules of some kinds only ---
    WalkEnd walkEnd = WalkEnd::PastTheHero;
    bool approachWarning = false;       // a warning loop sounds while it is on its way
    bool hasShadow = true;
    bool bombProof = false;             // flies above the bomb's blast
    bool freezeProof = false;           // liquid nitro does not hold it
    bool freezesAsPicture = false;      // frozen: its figure swaps for a picture, not an "ice" animation
    bool aimsGunBone = false;           // turns its gun bone towards the target
    bool lobbedShot = false;            // its shots fly in an arc and burst on the hero
    bool explodesOnContact = false;     // reaching the hero: one hit, and it dies in its own blast
    bool hiddenUntilRevealed = false;   // enters unseen until an innocent reveals it
    int killPenalty = 0;                // innocent penalty for killing it
    InnocentAct innocentAct = InnocentAct::None;
    bool releasesPassengers = false;    // its death lets the igloo's passengers out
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

    static constexpr std::array<ZombieKindInfo, COUNT> ROWS = {{
        {.kind = 1, .levelName = "scorpionZombie", .skeleton = "zombie_scorpion", .category = WALKER,
         .health = 90, .crossingTime = 10, .gold = 20,
         .meleeDamage = 15, .meleeInterval = 1,
         .attackSound = "beast_attack.mp3", .deathSound = "beast_die.mp3",
         .bodyHeight = 0.14f, .skeletonScale = 0.005f, .walkTimeScale = 2, .meleeTimeScale = 2},
        {.kind = 2, .levelName = "camelRiderZombie", .skeleton = "zombie_camel_rider", .category = SHOOTER,
         .health = 950, .crossingTime = 30, .gold = 100,
         .meleeDamage = 5, .meleeInterval = 1, .rangedDamage = 25, .rangedInterval = 1, .throwDelay = 0.7f,
         .projectileImage = "camel_bullet.png", .projectileWidth = 1.2f, .muzzleX = 1, .muzzleY = 0.7f,
         .attackSound = "black_witch.mp3",
         .bodyHeight = 0.36f, .skeletonScale = 0.008f, .walkTimeScale = 0.7f, .meleeTimeScale = 1, .attackToggle = 20,
         .walkEnd = WalkEnd::MidField},
        {.kind = 3, .levelName = "cannonManZombie", .skeleton = "zombie_cannon_carrier", .category = SHOOTER,
         .health = 100, .crossingTime = 30, .gold = 50,
         .meleeDamage = 30, .meleeInterval = 1, .rangedDamage = 30, .rangedInterval = 1, .throwDelay = 0.2f,
         .projectileImage = "cannon_rider_bomb.png", .projectileWidth = 0.3f, .muzzleX = 0.8f, .muzzleY = 0.83f,
         .attackSound = "Enemy_Attack.mp3",
         .bodyHeight = 0.26f, .skeletonScale = 0.009f, .walkTimeScale = 1.5f, .meleeTimeScale = 1,
         .walkEnd = WalkEnd::MidField, .lobbedShot = true},
        {.kind = 4, .levelName = "banditZombie", .skeleton = "zombie_bandit", .category = WALKER,
         .health = 150, .crossingTime = 20, .gold = 30,
         .meleeDamage = 70, .meleeInterval = 5,
         .attackSound = "brute_attack.mp3", .deathSound = "brute_die.mp3",
         .bodyHeight = 0.25f, .skeletonScale = 0.007f, .walkTimeScale = 2, .meleeTimeScale = 0.5f},
        {.kind = 5, .levelName = "innocentGirlZombie", .skeleton = "zombie_girl", .category = INNOCENT,
         .health = 200, .crossingTime = 40, .gold = 0,
         .meleeDamage = 0, .meleeInterval = 1,
         .attackSound = "Enemy_Attack.mp3",
         .bodyHeight = 0.19f, .skeletonScale = 0.007f, .walkTimeScale = 1, .meleeTimeScale = 1,
         .walkEnd = WalkEnd::MidField, .killPenalty = 10, .innocentAct = InnocentAct::DieAndReveal},
        {.kind = 6, .levelName = "daemonZombie", .skeleton = "zombie_daemon", .category = SHOOTER,
         .health = 3500, .crossingTime = 40, .gold = 1500,
         .meleeDamage = 30, .meleeInterval = 1, .rangedDamage = 70, .rangedInterval = 1, .throwDelay = 0.7f,
         .projectileImage = "m15_weapon.png", .projectileWidth = 0.4f, .muzzleX = 1, .muzzleY = 0.8f,
         .attackSound = "brute_attack.mp3", .deathSound = "brute_die.mp3",
         .bodyHeight = 0.53f, .skeletonScale = 0.016f, .walkTimeScale = 1, .meleeTimeScale = 1,
         .walkEnd = WalkEnd::MidField, .hiddenUntilRevealed = true},
        {.kind = 7, .levelName = "guitarZombie", .skeleton = "zombie_guitar", .category = WALKER,
         .health = 100, .crossingTime = 25, .gold = 100,
         .meleeDamage = 50, .meleeInterval = 1,
         .attackSound = "Enemy_Attack.mp3",
         .bodyHeight = 0.225f, .skeletonScale = 0.008f, .walkTimeScale = 1.5f, .meleeTimeScale = 1,
         .freezesAsPicture = true},
        {.kind = 8, .levelName = "womanWithBottleZombie", .skeleton = "zombie_woman_with_bottle", .category = WALKER,
         .health = 140, .crossingTime = 35, .gold = 150,
         .meleeDamage = 70, .meleeInterval = 1,
         .attackSound = "Enemy_Attack.mp3",
         .bodyHeight = 0.23f, .skeletonScale = 0.004f, .walkTimeScale = 1.8f, .meleeTimeScale = 1,
         .freezesAsPicture = true},
        {.kind = 9, .levelName = "bombZombie", .skeleton = "zombie_bomb", .category = WALKER,
         .health = 150, .crossingTime = 20, .gold = 150,
         .meleeDamage = 300, .meleeInterval = 1,
         .attackSound = "blast.mp3", .deathSound = "blast.mp3",
         .bodyHeight = 0.23f, .skeletonScale = 0.009f, .walkTimeScale = 1, .meleeTimeScale = 1,
         .freezesAsPicture = true, .explodesOnContact = true},
        {.kind = 10, .levelName = "chainGiantZombie", .skeleton = "zombie_chain_giant", .category = WALKER,
         .health = 900, .crossingTime = 60, .gold = 250,
         .meleeDamage = 90, .meleeInterval = 2,
         .attackSound = "brute_attack.mp3", .deathSound = "brute_die.mp3",
         .bodyHeight = 0.27f, .skeletonScale = 0.0025f, .walkTimeScale = 1, .meleeTimeScale = 1,
         .freezesAsPicture = true},
        {.kind = 11, .levelName = "helicopterZombie", .skeleton = "zombie_helicopter", .category = FLYER,
         .health = 500, .crossingTime = 70, .gold = 300,
         .meleeDamage = 3, .meleeInterval = 1, .rangedDamage = 20, .rangedInterval = 0.25f, .throwDelay = 0.2f,
         .projectileImage = "m15_weapon.png", .projectileWidth = 0.3f, .muzzleX = 1, .muzzleY = 0.2f,
         .attackSound = "helicopter_fire.mp3", .deathSound = "blast.mp3",
         .bodyHeight = 0.3f, .skeletonScale = 0.0045f, .walkTimeScale = 1, .meleeTimeScale = 1,
         .walkEnd = WalkEnd::BackOfField, .approachWarning = true, .hasShadow = false, .bombProof = true, .freezeProof = true, .aimsGunBone = true},
        {.kind = 12, .levelName = "robotZombie", .skeleton = "zombie_robot", .category = SHOOTER,
         .health = 1500, .crossingTime = 90, .gold = 1000,
         .meleeDamage = 3, .meleeInterval = 1, .rangedDamage = 60, .rangedInterval = 0.45f, .throwDelay = 0.3f,
         .projectileImage = "m15_weapon.png", .projectileWidth = 0.2f, .muzzleX = 1, .muzzleY = 0.5f,
         .attackSound = "machine_attack.mp3", .deathSound = "machine_die.mp3",
         .bodyHeight = 0.38f, .skeletonScale = 0.007f, .walkTimeScale = 1, .meleeTimeScale = 1,
         .walkEnd = WalkEnd::MidField},
        {.kind = 13, .levelName = "polarBearZombie", .skeleton = "zombie_polar_bear", .category = WALKER,
         .health = 150, .crossingTime = 30, .gold = 30,
         .meleeDamage = 10, .meleeInterval = 1,
         .attackSound = "beast_attack.mp3", .deathSound = "beast_die.mp3",
         .bodyHeight = 0.23f, .skeletonScale = 0.0098f, .walkTimeScale = 1, .meleeTimeScale = 1},
        {.kind = 14, .levelName = "eskimoGunmanZombie", .skeleton = "zombie_eskimo_gunman", .category = SHOOTER,
         .health = 150, .crossingTime = 60, .gold = 50,
         .meleeDamage = 10, .meleeInterval = 1, .rangedDamage = 10, .rangedInterval = 1, .throwDelay = 0.7f,
         .projectileImage = "m15_weapon.png", .projectileWidth = 0.2f, .muzzleX = 1, .muzzleY = 0.9f,
         .attackSound = "black_witch.mp3",
         .bodyHeight = 0.25f, .skeletonScale = 0.008f, .walkTimeScale = 1, .meleeTimeScale = 1,
         .walkEnd = WalkEnd::MidField},
        {.kind = 15, .levelName = "whiteHelicopterZombie", .skeleton = "zombie_white_helicopter", .category = FLYER,
         .health = 500, .crossingTime = 120, .gold = 200,
         .meleeDamage = 5, .meleeInterval = 1, .rangedDamage = 25, .rangedInterval = 1, .throwDelay = 0.7f,
         .projectileImage = "m15_weapon.png", .projectileWidth = 0.3f, .muzzleX = 1, .muzzleY = 0.2f,
         .attackSound = "Enemy_Attack.mp3", .deathSound = "blast.mp3",
         .bodyHeight = 0.3f, .skeletonScale = 0.0045f, .walkTimeScale = 1, .meleeTimeScale = 1,
         .walkEnd = WalkEnd::BackOfField, .approachWarning = true, .hasShadow = false, .bombProof = true, .freezeProof = true},
        {.kind = 16, .levelName = "frostGiantZombie", .skeleton = "zombie_frost_giant", .category = SHOOTER,
         .health = 300, .crossingTime = 120, .gold = 300,
         .meleeDamage = 15, .meleeInterval = 1, .rangedDamage = 15, .rangedInterval = 1, .throwDelay = 0.5f,
         .projectileImage = "ice_ball.png", .projectileWidth = 0.8f, .muzzleX = 1, .muzzleY = 1,
         .attackSound = "brute_attack.mp3", .deathSound = "brute_die.mp3",
         .bodyHeight = 0.25f, .skeletonScale = 0.009f, .walkTimeScale = 1, .meleeTimeScale = 1,
         .walkEnd = WalkEnd::MidField, .freezeProof = true},
        {.kind = 17, .levelName = "iglooZombie", .skeleton = "zombie_igloo", .category = INNOCENT,
         .health = 5000, .crossingTime = 60, .gold = 3000,
         .meleeDamage = 5, .meleeInterval = 1,
         .attackSound = "Enemy_Attack.mp3",
         .bodyHeight = 0.23f, .skeletonScale = 0.009f, .walkTimeScale = 1, .meleeTimeScale = 1,
         .walkEnd = WalkEnd::MidField, .innocentAct = InnocentAct::BreakOpen, .releasesPassengers = true},
        {.kind = 18, .levelName = "crippledZombie", .skeleton = "zombie_cripple", .category = SHOOTER,
         .health = 120, .crossingTime = 120, .gold = 8,
         .meleeDamage = 0, .meleeInterval = 1, .rangedDamage = 12, .rangedInterval = 1, .throwDelay = 0.7f,
         .projectileImage = "m15_weapon.png", .projectileWidth = 0.2f, .muzzleX = 1, .muzzleY = 0.7f,
         .attackSound = "Enemy_Attack.mp3",
         .bodyHeight = 0.18f, .skeletonScale = 0.002f, .walkTimeScale = 1, .meleeTimeScale = 1,
         .walkEnd = WalkEnd::MidField},
        {.kind = 19, .levelName = "bulldozer", .skeleton = "zombie_bulldozer", .category = SHOOTER,
         .health = 1500, .crossingTime = 120, .gold = 500,
         .meleeDamage = 20, .meleeInterval = 1,
         .attackSound = "machine_attack.mp3", .deathSound = "machine_die.mp3",
         .bodyHeight = 0.25f, .skeletonScale = 0.003f, .walkTimeScale = 1, .meleeTimeScale = 1, .attackToggle = 10,
         .walkEnd = WalkEnd::MidField},
        {.kind = 20, .levelName = "fighterJetZombie", .skeleton = "zombie_fighter_jet", .category = FLYER,
         .health = 120, .crossingTime = 120, .gold = 500,
         .meleeDamage = 5, .meleeInterval = 1, .rangedDamage = 5, .rangedInterval = 1, .throwDelay = 0.5f,
         .projectileImage = "m15_weapon.png", .projectileWidth = 0.4f, .muzzleX = 1.2f, .muzzleY = 0.3f,
         .attackSound = "machine_attack.mp3", .deathSound = "machine_die.mp3",
         .bodyHeight = 0.25f, .skeletonScale = 0.003f, .walkTimeScale = 1, .meleeTimeScale = 1},
        {.kind = 21, .levelName = "golemZombie", .skeleton = "zombie_golem", .category = WALKER,
         .health = 1200, .crossingTime = 150, .gold = 1,
         .meleeDamage = 15, .meleeInterval = 1,
         .attackSound = "brute_attack.mp3", .deathSound = "brute_die.mp3",
         .bodyHeight = 0.34f, .skeletonScale = 0.012f, .walkTimeScale = 1, .meleeTimeScale = 1},
        {.kind = 22, .levelName = "pantShooterZombie", .skeleton = "zombie_pant_shooter", .category = SHOOTER,
         .health = 120, .crossingTime = 120, .gold = 1,
         .meleeDamage = 10, .meleeInterval = 1, .rangedDamage = 10, .rangedInterval = 1, .throwDelay = 0.7f,
         .projectileImage = "m15_weapon.png", .projectileWidth = 0.2f, .muzzleX = 1, .muzzleY = 0.5f,
         .attackSound = "black_witch.mp3",
         .bodyHeight = 0.25f, .skeletonScale = 0.008f, .walkTimeScale = 1, .meleeTimeScale = 1,
         .walkEnd = WalkEnd::MidField},
        {.kind = 23, .levelName = "redIndianZombie", .skeleton = "zombie_redindian", .category = SHOOTER,
         .health = 100, .crossingTime = 90, .gold = 40,
         .meleeDamage = 10, .meleeInterval = 1, .rangedDamage = 10, .rangedInterval = 1, .throwDelay = 0.7f,
         .projectileImage = "m15_weapon.png", .projectileWidth = 0.6f, .muzzleX = 1, .muzzleY = 0.5f,
         .attackSound = "Enemy_Attack.mp3",
         .bodyHeight = 0.25f, .skeletonScale = 0.011f, .walkTimeScale = 1, .meleeTimeScale = 1, .attackToggle = 10,
         .walkEnd = WalkEnd::MidField},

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
    // Whether the kind fires projectiles (innocents never do).
    static constexpr bool hasRangedAttack(int kind) {
        return get(kind).rangedDamage > 0 && get(kind).category != INNOCENT;
    }
};

static_assert(ZombieKindTable::kindForLevelName("banditZombie") == 4);
static_assert(ZombieKindTable::get(12).rangedInterval == 0.45f);
