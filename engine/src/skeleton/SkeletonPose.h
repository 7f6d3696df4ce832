#pragma once
// The current pose of one figure: local and world values of its bones and the colour and
// attachment of its slots. Animations write only the channels (rotation, translation, scale,
// colour, attachment) they key, so what code set on other channels holds.
#include <optional>
#include <string>
#include <vector>

#include "eng/Skeleton.h"
#include "skeleton/SkeletonData.h"

namespace eng::skeleton {

struct SlotPose {
    Color4B color;
    std::string attachment;
};

class SkeletonPose {
public:
    explicit SkeletonPose(const SkeletonData& data);

    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    // The animation's keyed channels at the time (wrapped when looping, held at the end
    // otherwise).
    void apply(const AnimationData& animation, float time, bool loop);
    // A cross-fade: channels keyed by either animation blend linearly from `from`'s value to
    // `to`'s, with the set-up pose standing in for the one that does not key a channel.
    void applyMix(const AnimationData& from, float fromTime, bool fromLoop,
                  const AnimationData& to, float toTime, bool toLoop, float alpha);
    // Bones' world transforms from their local values, parents first.
    void updateWorldTransforms();

    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    const std::vector<SlotPose>& slots() const { return slots_; }

private:
    // What one animation says about each bone and slot at one time; absent = not keyed.
    struct BoneSample {
        std::optional<float> rotation;
        std::optional<Vec2> translation, scale;
    };
    struct SlotSample {
        std::optional<Color4B> color;
        std::optional<std::string> attachment;
    };
    struct Sample {
        std::vector<BoneSample> bones;
        std::vector<SlotSample> slots;
    };

    void sample(const AnimationData& animation, float time, bool loop, Sample& out) const;
    void writeBone(size_t i, const BoneSample& from, const BoneSample& to, float alpha);
    void writeSlot(size_t i, const SlotSample& from, const SlotSample& to, float alpha);

    const SkeletonData& data_;
    std::vector<Bone> bones_;
    std::vector<SlotPose> slots_;
    Sample fromSample_, toSample_;  // reused scratch space
};

}  // namespace eng::skeleton
