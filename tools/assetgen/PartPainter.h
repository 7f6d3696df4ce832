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
    // A figure's atlas page as the night shows it: lit by the moon and the street lamps, its
    // shadows lifted and its colours a little cooler, so the figure stands out on the dark road.
    static Canvas moonlit(const Canvas& page);

private:
    const TextRenderer& text_;
    ShapePainter shapes_;
    PropPainter props_;
    LogoPainter logo_;
    const FigurePoser* poser_;
};

}  // namespace assetgen
