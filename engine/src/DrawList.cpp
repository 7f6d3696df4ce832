#include "eng/DrawList.h"

#include <cmath>

namespace eng {

namespace {

// The largest side of a stretched picture the desktop keeps made; past it a picture is drawn
// straight in at the corner and size cut to integers.
constexpr float STRETCHED_MAX_SIDE = 2048.f;

void wholePixels(const DrawCopy& c, float& x0, float& y0, float& x1, float& y1) {
    const bool stretched = std::fabs(c.w - static_cast<float>(c.src.w)) > 0.01f ||
                           std::fabs(c.h - static_cast<float>(c.src.h)) > 0.01f;
    if (!stretched || c.w >= STRETCHED_MAX_SIDE || c.h >= STRETCHED_MAX_SIDE) {
        x0 = std::trunc(c.x);
        y0 = std::trunc(c.y);
        x1 = x0 + std::trunc(c.w);
        y1 = y0 + std::trunc(c.h);
        return;
    }
    // A kept part is made at its size in quarter pixels, in a box of whole pixels a pixel
    // wider all round, and the box is placed at the whole pixel its corner truncates to.
    const float w = std::round(c.w * 4.f) / 4.f, h = std::round(c.h * 4.f) / 4.f;
    const float outerW = std::ceil(w) + 2.f, outerH = std::ceil(h) + 2.f;
    x0 = std::trunc(c.x + c.w / 2.f - outerW / 2.f) + std::trunc((outerW - w) / 2.f);
    y0 = std::trunc(c.y + c.h / 2.f - outerH / 2.f) + std::trunc((outerH - h) / 2.f);
    x1 = x0 + std::trunc(w);
    y1 = y0 + std::trunc(h);
}

}  // namespace

DrawQuad placedOnPixels(const DrawQuad& quad) {
    const DrawCopy& c = quad.copy;
    const bool level = std::fabs(std::remainder(c.angle, 180.0)) < 1e-3;
    if (!quad.upright || !level) return quad;
    float x0 = 0.f, y0 = 0.f, x1 = 0.f, y1 = 0.f;
    wholePixels(c, x0, y0, x1, y1);
    DrawQuad placed = quad;
    for (DrawVertex& v : placed.corners) {
        v.x = std::fabs(v.x - c.x) < std::fabs(v.x - (c.x + c.w)) ? x0 : x1;
        v.y = std::fabs(v.y - c.y) < std::fabs(v.y - (c.y + c.h)) ? y0 : y1;
    }
    return placed;
}

void DrawList::clear() {
    quads_.clear();
    batches_.clear();
}

void DrawList::add(void* texture, const PixelRect* clip, const DrawQuad& quad) {
    bool clipped = clip != nullptr;
    // Only the last batch is tried, which keeps the drawing order: textures A, B, A give three
    // batches, not two.
    bool joins = !batches_.empty() && batches_.back().texture == texture && batches_.back().clipped == clipped &&
                 (!clipped || batches_.back().clip == *clip);
    if (!joins) {
        DrawBatch batch;
        batch.texture = texture;
        batch.clipped = clipped;
        if (clip) batch.clip = *clip;
        batch.first = quads_.size();
        batches_.push_back(batch);
    }
    quads_.push_back(quad);
    ++batches_.back().count;
}

}  // namespace eng
