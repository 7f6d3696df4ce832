#pragma once

#include "Paint.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace assetgen {

// A point in canvas pixels, y down.
struct Point {
    float x = 0.0f;
    float y = 0.0f;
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

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace assetgen
