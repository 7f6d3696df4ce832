#pragma once

#include "Canvas.h"

#include <string>

namespace assetgen {

// Paints the battle's flashes, sparks, fire, smoke and ice into a box: soft-edged pictures
// the game pops up for a moment over the field.
class EffectPainter {
public:
    // Returns false when the shape is not one of these.
    static bool paint(Canvas& c, const std::string& shape, float x, float y, float w, float h, Colour colour);
};

}  // namespace assetgen
