#include "sdl/QuadFill.h"

#include <algorithm>
#include <cstdint>

#include "sdl/FrameBlitter.h"

namespace eng {

namespace {

std::uint32_t argbOf(Color4B c) {
    return static_cast<std::uint32_t>(c.a) << 24 | static_cast<std::uint32_t>(c.r) << 16 |
           static_cast<std::uint32_t>(c.g) << 8 | c.b;
}

// SDL reads the quad as its triangles (0, 1, 2) and (0, 2, 3) and takes them for a rectangle
// when the second's top-left and bottom-right corners, found by its own comparisons, make a
// right angle with the third corner of each triangle. The same comparisons here, so the same
// quads take the rectangle fill.
bool asRectangle(const DrawQuad& quad, float& x, float& y, float& w, float& h) {
    const DrawVertex* v = quad.corners;
    const int k0 = 0, k1 = 2, k2 = 3;
    const int previous[3] = {0, 1, 2};
    auto topLeft = [&](int a, int b) { return v[a].x <= v[b].x && v[a].y <= v[b].y; };
    auto bottomRight = [&](int a, int b) { return v[a].x >= v[b].x && v[a].y >= v[b].y; };
    const int A = topLeft(k0, k1) ? (topLeft(k0, k2) ? k0 : k2) : (topLeft(k1, k2) ? k1 : k2);
    const int B = bottomRight(k0, k1) ? (bottomRight(k0, k2) ? k0 : k2) : (bottomRight(k1, k2) ? k1 : k2);
    auto third = [&](const int* k) { return k[0] != A && k[0] != B ? k[0] : k[1] != A && k[1] != B ? k[1] : k[2]; };
    const int current[3] = {k0, k1, k2};
    const int C = third(current), C2 = third(previous);
    auto rightAngle = [&](int c) {
        return (v[A].x == v[c].x && v[B].y == v[c].y) || (v[A].y == v[c].y && v[B].x == v[c].x);
    };
    if (!rightAngle(C) || !rightAngle(C2)) return false;
    x = v[A].x;
    y = v[A].y;
    w = v[B].x - x;
    h = v[B].y - y;
    return true;
}

// (b - a) x (c - a), as SDL's triangles have it.
std::int64_t cross(int ax, int ay, int bx, int by, int cx, int cy) {
    return static_cast<std::int64_t>(bx - ax) * (cy - ay) - static_cast<std::int64_t>(by - ay) * (cx - ax);
}

// Floor and ceiling of n / d for d > 0.
std::int64_t floorDiv(std::int64_t n, std::int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }
std::int64_t ceilDiv(std::int64_t n, std::int64_t d) { return -floorDiv(-n, d); }

}  // namespace

void QuadFill::draw(const FrameBlitter& blitter, const DrawQuad& quad) {
    const Color4B colour = quad.corners[0].color;
    float x = 0.f, y = 0.f, w = 0.f, h = 0.f;
    if (asRectangle(quad, x, y, w, h)) {
        // An empty rectangle draws nothing at all, not its triangles either.
        if (w == 0.f || h == 0.f) return;
        blitter.fillRect(SDL_Rect{static_cast<int>(x), static_cast<int>(y), std::max(static_cast<int>(w), 1),
                                  std::max(static_cast<int>(h), 1)},
                         argbOf(colour));
        return;
    }
    Point p[4];
    for (int i = 0; i < 4; ++i)
        p[i] = Point{static_cast<int>(quad.corners[i].x) * 2, static_cast<int>(quad.corners[i].y) * 2};
    triangle(blitter, p[0], p[1], p[2], argbOf(colour));
    triangle(blitter, p[0], p[2], p[3], argbOf(colour));
}

// A pixel (x, y) is inside when each edge function at its centre, plus the edge's bias (-1 for
// an edge that is not top or left), is not negative. Each edge function grows by a fixed step
// along a row, so the pixels inside form one span, found from the three.
void QuadFill::triangle(const FrameBlitter& blitter, Point d0, Point d1, Point d2, std::uint32_t argb) {
    std::int64_t area = cross(d0.x, d0.y, d1.x, d1.y, d2.x, d2.y);
    if (area == 0) return;
    const int minX = std::min({d0.x, d1.x, d2.x}), maxX = std::max({d0.x, d1.x, d2.x});
    const int minY = std::min({d0.y, d1.y, d2.y}), maxY = std::max({d0.y, d1.y, d2.y});
    SDL_Rect box{minX >> 1, minY >> 1, (maxX - minX) >> 1, (maxY - minY) >> 1};
    SDL_Rect inside;
    if (!SDL_IntersectRect(&box, &blitter.clip(), &inside)) return;
    const bool clockwise = area > 0;
    const std::int64_t sign = clockwise ? 1 : -1;
    auto topLeftEdge = [clockwise](Point a, Point b) {
        if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
        return (a.y == b.y && b.x < a.x) || a.y < b.y;
    };
    struct Edge {
        std::int64_t row, stepX, stepY, bias;
    };
    const int px = inside.x * 2 + 1, py = inside.y * 2 + 1;
    const Edge edges[3] = {
        {sign * cross(d1.x, d1.y, d2.x, d2.y, px, py), sign * 2 * (d1.y - d2.y), sign * 2 * (d2.x - d1.x),
         topLeftEdge(d1, d2) ? 0 : -1},
        {sign * cross(d2.x, d2.y, d0.x, d0.y, px, py), sign * 2 * (d2.y - d0.y), sign * 2 * (d0.x - d2.x),
         topLeftEdge(d2, d0) ? 0 : -1},
        {sign * cross(d0.x, d0.y, d1.x, d1.y, px, py), sign * 2 * (d0.y - d1.y), sign * 2 * (d1.x - d0.x),
         topLeftEdge(d0, d1) ? 0 : -1},
    };
    for (int y = 0; y < inside.h; ++y) {
        std::int64_t first = 0, last = inside.w - 1;
        for (const Edge& e : edges) {
            // row + x * stepX + bias >= 0
            const std::int64_t at = e.row + e.stepY * y + e.bias;
            if (e.stepX > 0) first = std::max(first, ceilDiv(-at, e.stepX));
            else if (e.stepX < 0) last = std::min(last, floorDiv(at, -e.stepX));
            else if (at < 0) last = -1;
        }
        if (first <= last)
            blitter.blendSpan(inside.y + y, inside.x + static_cast<int>(first), inside.x + static_cast<int>(last) + 1, argb);
    }
}

}  // namespace eng
