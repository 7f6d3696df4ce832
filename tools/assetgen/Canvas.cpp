/*
 * Paints shapes into a byte buffer of straight-alpha RGBA pixels. The curved, slanted and outlined
 * shapes are each expressed as a test of whether a point is inside, which fill samples over a
 * bounding box; rect works out its coverage directly. Both end in blend, which clips to the canvas
 * and composites one pixel, so shapes may hang over the edges. Copying one canvas onto another
 * also goes through blend and carries the text marks and arrow direction along.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Pulls the point to the nearest spot of the box shrunk by r and compares the distance with r. In
// a 10 x 10 box with r = 4, (1, 1) is pulled to (4, 4), and 18 > 16 puts it outside. A negative
// width or height fails the first test, so clamp never gets reversed bounds.
bool insideRoundRect(float px, float py, float x, float y, float w, float h, float r) {
    if (px < x || py < y || px > x + w || py > y + h) return false;
    r = std::min({r, w / 2, h / 2});
    const float cx = std::clamp(px, x + r, x + w - r);
    const float cy = std::clamp(py, y + r, y + h - r);
    const float dx = px - cx, dy = py - cy;
    return dx * dx + dy * dy <= r * r;
}

bool insideEllipse(float px, float py, float cx, float cy, float rx, float ry) {
    // An ellipse without a positive radius contains nothing, which also keeps the divisions below
    // defined.
    if (rx <= 0 || ry <= 0) return false;
    const float dx = (px - cx) / rx, dy = (py - cy) / ry;
    return dx * dx + dy * dy <= 1.0f;
}

bool insidePolygon(float px, float py, const std::vector<Point>& pts) {
    bool in = false;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Point& a = pts[i];
        const Point& b = pts[j];
        // Counts the edges crossed to the right of the point; an odd count means inside. Comparing
        // both ends with the same > counts a shared corner consistently and skips level edges, so
        // b.y - a.y is never zero here.
        if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

}  // namespace

// Sizes below 1 become 1, and the new picture is fully transparent. The buffer size relies on
// width_ and height_ being declared, and so initialised, before pixels_.
Canvas::Canvas(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0) {}

// There is no bounds check: the caller must keep x and y inside the canvas.
Colour Canvas::pixel(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

// Overwrites instead of blending, so a transparent colour really erases; text marks and pointing
// stay.
void Canvas::clear(Colour c) {
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = c.r;
        pixels_[i + 1] = c.g;
        pixels_[i + 2] = c.b;
        pixels_[i + 3] = c.a;
    }
}

void Canvas::blend(int x, int y, Colour c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0.0f) return;
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    // Coverage scales the alpha, so an opaque colour at coverage 0.5 on an empty pixel keeps its
    // full colour and stores alpha 128.
    const float sa = c.a / 255.0f * std::min(coverage, 1.0f);
    const float da = pixels_[i + 3] / 255.0f;
    const float oa = sa + da * (1.0f - sa);
    // Both layers are fully transparent here, and the mix below would divide by zero.
    if (oa <= 0.0f) return;
    const auto mixChannel = [&](std::uint8_t s, std::uint8_t d) {
        return static_cast<std::uint8_t>(std::clamp((s * sa + d * da * (1.0f - sa)) / oa, 0.0f, 255.0f) + 0.5f);
    };
    pixels_[i] = mixChannel(c.r, pixels_[i]);
    pixels_[i + 1] = mixChannel(c.g, pixels_[i + 1]);
    pixels_[i + 2] = mixChannel(c.b, pixels_[i + 2]);
    pixels_[i + 3] = static_cast<std::uint8_t>(std::clamp(oa * 255.0f, 0.0f, 255.0f) + 0.5f);
}

void Canvas::fill(float x0, float y0, float x1, float y1, const Inside& inside, const Paint& paint) {
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    const int ix1 = std::min(width_, static_cast<int>(std::ceil(x1)) + 1);
    const int iy1 = std::min(height_, static_cast<int>(std::ceil(y1)) + 1);
    // Must come before columns is computed: a negative difference would turn into a huge unsigned
    // size.
    if (ix1 <= ix0 || iy1 <= iy0) return;
    static constexpr float offsets[2] = {0.25f, 0.75f};
    // Pixel corners are shared by neighbours: a pixel whose four corners agree is taken as wholly in
    // or out, only edge pixels pay for the 2x2 samples.
    const auto columns = static_cast<std::size_t>(ix1 - ix0 + 1);
    // There is one more corner than there are pixels in a row. Each row tests only its lower
    // corners, because the swap at the end hands them on as the next row's upper ones.
    std::vector<char> above(columns), below(columns);
    for (std::size_t i = 0; i < columns; ++i) above[i] = inside(static_cast<float>(ix0) + i, static_cast<float>(iy0));
    for (int y = iy0; y < iy1; ++y) {
        for (std::size_t i = 0; i < columns; ++i) below[i] = inside(static_cast<float>(ix0) + i, static_cast<float>(y + 1));
        const Colour c = paint.at(static_cast<float>(y) + 0.5f);
        for (int x = ix0; x < ix1; ++x) {
            const auto i = static_cast<std::size_t>(x - ix0);
            const int corners = above[i] + above[i + 1] + below[i] + below[i + 1];
            if (corners == 4) {
                blend(x, y, c, 1.0f);
                continue;
            }
            if (corners == 0) continue;  // strokes here are never thinner than a pixel
            // Three of the four sample points inside, for example, paint the pixel at 0.75
            // coverage.
            int hits = 0;
            for (float oy : offsets)
                for (float ox : offsets) hits += inside(static_cast<float>(x) + ox, static_cast<float>(y) + oy) ? 1 : 0;
            if (hits) blend(x, y, c, hits / 4.0f);
        }
        above.swap(below);
    }
}

void Canvas::rect(float x, float y, float w, float h, const Paint& paint) {
    // Axis-aligned boxes are the bulk of every background: cover each pixel by its exact overlap.
    const int ix0 = std::max(0, static_cast<int>(std::floor(x)));
    const int iy0 = std::max(0, static_cast<int>(std::floor(y)));
    const int ix1 = std::min(width_, static_cast<int>(std::ceil(x + w)));
    const int iy1 = std::min(height_, static_cast<int>(std::ceil(y + h)));
    for (int py = iy0; py < iy1; ++py) {
        const float cy = std::min(y + h, py + 1.0f) - std::max(y, static_cast<float>(py));
        const Colour c = paint.at(static_cast<float>(py) + 0.5f);
        for (int px = ix0; px < ix1; ++px) {
            // A box from x = 1.25 to 3.25 covers columns 1, 2 and 3 by 0.75, 1 and 0.25; the
            // vertical share multiplies this.
            const float cx = std::min(x + w, px + 1.0f) - std::max(x, static_cast<float>(px));
            if (cx > 0 && cy > 0) blend(px, py, c, cx * cy);
        }
    }
}

void Canvas::roundRect(float x, float y, float w, float h, float radius, const Paint& paint) {
    fill(x, y, x + w, y + h, [=](float px, float py) { return insideRoundRect(px, py, x, y, w, h, radius); }, paint);
}

// The band lies within the given box. Taking t off the inner radius as well keeps it evenly thick
// round the corners; once t exceeds half a side, the inner box is empty and the shape is solid.
void Canvas::roundRectOutline(float x, float y, float w, float h, float radius, float t, Colour c) {
    fill(x, y, x + w, y + h,
         [=](float px, float py) {
             return insideRoundRect(px, py, x, y, w, h, radius) &&
                    !insideRoundRect(px, py, x + t, y + t, w - 2 * t, h - 2 * t, std::max(0.0f, radius - t));
         },
         Paint::solid(c));
}

void Canvas::ellipse(float cx, float cy, float rx, float ry, const Paint& paint) {
    fill(cx - rx, cy - ry, cx + rx, cy + ry, [=](float px, float py) { return insideEllipse(px, py, cx, cy, rx, ry); },
         paint);
}

// The band grows inwards from the given radii, and a t as large as either radius fills the whole
// ellipse.
void Canvas::ellipseOutline(float cx, float cy, float rx, float ry, float t, Colour c) {
    fill(cx - rx, cy - ry, cx + rx, cy + ry,
         [=](float px, float py) {
             return insideEllipse(px, py, cx, cy, rx, ry) && !insideEllipse(px, py, cx, cy, rx - t, ry - t);
         },
         Paint::solid(c));
}

void Canvas::polygon(const std::vector<Point>& points, const Paint& paint) {
    if (points.size() < 3) return;
    float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const Point& p : points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    fill(x0, y0, x1, y1, [&points](float px, float py) { return insidePolygon(px, py, points); }, paint);
}

void Canvas::polygonOutline(const std::vector<Point>& points, float thickness, Colour c) {
    // The remainder joins the last point back to the first; with no points the loop body never
    // runs, so it never divides by zero.
    for (std::size_t i = 0; i < points.size(); ++i) line(points[i], points[(i + 1) % points.size()], thickness, c);
}

void Canvas::line(Point a, Point b, float thickness, Colour c) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A segment without length has no direction, and the projection below would divide by zero.
    if (length <= 0.0f) return;
    const float h = thickness / 2;
    fill(std::min(a.x, b.x) - h, std::min(a.y, b.y) - h, std::max(a.x, b.x) + h, std::max(a.y, b.y) + h,
         [=](float px, float py) {
             // Distance from the segment, with round caps.
             const float t = std::clamp(((px - a.x) * dx + (py - a.y) * dy) / (length * length), 0.0f, 1.0f);
             const float qx = a.x + t * dx - px, qy = a.y + t * dy - py;
             return qx * qx + qy * qy <= h * h;
         },
         Paint::solid(c));
}

void Canvas::draw(const Canvas& source, int x, int y) {
    for (int sy = 0; sy < source.height(); ++sy)
        for (int sx = 0; sx < source.width(); ++sx) {
            const Colour c = source.pixel(sx, sy);
            if (c.a) blend(x + sx, y + sy, c, 1.0f);
        }
    // Each mark is copied, so the source keeps its own coordinates while this canvas gets them
    // shifted by the drawing position. An angle needs no shift, but it replaces any angle set here
    // before.
    for (TextMark mark : source.texts()) {
        mark.x += static_cast<float>(x);
        mark.y += static_cast<float>(y);
        markText(std::move(mark));
    }
    if (source.pointing()) markPointing(*source.pointing());
}

}  // namespace assetgen
