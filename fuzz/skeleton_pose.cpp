// The skeleton reader on any bytes, and every animation it finds posed and played: set-up
// pose, each animation at several times looping and once, mixes between them.
#include <cstdint>
#include <string>

#include "skeleton/AnimationState.h"
#include "skeleton/SkeletonJsonReader.h"
#include "skeleton/SkeletonPose.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace eng::skeleton;
    std::string error;
    auto skeleton = SkeletonJsonReader::read(std::string(reinterpret_cast<const char*>(data), size), 0.5f, error);
    if (!skeleton) return 0;
    SkeletonPose pose(*skeleton);
    pose.setBonesToSetupPose();
    pose.setSlotsToSetupPose();
    pose.updateWorldTransforms();
    AnimationState state;
    const AnimationData* previous = nullptr;
    for (const AnimationData& animation : skeleton->animations) {
        for (float time : {0.f, 0.1f, 1.f, 33.3f, -1.f}) {
            pose.apply(animation, time, true);
            pose.apply(animation, time, false);
            if (previous) pose.applyMix(*previous, time, true, animation, time, false, 0.5f);
            pose.updateWorldTransforms();
        }
        state.set(animation, true);
        state.add(animation, false, 0.2f);
        for (int i = 0; i < 5; ++i) {
            state.update(0.25f);
            state.apply(pose);
        }
        previous = &animation;
    }
    return 0;
}
