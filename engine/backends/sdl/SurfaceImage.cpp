#include "sdl/SurfaceImage.h"

#include <SDL.h>

#include <cstring>

namespace eng {

bool takeSurfaceImage(SDL_Surface* surface, Image& out) {
    if (!surface) return false;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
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

}  // namespace eng
