#include "eng/Action.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "eng/Log.h"
#include "eng/Node.h"

namespace eng {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

// Only target_ is cleared, which is what lets addAction() accept the action again; originalTarget_
// keeps the node.
void Action::stop() { target_ = nullptr; }

RefPtr<FiniteTimeAction> FiniteTimeAction::cloneFinite() const {
    // copy keeps the object alive until the second RefPtr holds it; the cast relies on clone()
    // returning a finite action.
    RefPtr<Action> copy = clone();
    return RefPtr<FiniteTimeAction>(static_cast<FiniteTimeAction*>(copy.get()));
}

namespace {
// Links of the per-target chains through the action list: 32 bits keep an entry as small as
// it was without them, and the stepping loop walks every entry each frame.
using EntryIndex = uint32_t;
constexpr EntryIndex NO_ENTRY = UINT32_MAX;

struct TargetState {
    bool paused = false;
    unsigned uses = 0;
    // A target resumed during a frame (say, a scene entering in the swap) starts next frame.
    uint64_t resumedFrame = 0;
    // The target's actions in the order they were added, chained through the list, so that
    // stopping a node's actions never walks a crowd's. The chain may still hold actions that
    // ended this frame; it is rebuilt whenever the list is compacted.
    EntryIndex first = NO_ENTRY;
    EntryIndex last = NO_ENTRY;
};

struct Entry {
    RefPtr<Action> action;
    Node* target = nullptr;
    TargetState* state = nullptr;
    uint64_t frameAdded = 0;
    EntryIndex nextOfTarget = NO_ENTRY;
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

    TargetState* stateOf(const Node* target) {
        auto it = targets.find(target);
        return it == targets.end() ? nullptr : &it->second;
    }
    const TargetState* stateOf(const Node* target) const {
        auto it = targets.find(target);
        return it == targets.end() ? nullptr : &it->second;
    }

    void release(const Node* target) {
        auto it = targets.find(target);
        if (it != targets.end() && --it->second.uses == 0) targets.erase(it);
    }

    void link(EntryIndex index) {
        TargetState& state = *entries[index].state;
        if (state.last == NO_ENTRY) {
            state.first = index;
        } else {
            entries[state.last].nextOfTarget = index;
        }
        state.last = index;
    }

    // Stops the action now, or right after its step if it is the one being stepped.
    void kill(size_t index) {
        Entry& e = entries[index];
        e.dead = true;
        anyDead = true;
        --alive;
        release(e.target);
        // A composite may still be looping over its children, so stop() waits until step() returns
        // and target_ stays set until then.
        if (e.action.get() == stepping) {
            e.stopPending = true;
            return;
        }
        RefPtr<Action> action = e.action;
        action->stop();
    }

    // The first live action of the target from the chain's entry `from` on that satisfies pred.
    template <typename Pred>
    EntryIndex findFrom(const Node* target, EntryIndex from, Pred pred) const {
        for (EntryIndex i = from; i != NO_ENTRY; i = entries[i].nextOfTarget) {
            const Entry& e = entries[i];
            if (!e.dead && e.target == target && pred(*e.action)) return i;
        }
        return NO_ENTRY;
    }

    // The target's first such action in the order they were added.
    template <typename Pred>
    EntryIndex findOf(const Node* target, Pred pred) const {
        const TargetState* state = stateOf(target);
        return state ? findFrom(target, state->first, pred) : NO_ENTRY;
    }

    template <typename Pred>
    void killWhere(const Node* target, bool onlyFirst, Pred pred) {
        // A stop may start actions on the target, and they are stopped too: on the chain
        // they come after the one stopped, unless it was the target's last, in which case
        // they start a new chain, looked through from its start.
        for (EntryIndex i = findOf(target, pred); i != NO_ENTRY;) {
            kill(i);
            if (onlyFirst) return;
            const EntryIndex next = findFrom(target, entries[i].nextOfTarget, pred);
            i = next != NO_ENTRY ? next : findOf(target, pred);
        }
    }

    void stepEntry(size_t i, float dt) {
        RefPtr<Action> action = entries[i].action;
        RefPtr<Node> hold(entries[i].target);  // a step may remove its own node
        stepping = action.get();
        action->step(dt);
        stepping = nullptr;
        // Looked up again because the step may have added actions and reallocated the vector.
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
        // list and its chains are consistent again.
        std::vector<RefPtr<Action>> graveyard;
        // Every target with a live action is reached through its entries, and its chain
        // starts afresh at its first one; the others are gone from the table.
        for (const Entry& e : entries) {
            if (!e.dead) e.state->first = e.state->last = NO_ENTRY;
        }
        EntryIndex kept = 0;
        for (EntryIndex i = 0; i < entries.size(); ++i) {
            if (entries[i].dead) {
                graveyard.push_back(std::move(entries[i].action));
                continue;
            }
            if (kept != i) entries[kept] = std::move(entries[i]);
            Entry& e = entries[kept];
            e.nextOfTarget = NO_ENTRY;
            link(kept++);
        }
        entries.resize(kept);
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
    impl_->entries.push_back({hold, target, &state, impl_->frame, NO_ENTRY, false, false});
    impl_->link(static_cast<EntryIndex>(impl_->entries.size() - 1));
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    // A running action knows its node (an ended one has let go of it, and is not here).
    if (!action || !action->getTarget()) return;
    auto same = [action](const Action& a) { return &a == action; };
    EntryIndex at = impl_->findOf(action->getOriginalTarget(), same);
    if (at == NO_ENTRY && action->getTarget() != action->getOriginalTarget())
        at = impl_->findOf(action->getTarget(), same);
    if (at != NO_ENTRY) impl_->kill(at);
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
    const EntryIndex at = impl_->findOf(target, [tag](const Action& a) { return a.getTag() == tag; });
    return at == NO_ENTRY ? nullptr : impl_->entries[at].action.get();
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = impl_->targets.find(target);
    return it == impl_->targets.end() ? 0 : it->second.uses;
}

void ActionManager::pauseTarget(Node* target) {
    auto it = impl_->targets.find(target);
    // A node without live actions has no record, so pausing it does nothing.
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
        // dead is tested first because the state of a dead entry may be erased. An action added in
        // frame 5 has frameAdded 5, so it is skipped while frame is 5 and first steps in frame 6.
        if (e.dead || e.frameAdded >= im.frame || e.state->paused || e.state->resumedFrame >= im.frame) continue;
        im.stepEntry(i, dt);
    }
    im.frameOpen = false;
    im.compact();
}

}  // namespace eng
