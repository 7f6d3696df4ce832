#include "common/MarginFill.h"

#include "eng/Sprite.h"

void MarginFill::mirrorAround(eng::Sprite* picture) {
    if (!picture || !picture->getTexture()) return;
    const eng::Size size = picture->getContentSize();
    for (int column = -1; column <= 1; ++column) {
        for (int row = -1; row <= 1; ++row) {
            if (column == 0 && row == 0) continue;
            eng::RefPtr<eng::Sprite> copy = eng::Sprite::createWithTexture(picture->getTexture());
            copy->setTextureRect(picture->getTextureRect());
            copy->setAnchorPoint(eng::Vec2(0.f, 0.f));
            // A texel of overlap: where the seam falls between two pixels, nothing shows through.
            copy->setPosition(static_cast<float>(column) * (size.width - 1.f), static_cast<float>(row) * (size.height - 1.f));
            // Mirrored, each copy meets the picture along the edge they share.
            copy->setFlippedX(picture->isFlippedX() != (column != 0));
            copy->setFlippedY(picture->isFlippedY() != (row != 0));
            picture->addChild(copy, -1);
        }
    }
    picture->setDrawsInMargins(true);
}
