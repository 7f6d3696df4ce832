#pragma once
// Timed changes of a node. An action started during a frame is first stepped in the next
// frame with that frame's whole delta, so an action of duration d started at game time t
// finishes in the first frame whose time reaches t + d.
#include <memory>

#include "eng/Ref.h"

namespace eng {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // Called by the action manager when the action starts on a node.
    virtual void startWithTarget(Node* target);
    // Called when the action ends or is stopped; the target is cleared.
    virtual void stop();
    // Advances by the frame delta.
    virtual void step(float dt) = 0;
    // Applies progress t in [0, 1] (interval actions) or performs the action (instants).
    virtual void update(float t) { (void)t; }
    virtual bool isDone() const { return true; }
    // A fresh copy that has not started.
    virtual RefPtr<Action> clone() const = 0;

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = INVALID_TAG;
};

// An action with a duration (0 for instants).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    // The action that undoes this one (for relative actions and sequences of them).
    virtual RefPtr<FiniteTimeAction> reverse() const = 0;
    RefPtr<FiniteTimeAction> cloneFinite() const;

protected:
    float duration_ = 0.f;
};

// Runs every action of every node. The director steps it once a frame, before the
// per-frame updates and timers. Actions of paused targets do not advance.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    size_t totalRunningActions() const;
    // Marks the start of a frame (the director calls it first thing): actions added from here
    // on are first stepped in the next frame. update() begins a frame itself if none is open.
    void beginFrame();
    void update(float dt);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
