/*
 * Plays one animation at a time, with a queue behind it and a fade from the animation before.
 * update moves the clocks on and may promote one queued entry, and apply then poses the skeleton
 * from the result. Every change of animation passes through start, which sets up the fade. Entries
 * keep plain pointers to AnimationData, so that data must outlive its use here.
 */
#include "skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

namespace eng::skeleton {

void AnimationState::setMix(const std::string& from, const std::string& to, float duration) {
    mixes_[{from, to}] = std::max(0.f, duration);
}

float AnimationState::mixDuration(const std::string& from, const std::string& to) const {
    auto it = mixes_.find({from, to});
    return it == mixes_.end() ? 0.f : it->second;
}

void AnimationState::start(Entry entry) {
    if (hasCurrent_) {
        // Even without a mix the old animation is "faded" over zero seconds, so that what
        // only it keyed goes back to the set-up pose.
        from_ = current_;
        fading_ = true;
        mixTime_ = 0.f;
        mixDuration_ = mixDuration(current_.animation->name, entry.animation->name);
    }
    current_ = entry;
    current_.completed = false;
    hasCurrent_ = true;
}

void AnimationState::set(const AnimationData& animation, bool loop) {
    queue_.clear();
    start({&animation, loop, 0.f, 0.f, false});
}

float AnimationState::queueDelay(const Entry& before, float delay) const {
    // With a duration of 2, a delay of -0.5 gives 1.5, and a delay of -3 gives 0.
    return delay > 0.f ? delay : std::max(0.f, before.animation->duration + delay);
}

void AnimationState::add(const AnimationData& animation, bool loop, float delay) {
    if (!hasCurrent_) {
        start({&animation, loop, 0.f, 0.f, false});
        return;
    }
    queue_.push_back({&animation, loop, 0.f, delay, false});
}

void AnimationState::clear() {
    queue_.clear();
    // current_ and from_ keep their old values; the flags stop them from being read.
    hasCurrent_ = false;
    fading_ = false;
}

std::vector<std::string> AnimationState::update(float dt) {
    std::vector<std::string> completed;
    if (!hasCurrent_) return completed;
    dt = std::max(dt, 0.f);
    if (fading_) {
        from_.time += dt;
        mixTime_ += dt;
    }
    float before = current_.time;
    current_.time += dt;
    float duration = current_.animation->duration;
    if (!current_.loop && !current_.completed && current_.time >= duration) {
        current_.completed = true;
        completed.push_back(current_.animation->name);
    } else if (current_.loop && duration > 0.f &&
               std::floor(before / duration) < std::floor(current_.time / duration)) {
        // With a duration of 2, going from 1.5 to 2.5 takes the floor from 0 to 1, so a loop end
        // is reported.
        completed.push_back(current_.animation->name);
    }
    if (!queue_.empty()) {
        float delay = queueDelay(current_, queue_.front().delay);
        if (current_.time >= delay) {
            Entry next = queue_.front();
            queue_.pop_front();
            // A delay of 2 reached at 2.25 starts the next one at 0.25.
            next.time = current_.time - delay;  // the overshoot belongs to the new one
            next.delay = 0.f;
            start(next);
        }
    }
    return completed;
}

void AnimationState::apply(SkeletonPose& pose) {
    if (!hasCurrent_) return;
    if (!fading_) {
        pose.apply(*current_.animation, current_.time, current_.loop);
        return;
    }
    float alpha = mixDuration_ > 0.f ? std::min(1.f, mixTime_ / mixDuration_) : 1.f;
    pose.applyMix(*from_.animation, from_.time, from_.loop, *current_.animation, current_.time,
                  current_.loop, alpha);
    // The fade ends only after a mix at full weight was applied, so even a zero-length mix goes
    // through applyMix once.
    if (alpha >= 1.f) fading_ = false;
}

bool AnimationState::isComplete() const {
    if (!hasCurrent_) return true;
    return !current_.loop && current_.time >= current_.animation->duration;
}

}  // namespace eng::skeleton
