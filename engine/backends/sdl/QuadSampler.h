#pragma once
// Draws a picture over any quad the renderer makes (turned, stretched, mirrored or skewed: a
// parallelogram either way) straight into the frame, where the page's GL puts the same quad:
// each frame row inside the quad is mapped back into the picture, every pixel's centre read
// between its four nearest picture pixels, and the row blended with the tint as an upright
// copy is. The pixels drawn are those whose centres lie inside the quad as it lands on the
// frame (placedOnPixels), so turned quads that share an edge leave no seam; the filter reads
// past the part's edge into the picture around it (an atlas's clear margin) as GL's does.
// Nothing is made or kept a picture: a skeleton whose parts turn a little every frame costs
// what it draws, not a new turned copy of each part.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "eng/DrawList.h"

namespace eng {

class FrameBlitter;
struct PixelView;

class QuadSampler {
public:
    // The quad's picture (corner 0's colour the tint) into the blitter's frame, within its
    // clip.
    void draw(const FrameBlitter& blitter, const PixelView& picture, const DrawQuad& quad);
    // The same samples copied, not blended and not tinted, into a clear box of pixels
    // (ARGB, rows `width` apart) with the quad's corners in the box's own pixels.
    void sample(std::uint32_t* box, int width, int height, const PixelView& picture, const DrawQuad& quad);

    // The pixel between four neighbours (top left, top right, bottom left, bottom right),
    // fx and fy how far along in 128ths: exposed for the tests.
    static std::uint32_t between(std::uint32_t topLeft, std::uint32_t topRight, std::uint32_t bottomLeft,
                                 std::uint32_t bottomRight, int fx, int fy);

private:
    // The picture's x and y (less half a pixel) at the centre of frame pixel (x, y):
    // u0 + ux * x + uy * y and v0 + vx * x + vy * y; the pixels drawn are those whose centres
    // fall inside the part [left, right) x [top, bottom) of the picture, w by h pixels.
    struct Mapping {
        const std::uint32_t* pixels = nullptr;
        int pitch = 0, w = 0, h = 0;
        int left = 0, right = 0, top = 0, bottom = 0;
        double u0 = 0, ux = 0, uy = 0, v0 = 0, vx = 0, vy = 0;
        int y0 = 0, y1 = 0;  // the frame rows to look at
        std::uint32_t tint = 0;
    };
    // Where the rows go: a frame's blitter, or a box.
    struct Target {
        const FrameBlitter* blitter = nullptr;
        std::uint32_t* box = nullptr;
        int pitch = 0;
        SDL_Rect clip{0, 0, 0, 0};
    };
    void run(const PixelView& picture, const DrawQuad& quad);
    void emit(int y, int x, int count, std::uint32_t tint);
    void drawAny(const Mapping& m);
    void drawUpright(const Mapping& m);
    void blendRows(const std::uint32_t* upper, const std::uint32_t* lower, int from, int to, int fy);
    void acrossRow(std::size_t columns);

    Target target_;
    std::vector<std::uint32_t> row_;  // one frame row's samples, blended in one go
    // An upright quad's frame columns: the two picture columns each reads, and how far
    // between in all four channels (in 32768ths: the fraction shifted up eight bits).
    std::vector<int> lefts_, rights_;
    std::vector<std::uint64_t> steps_;
    std::vector<std::uint8_t> sameFour_;  // four columns in a row read the same two
    // Two picture rows blended, four 16-bit channels a pixel, and a clear pixel past the end.
    std::vector<std::int16_t> blended_;
};

}  // namespace eng
