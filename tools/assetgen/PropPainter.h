#pragma once

#include "Canvas.h"
#include "ShapePainter.h"

#include <string>

namespace assetgen {

// Paints the costume pieces and props that give each zombie kind its own outline: hats,
// coats, wings, weapons held out, things carried overhead. Each fills its part's box; the
// zombie faces left, so "forward" is the box's left side.
class PropPainter {
public:
    explicit PropPainter(const ShapePainter& shapes) : shapes_(shapes) {}

    // Returns false when the shape is not one of these.
    bool paint(Canvas& c, const std::string& shape, float w, float h, Colour fill) const;

private:
    void heldGun(Canvas& c, const std::string& weapon, float w, float h, Colour fill) const;
    void wing(Canvas& c, float w, float h, Colour fill) const;
    void rock(Canvas& c, float w, float h, Colour fill) const;

    const ShapePainter& shapes_;
};

}  // namespace assetgen
