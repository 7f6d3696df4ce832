/*
 * Keeps the node tree and, through it, each node's transform, running state, timers, actions and
 * draw order. A parent holds references to its children, and each child knows its parent and its
 * slot in the parent's list. Removing a child only empties its slot, and adding or re-ordering
 * only tracks how long the list's ordered front part still is; sorting waits until getChildren or
 * visit needs it. Entering and leaving a running tree resume and pause the node in the Director's
 * scheduler and action manager, which are called only for nodes that have used them.
 */
#include "eng/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <typeinfo>

#include "eng/Action.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/Renderer.h"
#include "eng/Scene.h"
#include "eng/Scheduler.h"

namespace eng {
namespace {
// Gives every insertion (and re-order) a later rank, so equal z keep their arrival order.
unsigned nextOrderOfArrival() {
    static unsigned counter = 0;
    return ++counter;
}

Scheduler& scheduler() { return Director::getInstance().getScheduler(); }
ActionManager& actions() { return Director::getInstance().getActionManager(); }

// Children are visited and entered over a snapshot so callbacks may change the tree.
std::vector<RefPtr<Node>> snapshot(const std::vector<RefPtr<Node>>& children) { return children; }
}  // namespace

RefPtr<Node> Node::create() { return makeInit<Node>(); }

Node::Node() = default;

Node::~Node() {
    // A child held elsewhere outlives its parent, so its way back is cut here. Slots may be empty,
    // and no onExit or cleanup runs for the children.
    for (auto& child : children_) {
        if (child) child->parent_ = nullptr;
    }
    if (usesManagers_) {
        scheduler().unscheduleAllForTarget(this);
        actions().removeAllActionsFromTarget(this);
    }
}

bool Node::init() { return true; }

void Node::setUserObject(Ref* object) { userObject_ = RefPtr<Ref>(object); }

// --- transform ---------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    position_ = position;
    transformChanged();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchor_ = anchor;
    transformChanged();
}

// The anchor is a fraction of the content size: (0.5, 0.5) in a node of 100 by 40 gives (50, 20).
Vec2 Node::getAnchorPointInPoints() const {
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    transformChanged();
}

void Node::setContentSize(const Size& size) {
    // An unchanged size returns before the hook, so a handler that sets the same size again does
    // not recurse.
    if (size == contentSize_) return;
    contentSize_ = size;
    transformChanged();
    onContentSizeChanged();
}

void Node::setScaleX(float sx) {
    scaleX_ = sx;
    transformChanged();
}

void Node::setScaleY(float sy) {
    scaleY_ = sy;
    transformChanged();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    transformChanged();
}

// Only the node's own matrix is cached. World transforms are multiplied afresh on each call, so
// descendants need no marking.
void Node::transformChanged() { transformDirty_ = true; }

// --- appearance --------------------------------------------------------------------------

void Node::setOpacity(uint8_t opacity) { opacity_ = opacity; }

void Node::setColor(const Color3B& color) { color_ = color; }

// --- tree --------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->tag_ : INVALID_TAG);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child || child == this) return;
    if (child->parent_) {
        logWarning("addChild: the node already has a parent; ignored");
        return;
    }
    RefPtr<Node> hold(child);
    child->tag_ = tag;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival();
    child->parent_ = this;
    // Packing here keeps a list that is never drawn or read (a test's, a headless battle's)
    // from growing with its removals; at most once for every half of the list removed.
    if (childHoles_ > 32 && 2 * childHoles_ > children_.size()) packChildren();
    // The newest child comes last among equal z, so it is in order on the end whenever no
    // ordered child has a higher z.
    const bool noneBefore = childHoles_ == children_.size();
    // With three ordered children and a top z of 5, adding z 5 makes the ordered part four long,
    // while adding z 2 leaves it at three for the next sort. The top z may be too high after a
    // removal; that costs a needless sort, not a wrong order.
    if (childrenOrdered_ == children_.size() && (noneBefore || localZOrder >= orderedTopZ_)) {
        ++childrenOrdered_;
        orderedTopZ_ = localZOrder;
    }
    child->slotInParent_ = children_.size();
    children_.push_back(hold);
    // Entered last, because onEnter may already remove the child again and needs its parent and
    // slot to be set; hold keeps it alive until this returns.
    if (running_) child->enterTree();
}

void Node::enterTree() {
    onEnter();
    onEnterTransitionDidFinish();
}

void Node::exitTree() { onExit(); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child && child->parent_ == this) detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    // Keeps the child alive through its own handlers and past vacateSlot, which drops the list's
    // reference.
    RefPtr<Node> hold(child);
    if (child->running_) child->exitTree();
    // Without cleanup the child's timers and actions stay, paused by onExit, and go on when it
    // enters a running tree again, unless it was paused itself.
    if (cleanup) child->cleanup();
    // onExit and cleanup handlers may have removed it already (or moved it elsewhere).
    if (child->parent_ == this) vacateSlot(child);
}

void Node::vacateSlot(Node* child) {
    size_t slot = child->slotInParent_;
    // Not there only while removeAllChildren lets the children it took away leave (one
    // leaving may remove another): they are no longer in the list.
    if (slot >= children_.size() || children_[slot].get() != child) {
        slot = static_cast<size_t>(std::find(children_.begin(), children_.end(), child) - children_.begin());
        if (slot == children_.size()) return;
    }
    child->parent_ = nullptr;
    // Emptying the slot instead of erasing it shifts no sibling, so their slot numbers and the
    // index of a visit in progress stay right.
    children_[slot].reset();
    ++childHoles_;
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<RefPtr<Node>> old;
    // The list is taken away before any handler runs, so a child that a handler adds lands in the
    // new list and is not swept up by this loop.
    old.swap(children_);
    childHoles_ = 0;
    // The old top z can stay: the next addChild finds no child before its own and sets it afresh.
    childrenOrdered_ = 0;
    ++childrenLayout_;
    for (auto& child : old) {
        if (!child) continue;
        if (child->running_) child->exitTree();
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
    }
}

Node* Node::getChildByTag(int tag) const {
    // getChildren sorts first, so among children with the same tag the one drawn first is
    // returned.
    for (const auto& child : getChildren()) {
        if (child->tag_ == tag) return child.get();
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (const auto& child : getChildren()) {
        if (child->name_ == name) return child.get();
    }
    return nullptr;
}

const std::vector<RefPtr<Node>>& Node::getChildren() const {
    // After this the list has no empty slots, but it is the live list: a removal while walking it
    // empties a slot and an addition may move its storage, so callers that change the tree need a
    // copy.
    sortChildrenIfNeeded();
    return children_;
}

// Reads both nodes, so empty slots must be packed away before sorting. Arrival ranks differ, so
// std::sort needs no stability to give equal z a fixed order.
bool Node::drawsBefore(const RefPtr<Node>& l, const RefPtr<Node>& r) {
    if (l->localZOrder_ != r->localZOrder_) return l->localZOrder_ < r->localZOrder_;
    return l->orderOfArrival_ < r->orderOfArrival_;
}

// Closes the holes without changing the order. Slots A, empty, B, empty, C with an ordered part of
// 3 become A, B, C with an ordered part of 2.
void Node::packChildren() const {
    if (childHoles_ == 0) return;
    size_t kept = 0, orderedKept = 0;
    for (size_t i = 0; i < children_.size(); ++i) {
        if (!children_[i]) continue;
        if (i < childrenOrdered_) ++orderedKept;
        if (kept != i) {
            children_[kept] = std::move(children_[i]);
            children_[kept]->slotInParent_ = kept;
        }
        ++kept;
    }
    children_.resize(kept);
    childHoles_ = 0;
    childrenOrdered_ = orderedKept;
    // Tells a visit in progress that its index no longer fits the list.
    ++childrenLayout_;
}

void Node::sortChildrenIfNeeded() const {
    if (childHoles_ == 0 && childrenOrdered_ == children_.size()) return;
    packChildren();
    if (childrenOrdered_ < children_.size()) {
        // The ordered part stays; only the children behind it are sorted and merged in.
        const auto mid = children_.begin() + static_cast<std::ptrdiff_t>(childrenOrdered_);
        std::sort(mid, children_.end(), drawsBefore);
        // Ordered children before the smallest new one are already in place. With z 0, 1, 5 in
        // order and 2, 3 behind them, the merge starts at 5 and only the last three slots are
        // renumbered.
        const auto from = std::upper_bound(children_.begin(), mid, *mid, drawsBefore);
        std::inplace_merge(from, mid, children_.end(), drawsBefore);
        for (auto it = from; it != children_.end(); ++it)
            (*it)->slotInParent_ = static_cast<size_t>(it - children_.begin());
        childrenOrdered_ = children_.size();
        ++childrenLayout_;
    }
    if (!children_.empty()) orderedTopZ_ = children_.back()->localZOrder_;
}

size_t Node::firstSlotAfter(int z, unsigned arrival) const {
    for (size_t i = 0; i < childrenOrdered_; ++i) {
        const Node* c = children_[i].get();
        if (c && (c->localZOrder_ > z || (c->localZOrder_ == z && c->orderOfArrival_ > arrival))) return i;
    }
    // Nothing in the ordered part draws later, so the walk goes on with whatever lies behind it.
    return childrenOrdered_;
}

void Node::setLocalZOrder(int z) {
    if (parent_) {
        // Goes through the parent, whose record of what is in order has to shrink with the change.
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    child->localZOrder_ = localZOrder;
    // Even an unchanged z gets a new rank, which moves the child behind its siblings of equal z.
    child->orderOfArrival_ = nextOrderOfArrival();
    // It stays in its slot until the next sort; from there on nothing is known to be in order.
    childrenOrdered_ = std::min(childrenOrdered_, child->slotInParent_);
}

Scene* Node::getScene() const {
    const Node* node = this;
    while (node->parent_) node = node->parent_;
    // Null when the topmost node is not a Scene, as in a tree that is not attached to one.
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

// --- life cycle --------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are walked: a child added by a handler then enters at once in
    // addChild, and the running_ test below keeps any child from entering twice.
    running_ = true;
    if (!paused_) resumeInManagers();
    for (auto& child : snapshot(children_)) {
        // A handler may have removed or moved a child that is still in the snapshot, so its parent
        // is checked again.
        if (child && child->parent_ == this && !child->running_) child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    for (auto& child : snapshot(children_)) {
        if (child && child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExit() {
    // Cleared first, so that a child added by a handler during the exit is not entered.
    running_ = false;
    pauseInManagers();
    for (auto& child : snapshot(children_)) {
        if (child && child->parent_ == this && child->running_) child->onExit();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (auto& child : snapshot(children_)) {
        if (child && child->parent_ == this) child->cleanup();
    }
}

void Node::pauseInManagers() {
    // There is nothing to pause before the first action or timer; that one hands over
    // managersPaused() as its starting state.
    if (!usesManagers_) return;
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
}

void Node::resumeInManagers() {
    if (!usesManagers_) return;
    scheduler().resumeTarget(this);
    actions().resumeTarget(this);
}

void Node::pause() {
    // Remembered apart from running_, so an explicit pause outlasts leaving and entering the tree.
    // Children are not paused with it.
    paused_ = true;
    pauseInManagers();
}

void Node::resume() {
    paused_ = false;
    // Outside a running tree only the mark is cleared; onEnter does the resuming later.
    if (running_) resumeInManagers();
}

void Node::resumeTree() {
    resume();
    for (const auto& child : getChildren()) child->resumeTree();
}

// --- spaces ------------------------------------------------------------------------------

AffineTransform Node::getNodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    Vec2 anchor = getAnchorPointInPoints();
    // With the anchor ignored, position_ places the corner of the unscaled, unrotated node, yet
    // scale and rotation still turn about the anchor.
    Vec2 pos = ignoreAnchor_ ? position_ + anchor : position_;
    // Clockwise degrees on a y-up screen are a negative mathematical angle.
    float radians = -rotation_ * std::numbers::pi_v<float> / 180.f;
    float cs = std::cos(radians), sn = std::sin(radians);
    AffineTransform t{cs * scaleX_, sn * scaleX_, -sn * scaleY_, cs * scaleY_, 0.f, 0.f};
    // The translation puts the anchor exactly on pos. For a 100 by 40 node anchored at its centre,
    // scaled by 2 and placed at (200, 100), the pivot is (100, 40) and the translation (100, 60).
    Vec2 pivot = t.applyVector(anchor);
    t.tx = pos.x - pivot.x;
    t.ty = pos.y - pivot.y;
    transform_ = t;
    transformDirty_ = false;
    return transform_;
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor multiplies from the left, so the node's own transform is applied first and the
    // root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Measured from the anchor instead of the corner: (60, 25) in a 100 by 40 node anchored at its
    // centre becomes (10, 5).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    // In the parent's coordinates, and for the node's own content size only; children reaching
    // outside it are not counted.
    return getNodeToParentTransform().applyRect(Rect(0.f, 0.f, contentSize_.width, contentSize_.height));
}

// --- actions -----------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    usesManagers_ = true;
    actions().addAction(action, this, managersPaused());
    return action;
}

void Node::stopAllActions() {
    if (usesManagers_) actions().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    // An action that belongs to another node is left alone.
    if (usesManagers_ && action && action->getOriginalTarget() == this) actions().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    if (usesManagers_) actions().removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    if (usesManagers_) actions().removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return usesManagers_ ? actions().getActionByTag(tag, this) : nullptr;
}

size_t Node::getNumberOfRunningActions() const {
    return usesManagers_ ? actions().getNumberOfRunningActionsInTarget(this) : 0;
}

// --- timers ------------------------------------------------------------------------------

void Node::scheduleUpdate() {
    usesManagers_ = true;
    scheduler().scheduleUpdate(this, managersPaused());
}

void Node::unscheduleUpdate() {
    if (usesManagers_) scheduler().unscheduleUpdate(this);
}

void Node::schedule(TimerCallback callback, const std::string& key) {
    schedule(std::move(callback), 0.f, REPEAT_FOREVER, 0.f, key);
}

void Node::schedule(TimerCallback callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, REPEAT_FOREVER, 0.f, key);
}

void Node::schedule(TimerCallback callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    usesManagers_ = true;
    scheduler().schedule(std::move(callback), this, interval, repeat, delay, managersPaused(), key);
}

void Node::scheduleOnce(TimerCallback callback, float delay, const std::string& key) {
    // Once means no repeats, with the wait passed as the delay and not as the interval.
    schedule(std::move(callback), 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    if (usesManagers_) scheduler().unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return usesManagers_ && scheduler().isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    if (usesManagers_) scheduler().unscheduleAllForTarget(this);
}

// --- drawing -----------------------------------------------------------------------------

void Node::draw(Renderer& renderer, const AffineTransform& transform, float alpha) {
    (void)renderer;
    (void)transform;
    (void)alpha;
}

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform, float parentAlpha) {
    if (!visible_) return;
    sortChildrenIfNeeded();
    const AffineTransform transform = parentTransform * getNodeToParentTransform();
    const float ownAlpha = parentAlpha * static_cast<float>(opacity_) / 255.f;
    // At opacity 128 under a parent alpha of 1 the node draws at about 0.5; its children get the
    // same when opacity cascades, and 1 when it does not.
    const float childAlpha = cascadeOpacity_ ? ownAlpha : parentAlpha;
    // Paired with popClip after the loop, which is left only by break; a return in between would
    // leave the clip pushed.
    if (drawsInMargins_) renderer.pushWholeSurface();
    // Children removed on the way leave empty slots and move nobody; only a pack or sort
    // (someone asking for the children while drawing) moves them, and then the walk goes on
    // after the last child it drew, by draw order.
    unsigned layout = childrenLayout_;
    bool selfDrawn = false, anyVisited = false;
    int lastZ = 0;
    unsigned lastArrival = 0;
    size_t i = 0;
    auto findPlace = [&] {
        if (layout == childrenLayout_) return;
        layout = childrenLayout_;
        i = anyVisited ? firstSlotAfter(lastZ, lastArrival) : 0;
    };
    for (;;) {
        while (i < children_.size() && !children_[i]) ++i;
        Node* next = i < children_.size() ? children_[i].get() : nullptr;
        // The node draws itself between its negative and its other children: z -2, -1, 0, 3 gives
        // -2, -1, the node, 0, 3. With no child at 0 or above it draws last.
        if (!selfDrawn && (!next || next->localZOrder_ >= 0)) {
            selfDrawn = true;
            draw(renderer, transform, ownAlpha);
            findPlace();
            // draw may have changed the children, so next is read again instead of being used.
            continue;
        }
        if (!next) break;
        // The child may be removed during its own visit and must live until that returns.
        RefPtr<Node> child(next);
        anyVisited = true;
        // Place and rank are noted before the visit, which may re-order the child or repack the
        // list.
        lastZ = child->localZOrder_;
        lastArrival = child->orderOfArrival_;
        ++i;
        child->visit(renderer, transform, childAlpha);
        findPlace();
    }
    if (drawsInMargins_) renderer.popClip();
}

// --- inspection --------------------------------------------------------------------------

std::string Node::getClassName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // Given no buffer, __cxa_demangle allocates the result with malloc, hence the free below,
    // which also accepts null.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    // Keeps what follows the last "::", so eng::Node gives Node.
    auto pos = name.rfind("::");
    return pos == std::string::npos ? name : name.substr(pos + 2);
}

}  // namespace eng
