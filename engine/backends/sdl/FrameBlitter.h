#pragma once
// Blends pictures and solid colours into the frame of SDL's software renderer, several pixels
// at a time. SDL's own blends take one pixel at a time (and choose their blit again whenever a
// tint changes) and were most of a crowded frame; these give the very same bytes (the same
// products, divisions, shifts and the same shortcuts for clear and solid pixels), only faster:
// an untinted picture as SDL's per-pixel alpha blit has it, a tinted or faded one as its
// modulated blit, a filled rectangle as its blended fill.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace eng {

// Pixels in ARGB8888, rows `pitch` pixels apart.
struct PixelView {
    const std::uint32_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
    // Optional, two a row: the first pixel that is not clear and one past the last; the rest
    // of the row is clear and not read.
    const std::int32_t* rowSpans = nullptr;
    // Optional (with rowSpans): the rows packed, only their spans kept, pixel (x, y) at
    // pixels[rowStarts[y] + x]; pitch is then unused.
    const std::int32_t* rowStarts = nullptr;
    // Optional (with rowSpans), two a row: a run of solid pixels, copied rather than blended.
    const std::int32_t* solidRuns = nullptr;
};

class FrameBlitter {
public:
    // True when this surface's pixels can be blended into (32 bits, red, green and blue where
    // ARGB8888 has them).
    static bool accepts(const SDL_Surface* frame);

    // The frame for the next blends (not owned), with its clip; a null rect means the whole
    // frame.
    void begin(SDL_Surface* frame);
    void setClip(const SDL_Rect* clip);
    // Blends the part `from` of the picture with its top left corner at (x, y) of the frame,
    // tinted (each channel times tint / 255) unless the tint is opaque white.
    void blend(const PixelView& picture, SDL_Rect from, int x, int y, std::uint32_t tintArgb = 0xFFFFFFFFu) const;
    // Blends one colour (ARGB) over the pixels [x0, x1) of a row, as a picture of that colour.
    void blendSpan(int y, int x0, int x1, std::uint32_t argb) const;
    // Blends `count` pixels (ARGB) into a row from x on, tinted as blend() tints; the caller
    // keeps them inside the clip.
    void blendRowAt(int y, int x, const std::uint32_t* src, int count, std::uint32_t tintArgb) const;
    // A blended rectangle fill, as SDL fills one (the colour premultiplied first); clipped.
    void fillRect(SDL_Rect rect, std::uint32_t argb) const;
    const SDL_Rect& clip() const { return clip_; }

    // One row, as the renderer blends it: exposed for the tests of the bytes.
    static void blendRow(const std::uint32_t* src, std::uint32_t* dst, int count);
    // One tinted row; frameAlpha: the frame keeps an alpha channel (else its top byte is 0).
    static void blendTintedRow(const std::uint32_t* src, std::uint32_t* dst, int count, std::uint32_t tintArgb,
                               bool frameAlpha);
    // Eight pixels at a time where the processor can (the default); false keeps every blend on
    // the four-pixel path, so the tests can check both give the same bytes.
    static bool useWideBlend;

private:
    SDL_Surface* frame_ = nullptr;
    bool frameAlpha_ = false;
    SDL_Rect clip_{0, 0, 0, 0};
    mutable std::vector<std::uint32_t> solid_;  // a row of one colour, for blendSpan
};

}  // namespace eng
