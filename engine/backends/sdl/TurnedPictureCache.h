#pragma once
// For SDL's software renderer: parts of pictures already stretched and turned, so that drawing
// one is a plain blend. SDL's software rotated copy scales the part into a new surface, turns
// that into another and only then blends it, on every call; a skeleton's parts, a zombie's
// shadow, a flying shot or a stretched background come back in the same size and turn frame
// after frame (turns are kept to half a degree, sizes to a quarter pixel, too little to see).
// Each part is made once by SDL itself (so it has SDL's very bytes) and kept as its pixels
// only, with the span of each row that is not clear; SDL gets a texture of a part only when it
// must draw the part itself. The parts kept stay under a fixed number of pixels: past it those
// drawn longest ago go.
#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "eng/DrawList.h"
#include "sdl/FrameBlitter.h"

namespace eng {

class TurnedPictureCache {
public:
    // All the parts kept together stay under this many pixels (24 MB).
    static constexpr std::int64_t MAX_PIXELS = 6 * 1024 * 1024;
    // Where the turning is done: a target texture kept and grown as needed, not one a part.
    static constexpr int MIN_TARGET_SIDE = 256;

    // A turned part keeps only the span of each row that is not clear (about half its box at
    // a slant), the rows packed one after the other.
    struct Part {
        std::vector<std::uint32_t> pixels;
        std::vector<std::int32_t> spans;   // two a row: first pixel not clear, one past the last
        std::vector<std::int32_t> starts;  // pixel (x, y) at pixels[starts[y] + x]
        std::vector<std::int32_t> solid;   // two a row: the longest run of solid pixels
        int width = 0, height = 0;
        // Where every pixel is solid (empty when the inside is not): a stretched background
        // covers the frame with it, and the frame need not be cleared under it.
        SDL_Rect solidBox{0, 0, 0, 0};
        std::uint64_t lastUsed = 0;
        SDL_Texture* texture = nullptr;  // made only for SDL to draw the part
        PixelView view() const {
            return PixelView{pixels.data(), width, height, width, spans.data(), starts.data(), solid.data()};
        }
        std::int64_t kept() const { return static_cast<std::int64_t>(pixels.size()); }
    };

    explicit TurnedPictureCache(SDL_Renderer* sdl) : sdl_(sdl) {}
    ~TurnedPictureCache();
    TurnedPictureCache(const TurnedPictureCache&) = delete;
    TurnedPictureCache& operator=(const TurnedPictureCache&) = delete;

    // True when the copy is worth keeping: stretched or turned.
    static bool wants(const DrawCopy& copy);
    // The copy's part of the picture (`picture` names it, `source` is its pixels) stretched
    // and turned, and where it goes (unscaled); null when it cannot be made.
    const Part* find(const void* picture, const PixelView& source, const DrawCopy& copy, SDL_FRect& place);
    // A texture of the part, for SDL to draw; null when it cannot be made.
    SDL_Texture* textureOf(const Part& part);
    // The picture is going away: so do its parts.
    void forget(const void* picture);
    // Once a frame: parts not drawn for a while are let go.
    void endFrame();
    std::int64_t pixelCount() const { return pixels_; }

private:
    struct Key {
        const void* picture;
        int srcX, srcY, srcW, srcH;
        int quarterW, quarterH;  // size in quarter pixels
        int halfDegrees;         // 0 .. 719
        int flip;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };

    bool make(const Key& key, const PixelView& source, Part& part);
    bool target(int width, int height);
    void makeRoomFor(std::int64_t pixels);
    void drop(Part& part);

    SDL_Renderer* sdl_;
    SDL_Texture* target_ = nullptr;
    int targetW_ = 0, targetH_ = 0;
    std::vector<std::uint32_t> readBack_;
    std::unordered_map<Key, Part, KeyHash> parts_;
    std::uint64_t frame_ = 0;
    std::int64_t pixels_ = 0;
};

}  // namespace eng
