/*
 * Shows a window onto a container node and scrolls by moving the container, whose position is the
 * content offset. A touch that starts inside the view records the offset, movement shifts the
 * container, and the end of a drag settles it within the limits, snapped to a page first if paging
 * is on. Animated scrolling pairs a tagged action with a notify timer for the delegate, and code
 * that interrupts it must stop both.
 */
#include "eng/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "eng/Actions.h"
#include "eng/Director.h"
#include "eng/Renderer.h"

namespace eng {
namespace {
constexpr int kScrollActionTag = 0x5c011;
constexpr float kAnimatedDuration = 0.15f;
const char* const kScrollNotifyKey = "eng.ScrollView.notify";

bool visibleWithAncestors(const Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}
}  // namespace

RefPtr<ScrollView> ScrollView::create(const Size& viewSize, Node* container) {
    RefPtr<ScrollView> view(new ScrollView());
    if (!view->initWithViewSize(viewSize, container)) return nullptr;
    return view;
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);
    setViewSize(viewSize);
    RefPtr<Node> inside(container);
    if (!inside) {
        RefPtr<Layer> layer = Layer::create();
        layer->setContentSize(Size());
        inside = layer;
    }
    setContainer(inside.get());
    return true;
}

void ScrollView::setViewSize(const Size& size) {
    viewSize_ = size;
    // Called on Node, because the override here would resize the container instead.
    Node::setContentSize(size);
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == container_) return;
    // Removing the old container could drop the last reference to the new one, if it was a
    // descendant.
    RefPtr<Node> hold(container);
    if (container_) removeChild(container_, true);
    container_ = container;
    // With the origin as anchor, the position is the offset itself, and scaling grows the content
    // away from that corner, as minContainerOffset assumes.
    container->ignoreAnchorPointForPosition(false);
    container->setAnchorPoint(Vec2(0.f, 0.f));
    container->setPosition(Vec2(0.f, 0.f));
    addChild(container);
}

void ScrollView::setContentSize(const Size& size) {
    if (!container_) {
        // Layer::init sets a size before the container exists: that is the view's own.
        Node::setContentSize(size);
        return;
    }
    container_->setContentSize(size);
}

const Size& ScrollView::getContentSize() const {
    return container_ ? container_->getContentSize() : Node::getContentSize();
}

Vec2 ScrollView::getContentOffset() const { return container_ ? container_->getPosition() : Vec2(); }

// The offset that brings the far edges of view and content together: a 300-wide view on 1000-wide
// content at scale 1 gives -700. Content 200 wide gives 100, above the maximum.
Vec2 ScrollView::minContainerOffset() const {
    if (!container_) return Vec2();
    const Size& content = container_->getContentSize();
    return Vec2(viewSize_.width - content.width * container_->getScaleX(),
                viewSize_.height - content.height * container_->getScaleY());
}

Vec2 ScrollView::maxContainerOffset() const { return Vec2(0.f, 0.f); }

// std::clamp needs a lower bound no greater than the upper, so min pulls a positive lower bound
// down to 0, and small content can then rest only at 0.
Vec2 ScrollView::clampOffset(Vec2 offset) const {
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    // Content smaller than the view sits at the start.
    offset.x = std::clamp(offset.x, std::min(lo.x, hi.x), hi.x);
    offset.y = std::clamp(offset.y, std::min(lo.y, hi.y), hi.y);
    return offset;
}

// Does not clamp, so a drag can overshoot when bouncing is on.
void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (!container_) return;
    if (animated) {
        setContentOffsetInDuration(offset, kAnimatedDuration);
        return;
    }
    container_->stopActionByTag(kScrollActionTag);
    unschedule(kScrollNotifyKey);
    container_->setPosition(offset);
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float duration) {
    if (!container_) return;
    container_->stopActionByTag(kScrollActionTag);
    // The delegate hears every frame of the animation, then once more at the end.
    schedule([this](float) {
        if (delegate_) delegate_->scrollViewDidScroll(this);
    }, kScrollNotifyKey);
    // The final call runs only if the move completes; an interrupted animation never gets there,
    // which is why setContentOffset and onTouchBegan unschedule the timer themselves.
    RefPtr<Sequence> move = Sequence::create({MoveTo::create(duration, offset).get(), CallFunc::create([this] {
        unschedule(kScrollNotifyKey);
        if (delegate_) delegate_->scrollViewDidScroll(this);
    }).get()});
    move->setTag(kScrollActionTag);
    container_->runAction(move);
}

namespace {
Vec2 alongDirection(ScrollView::Direction d, Vec2 v) {
    if (d == ScrollView::Direction::Horizontal) return Vec2(v.x, 0.f);
    if (d == ScrollView::Direction::Vertical) return Vec2(0.f, v.y);
    return v;
}
}  // namespace

bool ScrollView::onTouchBegan(Touch* touch) {
    if (dragging_ || !container_ || !isRunning() || !visibleWithAncestors(this)) return false;
    Vec2 local = convertToNodeSpace(touch->getLocation());
    if (!Rect(0.f, 0.f, viewSize_.width, viewSize_.height).containsPoint(local)) return false;
    // Stops the animation first, so that the offset recorded below stays where the finger caught
    // it.
    container_->stopActionByTag(kScrollActionTag);
    unschedule(kScrollNotifyKey);
    dragging_ = true;
    touchMoved_ = false;
    touchStart_ = local;
    offsetAtStart_ = getContentOffset();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (!dragging_) return;
    // Measured in the view's space, since the container moves under the finger, and from the touch
    // start rather than the last event. The threshold sees only the allowed axis, so moving
    // sideways over a vertical view starts no drag.
    Vec2 delta = alongDirection(direction_, convertToNodeSpace(touch->getLocation()) - touchStart_);
    if (!touchMoved_ && delta.length() < DRAG_THRESHOLD) return;
    touchMoved_ = true;
    Vec2 offset = offsetAtStart_ + delta;
    if (!bounceable_) offset = clampOffset(offset);
    setContentOffset(offset, false);
}

void ScrollView::onTouchEnded(Touch* touch) {
    (void)touch;
    if (!dragging_) return;
    dragging_ = false;
    if (touchMoved_) relocateContainer(true);
}

void ScrollView::onTouchCancelled(Touch* touch) { onTouchEnded(touch); }

// Paging rounds to the nearest page: page 300 and offset -460 give -2 pages, so -600, which the
// clamp raises to -500 if the content is 800 wide in a 300-wide view.
void ScrollView::relocateContainer(bool animated) {
    const Vec2 offset = getContentOffset();
    Vec2 target = offset;
    if (paging_) {
        const Size page = (pageSize_.width > 0.f && pageSize_.height > 0.f) ? pageSize_ : viewSize_;
        const bool alongX = direction_ != Direction::Vertical;
        const bool alongY = direction_ != Direction::Horizontal;
        if (alongX && page.width > 0.f) target.x = std::round(offset.x / page.width) * page.width;
        if (alongY && page.height > 0.f) target.y = std::round(offset.y / page.height) * page.height;
    }
    target = clampOffset(target);
    if (target == offset) return;
    setContentOffset(target, animated);
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentTransform, float parentAlpha) {
    if (!isVisible()) return;
    // Used for the clip alone; Node::visit gets the parent's transform.
    const AffineTransform transform = parentTransform * getNodeToParentTransform();
    renderer.pushClip(transform.applyRect(Rect(0.f, 0.f, viewSize_.width, viewSize_.height)));
    Node::visit(renderer, parentTransform, parentAlpha);
    renderer.popClip();
}

}  // namespace eng
