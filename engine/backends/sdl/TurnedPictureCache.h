#pragma once
// For the software frame: parts of pictures already stretched and turned, so that drawing one
// is a plain blend. A crowd's skeletons draw some ten thousand turned and stretched parts a
// frame, most of their pixels covered many times over; sampling each of them anew every frame
// costs several times what blending a part made once does. A skeleton's parts, a zombie's
// shadow or a flying shot come back in the same size and turn frame after frame (turns are
// kept to half a degree, sizes to a quarter pixel, too little to see), so each is sampled once
// by our own spans and kept as its pixels only, with the span of each row that is not clear.
// The parts kept stay under a fixed number of pixels: past it those drawn longest ago go (not
// those of the frame being drawn, which holds them).
// Pictures too big to keep are sampled straight into the frame.
#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "eng/DrawList.h"
#include "sdl/FrameBlitter.h"
#include "sdl/QuadSampler.h"

namespace eng {

class TurnedPictureCache {
public:
    // All the parts kept together stay under this many pixels (20 MB).
    static constexpr std::int64_t MAX_PIXELS = 5 * 1024 * 1024;
    // A part bigger than this (more than a background stretched over the frame) is not kept.
    static constexpr double MAX_PART_PIXELS = 1024.0 * 1024.0;
    // False draws every stretched or turned picture straight from its spans: for the tests.
    static bool keepParts;

    // A turned part keeps only the span of each row that is not clear (about half its box at
    // a slant), the rows packed one after the other; after them, in the same block (a few
    // thousand parts of some dozens of rows each: one block a part rather than four), two
    // words a row for the span (first pixel not clear, one past the last), two for the
    // longest run of solid pixels and one for where the row starts (pixel (x, y) at
    // pixels[start of y + x]).
    struct Part {
        std::vector<std::uint32_t> data;
        std::int32_t pixelCount = 0;
        int width = 0, height = 0;
        // Where every pixel is solid (empty when the inside is not): a stretched background
        // covers the frame with it, and the frame need not be cleared under it.
        SDL_Rect solidBox{0, 0, 0, 0};
        std::uint64_t lastUsed = 0;
        PixelView view() const {
            // The row words are the same bits as the block's, read as signed.
            const auto* rows = reinterpret_cast<const std::int32_t*>(data.data() + pixelCount);
            const auto h = static_cast<std::ptrdiff_t>(height);
            return PixelView{data.data(), width, height, width, rows, rows + 4 * h, rows + 2 * h};
        }
        std::int64_t kept() const { return pixelCount; }
    };

    // True when the quad is worth keeping: upright, stretched or turned, and not too big.
    static bool wants(const DrawQuad& quad);
    // The quad's part of the picture (`picture` names it, `source` is its pixels) stretched
    // and turned, and where it goes (unscaled); null when it cannot be made. It stays until
    // the next frame's endFrame() at least.
    const Part* find(const void* picture, const PixelView& source, const DrawQuad& quad, SDL_FRect& place);
    // Where the quad's part lands (as find() places it), without making it; false when no
    // part can be made for it.
    static bool place(const DrawQuad& quad, SDL_Rect& box);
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

    static bool keyOf(const void* picture, const DrawQuad& quad, Key& key);
    // The size of the box a key's part is made in.
    static void sizeOf(const Key& key, int& width, int& height);
    bool make(const Key& key, const PixelView& source, Part& part);
    void makeRoomFor(std::int64_t pixels);
    void drop(Part& part);

    QuadSampler sampler_;
    std::vector<std::uint32_t> box_;
    std::vector<std::int32_t> rows_;
    std::unordered_map<Key, Part, KeyHash> parts_;
    std::uint64_t frame_ = 0;
    std::int64_t pixels_ = 0;
    std::int64_t droppedSinceTrim_ = 0;
};

}  // namespace eng
