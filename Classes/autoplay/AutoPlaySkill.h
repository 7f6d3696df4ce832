#pragma once
// How well the built-in player plays. Two named rows (casual and skilled) and a family of
// players named by their reaction and aim, "player-0.40-0.30" (add "-pu" for one who uses
// the power-ups), so the balance report can measure the win rate against skill as a curve.
// A player of the family keeps casual's habits but knows what a newcomer learns at once: no
// shot where its line passes the innocent girl, and the weapon bar (it switches to the weapon
// that fires hardest now); its taps come at a rhythm that wanders, as a thumb's does.
#include <array>
#include <optional>
#include <string>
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
    float tapJitter = 0.f;     // standard deviation of the time between taps, in reaction times
};

class AutoPlaySkills {
public:
    static constexpr std::array<AutoPlaySkill, 2> ROWS = {{
        {"casual", 0.4f, 0.3f, false, false, false, false, false, false, false},
        {"skilled", 0.2f, 0.08f, true, true, true, true, true, true, true},
    }};
    static constexpr std::string_view FAMILY_PREFIX = "player-";
    static constexpr std::string_view POWER_UPS_SUFFIX = "-pu";
    // The family's figures are kept to what a person's thumb can do.
    static constexpr float MIN_REACTION = 0.05f, MAX_REACTION = 3.f;
    static constexpr float MAX_AIM_ERROR = 3.f;
    static constexpr float FAMILY_TAP_JITTER = 0.25f;

    static constexpr const AutoPlaySkill* find(std::string_view name) {
        for (const AutoPlaySkill& row : ROWS)
            if (name == row.name) return &row;
        return nullptr;
    }

    // A named row or a player of the family; the returned row's name points into `name`,
    // which must outlive it. Empty for anything else.
    static std::optional<AutoPlaySkill> parse(const std::string& name);
};
