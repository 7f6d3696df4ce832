#include "sdl/SurfaceImage.h"

#include <SDL.h>

#include <cstring>
#include <utility>

namespace eng {

namespace {

// Through a converted surface: for palettes, which a straight conversion cannot read, and a
// colour key, which only a surface's conversion turns into clear pixels.
bool convertThroughSurface(SDL_Surface* surface, Image& out) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!converted) return false;
    out = Image(converted->w, converted->h);
    SDL_LockSurface(converted);
    for (int y = 0; y < converted->h; ++y) {
        std::memcpy(out.row(y), static_cast<const Uint8*>(converted->pixels) + y * converted->pitch,
                    static_cast<size_t>(converted->w) * 4);
    }
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return true;
}

}  // namespace

bool takeSurfaceImage(SDL_Surface* surface, Image& out) {
    if (!surface) return false;
    // Converted straight into the image's own rows: a converted surface in between would be
    // a third copy of a picture (a backdrop's is 11 MB) alive at once while it is read.
    bool ok = false;
    if (!SDL_ISPIXELFORMAT_INDEXED(surface->format->format) && !SDL_HasColorKey(surface)) {
        Image pixels(surface->w, surface->h);
        SDL_LockSurface(surface);
        ok = SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                               SDL_PIXELFORMAT_ARGB8888, pixels.data(), surface->w * 4) == 0;
        SDL_UnlockSurface(surface);
        if (ok) out = std::move(pixels);
    }
    if (!ok) ok = convertThroughSurface(surface, out);
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace eng
