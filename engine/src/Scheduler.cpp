/*
 * Runs per-frame updates and keyed timers for nodes, one pass over both lists per update call.
 * Everything scheduled for a node shares one reference-counted TargetState, which holds its paused
 * flag. Unscheduling only marks an entry dead, so callbacks may schedule and unschedule while the
 * lists are being walked; compact removes the dead ones at the end of the frame. A frame counter
 * keeps entries added or resumed during a frame from running before the next one.
 */
#include "eng/Scheduler.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace eng {
namespace {
// Lets 60 frames of 1/60 s (summed in floating point) count as one whole second.
constexpr double kEpsilon = 1e-6;

struct TargetState {
    bool paused = false;
    // Live timers and update entries that share this state; at zero the state is erased.
    unsigned uses = 0;
    // A target resumed during a frame (say, a scene entering in the swap) starts next frame.
    uint64_t resumedFrame = 0;
};

struct Timer {
    Node* target = nullptr;
    // Points into Impl::targets, whose elements stay put when the map rehashes; it may dangle once
    // the timer is dead.
    TargetState* state = nullptr;
    std::string key;
    TimerCallback callback;
    double interval = 0.0;
    unsigned repeat = 0;
    double delay = 0.0;
    double elapsed = 0.0;
    unsigned timesFired = 0;
    bool delayDone = true;
    uint64_t frameAdded = 0;
    bool dead = false;
};

struct UpdateEntry {
    Node* target = nullptr;
    TargetState* state = nullptr;
    uint64_t frameAdded = 0;
    bool dead = false;
};
}  // namespace

struct Scheduler::Impl {
    std::unordered_map<const Node*, TargetState> targets;
    // Timers are boxed so a callback's own timer stays put while others are added.
    std::vector<std::unique_ptr<Timer>> timers;
    std::vector<UpdateEntry> updates;
    uint64_t frame = 0;
    bool frameOpen = false;
    bool anyDead = false;

    TargetState* acquire(const Node* target, bool paused) {
        TargetState& state = targets[target];
        state.paused = paused;
        ++state.uses;
        return &state;
    }

    void release(const Node* target) {
        auto it = targets.find(target);
        if (it != targets.end() && --it->second.uses == 0) targets.erase(it);
    }

    Timer* findTimer(const std::string& key, const Node* target) const {
        for (const auto& t : timers) {
            if (!t->dead && t->target == target && t->key == key) return t.get();
        }
        return nullptr;
    }

    void killTimer(Timer& t) {
        t.dead = true;
        anyDead = true;
        release(t.target);
    }

    void killUpdate(UpdateEntry& u) {
        u.dead = true;
        anyDead = true;
        release(u.target);
    }

    // Tests dead first: release may already have erased the state of a dead entry, so the pointer
    // must not be followed then.
    bool runsThisFrame(bool dead, const TargetState* state, uint64_t added) const {
        return !dead && added < frame && !state->paused && state->resumedFrame < frame;
    }

    // Fires at most once per frame and carries the surplus over: with interval 1, a dt of 2.5
    // fires once and leaves 1.5, so the next frame fires again. The first firing waits for the
    // delay, if there is one, instead of the interval. With interval 0 nothing carries over.
    void tick(Timer& t, float dt) {
        t.elapsed += dt;
        double threshold = t.delayDone ? t.interval : t.delay;
        if (t.elapsed + kEpsilon < threshold) return;
        float passed = (t.delayDone && t.interval <= 0.0) ? dt : static_cast<float>(threshold);
        // kEpsilon can let a timer fire slightly early; max stops the remainder from going
        // negative.
        t.elapsed = t.interval <= 0.0 ? 0.0 : std::max(0.0, t.elapsed - threshold);
        t.delayDone = true;
        fire(t, passed);
    }

    void fire(Timer& t, float passed) {
        RefPtr<Node> hold(t.target);  // the callback may remove its own node
        ++t.timesFired;
        // repeat counts the firings after the first: 0 fires once, 2 fires three times. Killing
        // before the callback lets it schedule the same key anew, since findTimer skips dead
        // timers.
        if (t.repeat != Node::REPEAT_FOREVER && t.timesFired > t.repeat) killTimer(t);
        t.callback(passed);
    }

    void compact() {
        if (!anyDead) return;
        // Cleared first, because destroying the graveyard may kill more entries, which then wait
        // for the next compact.
        anyDead = false;
        // Destroying callbacks may release nodes that unschedule themselves: do it once the
        // lists are consistent again.
        std::vector<std::unique_ptr<Timer>> graveyard;
        for (auto& t : timers) {
            if (t->dead) graveyard.push_back(std::move(t));
        }
        std::erase_if(timers, [](const std::unique_ptr<Timer>& t) { return !t; });
        std::erase_if(updates, [](const UpdateEntry& u) { return u.dead; });
        graveyard.clear();
    }
};

Scheduler::Scheduler() : impl_(std::make_unique<Impl>()) {}
Scheduler::~Scheduler() = default;

// A node has at most one live update entry; a second call changes nothing, not even the paused
// flag.
void Scheduler::scheduleUpdate(Node* target, bool paused) {
    if (!target) return;
    for (const auto& u : impl_->updates) {
        if (!u.dead && u.target == target) return;
    }
    impl_->updates.push_back({target, impl_->acquire(target, paused), impl_->frame, false});
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto& u : impl_->updates) {
        if (!u.dead && u.target == target) impl_->killUpdate(u);
    }
}

void Scheduler::schedule(TimerCallback callback, Node* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    if (!target || !callback) return;
    // A key already live for this node only gets the new interval; its callback, repeat count,
    // delay and elapsed time stay.
    if (Timer* existing = impl_->findTimer(key, target)) {
        existing->interval = std::max(0.f, interval);
        return;
    }
    auto t = std::make_unique<Timer>();
    t->target = target;
    t->state = impl_->acquire(target, paused);
    t->key = key;
    t->callback = std::move(callback);
    t->interval = std::max(0.f, interval);
    t->repeat = repeat;
    t->delay = std::max(0.f, delay);
    t->delayDone = delay <= 0.f;
    t->frameAdded = impl_->frame;
    impl_->timers.push_back(std::move(t));
}

void Scheduler::unschedule(const std::string& key, Node* target) {
    if (Timer* t = impl_->findTimer(key, target)) impl_->killTimer(*t);
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    return impl_->findTimer(key, target) != nullptr;
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    if (impl_->targets.find(target) == impl_->targets.end()) return;
    for (auto& t : impl_->timers) {
        if (!t->dead && t->target == target) impl_->killTimer(*t);
    }
    unscheduleUpdate(target);
}

void Scheduler::pauseTarget(Node* target) {
    auto it = impl_->targets.find(target);
    if (it != impl_->targets.end()) it->second.paused = true;
}

void Scheduler::resumeTarget(Node* target) {
    auto it = impl_->targets.find(target);
    // Only a real change from paused stamps the frame; otherwise a repeated resume would hold back
    // a running node for a frame.
    if (it != impl_->targets.end() && it->second.paused) {
        it->second.paused = false;
        it->second.resumedFrame = impl_->frame;
    }
}

bool Scheduler::isTargetPaused(const Node* target) const {
    auto it = impl_->targets.find(target);
    return it != impl_->targets.end() && it->second.paused;
}

size_t Scheduler::timerCount() const {
    return static_cast<size_t>(std::count_if(impl_->timers.begin(), impl_->timers.end(),
                                             [](const auto& t) { return !t->dead; }));
}

// May be called ahead of update, which otherwise opens the frame itself; whatever is added between
// the two waits for the next frame.
void Scheduler::beginFrame() {
    ++impl_->frame;
    impl_->frameOpen = true;
}

void Scheduler::update(float dt) {
    Impl& im = *impl_;
    if (!im.frameOpen) beginFrame();
    // Only what existed when the frame began runs; indices stay valid as lists only grow here.
    const size_t updateCount = im.updates.size();
    for (size_t i = 0; i < updateCount; ++i) {
        const UpdateEntry& u = im.updates[i];
        if (!im.runsThisFrame(u.dead, u.state, u.frameAdded)) continue;
        // The node is held across its own update, which may release it. u is not used after this,
        // since a new entry may reallocate the vector.
        RefPtr<Node> hold(u.target);
        hold->update(dt);
    }
    const size_t timerCount = im.timers.size();
    for (size_t i = 0; i < timerCount; ++i) {
        Timer& t = *im.timers[i];
        if (!im.runsThisFrame(t.dead, t.state, t.frameAdded)) continue;
        im.tick(t, dt);
    }
    im.frameOpen = false;
    im.compact();
}

}  // namespace eng
