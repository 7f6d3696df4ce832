#pragma once
// The set-up pose and animations of a skeleton as read from its JSON file, lengths already
// multiplied by the load scale. Plain data; one loaded skeleton is shared by every figure.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "eng/Geometry.h"

namespace eng::skeleton {

struct BoneData {
    std::string name;
    int parent = -1;
    float length = 0.f, x = 0.f, y = 0.f, rotation = 0.f, scaleX = 1.f, scaleY = 1.f;
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment;  // empty: nothing shown
    Color4B color;
};

// A region attachment: a rectangle of the atlas centred on (x, y) in its bone's space.
struct RegionAttachment {
    std::string region;  // the atlas region's name
    float x = 0.f, y = 0.f, rotation = 0.f, width = 0.f, height = 0.f, scaleX = 1.f, scaleY = 1.f;
    Color4B color;
};

// One keyframe; values hold 1 (angle), 2 (x, y) or 4 (r, g, b, a) numbers.
struct Keyframe {
    float time = 0.f;
    float values[4] = {0.f, 0.f, 0.f, 0.f};
    bool stepped = false;
};

struct AttachmentKey {
    float time = 0.f;
    std::string name;  // empty: hide the attachment
};

struct BoneTimelines {
    int bone = 0;
    std::vector<Keyframe> rotate, translate, scale;
};

struct SlotTimelines {
    int slot = 0;
    std::vector<Keyframe> color;
    std::vector<AttachmentKey> attachment;
};

struct AnimationData {
    std::string name;
    float duration = 0.f;
    std::vector<BoneTimelines> bones;
    std::vector<SlotTimelines> slots;
};

class SkeletonData {
public:
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    // The skin in use (the one named "default", else the first): per slot, by name.
    std::vector<std::map<std::string, RegionAttachment>> attachments;
    std::vector<AnimationData> animations;

    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
    const AnimationData* findAnimation(const std::string& name) const;
    const RegionAttachment* findAttachment(int slot, const std::string& name) const;
};

}  // namespace eng::skeleton
