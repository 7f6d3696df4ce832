#pragma once
// What a frame draws, in the order it draws it, in the frame's pixels: textured and filled
// quads grouped into batches that share a texture and a clip rectangle. The renderer's front
// end fills it; a backend turns it into its own draw calls.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "eng/Geometry.h"

namespace eng {

// Whole pixels, origin top-left, y down.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

// One corner of a quad: position in pixels (y down), colour (the tint for textured quads),
// texture coordinates in 0..1 with v = 0 the top row of the image.
struct DrawVertex {
    float x = 0.f, y = 0.f;
    Color4B color;
    float u = 0.f, v = 0.f;
};

// The same quad as an upright rectangle copy: the source pixels, stretched over the
// destination rectangle, turned clockwise about its centre and then mirrored. Backends whose
// rectangle copy draws better than their triangles (SDL's software renderer) use it.
struct DrawCopy {
    PixelRect src;
    float x = 0.f, y = 0.f, w = 0.f, h = 0.f;
    double angle = 0.0;  // degrees, clockwise on the screen
    bool flipX = false, flipY = false;
};

struct DrawQuad {
    // The picture's bottom-left, bottom-right, top-right and top-left corners; the triangles
    // are (0, 1, 2) and (0, 2, 3).
    DrawVertex corners[4];
    // False when the quad is skewed: it can only be drawn as triangles.
    bool upright = false;
    DrawCopy copy;
};

// The quad where the frame's pixels take it, on the desktop and on the page alike: a picture
// neither turned nor skewed (half turns and mirrors aside) sits on whole pixels, its corner and
// size cut to integers as a plain copy's are, a stretched one centred in a box a pixel wider
// all round (as the desktop's kept stretched parts are, whose boxes land on whole pixels);
// any other quad keeps its exact corners.
DrawQuad placedOnPixels(const DrawQuad& quad);

// Consecutive quads with one texture (null: solid fills) and one clip.
struct DrawBatch {
    void* texture = nullptr;  // the backend's handle
    bool clipped = false;
    PixelRect clip;
    std::size_t first = 0, count = 0;  // into DrawList::quads()
};

class DrawList {
public:
    static constexpr int QUAD_INDICES[6] = {0, 1, 2, 0, 2, 3};

    void clear();
    // Appends to the last batch when texture and clip match, else opens a new batch.
    void add(void* texture, const PixelRect* clip, const DrawQuad& quad);
    bool empty() const { return quads_.empty(); }
    const std::vector<DrawQuad>& quads() const { return quads_; }
    const std::vector<DrawBatch>& batches() const { return batches_; }

private:
    std::vector<DrawQuad> quads_;
    std::vector<DrawBatch> batches_;
};

}  // namespace eng
