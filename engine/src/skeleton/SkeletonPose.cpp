/*
 * Poses a skeleton in two stages: sampling fills a scratch record with the channels an animation
 * keys at one time, then the write functions blend two such records into the bones and slots. A
 * plain apply is the same blend with an empty first record and a weight of 1. Keys for rotation,
 * translation and scale are relative to the set-up pose, while colour and attachment keys replace
 * it. Applying leaves world transforms stale, so updateWorldTransforms must run before they are
 * read. The skeleton data is held by reference and has to outlive the pose.
 */
#include "skeleton/SkeletonPose.h"

#include <algorithm>
#include <cmath>

namespace eng::skeleton {
namespace {

constexpr float DEGREES_TO_RADIANS = 3.14159265358979323846f / 180.f;

// At t = 1 exactly the target, so a finished fade leaves no rounding behind.
float lerp(float a, float b, float t) { return t >= 1.f ? b : a + (b - a) * t; }

Vec2 lerp(Vec2 a, Vec2 b, float t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)}; }

// Clamps before the cast, so an overshoot such as 300 becomes 255 instead of wrapping round to 44.
uint8_t channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 255.f))); }

Color4B lerp(Color4B a, Color4B b, float t) {
    return {channel(lerp(a.r, b.r, t)), channel(lerp(a.g, b.g, t)), channel(lerp(a.b, b.b, t)),
            channel(lerp(a.a, b.a, t))};
}

// The animation's own clock: wrapped when looping, held at the end otherwise.
float localTime(const AnimationData& animation, float time, bool loop) {
    // Also keeps fmod from a zero divisor, which would give NaN.
    if (animation.duration <= 0.f) return 0.f;
    // With a duration of 2, time 5 gives 1 and time 2 gives 0, so the end of a loop is already its
    // start. Negative times count as 0.
    if (loop) return std::fmod(std::max(time, 0.f), animation.duration);
    return std::clamp(time, 0.f, animation.duration);
}

// Value of the keyframes at the time: linear between keys unless the earlier key is stepped.
void evaluate(const std::vector<Keyframe>& keys, float time, float out[4]) {
    // The keys must be sorted by time and not empty. The search finds the first key strictly
    // later, so a time exactly on a key uses that key as the earlier one.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    // Outside the keyed range nothing is extrapolated: the first or last key's values hold.
    if (next == keys.begin() || next == keys.end()) {
        const Keyframe& held = next == keys.begin() ? keys.front() : keys.back();
        std::copy(held.values, held.values + 4, out);
        return;
    }
    const Keyframe& before = *(next - 1);
    float span = next->time - before.time;
    // Keys at 1 and 3 with values 10 and 30, read at 1.5, give t = 0.25 and the value 15. A
    // stepped key forces t to 0, so its own value stays until the next key.
    float t = before.stepped || span <= 0.f ? 0.f : (time - before.time) / span;
    for (int i = 0; i < 4; ++i) out[i] = lerp(before.values[i], next->values[i], t);
}

// Scales first, then rotates, then moves: the first pair is the turned x axis times scaleX, the
// second the turned y axis times scaleY.
AffineTransform localTransform(const Bone& bone) {
    float radians = bone.rotation * DEGREES_TO_RADIANS;
    float cosine = std::cos(radians), sine = std::sin(radians);
    return {cosine * bone.scaleX, sine * bone.scaleX, -sine * bone.scaleY, cosine * bone.scaleY,
            bone.x, bone.y};
}

}  // namespace

SkeletonPose::SkeletonPose(const SkeletonData& data) : data_(data) {
    bones_.resize(data.bones.size());
    slots_.resize(data.slots.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        bones_[i].name = data.bones[i].name;
        bones_[i].parent = data.bones[i].parent;
    }
    // Sized once here, because sample() indexes these by bone and slot number and never resizes
    // them.
    for (Sample* s : {&fromSample_, &toSample_}) {
        s->bones.resize(bones_.size());
        s->slots.resize(slots_.size());
    }
    // Needs the parents copied above, since it also computes the world transforms.
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void SkeletonPose::setBonesToSetupPose() {
    for (size_t i = 0; i < bones_.size(); ++i) {
        const BoneData& setup = data_.bones[i];
        Bone& bone = bones_[i];
        bone.x = setup.x;
        bone.y = setup.y;
        bone.rotation = setup.rotation;
        bone.scaleX = setup.scaleX;
        bone.scaleY = setup.scaleY;
    }
    updateWorldTransforms();
}

void SkeletonPose::setSlotsToSetupPose() {
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].color = data_.slots[i].color;
        slots_[i].attachment = data_.slots[i].attachment;
    }
}

void SkeletonPose::sample(const AnimationData& animation, float time, bool loop, Sample& out) const {
    // Without this reset, a channel keyed by the previously sampled animation would still count as
    // keyed.
    for (BoneSample& b : out.bones) b = {};
    for (SlotSample& s : out.slots) s = {};
    float t = localTime(animation, time, loop);
    float v[4];
    for (const BoneTimelines& timelines : animation.bones) {
        const BoneData& setup = data_.bones[static_cast<size_t>(timelines.bone)];
        BoneSample& b = out.bones[static_cast<size_t>(timelines.bone)];
        if (!timelines.rotate.empty()) {
            evaluate(timelines.rotate, t, v);
            // A set-up angle of 30 and a key of 15 give 45.
            b.rotation = setup.rotation + v[0];
        }
        if (!timelines.translate.empty()) {
            evaluate(timelines.translate, t, v);
            b.translation = Vec2(setup.x + v[0], setup.y + v[1]);
        }
        if (!timelines.scale.empty()) {
            evaluate(timelines.scale, t, v);
            // Scale keys are factors: a set-up scale of 0.5 and a key of 2 give 1.
            b.scale = Vec2(setup.scaleX * v[0], setup.scaleY * v[1]);
        }
    }
    for (const SlotTimelines& timelines : animation.slots) {
        const SlotData& setup = data_.slots[static_cast<size_t>(timelines.slot)];
        SlotSample& s = out.slots[static_cast<size_t>(timelines.slot)];
        if (!timelines.color.empty()) {
            evaluate(timelines.color, t, v);
            s.color = Color4B(channel(v[0]), channel(v[1]), channel(v[2]), channel(v[3]));
        }
        if (!timelines.attachment.empty()) {
            // Before its first key the slot shows its set-up attachment.
            auto next = std::upper_bound(
                timelines.attachment.begin(), timelines.attachment.end(), t,
                [](float time, const AttachmentKey& k) { return time < k.time; });
            // The key in force is the one before the first later key, so a key at exactly t
            // already counts.
            s.attachment = next == timelines.attachment.begin() ? setup.attachment : (next - 1)->name;
        }
    }
}

// Blends from the samples and the set-up pose, never from the bone's current value, so repeated
// calls do not build up.
void SkeletonPose::writeBone(size_t i, const BoneSample& from, const BoneSample& to, float alpha) {
    const BoneData& setup = data_.bones[i];
    Bone& bone = bones_[i];
    // Angles blend as plain numbers, not the shorter way round: 350 to 10 at one half passes
    // through 180.
    if (from.rotation || to.rotation)
        bone.rotation = lerp(from.rotation.value_or(setup.rotation),
                             to.rotation.value_or(setup.rotation), alpha);
    // If only the old animation keys this, x = 30 with a set-up x of 10 reaches 25 at alpha 0.25
    // and 10 at the end.
    if (from.translation || to.translation) {
        Vec2 p = lerp(from.translation.value_or(Vec2(setup.x, setup.y)),
                      to.translation.value_or(Vec2(setup.x, setup.y)), alpha);
        bone.x = p.x;
        bone.y = p.y;
    }
    if (from.scale || to.scale) {
        Vec2 s = lerp(from.scale.value_or(Vec2(setup.scaleX, setup.scaleY)),
                      to.scale.value_or(Vec2(setup.scaleX, setup.scaleY)), alpha);
        bone.scaleX = s.x;
        bone.scaleY = s.y;
    }
}

void SkeletonPose::writeSlot(size_t i, const SlotSample& from, const SlotSample& to, float alpha) {
    const SlotData& setup = data_.slots[i];
    SlotPose& slot = slots_[i];
    if (from.color || to.color)
        slot.color = lerp(from.color.value_or(setup.color), to.color.value_or(setup.color), alpha);
    // Attachments cannot blend: the new animation's shows at once, the old one's until the
    // fade is over.
    if (to.attachment) slot.attachment = *to.attachment;
    else if (from.attachment) slot.attachment = alpha < 1.f ? *from.attachment : setup.attachment;
}

void SkeletonPose::apply(const AnimationData& animation, float time, bool loop) {
    sample(animation, time, loop, toSample_);
    // The empty first sample keys nothing, and at weight 1 the blend returns the second value
    // exactly.
    for (size_t i = 0; i < bones_.size(); ++i) writeBone(i, {}, toSample_.bones[i], 1.f);
    for (size_t i = 0; i < slots_.size(); ++i) writeSlot(i, {}, toSample_.slots[i], 1.f);
}

void SkeletonPose::applyMix(const AnimationData& from, float fromTime, bool fromLoop,
                            const AnimationData& to, float toTime, bool toLoop, float alpha) {
    // Each side has its own scratch sample, as both must be complete before the blend starts.
    sample(from, fromTime, fromLoop, fromSample_);
    sample(to, toTime, toLoop, toSample_);
    for (size_t i = 0; i < bones_.size(); ++i)
        writeBone(i, fromSample_.bones[i], toSample_.bones[i], alpha);
    for (size_t i = 0; i < slots_.size(); ++i)
        writeSlot(i, fromSample_.slots[i], toSample_.slots[i], alpha);
}

// One pass is enough only while every parent stands before its children in the list; a child
// placed earlier would use its parent's world transform from the previous call. A negative parent
// marks a root.
void SkeletonPose::updateWorldTransforms() {
    for (Bone& bone : bones_) {
        AffineTransform local = localTransform(bone);
        bone.world = bone.parent >= 0 ? bones_[static_cast<size_t>(bone.parent)].world * local : local;
    }
}

}  // namespace eng::skeleton
