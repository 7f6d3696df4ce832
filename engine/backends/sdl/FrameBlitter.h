#pragma once
// Blends untinted pictures into the frame of SDL's software renderer, four pixels at a time.
// SDL's own blend of a picture with per-pixel alpha takes one pixel at a time and was most of
// a crowded frame; this gives the very same bytes (the same products, shifts and the same
// shortcuts for clear and solid pixels), only faster. Pictures are read from our own copies
// of their pixels, since SDL keeps its textures to itself.
#include <SDL.h>

#include <cstdint>
#include <unordered_map>

namespace eng {

// Pixels in ARGB8888, rows `pitch` pixels apart.
struct PixelView {
    const std::uint32_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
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
    // Blends the part `from` of the picture with its top left corner at (x, y) of the frame.
    void blend(const PixelView& picture, SDL_Rect from, int x, int y) const;

    // One row, as the renderer blends it: exposed for the tests of the bytes.
    static void blendRow(const std::uint32_t* src, std::uint32_t* dst, int count);
    // Eight pixels at a time where the processor can (the default); false keeps every blend on
    // the four-pixel path, so the tests can check both give the same bytes.
    static bool useWideBlend;

    // The pixels behind a texture handle, kept while the texture lives.
    void remember(const void* handle, const PixelView& pixels) { pictures_[handle] = pixels; }
    void forget(const void* handle) { pictures_.erase(handle); }
    // Empty when not known.
    PixelView find(const void* handle) const {
        auto it = pictures_.find(handle);
        return it == pictures_.end() ? PixelView{} : it->second;
    }

private:
    SDL_Surface* frame_ = nullptr;
    SDL_Rect clip_{0, 0, 0, 0};
    std::unordered_map<const void*, PixelView> pictures_;
};

}  // namespace eng
