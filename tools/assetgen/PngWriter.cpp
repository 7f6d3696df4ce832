#include "PngWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

namespace assetgen {

bool PngWriter::save(const Canvas& canvas, const std::string& path) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    // SDL only reads the pixels here, the const_cast never leads to a write.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(canvas.pixels().data()), canvas.width(), canvas.height(), 32, canvas.width() * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace assetgen
