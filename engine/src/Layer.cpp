/*
 * Makes a node of the visible size that can receive touches through the Director's dispatcher.
 * touchEnabled_ records the wish and registered_ the fact: registration happens while the layer is
 * running, on entering or when enabled later, and ends on exit. A change of mode, priority or
 * swallowing registers the layer anew.
 */
#include "eng/Layer.h"

#include "eng/Director.h"

namespace eng {
namespace {
TouchDispatcher& dispatcher() { return Director::getInstance().getTouchDispatcher(); }
}  // namespace

RefPtr<Layer> Layer::create() { return makeInit<Layer>(); }

// Drops the handlers so the dispatcher keeps no pointer to a destroyed layer.
Layer::~Layer() { unregisterTouch(); }

bool Layer::init() {
    if (!Node::init()) return false;
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance().getVisibleSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    // Before the layer runs, the flag alone is kept; onEnter reads it and registers.
    if (!isRunning()) return;
    if (enabled) {
        registerWithTouchDispatcher();
        registered_ = true;
    } else {
        unregisterTouch();
    }
}

void Layer::setTouchMode(TouchMode mode) {
    if (mode == touchMode_) return;
    touchMode_ = mode;
    // The dispatcher was given the old mode at registration, so the handler is removed and added
    // again.
    if (registered_) {
        unregisterTouch();
        registerWithTouchDispatcher();
        registered_ = true;
    }
}

void Layer::setTouchPriority(int priority) {
    if (priority == touchPriority_) return;
    touchPriority_ = priority;
    if (registered_) {
        unregisterTouch();
        registerWithTouchDispatcher();
        registered_ = true;
    }
}

void Layer::setSwallowsTouches(bool swallows) {
    if (swallows == swallows_) return;
    swallows_ = swallows;
    if (registered_) {
        unregisterTouch();
        registerWithTouchDispatcher();
        registered_ = true;
    }
}

// The callers set registered_, so a subclass with its own registration need not.
void Layer::registerWithTouchDispatcher() {
    if (touchMode_ == TouchMode::OneByOne) {
        dispatcher().addTargetedHandler(this, touchPriority_, swallows_);
    } else {
        dispatcher().addStandardHandler(this, touchPriority_);
    }
}

void Layer::unregisterTouch() {
    // Both roles are dropped: a subclass may have registered either.
    dispatcher().removeHandler(static_cast<TargetedTouchHandler*>(this));
    dispatcher().removeHandler(static_cast<StandardTouchHandler*>(this));
    registered_ = false;
}

void Layer::setKeypadEnabled(bool enabled) { keypadEnabled_ = enabled; }

void Layer::onEnter() {
    // Registered before the children enter, so that a child of equal priority (registered
    // later) is asked first, as the one drawn on top.
    if (touchEnabled_) {
        registerWithTouchDispatcher();
        registered_ = true;
    }
    Node::onEnter();
}

void Layer::onExit() {
    // Touches stop before the node leaves the running state.
    unregisterTouch();
    Node::onExit();
}

}  // namespace eng
