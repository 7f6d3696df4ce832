/*
 * Looks up bones, slots and animations by name with a linear search, and attachments through a map
 * per slot, giving -1 or null when nothing matches.
 */
#include "skeleton/SkeletonData.h"

namespace eng::skeleton {
namespace {

template <typename T>
int indexByName(const std::vector<T>& items, const std::string& name) {
    // With duplicate names the first one wins.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace

int SkeletonData::findBone(const std::string& name) const { return indexByName(bones, name); }

int SkeletonData::findSlot(const std::string& name) const { return indexByName(slots, name); }

const AnimationData* SkeletonData::findAnimation(const std::string& name) const {
    int i = indexByName(animations, name);
    return i < 0 ? nullptr : &animations[static_cast<size_t>(i)];
}

const RegionAttachment* SkeletonData::findAttachment(int slot, const std::string& name) const {
    // The range test lets the -1 of a failed findSlot be passed straight in.
    if (slot < 0 || static_cast<size_t>(slot) >= attachments.size()) return nullptr;
    const auto& bySlot = attachments[static_cast<size_t>(slot)];
    auto it = bySlot.find(name);
    return it == bySlot.end() ? nullptr : &it->second;
}

}  // namespace eng::skeleton
