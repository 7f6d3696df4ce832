/*
 * Estimates velocities from the change in position between updates and smooths them. Each update
 * builds a new map from the previous one, which drops zombies no longer active, and velocityOf
 * reads the latest result.
 */
#include "autoplay/ZombieMotion.h"

#include "actors/ZombieLayer.h"
#include "battle/_GamePlayLayer.h"

namespace {
// Weight of the newest frame in the smoothed velocity.
constexpr float NEWEST_WEIGHT = 0.3f;
}  // namespace

void ZombieMotion::update(const _GamePlayLayer& battle, double now) {
    std::unordered_map<const ZombieLayer*, Sample> next;
    for (const auto& zombie : battle.getActiveZombies()) {
        Sample sample;
        sample.position = zombie->getPosition();
        sample.at = now;
        auto old = samples_.find(zombie.get());
        // Time must have advanced, or the division by dt would be by zero.
        if (old != samples_.end() && now > old->second.at) {
            const float dt = static_cast<float>(now - old->second.at);
            const eng::Vec2 seen = (sample.position - old->second.position) * (1.f / dt);
            // The first measured velocity is taken whole. Later ones are blended: old 10 and seen
            // 20 give 7 + 6 = 13.
            sample.velocity = old->second.hasVelocity
                                  ? old->second.velocity * (1.f - NEWEST_WEIGHT) + seen * NEWEST_WEIGHT
                                  : seen;
            sample.hasVelocity = true;
        }
        next.emplace(zombie.get(), sample);
    }
    samples_ = std::move(next);
}

eng::Vec2 ZombieMotion::velocityOf(const ZombieLayer* zombie) const {
    auto it = samples_.find(zombie);
    return it == samples_.end() ? eng::Vec2() : it->second.velocity;
}
