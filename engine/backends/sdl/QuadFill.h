#pragma once
// A solid quad filled as SDL's software renderer fills one, to the byte: a quad whose corners
// it takes for an upright rectangle becomes a blended rectangle fill; any other is its two
// triangles, each covering the pixels whose centres lie inside it (corners cut to whole
// pixels, edges shared by the top-left rule) and blended as a picture of the colour. Here a
// row's pixels inside a triangle are found as one span from its three edge functions rather
// than pixel by pixel.
#include "eng/DrawList.h"

namespace eng {

class FrameBlitter;

class QuadFill {
public:
    static void draw(const FrameBlitter& blitter, const DrawQuad& quad);

private:
    struct Point {
        int x, y;  // in half pixels
    };
    static void triangle(const FrameBlitter& blitter, Point d0, Point d1, Point d2, std::uint32_t argb);
};

}  // namespace eng
