// Picture files in the desktop build: libpng reads the game's own kind of PNG, SDL_image
// decodes every other and writes them.
#include <SDL.h>
#include <SDL_image.h>

#include "eng/Image.h"
#include "sdl/PngFile.h"
#include "sdl/SurfaceImage.h"

namespace eng {

bool Image::load(const std::string& path, Image& out, std::string& error) {
    switch (PngFile::read(path, out, error)) {
    case PngFile::Read::Done: return true;
    case PngFile::Read::Failed: return false;
    case PngFile::Read::NotMine: break;
    }
    if (takeSurfaceImage(IMG_Load(path.c_str()), out)) return true;
    error = IMG_GetError();
    return false;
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
