#pragma once
// Draws a picture over any quad the renderer makes (turned, stretched, mirrored or skewed: a
// parallelogram either way) straight into the frame: each frame row inside the quad is mapped
// back into the picture, every pixel's centre read between its four nearest picture pixels,
// and the row blended with the tint as an upright copy is. The pixels drawn are those whose
// centres lie inside the quad, and past the part's edge its edge pixels repeat, so quads that
// share an edge leave no seam and neighbours in an atlas never bleed in. Nothing is
// made or kept a picture: a skeleton whose parts turn a little every frame costs what it
// draws, not a new turned copy of each part.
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

    // The pixel between four neighbours (top left, top right, bottom left, bottom right),
    // fx and fy how far along in 128ths: exposed for the tests.
    static std::uint32_t between(std::uint32_t topLeft, std::uint32_t topRight, std::uint32_t bottomLeft,
                                 std::uint32_t bottomRight, int fx, int fy);

private:
    std::vector<std::uint32_t> row_;  // one frame row's samples, blended in one go
};

}  // namespace eng
