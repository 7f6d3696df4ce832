/*
 * Small structs that hold plain numbers and own no resources, so copying one yields an independent
 * value. A Rect is built from a Vec2 corner and a Size, and its edge getters feed the hit and
 * overlap tests. AffineTransform carries points, directions and rectangles from one coordinate
 * space to another. Transforms chain with the right-hand one applied first, so swapping the
 * operands generally changes the result.
 */
#pragma once
// Value types for positions, sizes, rectangles, colours and 2D affine transforms.
// Design units, origin bottom-left, y up.
#include <cmath>
#include <cstdint>

namespace eng {

struct Vec2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    // Compares the floats exactly, with no tolerance, so two positions reached by different
    // arithmetic can differ in the last bit and count as unequal.
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
    float dot(Vec2 o) const { return x * o.x + y * o.y; }
};
using Point = Vec2;

struct Size {
    float width = 0.f;
    float height = 0.f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size&) const = default;
};

// The origin is the minimum corner only while width and height are not negative. With origin.x 10
// and width -5, getMinX() is 10 and getMaxX() is 5, so containsPoint() rejects every point.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr bool operator==(const Rect&) const = default;

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2.f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2.f; }
    float getMaxY() const { return origin.y + size.height; }

    // Edges count as inside.
    bool containsPoint(Vec2 p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Touching edges count as intersecting.
    bool intersectsRect(const Rect& r) const {
        // Looks for a gap on either axis and negates the answer. Spans 0..10 and 10..20 have none,
        // because 10 < 10 is false; starting the second at 10.5 separates them.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // Smallest rectangle holding both.
    Rect unionWithRect(const Rect& r) const;
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
    // Only declared here because Color3B is still incomplete inside its own body; the values need
    // an out-of-class definition.
    static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, ORANGE, GRAY;
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t pr, uint8_t pg, uint8_t pb, uint8_t pa) : r(pr), g(pg), b(pb), a(pa) {}
    constexpr Color4B(Color3B c, uint8_t pa) : r(c.r), g(c.g), b(c.b), a(pa) {}
    constexpr bool operator==(const Color4B&) const = default;
};

// Maps (x, y) to (a*x + c*y + tx, b*x + d*y + ty).
struct AffineTransform {
    // The factories below fill these by position, so the field order must stay as it is. The
    // defaults form the identity.
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

    static AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return {1.f, 0.f, 0.f, 1.f, x, y}; }
    static AffineTransform scaling(float sx, float sy) { return {sx, 0.f, 0.f, sy, 0.f, 0.f}; }
    // Counter-clockwise rotation by the angle in radians.
    static AffineTransform rotation(float radians);

    // With scaling(2, 3), the point (4, 5) becomes (8, 15).
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Applies only the linear part (for directions and sizes).
    Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Rect applyRect(const Rect& r) const;  // bounding box of the transformed rectangle
    // this after other: result.apply(p) == this->apply(other.apply(p)).
    AffineTransform operator*(const AffineTransform& other) const;
    // A transform can be undone only when a*d - b*c is not zero; scaling(0, 1) flattens x and has
    // no inverse.
    AffineTransform inverse() const;
};

}  // namespace eng
