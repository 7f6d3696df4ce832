/*
 * Draws the part of a sprite's picture that matches a percentage. The sprite is held for its
 * texture, size and flips and is not added as a child. A rectangle in node coordinates is worked
 * out from the percentage first, and drawing then maps it to the matching piece of the texture.
 */
#include "eng/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "eng/Renderer.h"

namespace eng {

RefPtr<ProgressTimer> ProgressTimer::create(Sprite* sprite) {
    RefPtr<ProgressTimer> timer(new ProgressTimer());
    if (!timer->initWithSprite(sprite)) return nullptr;
    return timer;
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    // A null sprite makes the set-up fail, so create() returns null.
    if (!Node::init() || !sprite) return false;
    sprite_ = RefPtr<Sprite>(sprite);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(sprite->getContentSize());
    return true;
}

void ProgressTimer::setPercentage(float percentage) { percentage_ = std::clamp(percentage, 0.f, 100.f); }

Rect ProgressTimer::visibleRect() const {
    const Size size = sprite_ ? sprite_->getContentSize() : getContentSize();
    if (type_ == Type::Radial) {
        // A sweep has no rectangle; it shows the whole picture while anything is left.
        return percentage_ > 0.f ? Rect(0.f, 0.f, size.width, size.height) : Rect();
    }
    // With a rate of (1, 0) and 25 percent, fx is 0.25 and fy stays 1: a bar that grows sideways
    // at full height.
    const float alpha = percentage_ / 100.f;
    // Reversing mirrors the midpoint, so (0, 0.5) becomes (1, 0.5) and the bar grows from the
    // other end.
    Vec2 mid = reverse_ ? Vec2(1.f - midpoint_.x, 1.f - midpoint_.y) : midpoint_;
    // Per axis: the share on show, 1 on axes the rate leaves alone.
    float fx = (1.f - barChangeRate_.x) + barChangeRate_.x * alpha;
    float fy = (1.f - barChangeRate_.y) + barChangeRate_.y * alpha;
    fx = std::clamp(fx, 0.f, 1.f);
    fy = std::clamp(fy, 0.f, 1.f);
    // The midpoint shares out the hidden space. At 0.5 with fx 0.25, minX is 0.375, so a picture
    // 200 wide shows from 75 to 125.
    float minX = mid.x * (1.f - fx), minY = mid.y * (1.f - fy);
    return Rect(minX * size.width, minY * size.height, fx * size.width, fy * size.height);
}

void ProgressTimer::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    if (sprite_) sprite_->setOpacity(opacity);
}

void ProgressTimer::setColor(const Color3B& color) {
    Node::setColor(color);
    if (sprite_) sprite_->setColor(color);
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& transform, float alpha) {
    Texture* texture = sprite_ ? sprite_->getTexture() : nullptr;
    const Rect part = visibleRect();
    // The texture test also covers a missing sprite, which the lines below would otherwise
    // dereference.
    if (!texture || part.size.width <= 0.f || part.size.height <= 0.f || alpha <= 0.f) return;
    const Size size = sprite_->getContentSize();
    const Rect& texRect = sprite_->getTextureRect();
    // Texture pixels per node unit, as the sprite's size may differ from its texture rectangle;
    // the fallback avoids dividing by zero.
    const float kx = size.width > 0.f ? texRect.size.width / size.width : 1.f;
    const float ky = size.height > 0.f ? texRect.size.height / size.height : 1.f;
    // Texture rows run top-down, the node's y runs up.
    Rect src(texRect.origin.x + part.origin.x * kx,
             texRect.origin.y + (size.height - part.getMaxY()) * ky, part.size.width * kx,
             part.size.height * ky);
    // The flip mirrors only inside the source piece, so the piece itself has to come from the
    // opposite side: the left 25 of 100 units are read from 75 to 100.
    if (sprite_->isFlippedX()) src.origin.x = texRect.origin.x + (size.width - part.getMaxX()) * kx;
    if (sprite_->isFlippedY()) src.origin.y = texRect.origin.y + part.origin.y * ky;
    auto a = static_cast<uint8_t>(std::lround(std::fmin(alpha, 1.f) * 255.f));
    // drawTexture() draws from the local origin, so the origin is moved to the corner of the
    // visible part.
    AffineTransform at = transform * AffineTransform::translation(part.origin.x, part.origin.y);
    renderer.drawTexture(texture, src, part.size, at, Color4B(getColor(), a), sprite_->isFlippedX(),
                         sprite_->isFlippedY());
}

std::string ProgressTimer::describeImage() const { return sprite_ ? sprite_->getFileName() : std::string(); }

}  // namespace eng
