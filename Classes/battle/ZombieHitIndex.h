#pragma once
// A broad phase for the projectile pass: the zombies' boxes bucketed by x, so that each
// projectile is tested only against the zombies that stand where it is.
#include <cstddef>
#include <vector>

#include "eng/Geometry.h"

class ZombieHitIndex {
public:
    // Buckets of about the given width between the boxes' leftmost and rightmost x.
    void build(const std::vector<eng::Rect>& boxes, float bucketWidth);
    // Indices of the boxes that may overlap the x range, ascending, each once.
    void candidates(float minX, float maxX, std::vector<size_t>& out) const;

private:
    size_t bucketOf(float x) const;
    float minX_ = 0.f;
    float bucketWidth_ = 1.f;
    std::vector<std::vector<size_t>> buckets_;
    mutable std::vector<size_t> seenStamp_;
    mutable size_t stamp_ = 0;
};
