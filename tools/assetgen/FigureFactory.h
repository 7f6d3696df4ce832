/*
 * Turns one SkeletonEntry into one Figure, with build as the single public way in and the private
 * makers behind it. The class holds no data and its methods are const, so calls share no state.
 */
#pragma once

#include "Figure.h"
#include "SkeletonEntry.h"

namespace assetgen {

// Builds the limbs and bones of each skeleton entry: zombies by silhouette, heroes, faces and effects.
class FigureFactory {
public:
    Figure build(const SkeletonEntry& entry) const;

private:
    Figure humanoid(const SkeletonEntry& entry) const;
    Figure scorpion(const SkeletonEntry& entry) const;
    Figure quadruped(const SkeletonEntry& entry, bool rider) const;
    Figure helicopter(const SkeletonEntry& entry) const;
    Figure jet(const SkeletonEntry& entry) const;
    Figure bulldozer(const SkeletonEntry& entry) const;
    Figure igloo(const SkeletonEntry& entry) const;
    Figure hero(const SkeletonEntry& entry) const;
    Figure face(const SkeletonEntry& entry) const;
    Figure effect(const SkeletonEntry& entry) const;
    // Changes f in place, as addHat does, so the figure must exist before either is called.
    void addProp(Figure& f, const SkeletonEntry& entry, float h, float armLength, float armAngle) const;
    void addHat(Figure& f, const SkeletonEntry& entry, float headSize) const;
};

}  // namespace assetgen
