/*
 * Holds the colour constants and the arithmetic for rectangles and affine transforms. A point maps
 * as x' = a*x + c*y + tx and y' = b*x + d*y + ty, and products, inverses and bounding boxes all
 * rely on that layout.
 */
#include "eng/Geometry.h"

#include <algorithm>

namespace eng {

const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::RED{255, 0, 0};
const Color3B Color3B::GREEN{0, 255, 0};
const Color3B Color3B::BLUE{0, 0, 255};
const Color3B Color3B::YELLOW{255, 255, 0};
const Color3B Color3B::ORANGE{255, 127, 0};
const Color3B Color3B::GRAY{166, 166, 166};

// A rect of zero size still counts as a point: (0,0,0,0) joined with (10,10,5,5) gives
// (0,0,15,15).
Rect Rect::unionWithRect(const Rect& r) const {
    float minX = std::min(getMinX(), r.getMinX());
    float minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX());
    float maxY = std::max(getMaxY(), r.getMaxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::rotation(float radians) {
    float c = std::cos(radians);
    float s = std::sin(radians);
    return {c, s, -s, c, 0.f, 0.f};
}

// All four corners are mapped because a rotation can make any of them the extreme one; the result
// is their upright bounding box.
Rect AffineTransform::applyRect(const Rect& r) const {
    const Vec2 corners[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                             apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// The right operand is applied first, then this one, so the order matters.
AffineTransform AffineTransform::operator*(const AffineTransform& o) const {
    return {a * o.a + c * o.b,         b * o.a + d * o.b,         a * o.c + c * o.d,
            b * o.c + d * o.d,         a * o.tx + c * o.ty + tx,  b * o.tx + d * o.ty + ty};
}

AffineTransform AffineTransform::inverse() const {
    float det = a * d - b * c;
    // A collapsed transform (scale 0) has no inverse; identity keeps callers finite.
    if (det == 0.f) return identity();
    float k = 1.f / det;
    // A scale of 2 with a move of 10 inverts to a scale of 0.5 with a move of -5.
    return {d * k, -b * k, -c * k, a * k, (c * ty - d * tx) * k, (b * tx - a * ty) * k};
}

}  // namespace eng
