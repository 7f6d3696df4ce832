#pragma once

#include "Canvas.h"
#include "Figure.h"
#include "PropPainter.h"
#include "ShapePainter.h"
#include "TextRenderer.h"

namespace assetgen {

// Paints one limb or prop of a figure as its own atlas region, outlined, with its label.
class PartPainter {
public:
    explicit PartPainter(const TextRenderer& text) : text_(text), shapes_(text), props_(shapes_) {}

    Canvas paint(const FigurePart& part, bool facesLeft) const;

private:
    const TextRenderer& text_;
    ShapePainter shapes_;
    PropPainter props_;
};

}  // namespace assetgen
