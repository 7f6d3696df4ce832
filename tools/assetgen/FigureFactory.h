#pragma once

#include "Figure.h"
#include "SkeletonSpec.h"

namespace assetgen {

// Builds the limbs and bones of each skeleton entry: zombies by silhouette, heroes, faces and effects.
class FigureFactory {
public:
    Figure build(const SkeletonSpec& spec) const;

private:
    Figure humanoid(const SkeletonSpec& spec) const;
    Figure scorpion(const SkeletonSpec& spec) const;
    Figure quadruped(const SkeletonSpec& spec, bool rider) const;
    Figure helicopter(const SkeletonSpec& spec) const;
    Figure jet(const SkeletonSpec& spec) const;
    Figure bulldozer(const SkeletonSpec& spec) const;
    Figure igloo(const SkeletonSpec& spec) const;
    Figure hero(const SkeletonSpec& spec) const;
    Figure face(const SkeletonSpec& spec) const;
    Figure effect(const SkeletonSpec& spec) const;
    void addProp(Figure& f, const SkeletonSpec& spec, float h) const;
    void addHat(Figure& f, const SkeletonSpec& spec, float headSize) const;
};

}  // namespace assetgen
