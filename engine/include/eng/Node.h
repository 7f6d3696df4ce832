#pragma once
// The scene-graph node: transform, children in z-order, life cycle, and the actions and timers
// that run on it while it is in the running scene.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "eng/Geometry.h"
#include "eng/Ref.h"

namespace eng {

class Action;
class Renderer;
class Scene;

// A timer callback receives the time since it last fired (the interval, or the frame delta).
using TimerCallback = std::function<void(float dt)>;

class Node : public Ref {
public:
    // Sentinel tag for "no tag".
    static constexpr int INVALID_TAG = -1;

    static RefPtr<Node> create();
    Node();
    ~Node() override;
    virtual bool init();

    // --- identity -----------------------------------------------------------------------
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    // Any engine object the game wants to hang on the node (retained).
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return userObject_.get(); }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    // Facts about the node's layout that its picture cannot tell, for the scene dump and the
    // layout check: "aims" names the node a pointer points at, "frame" the node a label must
    // stay inside ("screen" for none but the screen, "self" for its own box), "touchGroup" buttons that may lie over
    // each other because any of them does the same.
    void setNote(const std::string& key, const std::string& value) { notes_[key] = value; }
    const std::map<std::string, std::string>& getNotes() const { return notes_; }

    // --- transform ----------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

    // Normalised anchor: (0,0) bottom-left of the content, (0.5,0.5) its centre.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const;
    // When set, the position places the node's bottom-left corner whatever its anchor
    // (rotation and scale still pivot round the anchor). Layers and scenes start with it set.
    void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    void setScale(float scale) { setScaleX(scale); setScaleY(scale); }
    // The x scale; asking for one scale of a node scaled unevenly gives x.
    float getScale() const { return scaleX_; }
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise positive (a sprite rotated by 90 points its right side down).
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    // --- appearance ---------------------------------------------------------------------
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    // When on, children draw with their opacity multiplied by this node's (off by default).
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    // A window wider or taller than the picture the game is laid out for shows the picture
    // between margins. This node and its children also draw into them (a screen's
    // background reaching to the window's edges); everything else stays inside the picture.
    void setDrawsInMargins(bool draws) { drawsInMargins_ = draws; }
    bool drawsInMargins() const { return drawsInMargins_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }

    // --- tree ---------------------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    // The parent takes a node a factory handed back; the caller's reference stays valid.
    template <typename T>
    void addChild(const RefPtr<T>& child) { addChild(static_cast<Node*>(child.get())); }
    template <typename T>
    void addChild(const RefPtr<T>& child, int localZOrder) { addChild(static_cast<Node*>(child.get()), localZOrder); }
    template <typename T>
    void addChild(const RefPtr<T>& child, int localZOrder, int tag) {
        addChild(static_cast<Node*>(child.get()), localZOrder, tag);
    }
    // Detaches the node from its parent; with cleanup its actions and timers are dropped.
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    // First child with the tag, or null.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Children sorted by z-order; equal z keep the order they were added in.
    const std::vector<RefPtr<Node>>& getChildren() const;
    size_t getChildrenCount() const { return children_.size() - childHoles_; }
    Node* getParent() const { return parent_; }
    int getLocalZOrder() const { return localZOrder_; }
    // Shorthand for setLocalZOrder, kept because callers speak of "z-order".
    void setZOrder(int z) { setLocalZOrder(z); }
    int getZOrder() const { return localZOrder_; }
    virtual void setLocalZOrder(int z);
    void reorderChild(Node* child, int localZOrder);
    // The scene this node is in, or null.
    Scene* getScene() const;

    // --- life cycle ---------------------------------------------------------------------
    // Called when the node (or an ancestor) enters the running scene.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    // Called when it leaves the running scene.
    virtual void onExit();
    // Stops every action and timer of this node and its descendants.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- spaces -------------------------------------------------------------------------
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, measured from the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // --- actions ------------------------------------------------------------------------
    // Starts the action on this node; returns it (owned by the action manager while it runs).
    Action* runAction(Action* action);
    template <typename T>
    Action* runAction(const RefPtr<T>& action) { return runAction(static_cast<Action*>(action.get())); }
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- timers -------------------------------------------------------------------------
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }
    // Calls the callback every interval seconds (0 = every frame), under a key unique per node.
    // repeat = number of extra firings after the first (REPEAT_FOREVER for no end); delay before
    // the first firing. Scheduling an existing key again only changes its interval.
    static constexpr unsigned REPEAT_FOREVER = 0xfffffffeu;
    void schedule(TimerCallback callback, const std::string& key);
    void schedule(TimerCallback callback, float interval, const std::string& key);
    void schedule(TimerCallback callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(TimerCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();  // timers and the per-frame update

    // Pauses or resumes this node's actions and timers (not its children's).
    virtual void pause();
    virtual void resume();
    // Old names kept for callers written against them.
    void pauseSchedulerAndActions() { pause(); }
    void resumeSchedulerAndActions() { resume(); }
    bool isPaused() const { return paused_; }
    // Resumes this node and every node below it. A node that keeps part of itself paused on
    // purpose (a frozen figure, say) overrides it.
    virtual void resumeTree();

    // --- drawing ------------------------------------------------------------------------
    // Draws this node alone (not its children) with the given node-to-screen transform and
    // the opacity it inherits (0..1). The renderer walks the tree and calls it.
    virtual void draw(Renderer& renderer, const AffineTransform& transform, float alpha);
    // Draws the subtree: children below z 0, self, then the rest.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform,
                       float parentAlpha);

    // --- inspection (for dumps and tests) ----------------------------------------------
    // The C++ class name of the object as written in the code (demangled, no namespace).
    std::string getClassName() const;
    // The image file a sprite or image button shows now, a label's text, a skeleton's
    // current animation; empty when the node has none.
    virtual std::string describeImage() const { return {}; }
    virtual std::string describeText() const { return {}; }
    virtual std::string describeAnimation() const { return {}; }

protected:
    // Marks the cached transform stale after any change of position, anchor, size, scale or
    // rotation.
    void transformChanged();
    // Called when the content size changes so subclasses can re-layout.
    virtual void onContentSizeChanged() {}
    void sortChildrenIfNeeded() const;

private:
    void detachChild(Node* child, bool cleanup);
    // Empties the child's slot; the list is packed later, so a removal never moves the others.
    void vacateSlot(Node* child);
    // The first slot of the ordered part whose child comes after the given z and arrival in
    // draw order: where a visit goes on when the list was packed or sorted under it.
    size_t firstSlotAfter(int z, unsigned arrival) const;
    void packChildren() const;
    // Draw order: local z, then order of arrival.
    static bool drawsBefore(const RefPtr<Node>& l, const RefPtr<Node>& r);
    void enterTree();
    void exitTree();
    // Whether the scheduler and action manager should let this node's work run now.
    bool managersPaused() const { return !running_ || paused_; }
    void pauseInManagers();
    void resumeInManagers();

    int tag_ = INVALID_TAG;
    std::string name_;
    RefPtr<Ref> userObject_;
    void* userData_ = nullptr;
    std::map<std::string, std::string> notes_;

    Vec2 position_;
    Vec2 anchor_;
    bool ignoreAnchor_ = false;
    Size contentSize_;
    float scaleX_ = 1.f;
    float scaleY_ = 1.f;
    float rotation_ = 0.f;

    bool visible_ = true;
    uint8_t opacity_ = 255;
    bool cascadeOpacity_ = false;
    bool drawsInMargins_ = false;
    Color3B color_;

    Node* parent_ = nullptr;
    // The children in draw order, with the slots of removed ones left empty until the list is
    // next packed (a crowd's layer loses many children a frame among thousands). Only the
    // first childrenOrdered_ slots are known to be in order; children added out of order, or
    // moved to another z, sit behind them until the list is next sorted.
    mutable std::vector<RefPtr<Node>> children_;
    mutable size_t childHoles_ = 0;
    mutable size_t childrenOrdered_ = 0;
    // Bounds from above the z of the ordered children, so that a child added at that z or
    // above goes on the end of the ordered part.
    mutable int orderedTopZ_ = 0;
    // Counts the times children_ was packed or sorted, for a visit under way to notice.
    mutable unsigned childrenLayout_ = 0;
    // This node's slot in its parent's children_ while it has a parent.
    mutable size_t slotInParent_ = 0;
    int localZOrder_ = 0;
    unsigned orderOfArrival_ = 0;

    bool running_ = false;
    bool paused_ = false;
    // Set once the node has timers or actions, so that destruction knows to drop them.
    bool usesManagers_ = false;
    mutable bool transformDirty_ = true;
    mutable AffineTransform transform_;
};

}  // namespace eng
