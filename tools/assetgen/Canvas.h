#pragma once

#include "Paint.h"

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

// An RGBA picture that shapes are painted onto with 2x2 supersampled edges.
class Canvas {
public:
    using Inside = std::function<bool(float, float)>;

    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    Colour pixel(int x, int y) const;

    void clear(Colour c);
    // Paints every pixel of the box [x0, x1) x [y0, y1) in proportion to how much of it is inside.
    void fill(float x0, float y0, float x1, float y1, const Inside& inside, const Paint& paint);
    void rect(float x, float y, float w, float h, const Paint& paint);
    void roundRect(float x, float y, float w, float h, float radius, const Paint& paint);
    void roundRectOutline(float x, float y, float w, float h, float radius, float thickness, Colour c);
    void ellipse(float cx, float cy, float rx, float ry, const Paint& paint);
    void ellipseOutline(float cx, float cy, float rx, float ry, float thickness, Colour c);
    void polygon(const std::vector<Point>& points, const Paint& paint);
    void polygonOutline(const std::vector<Point>& points, float thickness, Colour c);
    void line(Point a, Point b, float thickness, Colour c);
    // Composites another canvas with its top left corner at (x, y).
    void draw(const Canvas& source, int x, int y);
    // Composites one pixel over what is there.
    void blend(int x, int y, Colour c, float coverage);

    // What the picture shows that its pixels do not say plainly, for the game's layout check:
    // the words painted into it, and the way a painted arrow points (degrees, 0 = right,
    // counter-clockwise, y up as on the screen).
    void markText(TextMark mark) { texts_.push_back(std::move(mark)); }
    const std::vector<TextMark>& texts() const { return texts_; }
    void markPointing(float degrees) { pointing_ = degrees; }
    std::optional<float> pointing() const { return pointing_; }

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    std::vector<TextMark> texts_;
    std::optional<float> pointing_;
};

}  // namespace assetgen
