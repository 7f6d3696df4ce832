#pragma once
// How well the built-in player plays: the two skills the balance report measures, one row
// each. The casual row is a thumb that reacts late, aims roughly and never opens a menu; the
// skilled row is a player who knows the game.
#include <array>
#include <optional>
#include <string_view>

struct AutoPlaySkill {
    const char* name;
    float reactionSeconds;     // from seeing a target to the tap landing
    float aimErrorInHeights;   // standard deviation of the aim, in the target's heights
    bool leadsTargets;         // aims where the target will be when the shot arrives
    bool picksDangerFirst;     // shooters and whatever is closest to the hero first
    bool sparesInnocents;      // holds a shot whose line passes an innocent
    bool waitsForFirePause;    // taps only when the hero can fire again
    bool switchesWeapons;      // by what is left in the clip and what the target needs
    bool reloadsOnPurpose;     // stops tapping to let the clip fill while nothing is close
    bool usesPowerUps;
};

class AutoPlaySkills {
public:
    static constexpr std::array<AutoPlaySkill, 2> ROWS = {{
        {"casual", 0.4f, 0.3f, false, false, false, false, false, false, false},
        {"skilled", 0.2f, 0.08f, true, true, true, true, true, true, true},
    }};

    static constexpr const AutoPlaySkill* find(std::string_view name) {
        for (const AutoPlaySkill& row : ROWS)
            if (name == row.name) return &row;
        return nullptr;
    }
};
