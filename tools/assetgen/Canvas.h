#pragma once

#include "Paint.h"

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace assetgen {

// A point in canvas pixels, y down.
struct Point {
    float x = 0.0f;
    float y = 0.0f;
};

// Words painted into a picture: the line's box in canvas pixels, y down.
struct TextMark {
    std::string text;
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
};

// An RGBA picture painted with cairo: anti-aliased fills, strokes and gradients. The shape
// calls below cover what the painters draw most; trace() hands cairo a free-form path.
class Canvas {
public:
    // Builds a path on the context (move_to, curve_to, arc...); the canvas fills or strokes it.
    using Trace = std::function<void(cairo_t*)>;

    Canvas(int width, int height);
    // A copy of straight-alpha RGBA rows (a font's glyph picture, an atlas page).
    static Canvas fromRgba(int width, int height, const std::uint8_t* rgba, int pitch);
    ~Canvas();
    Canvas(const Canvas& other);
    Canvas& operator=(const Canvas& other);
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;

    int width() const { return width_; }
    int height() const { return height_; }
    // Straight-alpha RGBA rows, top row first, as the PNG writer and the checks read them.
    const std::vector<std::uint8_t>& pixels() const;
    Colour pixel(int x, int y) const;

    void clear(Colour c);
    void rect(float x, float y, float w, float h, const Paint& paint);
    // Sets the box to the colour, whatever lay there (no blending).
    void replace(float x, float y, float w, float h, Colour c);
    void roundRect(float x, float y, float w, float h, float radius, const Paint& paint);
    // Outlines lie inside the shape's box: a band of the given thickness along its edge.
    void roundRectOutline(float x, float y, float w, float h, float radius, float thickness, Colour c);
    void ellipse(float cx, float cy, float rx, float ry, const Paint& paint);
    void ellipseOutline(float cx, float cy, float rx, float ry, float thickness, Colour c);
    void polygon(const std::vector<Point>& points, const Paint& paint);
    void polygonOutline(const std::vector<Point>& points, float thickness, Colour c);
    void line(Point a, Point b, float thickness, Colour c);
    // Free-form paths: filled with a paint, or stroked with round joins and caps.
    void fillPath(const Trace& trace, const Paint& paint);
    void strokePath(const Trace& trace, float thickness, Colour c);
    // A soft round glow: the colour at the centre fading to nothing at the radius.
    void glow(float cx, float cy, float radius, Colour c);
    // Composites another canvas with its top left corner at (x, y).
    void draw(const Canvas& source, int x, int y);
    // Composites another canvas through a transform from its pixels to this canvas's.
    void draw(const Canvas& source, const cairo_matrix_t& toCanvas);

    // What the picture shows that its pixels do not say plainly, for the game's layout check:
    // the words painted into it, and the way a painted arrow points (degrees, 0 = right,
    // counter-clockwise, y up as on the screen).
    void markText(TextMark mark) { texts_.push_back(std::move(mark)); }
    const std::vector<TextMark>& texts() const { return texts_; }
    void markPointing(float degrees) { pointing_ = degrees; }
    std::optional<float> pointing() const { return pointing_; }

private:
    void setPaint(const Paint& paint);
    void setColour(Colour c);
    void touched() { stale_ = true; }

    int width_;
    int height_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    mutable std::vector<std::uint8_t> rgba_;
    mutable bool stale_ = true;
    std::vector<TextMark> texts_;
    std::optional<float> pointing_;
};

}  // namespace assetgen
