#pragma once
// One finger on the screen, and the dispatcher that hands touches to handlers.
#include <memory>
#include <vector>

#include "eng/Geometry.h"
#include "eng/Ref.h"

namespace eng {

class Touch : public Ref {
public:
    Touch(int id, Vec2 location) : id_(id), location_(location), previous_(location), start_(location) {}
    int getId() const { return id_; }
    // Design units of the visible area, in the scene's (world) space.
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    void moveTo(Vec2 location) { previous_ = location_; location_ = location; }

private:
    int id_;
    Vec2 location_, previous_, start_;
};

// A handler that takes one touch at a time and may claim it.
class TargetedTouchHandler {
public:
    virtual ~TargetedTouchHandler() = default;
    // Return true to claim the touch; moved/ended/cancelled then come to this handler.
    virtual bool onTouchBegan(Touch* touch) = 0;
    virtual void onTouchMoved(Touch* touch) { (void)touch; }
    virtual void onTouchEnded(Touch* touch) { (void)touch; }
    virtual void onTouchCancelled(Touch* touch) { onTouchEnded(touch); }
};

// A handler that gets every touch no single-touch handler swallowed.
class StandardTouchHandler {
public:
    virtual ~StandardTouchHandler() = default;
    virtual void onTouchesBegan(const std::vector<Touch*>& touches) { (void)touches; }
    virtual void onTouchesMoved(const std::vector<Touch*>& touches) { (void)touches; }
    virtual void onTouchesEnded(const std::vector<Touch*>& touches) { (void)touches; }
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches) { onTouchesEnded(touches); }
};

// Single-touch handlers are asked first, in ascending priority (smaller = earlier); of equal
// priority the later registered is asked first. A claiming handler that swallows keeps the
// touch from everyone after it. Standard handlers get what is left, same ordering.
class TouchDispatcher {
public:
    static constexpr int HIGHEST_PRIORITY = -2147483647 - 1;
    // Menus register at this priority unless told otherwise.
    static constexpr int MENU_PRIORITY = -128;

    void addTargetedHandler(TargetedTouchHandler* handler, int priority, bool swallows);
    void addStandardHandler(StandardTouchHandler* handler, int priority);
    // Safe while touches are being dispatched.
    void removeHandler(const void* handler);
    void setPriority(const void* handler, int priority);

    // Fed by the backends (window input, scripts, tests). Locations in world design units.
    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id, Vec2 location);
    // Drops every handler (used when the director shuts down).
    void clear();

    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
