#include "autoplay/AutoPlaySkill.h"

#include <cstdlib>

namespace {
// A decimal figure filling the text exactly, or empty.
std::optional<float> figure(const std::string& text) {
    if (text.empty() || text.size() > 8) return std::nullopt;
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !(value >= 0.f)) return std::nullopt;
    return value;
}
}  // namespace

std::optional<AutoPlaySkill> AutoPlaySkills::parse(const std::string& name) {
    if (const AutoPlaySkill* row = find(name)) return *row;
    if (name.rfind(FAMILY_PREFIX, 0) != 0) return std::nullopt;
    std::string rest = name.substr(FAMILY_PREFIX.size());
    const bool powerUps = rest.size() > POWER_UPS_SUFFIX.size() &&
                          rest.compare(rest.size() - POWER_UPS_SUFFIX.size(), POWER_UPS_SUFFIX.size(), POWER_UPS_SUFFIX) == 0;
    if (powerUps) rest.resize(rest.size() - POWER_UPS_SUFFIX.size());
    const size_t dash = rest.find('-');
    if (dash == std::string::npos) return std::nullopt;
    const auto reaction = figure(rest.substr(0, dash));
    const auto aim = figure(rest.substr(dash + 1));
    if (!reaction || !aim || *reaction < MIN_REACTION || *reaction > MAX_REACTION || *aim > MAX_AIM_ERROR)
        return std::nullopt;
    AutoPlaySkill skill = ROWS[0];
    skill.name = name.c_str();
    skill.reactionSeconds = *reaction;
    skill.aimErrorInHeights = *aim;
    skill.sparesInnocents = true;
    // A player who bought a weapon uses it: the one that fires hardest now, heavy rounds for
    // tough targets, and back to a full clip when one runs dry.
    skill.switchesWeapons = true;
    skill.usesPowerUps = powerUps;
    skill.tapJitter = FAMILY_TAP_JITTER;
    return skill;
}
