#pragma once
// Per-frame updates and interval timers of nodes. An interval timer fires at most once a
// frame and keeps the remainder of its elapsed time, so a 1 s timer fires at 1 s, 2 s, ...
// of 1/60 s frames without drift. Timers of paused targets do not advance. Work scheduled
// during a frame starts counting in the next frame.
#include <memory>
#include <string>

#include "eng/Node.h"

namespace eng {

class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void scheduleUpdate(Node* target, bool paused);
    void unscheduleUpdate(Node* target);
    // See Node::schedule for the meaning of the arguments.
    void schedule(TimerCallback callback, Node* target, float interval, unsigned repeat,
                  float delay, bool paused, const std::string& key);
    void unschedule(const std::string& key, Node* target);
    bool isScheduled(const std::string& key, const Node* target) const;
    void unscheduleAllForTarget(Node* target);
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    size_t timerCount() const;

    // Marks the start of a frame (the director calls it first thing): whatever is scheduled
    // from here on starts in the next frame. update() begins a frame itself if none is open.
    void beginFrame();
    // First every per-frame update (in the order scheduled), then the interval timers.
    void update(float dt);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
