#pragma once

#include "Canvas.h"
#include "Figure.h"
#include "FigurePoser.h"
#include "LogoPainter.h"
#include "PropPainter.h"
#include "ShapePainter.h"
#include "TextRenderer.h"

namespace assetgen {

// Paints one limb or prop of a figure as its own atlas region, outlined, with its label.
class PartPainter {
public:
    PartPainter(const TextRenderer& text, const FigurePoser* poser)
        : text_(text), shapes_(text), props_(shapes_), logo_(text), poser_(poser) {}

    Canvas paint(const FigurePart& part, bool facesLeft) const;

private:
    const TextRenderer& text_;
    ShapePainter shapes_;
    PropPainter props_;
    LogoPainter logo_;
    const FigurePoser* poser_;
};

}  // namespace assetgen
