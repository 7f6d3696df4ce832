#pragma once
// The four commandos, one row each: the battle figures of the hero and what the armoury
// shows and charges for them.
#include <array>
#include <cstddef>

struct HeroInfo {
    int id;                   // 101..104
    const char* name;         // "John", ...
    const char* skeletonPrefix; // "hero1": battle animations "%s_%s_stand" and the face skeleton
    int health;
    int firePauseBase;        // times the weapon's factor / 100 = seconds between shots
    int shownFigure;          // third figure on the armoury entry, shown only
    const char* bagName;      // "%s_bag_icon.png"
    const char* description;
    int unlockPriceGems;
    int unlockTimeSeconds;
    float portraitScale;      // face skeleton scale factor
};

class HeroTable {
public:
    static constexpr int COUNT = 4;
    static constexpr int FIRST_ID = 101;
    static constexpr int DEFAULT_HERO = 101;

    // Every commando shares one skeleton; the animation names pick the figure and weapon.
    static constexpr const char* BATTLE_SKELETON = "all_heroes_animation_american";

    static constexpr std::array<HeroInfo, COUNT> ROWS = {{
        {101, "John", "hero1", 1000, 120, 4, "sword_man",
         "Agile and quick with weapons. First choice of any defence.", 1, 5, 0.0025f},
        {102, "Simon", "hero2", 2000, 100, 6, "gondorf",
         "Packs extra health and armor. Can absorb heavy damage.", 300, 120, 0.0045f},
        {103, "Kitty", "hero3", 1500, 150, 3, "archer",
         "Sharp as a knife, quick as a bullet. They dont fire faster than her.", 500, 20, 0.005f},
        {104, "Roy", "hero4", 3000, 80, 10, "commando",
         "The toughest black commando. Will stand tall for long time.", 1000, 240, 0.0075f},
    }};

    // What the shop and the loading screen use for an identifier outside 101..104.
    static constexpr const char* FALLBACK_SKELETON_PREFIX = "hero1";
    static constexpr const char* FALLBACK_BAG_NAME = "sword_man";
    static constexpr float FALLBACK_PORTRAIT_SCALE = 0.0013f;

    static constexpr bool isValid(int id) { return id >= FIRST_ID && id < FIRST_ID + COUNT; }
    // The row of the commando, or null for an unknown identifier.
    static constexpr const HeroInfo* find(int id) {
        return isValid(id) ? &ROWS[static_cast<std::size_t>(id - FIRST_ID)] : nullptr;
    }
    // The row of the commando; an unknown identifier reads as commando 101.
    static constexpr const HeroInfo& get(int id) {
        return ROWS[static_cast<std::size_t>((isValid(id) ? id : DEFAULT_HERO) - FIRST_ID)];
    }
    static constexpr const char* skeletonPrefix(int id) {
        return isValid(id) ? get(id).skeletonPrefix : FALLBACK_SKELETON_PREFIX;
    }
    static constexpr const char* bagName(int id) { return isValid(id) ? get(id).bagName : FALLBACK_BAG_NAME; }
    static constexpr float portraitScale(int id) {
        return isValid(id) ? get(id).portraitScale : FALLBACK_PORTRAIT_SCALE;
    }
};
