#pragma once
// A layer filled with one colour (opacity from the colour's alpha).
#include "eng/Layer.h"

namespace eng {

class ColorLayer : public Layer {
public:
    static RefPtr<ColorLayer> create(const Color4B& color);
    static RefPtr<ColorLayer> create(const Color4B& color, float width, float height);
    // Default size is the visible size of the director. A layer at least that size dims or
    // fills the whole screen, so it covers the margins beside the picture as well (see
    // Node::setDrawsInMargins): a dimmed screen is dim to the window's edges.
    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float w) { setContentSize(Size(w, getContentSize().height)); }
    void changeHeight(float h) { setContentSize(Size(getContentSize().width, h)); }

    void draw(Renderer& renderer, const AffineTransform& transform, float alpha) override;
};

}  // namespace eng
