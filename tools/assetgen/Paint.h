#pragma once

#include "Colour.h"

namespace assetgen {

// How a filled shape is coloured: one colour, or a vertical gradient between two rows.
struct Paint {
    Colour top;
    Colour bottom;
    float y0 = 0.0f;
    float y1 = 1.0f;

    static Paint solid(Colour c) { return {c, c, 0.0f, 1.0f}; }
    static Paint vertical(Colour top, Colour bottom, float y0, float y1) { return {top, bottom, y0, y1}; }
    Colour at(float y) const;
};

}  // namespace assetgen
