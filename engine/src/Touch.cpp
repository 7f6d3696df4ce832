/*
 * Passes a touch to registered handlers in two stages: targeted handlers are asked in priority
 * order whether they claim it, then standard handlers receive it unless a claimer swallowed it.
 * The claimers are fixed when the touch begins, and its moves, end or cancel go to them without
 * asking again. State per touch lives in a map by id, and a move, end or cancel for an id that is
 * not active is ignored. Callbacks may re-enter the dispatcher, so the methods work on copies, and
 * a dead flag tells them which handlers have gone.
 */
#include "eng/Touch.h"

#include <algorithm>
#include <unordered_map>

namespace eng {
namespace {
struct Handler {
    TargetedTouchHandler* targeted = nullptr;
    StandardTouchHandler* standard = nullptr;
    const void* self = nullptr;  // the most-derived object, so any of its pointers matches
    Ref* owner = nullptr;        // kept alive while it is being called
    int priority = 0;
    bool swallows = false;
    uint64_t order = 0;
    // Set on removal. The record is shared by the handler lists, their sorted copies and
    // claimedBy, so one flag stops the calls from all of them.
    bool dead = false;

    bool matches(const void* p) const {
        return p == self || p == static_cast<const void*>(targeted) || p == static_cast<const void*>(standard);
    }
};
using HandlerPtr = std::shared_ptr<Handler>;

struct ActiveTouch {
    RefPtr<Touch> touch;
    std::vector<HandlerPtr> claimedBy;
    bool swallowed = false;
};

// Ascending priority; of equal priority the later registered first.
bool comesFirst(const HandlerPtr& l, const HandlerPtr& r) {
    if (l->priority != r->priority) return l->priority < r->priority;
    return l->order > r->order;
}
}  // namespace

struct TouchDispatcher::Impl {
    std::vector<HandlerPtr> targeted;
    std::vector<HandlerPtr> standard;
    std::unordered_map<int, ActiveTouch> active;
    uint64_t order = 0;

    HandlerPtr make(const void* self, Ref* owner, int priority) {
        auto h = std::make_shared<Handler>();
        h->self = self;
        h->owner = owner;
        h->priority = priority;
        h->order = ++order;
        return h;
    }

    // A sorted copy: handlers added or removed while touches are dispatched leave it intact.
    static std::vector<HandlerPtr> ordered(const std::vector<HandlerPtr>& list) {
        std::vector<HandlerPtr> copy = list;
        std::stable_sort(copy.begin(), copy.end(), comesFirst);
        return copy;
    }

    void callStandard(ActiveTouch& at, void (StandardTouchHandler::*fn)(const std::vector<Touch*>&)) {
        // swallowed is decided in touchBegan, so a swallowed touch stays hidden from standard
        // handlers through its moves, end or cancel too.
        if (at.swallowed) return;
        const std::vector<Touch*> touches{at.touch.get()};
        for (auto& h : ordered(standard)) {
            if (h->dead) continue;
            RefPtr<Ref> hold(h->owner);
            (h->standard->*fn)(touches);
        }
    }

    void callClaimers(ActiveTouch& at, void (TargetedTouchHandler::*fn)(Touch*)) {
        for (auto& h : at.claimedBy) {
            if (h->dead) continue;
            RefPtr<Ref> hold(h->owner);
            (h->targeted->*fn)(at.touch.get());
        }
    }
};

TouchDispatcher::TouchDispatcher() : impl_(std::make_unique<Impl>()) {}
TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::addTargetedHandler(TargetedTouchHandler* handler, int priority, bool swallows) {
    if (!handler) return;
    // Registering again replaces the old record. Touches claimed through that old record hold it
    // as dead, so the handler gets no more events for them.
    removeHandler(handler);
    // The cast to void* yields the start of the complete object, and the cast to Ref* gives null
    // for a handler that is not a Ref. The record holds plain pointers, so a handler must be
    // removed before it is destroyed.
    auto h = impl_->make(dynamic_cast<const void*>(handler), dynamic_cast<Ref*>(handler), priority);
    h->targeted = handler;
    h->swallows = swallows;
    impl_->targeted.push_back(h);
}

void TouchDispatcher::addStandardHandler(StandardTouchHandler* handler, int priority) {
    if (!handler) return;
    removeHandler(handler);
    auto h = impl_->make(dynamic_cast<const void*>(handler), dynamic_cast<Ref*>(handler), priority);
    h->standard = handler;
    impl_->standard.push_back(h);
}

void TouchDispatcher::removeHandler(const void* handler) {
    if (!handler) return;
    for (auto* list : {&impl_->targeted, &impl_->standard}) {
        std::erase_if(*list, [handler](const HandlerPtr& h) {
            if (!h->matches(handler)) return false;
            h->dead = true;
            return true;
        });
    }
}

void TouchDispatcher::setPriority(const void* handler, int priority) {
    for (auto* list : {&impl_->targeted, &impl_->standard}) {
        for (auto& h : *list) {
            // The lists are sorted at each dispatch, so the new priority counts from the next one;
            // a loop already running keeps its order.
            if (h->matches(handler)) h->priority = priority;
        }
    }
}

void TouchDispatcher::touchBegan(int id, Vec2 location) {
    // If the id is still active, the old touch is cancelled first so that its claimers are told it
    // is over.
    if (impl_->active.count(id)) touchCancelled(id, location);
    ActiveTouch& slot = impl_->active[id];
    slot.touch = RefPtr<Touch>(new Touch(id, location));
    ActiveTouch at = slot;  // handlers may feed further touches while we work
    for (auto& h : Impl::ordered(impl_->targeted)) {
        if (h->dead) continue;
        RefPtr<Ref> hold(h->owner);
        if (!h->targeted->onTouchBegan(at.touch.get())) continue;
        at.claimedBy.push_back(h);
        if (h->swallows) {
            at.swallowed = true;
            break;
        }
    }
    auto it = impl_->active.find(id);
    // A handler may have ended this touch, or ended it and begun another under the same id.
    // Comparing the Touch objects keeps the claims from being written to a different touch.
    if (it != impl_->active.end() && it->second.touch == at.touch) it->second = at;
    impl_->callStandard(at, &StandardTouchHandler::onTouchesBegan);
}

void TouchDispatcher::touchMoved(int id, Vec2 location) {
    auto it = impl_->active.find(id);
    if (it == impl_->active.end()) return;
    ActiveTouch at = it->second;
    at.touch->moveTo(location);
    impl_->callClaimers(at, &TargetedTouchHandler::onTouchMoved);
    impl_->callStandard(at, &StandardTouchHandler::onTouchesMoved);
}

void TouchDispatcher::touchEnded(int id, Vec2 location) {
    auto it = impl_->active.find(id);
    if (it == impl_->active.end()) return;
    ActiveTouch at = std::move(it->second);
    // Erased before the callbacks, so a handler that begins a touch with the same id gets a new
    // entry instead of cancelling this one.
    impl_->active.erase(it);
    if (at.touch->getLocation() != location) at.touch->moveTo(location);
    impl_->callClaimers(at, &TargetedTouchHandler::onTouchEnded);
    impl_->callStandard(at, &StandardTouchHandler::onTouchesEnded);
}

void TouchDispatcher::touchCancelled(int id, Vec2 location) {
    auto it = impl_->active.find(id);
    if (it == impl_->active.end()) return;
    ActiveTouch at = std::move(it->second);
    impl_->active.erase(it);
    if (at.touch->getLocation() != location) at.touch->moveTo(location);
    impl_->callClaimers(at, &TargetedTouchHandler::onTouchCancelled);
    impl_->callStandard(at, &StandardTouchHandler::onTouchesCancelled);
}

void TouchDispatcher::clear() {
    for (auto* list : {&impl_->targeted, &impl_->standard}) {
        // Marking before clearing stops a dispatch in progress, which still holds these records in
        // its sorted copy.
        for (auto& h : *list) h->dead = true;
        list->clear();
    }
    impl_->active.clear();
}

}  // namespace eng
