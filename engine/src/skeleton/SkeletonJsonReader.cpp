/*
 * Turns the JSON text of a skeleton into a SkeletonData, scaling lengths on the way. The parts are
 * read in a fixed order, since slots refer to bones by index, and the skin and animations look up
 * slots and bones in the data already filled in. A fault in the structure throws a ReadError,
 * which read turns into an error text and a null result. Smaller gaps are tolerated: a missing
 * number gets a default, and an unknown slot in the skin or an attachment type that is not drawn
 * is skipped.
 */
#include "skeleton/SkeletonJsonReader.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace eng::skeleton {
namespace {

using nlohmann::json;

// A structural fault: the file cannot be a skeleton.
struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A float from any JSON number; out of range or absent gives the fallback.
float toFloat(const json& value, float fallback) {
    if (!value.is_number()) return fallback;
    double d = value.get<double>();
    // The 1e30 limit lies well below the largest float, about 3.4e38, so the cast stays finite and
    // there is room for multiplying by the load scale.
    return std::isfinite(d) && std::fabs(d) < 1e30 ? static_cast<float>(d) : fallback;
}

float number(const json& object, const char* key, float fallback) {
    auto it = object.find(key);
    return it == object.end() ? fallback : toFloat(*it, fallback);
}

std::string text(const json& object, const char* key) {
    auto it = object.find(key);
    // Absent, null and non-string values all give an empty string, which callers treat as not
    // given.
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

int hexByte(const std::string& hex, size_t at) {
    // Relies on color having checked the length and digits: stoi throws when it finds no digit and
    // stops early at a bad one.
    return std::stoi(hex.substr(at, 2), nullptr, 16);
}

// "rrggbbaa" (alpha optional); white when absent or unreadable.
Color4B color(const json& object, const char* key) {
    std::string hex = text(object, key);
    if (hex.size() != 6 && hex.size() != 8) return Color4B();
    if (hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return Color4B();
    auto channel = [&](size_t i) { return static_cast<uint8_t>(hexByte(hex, i)); };
    // For example, ff8000 gives 255, 128, 0 and, with no alpha pair, 255.
    return Color4B(channel(0), channel(2), channel(4), hex.size() == 8 ? channel(6) : 255);
}

const json& member(const json& object, const char* key) {
    // One shared null value, so that a reference can be returned for a missing key. Callers see a
    // missing key and an explicit null alike.
    static const json none;
    auto it = object.find(key);
    return it == object.end() ? none : *it;
}

std::vector<BoneData> readBones(const json& root, float scale) {
    const json& list = member(root, "bones");
    // Bones are the one part that must be present; slots, skins and animations may be missing.
    if (!list.is_array() || list.empty()) throw ReadError("no \"bones\" list");
    std::vector<BoneData> bones;
    for (const json& entry : list) {
        if (!entry.is_object()) throw ReadError("a bone is not an object");
        BoneData bone;
        bone.name = text(entry, "name");
        if (bone.name.empty()) throw ReadError("a bone has no name");
        std::string parent = text(entry, "parent");
        if (!parent.empty()) {
            // Only bones already read are searched, so a parent must come before its children in
            // the file. A parent's index is therefore smaller than its child's, which rules out
            // cycles and lets a single forward pass visit parents first.
            auto it = std::find_if(bones.begin(), bones.end(),
                                   [&](const BoneData& b) { return b.name == parent; });
            if (it == bones.end()) throw ReadError("bone " + bone.name + " has an unknown parent");
            bone.parent = static_cast<int>(it - bones.begin());
        }
        // Only lengths and positions take the load scale; rotation and the scale factors have no
        // length unit.
        bone.length = number(entry, "length", 0.f) * scale;
        bone.x = number(entry, "x", 0.f) * scale;
        bone.y = number(entry, "y", 0.f) * scale;
        bone.rotation = number(entry, "rotation", 0.f);
        bone.scaleX = number(entry, "scaleX", 1.f);
        bone.scaleY = number(entry, "scaleY", 1.f);
        bones.push_back(std::move(bone));
    }
    return bones;
}

std::vector<SlotData> readSlots(const json& root, const std::vector<BoneData>& bones) {
    const json& list = member(root, "slots");
    std::vector<SlotData> slots;
    if (list.is_null()) return slots;
    if (!list.is_array()) throw ReadError("\"slots\" is not a list");
    for (const json& entry : list) {
        if (!entry.is_object()) throw ReadError("a slot is not an object");
        SlotData slot;
        slot.name = text(entry, "name");
        std::string bone = text(entry, "bone");
        auto it = std::find_if(bones.begin(), bones.end(),
                               [&](const BoneData& b) { return b.name == bone; });
        if (slot.name.empty() || it == bones.end())
            throw ReadError("slot " + slot.name + " has no known bone");
        slot.bone = static_cast<int>(it - bones.begin());
        slot.attachment = text(entry, "attachment");
        slot.color = color(entry, "color");
        // The position in this list is the slot index used by attachments and SlotTimelines.
        slots.push_back(std::move(slot));
    }
    return slots;
}

// The attachments object of the skin to use: "default", else the first one.
const json* chooseSkin(const json& root) {
    const json& skins = member(root, "skins");
    if (skins.is_object()) {
        // The const operator[] needs an existing key, hence the contains test first.
        if (skins.contains("default")) return &skins["default"];
        // nlohmann's json keeps object keys sorted, so the first skin here is the first by name,
        // not by place in the file.
        return skins.empty() ? nullptr : &*skins.begin();
    }
    if (skins.is_array()) {
        const json* first = nullptr;
        for (const json& skin : skins) {
            if (!skin.is_object()) continue;
            const json& attachments = member(skin, "attachments");
            if (!attachments.is_object()) continue;
            if (text(skin, "name") == "default") return &attachments;
            // Skins without an attachments object were skipped above, so the fallback is the first
            // one that has such an object.
            if (!first) first = &attachments;
        }
        return first;
    }
    return nullptr;
}

RegionAttachment readRegion(const std::string& key, const json& entry, float scale) {
    RegionAttachment region;
    // "path" names the atlas region when it differs from the attachment's own name.
    region.region = text(entry, "path");
    // The order is path, then name, then key: an entry under the key hat with only the name hat2
    // uses the region hat2.
    if (region.region.empty()) region.region = text(entry, "name");
    if (region.region.empty()) region.region = key;
    region.x = number(entry, "x", 0.f) * scale;
    region.y = number(entry, "y", 0.f) * scale;
    region.rotation = number(entry, "rotation", 0.f);
    region.width = number(entry, "width", 0.f) * scale;
    region.height = number(entry, "height", 0.f) * scale;
    region.scaleX = number(entry, "scaleX", 1.f);
    region.scaleY = number(entry, "scaleY", 1.f);
    region.color = color(entry, "color");
    return region;
}

std::vector<std::map<std::string, RegionAttachment>> readSkin(const json& root,
                                                              const SkeletonData& data,
                                                              float scale) {
    // One map per slot, even when no skin is found, so that slot indexes stay valid for
    // attachments.
    std::vector<std::map<std::string, RegionAttachment>> out(data.slots.size());
    const json* skin = chooseSkin(root);
    if (!skin || !skin->is_object()) return out;
    for (const auto& [slotName, attachments] : skin->items()) {
        int slot = data.findSlot(slotName);
        if (slot < 0 || !attachments.is_object()) continue;
        for (const auto& [name, entry] : attachments.items()) {
            if (!entry.is_object()) continue;
            std::string type = text(entry, "type");
            if (!type.empty() && type != "region") continue;  // meshes, boxes, ...: not drawn
            out[static_cast<size_t>(slot)][name] = readRegion(name, entry, scale);
        }
    }
    return out;
}

// Anything but "stepped" (linear, or a Bézier given as numbers) reads as linear.
bool isStepped(const json& key) { return text(key, "curve") == "stepped"; }

const json& keyList(const json& timelines, const char* name) {
    const json& list = member(timelines, name);
    // A missing timeline passes as null and yields no keys in the readers; any other type but a
    // list is refused.
    if (!list.is_null() && !list.is_array()) throw ReadError(std::string("timeline ") + name + " is not a list");
    return list;
}

template <typename Fill>
std::vector<Keyframe> readKeys(const json& list, Fill fill) {
    std::vector<Keyframe> keys;
    if (!list.is_array()) return keys;
    for (const json& entry : list) {
        if (!entry.is_object()) throw ReadError("a keyframe is not an object");
        Keyframe key;
        key.time = number(entry, "time", 0.f);
        key.stepped = isStepped(entry);
        fill(entry, key);
        keys.push_back(key);
    }
    // Puts the keys in time order whatever order the file has; the sort is stable, so keys with
    // the same time keep their file order.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    return keys;
}

BoneTimelines readBoneTimelines(int bone, const json& timelines, float scale) {
    BoneTimelines out;
    out.bone = bone;
    out.rotate = readKeys(keyList(timelines, "rotate"), [](const json& e, Keyframe& k) {
        // The angle may be given as value or as angle, and value wins when both are there.
        k.values[0] = e.contains("value") ? number(e, "value", 0.f) : number(e, "angle", 0.f);
    });
    out.translate = readKeys(keyList(timelines, "translate"), [scale](const json& e, Keyframe& k) {
        k.values[0] = number(e, "x", 0.f) * scale;
        k.values[1] = number(e, "y", 0.f) * scale;
    });
    out.scale = readKeys(keyList(timelines, "scale"), [](const json& e, Keyframe& k) {
        // Defaults to 1 so that a missing axis leaves the size alone, and is not multiplied by the
        // load scale.
        k.values[0] = number(e, "x", 1.f);
        k.values[1] = number(e, "y", 1.f);
    });
    return out;
}

SlotTimelines readSlotTimelines(int slot, const json& timelines) {
    SlotTimelines out;
    out.slot = slot;
    // Newer exports call the colour timeline "rgba".
    const json& colours = timelines.contains("rgba") ? keyList(timelines, "rgba") : keyList(timelines, "color");
    out.color = readKeys(colours, [](const json& e, Keyframe& k) {
        // The key read from each entry is color even in an rgba timeline. The channels stay on the
        // 0 to 255 scale.
        Color4B c = color(e, "color");
        k.values[0] = c.r;
        k.values[1] = c.g;
        k.values[2] = c.b;
        k.values[3] = c.a;
    });
    const json& attachments = keyList(timelines, "attachment");
    if (attachments.is_array()) {
        for (const json& entry : attachments) {
            if (!entry.is_object()) throw ReadError("a keyframe is not an object");
            // A null or missing name becomes empty, which stands for hiding the attachment.
            out.attachment.push_back({number(entry, "time", 0.f), text(entry, "name")});
        }
        std::stable_sort(out.attachment.begin(), out.attachment.end(),
                         [](const AttachmentKey& a, const AttachmentKey& b) { return a.time < b.time; });
    }
    return out;
}

// Largest "time" of any keyframe anywhere in the animation, including timelines we do not
// play (events, draw order, ...), as the exporting tool counts them all. A walk with its own
// stack: a file nested thousands deep must not run the program out of stack.
float largestKeyTime(const json& node) {
    // Starts at 0, so negative times are ignored and an animation without keys has a duration of
    // 0.
    float largest = 0.f;
    std::vector<const json*> pending{&node};
    while (!pending.empty()) {
        // The reference is to the JSON value, not to the stack's element, so it outlives pop_back
        // and the pushes below.
        const json& current = *pending.back();
        pending.pop_back();
        if (current.is_object()) {
            auto it = current.find("time");
            if (it != current.end()) largest = std::max(largest, toFloat(*it, 0.f));
        }
        if (current.is_structured()) {
            for (const json& child : current) pending.push_back(&child);
        }
    }
    return largest;
}

AnimationData readAnimation(const std::string& name, const json& entry, const SkeletonData& data,
                            float scale) {
    if (!entry.is_object()) throw ReadError("animation " + name + " is not an object");
    AnimationData animation;
    animation.name = name;
    // Taken over the whole entry: with bone keys up to 1.0 and an event at 1.5, the duration is
    // 1.5.
    animation.duration = largestKeyTime(entry);
    const json& bones = member(entry, "bones");
    if (bones.is_object()) {
        for (const auto& [boneName, timelines] : bones.items()) {
            int bone = data.findBone(boneName);
            // Timelines for an unknown bone are skipped, yet their times have counted in the
            // duration.
            if (bone >= 0 && timelines.is_object())
                animation.bones.push_back(readBoneTimelines(bone, timelines, scale));
        }
    }
    const json& slots = member(entry, "slots");
    if (slots.is_object()) {
        for (const auto& [slotName, timelines] : slots.items()) {
            int slot = data.findSlot(slotName);
            if (slot >= 0 && timelines.is_object())
                animation.slots.push_back(readSlotTimelines(slot, timelines));
        }
    }
    return animation;
}

std::vector<AnimationData> readAnimations(const json& root, const SkeletonData& data, float scale) {
    std::vector<AnimationData> out;
    const json& animations = member(root, "animations");
    if (animations.is_null()) return out;
    if (!animations.is_object()) throw ReadError("\"animations\" is not an object");
    for (const auto& [name, entry] : animations.items())
        out.push_back(readAnimation(name, entry, data, scale));
    return out;
}

}  // namespace

std::shared_ptr<const SkeletonData> SkeletonJsonReader::read(const std::string& source,
                                                             float scale, std::string& error) {
    // The false turns off exceptions, so bad text comes back as a discarded value.
    json root = json::parse(source, nullptr, false);
    if (root.is_discarded()) {
        error = "not valid JSON";
        return nullptr;
    }
    if (!root.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    try {
        auto data = std::make_shared<SkeletonData>();
        data->bones = readBones(root, scale);
        data->slots = readSlots(root, data->bones);
        data->attachments = readSkin(root, *data, scale);
        data->animations = readAnimations(root, *data, scale);
        return data;
    } catch (const std::exception& e) {
        // Reached by ReadError and anything else derived from std::exception; the half-filled data
        // is dropped with its shared_ptr.
        error = e.what();
        return nullptr;
    }
}

}  // namespace eng::skeleton
