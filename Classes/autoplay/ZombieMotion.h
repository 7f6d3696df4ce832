#pragma once
// Where each zombie in play is heading: the player watches the field frame by frame and keeps
// a smoothed velocity per zombie, so it can lead a moving target as a person would.
#include <unordered_map>

#include "eng/Geometry.h"

class ZombieLayer;
class _GamePlayLayer;

class ZombieMotion {
public:
    // Samples every active zombie; zombies that left play are forgotten.
    void update(const _GamePlayLayer& battle, double now);
    // Field units per second; zero for a zombie not seen twice yet.
    eng::Vec2 velocityOf(const ZombieLayer* zombie) const;
    void clear() { samples_.clear(); }

private:
    struct Sample {
        eng::Vec2 position;
        eng::Vec2 velocity;
        double at = 0.0;
        bool hasVelocity = false;
    };
    std::unordered_map<const ZombieLayer*, Sample> samples_;
};
