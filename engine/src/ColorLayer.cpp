/*
 * Fills a rectangle with one colour, as a backdrop or a tinted panel. The colour given at creation
 * is split into the node's colour and opacity, and drawing puts them together again with the alpha
 * handed down by the visit. A layer at least as large as the visible area is painted well past its
 * edges.
 */
#include "eng/ColorLayer.h"

#include <cmath>

#include "eng/Director.h"
#include "eng/Renderer.h"

namespace eng {

RefPtr<ColorLayer> ColorLayer::create(const Color4B& color) {
    RefPtr<ColorLayer> layer(new ColorLayer());
    if (!layer->initWithColor(color)) return nullptr;
    return layer;
}

RefPtr<ColorLayer> ColorLayer::create(const Color4B& color, float width, float height) {
    RefPtr<ColorLayer> layer(new ColorLayer());
    if (!layer->initWithColor(color, width, height)) return nullptr;
    return layer;
}

bool ColorLayer::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

// The visible size is read once, here; the layer does not follow a later change of it.
bool ColorLayer::initWithColor(const Color4B& color) {
    Size visible = Director::getInstance().getVisibleSize();
    return initWithColor(color, visible.width, visible.height);
}

bool ColorLayer::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void ColorLayer::draw(Renderer& renderer, const AffineTransform& transform, float alpha) {
    if (alpha <= 0.f) return;
    // Clamped first, because 1.2 would give 306, which wraps to 50 in eight bits. An alpha of 0.5
    // gives 127.5 and rounds to 128.
    auto a = static_cast<uint8_t>(std::lround(std::fmin(alpha, 1.f) * 255.f));
    const Size size = getContentSize();
    const Size visible = Director::getInstance().getVisibleSize();
    // The half unit absorbs rounding in the visible size. Only the size is compared, not the
    // position.
    if (size.width < visible.width - 0.5f || size.height < visible.height - 0.5f) {
        renderer.fillRect(size, transform, Color4B(getColor(), a));
        return;
    }
    // As far again on every side: wider than any margin a window can leave.
    renderer.pushWholeSurface();
    // A 480 x 320 layer is filled from (-480, -320) to (960, 640) in its own space.
    renderer.fillRect(Size(3.f * size.width, 3.f * size.height),
                      transform * AffineTransform::translation(-size.width, -size.height), Color4B(getColor(), a));
    renderer.popClip();
}

}  // namespace eng
