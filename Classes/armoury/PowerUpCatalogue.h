#pragma once
// The armoury's four battle items: what their entries show, what one unit costs in gems and
// what unlocking them costs in gold and time. The battle's own figures for them (damage,
// areas, cool-downs) live with the battle.
#include <array>
#include <cstddef>

struct PowerUpInfo {
    int id;                 // 301..304
    const char* name;
    const char* description;
    const char* icon;
    int priceGems;          // one unit
    int unlockPriceGold;
    int unlockTimeSeconds;
};

class PowerUpCatalogue {
public:
    static constexpr int COUNT = 4;
    static constexpr int FIRST_ID = 301;

    static constexpr std::array<PowerUpInfo, COUNT> ROWS = {{
        {301, "TNT Bomb", "Blasts and gives damage in an area.", "bomb_button.png", 10, 10, 5},
        {302, "Nitro pouch", "Freezes zombies in an area for sometime.", "nitro_button.png", 15, 20, 15},
        {303, "Air stroke", "Call friendly missles for help ", "air_strike.png", 20, 30, 10},
        {304, "Health pack", "Restores 20% of commando health", "health_button.png", 30, 40, 5},
    }};

    static constexpr bool isValid(int id) { return id >= FIRST_ID && id < FIRST_ID + COUNT; }
    // The row of the item, or null for an unknown identifier.
    static constexpr const PowerUpInfo* find(int id) {
        return isValid(id) ? &ROWS[static_cast<std::size_t>(id - FIRST_ID)] : nullptr;
    }
};
