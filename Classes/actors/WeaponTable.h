#pragma once
// The seven weapons, one row each: what the hero fires, what the weapon bar loads, what the
// armoury charges to unlock it and which ammunition packs the shop sells. Every screen reads
// its weapon figures from here.
#include <array>
#include <cstddef>

// One ammunition pack of the shop: shots added for a price in gold.
struct AmmoPack {
    int quantity;
    int price;
};

struct WeaponInfo {
    int id;                  // 1..7
    const char* name;        // image stem: "%s_weapon.png", "%s_icon.jpg", "%s.png", ...
    const char* displayName; // the shop's title
    // --- in the hero's hands ---
    int damage;
    int projectilesPerShot;
    bool lobbed;             // flies in an arc and blasts where it lands
    float speedInWidths;     // projectile speed, visible widths per second
    const char* fireSound;
    const char* reloadSound; // played 0.2 s after the shot, or null
    float firePauseFactor;   // multiplies the hero's fire pause base (then / 100 s)
    float projectileWidth;   // fraction of the hero's width
    float muzzleX;           // fractions of the hero's width and height
    float muzzleY;
    // --- weapon bar ---
    int clipSize;
    float reloadInterval;    // seconds per bullet moved into the clip
    // --- armoury ---
    int unlockPriceGold;     // 0 shows as "FREE"
    int unlockTimeSeconds;
    // --- ammunition shop ---
    std::array<AmmoPack, 3> packs;
};

class WeaponTable {
public:
    static constexpr int COUNT = 7;
    static constexpr int FIRST_ID = 1;
    static constexpr int DEFAULT_WEAPON = 1;
    static constexpr int LOBBED_WEAPON = 4;
    static constexpr float SPREAD_DEGREES = 7.f;

    static constexpr std::array<WeaponInfo, COUNT> ROWS = {{
        {1, "black_witch", "BLACK WITCH", 30, 1, false, 3.5f, "black_witch.mp3", nullptr,
         1.f, 0.25f, 0.8f, 0.37f, 12, 0.5f, 100, 15, {{{20, 300}, {40, 450}, {60, 600}}}},
        {2, "m15", "M15", 30, 1, false, 4.5f, "m15.mp3", nullptr,
         0.2f, 0.25f, 0.9f, 0.24f, 25, 0.3f, 0, 1, {{{100, 1000}, {320, 3000}, {750, 6000}}}},
        {3, "hammer", "HAMMER", 20, 3, false, 4.5f, "hammer.mp3", "shotgun_reload.mp3",
         0.5f, 0.25f, 1.2f, 0.3f, 3, 1.f, 5000, 15, {{{10, 200}, {30, 500}, {50, 800}}}},
        {4, "barruda", "BARRUDA", 35, 1, true, 2.25f, "barruda.mp3", nullptr,
         1.f, 0.25f, 0.8f, 0.36f, 3, 1.f, 10000, 15, {{{5, 500}, {10, 900}, {20, 1600}}}},
        {5, "gold_boy", "BOY", 100, 1, false, 4.5f, "gold_boy.mp3", nullptr,
         0.5f, 0.5f, 0.9f, 0.34f, 3, 1.5f, 15000, 15, {{{10, 2000}, {30, 5400}, {50, 7500}}}},
        {6, "eagle_eyes", "EAGLE", 120, 1, false, 4.5f, "eagle_eyes.mp3", "shotgun_reload.mp3",
         0.5f, 0.25f, 1.2f, 0.34f, 1, 1.5f, 20000, 15, {{{5, 1500}, {10, 2500}, {20, 4000}}}},
        {7, "bazooka", "BAZOOKA", 150, 1, false, 4.5f, "bazooka.mp3", nullptr,
         1.f, 0.25f, 0.9f, 0.3f, 7, 2.f, 50000, 15, {{{10, 4000}, {30, 10000}, {50, 15000}}}},
    }};

    // The weapon bar's stand-in for an identifier outside 1..7: barruda's name and
    // ammunition, a clip of 5 and a reload interval of 2 s.
    static constexpr int FALLBACK_CLIP_SIZE = 5;
    static constexpr float FALLBACK_RELOAD_INTERVAL = 2.f;
    static constexpr int FALLBACK_ID = 4;

    static constexpr bool isValid(int id) { return id >= FIRST_ID && id < FIRST_ID + COUNT; }
    // The row of the weapon, or null for an unknown identifier.
    static constexpr const WeaponInfo* find(int id) {
        return isValid(id) ? &ROWS[static_cast<std::size_t>(id - FIRST_ID)] : nullptr;
    }
    // The row of the weapon; an unknown identifier reads as the fallback (barruda's) row.
    static constexpr const WeaponInfo& get(int id) {
        return ROWS[static_cast<std::size_t>((isValid(id) ? id : FALLBACK_ID) - FIRST_ID)];
    }
    static constexpr const char* name(int id) { return get(id).name; }
    static constexpr int clipSize(int id) { return isValid(id) ? get(id).clipSize : FALLBACK_CLIP_SIZE; }
    static constexpr float reloadInterval(int id) {
        return isValid(id) ? get(id).reloadInterval : FALLBACK_RELOAD_INTERVAL;
    }
    // The identifier whose ammunition key this weapon uses.
    static constexpr int ammoId(int id) { return isValid(id) ? id : FALLBACK_ID; }
};
