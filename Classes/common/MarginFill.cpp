#include "common/MarginFill.h"

#include <cstdint>

#include "eng/Director.h"
#include "eng/Sprite.h"

namespace {
// How dark the battle's margins go.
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

void MarginFill::shadeMargins(eng::Node* layer, int z) {
    if (!layer) return;
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    // Left and right as tall as three screens (the corners too), above and below as wide as
    // the screen: a window of any shape has its margins covered.
    struct Band {
        eng::Vec2 anchor, position;
        eng::Size size;
    };
    const float w = visible.width, h = visible.height;
    const Band bands[] = {{{1.f, 0.5f}, {0.f, 0.5f * h}, {w, 3.f * h}},
                          {{0.f, 0.5f}, {w, 0.5f * h}, {w, 3.f * h}},
                          {{0.5f, 0.f}, {0.5f * w, h}, {w, h}},
                          {{0.5f, 1.f}, {0.5f * w, 0.f}, {w, h}}};
    for (const Band& band : bands) {
        eng::RefPtr<eng::Sprite> shade = eng::Sprite::create("margin_shade.png");
        const eng::Size art = shade->getContentSize();
        if (art.width <= 0.f || art.height <= 0.f) return;
        shade->setAnchorPoint(band.anchor);
        shade->setPosition(band.position);
        shade->setScaleX(band.size.width / art.width);
        shade->setScaleY(band.size.height / art.height);
        shade->setOpacity(SHADE_OPACITY);
        shade->setDrawsInMargins(true);
        layer->addChild(shade, z);
    }
}
