#pragma once
// For SDL's software renderer: parts of pictures already stretched and turned, each in a
// texture of its own, so that drawing one is a plain blit. SDL's software rotated copy scales
// the part into a new surface, turns that into another and only then blends it, on every call;
// a skeleton's parts, a zombie's shadow, a flying shot or a stretched background come back in
// the same size and turn frame after frame (turns are kept to half a degree, sizes to a
// quarter pixel, too little to see).
#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "eng/DrawList.h"
#include "sdl/FrameBlitter.h"

namespace eng {

class TurnedPictureCache {
public:
    // keepPixels: each part also keeps a copy of its pixels, for a backend that blends them
    // itself.
    TurnedPictureCache(SDL_Renderer* sdl, bool keepPixels) : sdl_(sdl), keepPixels_(keepPixels) {}
    ~TurnedPictureCache();
    TurnedPictureCache(const TurnedPictureCache&) = delete;
    TurnedPictureCache& operator=(const TurnedPictureCache&) = delete;

    // True when the copy is worth keeping: stretched or turned.
    static bool wants(const DrawCopy& copy);
    // The copy's part of `picture` stretched and turned, and where its texture goes (the whole
    // texture, unscaled); null when it cannot be made. `pixels` is set to the part's kept
    // pixels (empty without keepPixels).
    SDL_Texture* find(SDL_Texture* picture, const DrawCopy& copy, SDL_FRect& place, PixelView& pixels);
    // The picture is going away: so do its parts.
    void forget(SDL_Texture* picture);
    // Once a frame: parts not drawn for a while are let go.
    void endFrame();

private:
    struct Key {
        SDL_Texture* picture;
        int srcX, srcY, srcW, srcH;
        int quarterW, quarterH;  // size in quarter pixels
        int halfDegrees;         // 0 .. 719
        int flip;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
        std::vector<std::uint32_t> pixels;
    };

    Entry make(const Key& key);
    void readBack(Entry& entry);
    void drop(Entry& entry);

    SDL_Renderer* sdl_;
    bool keepPixels_;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::uint64_t frame_ = 0;
    std::int64_t pixels_ = 0;
};

}  // namespace eng
