/*
 * Gives a paint's colour at a row, held flat past both ends.
 */
#include "Paint.h"

#include <algorithm>

namespace assetgen {

Colour Paint::at(float y) const {
    // An empty span takes top, which also avoids dividing by zero.
    if (y1 <= y0) return top;
    return top.mix(bottom, std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f));
}

}  // namespace assetgen
