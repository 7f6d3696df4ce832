#include "common/MarginFill.h"

#include <cstdint>

#include "eng/Director.h"
#include "eng/Sprite.h"

namespace {
// The shade's picture darkens over its first eighth and stays dark after it.
constexpr float SHADE_EDGE = 1.f / 8.f;
// Design units of the field that fade, and how dark the margin goes.
constexpr float SHADE_FADE = 56.f;
constexpr std::uint8_t SHADE_OPACITY = 190;
}  // namespace

void MarginFill::mirrorAround(eng::Sprite* picture) {
    if (!picture || !picture->getTexture()) return;
    const eng::Size size = picture->getContentSize();
    const eng::Rect whole = picture->getTextureRect();
    for (int column = -1; column <= 1; ++column) {
        for (int row = -1; row <= 1; ++row) {
            if (column == 0 && row == 0) continue;
            eng::RefPtr<eng::Sprite> copy = eng::Sprite::createWithTexture(picture->getTexture());
            copy->setAnchorPoint(eng::Vec2(0.f, 0.f));
            // A texel of overlap: where the seam falls between two pixels, nothing shows through.
            const float x = static_cast<float>(column) * (size.width - 1.f);
            if (row == 0) {
                // Beside it, mirrored: each copy meets the picture along the edge they share.
                copy->setTextureRect(whole);
                copy->setPosition(x, 0.f);
            } else {
                // Above and below, its top or bottom row drawn out: sky goes on as sky and
                // ground as ground, where a mirror would hang the scenery upside down.
                const bool above = row > 0;
                const bool topRow = above != picture->isFlippedY();
                copy->setTextureRect(eng::Rect(whole.origin.x, topRow ? whole.origin.y : whole.getMaxY() - 1.f,
                                               whole.size.width, 1.f));
                copy->setScaleY(size.height);
                copy->setPosition(x, above ? size.height - 1.f : 1.f - size.height);
            }
            copy->setFlippedX(picture->isFlippedX() != (column != 0));
            copy->setFlippedY(picture->isFlippedY());
            picture->addChild(copy, -1);
        }
    }
    picture->setDrawsInMargins(true);
}

void MarginFill::shadeRightEdge(eng::Node* layer, int z) {
    if (!layer) return;
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    eng::RefPtr<eng::Sprite> shade = eng::Sprite::create("margin_shade.png");
    const eng::Size art = shade->getContentSize();
    if (art.width <= 0.f || art.height <= 0.f) return;
    // Its top turned inwards; the point where it turns dark on the edge.
    shade->setRotation(-90.f);
    shade->setAnchorPoint(eng::Vec2(0.5f, 1.f - SHADE_EDGE));
    shade->setPosition(visible.width, 0.5f * visible.height);
    shade->setScaleY(SHADE_FADE / SHADE_EDGE / art.height);
    shade->setScaleX(3.f * visible.height / art.width);
    shade->setOpacity(SHADE_OPACITY);
    shade->setDrawsInMargins(true);
    layer->addChild(shade, z);
}
