#include "eng/Action.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "eng/Log.h"
#include "eng/Node.h"

namespace eng {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() { target_ = nullptr; }

RefPtr<FiniteTimeAction> FiniteTimeAction::cloneFinite() const {
    RefPtr<Action> copy = clone();
    return RefPtr<FiniteTimeAction>(static_cast<FiniteTimeAction*>(copy.get()));
}

namespace {
struct TargetState {
    bool paused = false;
    unsigned uses = 0;
    // A target resumed during a frame (say, a scene entering in the swap) starts next frame.
    uint64_t resumedFrame = 0;
};

struct Entry {
    RefPtr<Action> action;
    Node* target = nullptr;
    TargetState* state = nullptr;
    uint64_t frameAdded = 0;
    bool dead = false;
    bool stopPending = false;
};
}  // namespace

struct ActionManager::Impl {
    std::vector<Entry> entries;
    std::unordered_map<const Node*, TargetState> targets;
    uint64_t frame = 0;
    bool frameOpen = false;
    bool anyDead = false;
    size_t alive = 0;
    const Action* stepping = nullptr;

    bool hasTarget(const Node* target) const { return targets.find(target) != targets.end(); }

    void release(const Node* target) {
        auto it = targets.find(target);
        if (it != targets.end() && --it->second.uses == 0) targets.erase(it);
    }

    // Stops the action now, or right after its step if it is the one being stepped.
    void kill(size_t index) {
        Entry& e = entries[index];
        e.dead = true;
        anyDead = true;
        --alive;
        release(e.target);
        if (e.action.get() == stepping) {
            e.stopPending = true;
            return;
        }
        RefPtr<Action> action = e.action;
        action->stop();
    }

    template <typename Pred>
    void killWhere(const Node* target, bool onlyFirst, Pred pred) {
        if (!hasTarget(target)) return;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].dead || entries[i].target != target || !pred(*entries[i].action)) continue;
            kill(i);
            // The target's last action gone (and none added by a stop): the rest of the list
            // holds none of its actions, and a crowd's list is long.
            if (onlyFirst || !hasTarget(target)) return;
        }
    }

    void stepEntry(size_t i, float dt) {
        RefPtr<Action> action = entries[i].action;
        RefPtr<Node> hold(entries[i].target);  // a step may remove its own node
        stepping = action.get();
        action->step(dt);
        stepping = nullptr;
        Entry& e = entries[i];
        if (e.dead) {
            if (e.stopPending) {
                e.stopPending = false;
                action->stop();
            }
        } else if (action->isDone()) {
            kill(i);
        }
    }

    void compact() {
        if (!anyDead) return;
        anyDead = false;
        // Releasing actions can free nodes, whose clean-up calls back in here: only once the
        // list is consistent again.
        std::vector<RefPtr<Action>> graveyard;
        for (Entry& e : entries) {
            if (e.dead) graveyard.push_back(std::move(e.action));
        }
        std::erase_if(entries, [](const Entry& e) { return e.dead; });
        graveyard.clear();
    }
};

ActionManager::ActionManager() : impl_(std::make_unique<Impl>()) {}
ActionManager::~ActionManager() = default;

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    if (action->getTarget()) {
        logWarning("An action can run on one node at a time; ignored");
        return;
    }
    RefPtr<Action> hold(action);
    TargetState& state = impl_->targets[target];
    state.paused = paused;
    ++state.uses;
    ++impl_->alive;
    impl_->entries.push_back({hold, target, &state, impl_->frame, false, false});
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (size_t i = 0; i < impl_->entries.size(); ++i) {
        if (!impl_->entries[i].dead && impl_->entries[i].action.get() == action) {
            impl_->kill(i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    impl_->killWhere(target, false, [](const Action&) { return true; });
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    impl_->killWhere(target, true, [tag](const Action& a) { return a.getTag() == tag; });
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    impl_->killWhere(target, false, [tag](const Action& a) { return a.getTag() == tag; });
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (!impl_->hasTarget(target)) return nullptr;
    for (const Entry& e : impl_->entries) {
        if (!e.dead && e.target == target && e.action->getTag() == tag) return e.action.get();
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = impl_->targets.find(target);
    return it == impl_->targets.end() ? 0 : it->second.uses;
}

void ActionManager::pauseTarget(Node* target) {
    auto it = impl_->targets.find(target);
    if (it != impl_->targets.end()) it->second.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    auto it = impl_->targets.find(target);
    if (it != impl_->targets.end() && it->second.paused) {
        it->second.paused = false;
        it->second.resumedFrame = impl_->frame;
    }
}

size_t ActionManager::totalRunningActions() const { return impl_->alive; }

void ActionManager::beginFrame() {
    ++impl_->frame;
    impl_->frameOpen = true;
}

void ActionManager::update(float dt) {
    Impl& im = *impl_;
    if (!im.frameOpen) beginFrame();
    // Actions added during this loop sit past `count` and wait for the next frame.
    const size_t count = im.entries.size();
    for (size_t i = 0; i < count; ++i) {
        const Entry& e = im.entries[i];
        if (e.dead || e.frameAdded >= im.frame || e.state->paused || e.state->resumedFrame >= im.frame) continue;
        im.stepEntry(i, dt);
    }
    im.frameOpen = false;
    im.compact();
}

}  // namespace eng
