#pragma once
// A clipped view onto a larger container that the finger drags horizontally or vertically.
// It is a swallowing single-touch handler at its layer priority (0 unless set) and claims
// touches that begin inside the view. Menus inside the container must be asked first, so they
// need a smaller priority number than the view (the default menu priority, -128, already is):
// a tap on an item goes to the menu, a drag that starts off the items scrolls the view.
#include "eng/Layer.h"

namespace eng {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
    virtual void scrollViewDidZoom(ScrollView* view) { (void)view; }
};

class ScrollView : public Layer {
public:
    enum class Direction { Horizontal, Vertical, Both };

    // container may be null (an empty layer is made). The view shows viewSize of it.
    static RefPtr<ScrollView> create(const Size& viewSize, Node* container = nullptr);
    bool initWithViewSize(const Size& viewSize, Node* container);

    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    void setViewSize(const Size& size);
    const Size& getViewSize() const { return viewSize_; }
    Node* getContainer() const { return container_; }
    void setContainer(Node* container);
    // The size of what scrolls (the container's content size).
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const;

    // Offset of the container's origin from the view's origin (0 or negative while scrolled).
    // Animated offsets move over 0.15 s unless a duration is given. Either way the delegate
    // hears scrollViewDidScroll.
    void setContentOffset(Vec2 offset, bool animated = false);
    void setContentOffsetInDuration(Vec2 offset, float duration);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    // With paging, a release settles on the nearest multiple of the page size (default the
    // view size) along the direction.
    void setPagingEnabled(bool enabled) { paging_ = enabled; }
    bool isPagingEnabled() const { return paging_; }
    void setPageSize(const Size& size) { pageSize_ = size; }
    // Whether a drag may pull past the ends (and springs back on release).
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }
    bool isDragging() const { return dragging_; }
    bool isTouchMoved() const { return touchMoved_; }
    // Drags shorter than this (design units) count as taps for the items inside.
    static constexpr float DRAG_THRESHOLD = 7.f;

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform, float parentAlpha) override;

private:
    void relocateContainer(bool animated);
    Vec2 clampOffset(Vec2 offset) const;

    Direction direction_ = Direction::Both;
    Size viewSize_;
    Node* container_ = nullptr;  // child of this view
    ScrollViewDelegate* delegate_ = nullptr;
    bool paging_ = false;
    Size pageSize_;
    bool bounceable_ = true;
    bool dragging_ = false;
    bool touchMoved_ = false;
    Vec2 touchStart_;
    Vec2 offsetAtStart_;
};

}  // namespace eng
