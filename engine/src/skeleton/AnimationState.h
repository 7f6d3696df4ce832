#pragma once
// Which animation plays on the figure's track, how far it is, what is queued after it and the
// cross-fade from the one before.
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "skeleton/SkeletonData.h"
#include "skeleton/SkeletonPose.h"

namespace eng::skeleton {

class AnimationState {
public:
    struct Entry {
        const AnimationData* animation = nullptr;
        bool loop = false;
        float time = 0.f;   // seconds played (scaled time)
        float delay = 0.f;  // queued: starts when the entry before has played this long
        bool completed = false;
    };

    void setMix(const std::string& from, const std::string& to, float duration);
    float mixDuration(const std::string& from, const std::string& to) const;

    // Starts the animation now, fading from the current one when a mix is set.
    void set(const AnimationData& animation, bool loop);
    // Plays the animation after the last queued one: delay <= 0 means at its end (plus delay),
    // a positive delay means that long after it starts.
    void add(const AnimationData& animation, bool loop, float delay);
    void clear();

    // Advances by dt; returns the names of animations that reached their end in this step
    // (each loop end counts for looping ones).
    std::vector<std::string> update(float dt);
    void apply(SkeletonPose& pose);

    const Entry* current() const { return hasCurrent_ ? &current_ : nullptr; }
    bool isComplete() const;

private:
    void start(Entry entry);
    float queueDelay(const Entry& before, float delay) const;

    std::map<std::pair<std::string, std::string>, float> mixes_;
    Entry current_;
    bool hasCurrent_ = false;
    Entry from_;  // the animation faded out of
    bool fading_ = false;
    float mixTime_ = 0.f, mixDuration_ = 0.f;
    // Entries waiting, with their delay as given; resolved when each comes next.
    std::deque<Entry> queue_;
};

}  // namespace eng::skeleton
