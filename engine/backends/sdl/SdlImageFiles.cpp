// Picture files in the desktop build: SDL_image decodes and writes them.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "eng/Image.h"

namespace eng {

// Decodes the file and converts it to ARGB8888, four bytes a pixel, whatever format it was stored
// in. On failure `out` is left as it was and `error` says why.
bool Image::load(const std::string& path, Image& out, std::string& error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    SDL_Surface* converted = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!converted) {
        error = IMG_GetError();
        return false;
    }
    out = Image(converted->w, converted->h);
    SDL_LockSurface(converted);
    // Row by row, because the surface's pitch may be wider than its pixels.
    for (int y = 0; y < converted->h; ++y) {
        std::memcpy(out.row(y), static_cast<const Uint8*>(converted->pixels) + y * converted->pitch,
                    static_cast<size_t>(converted->w) * 4);
    }
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return true;
}

// The surface borrows the caller's bytes, so `rgb` must hold width * height * 3 of them, rows
// without padding. Freeing the surface leaves them alone.
bool Image::savePng(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height,
                    std::string& error) {
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgb.data()), width, height, 24,
                                                           width * 3, SDL_PIXELFORMAT_RGB24);
    if (!shot) {
        error = SDL_GetError();
        return false;
    }
    bool ok = IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) error = SDL_GetError();
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace eng
