#pragma once
// The game's art is full-colour PNG with alpha. Such a file is read by libpng straight into
// the image's rows: through SDL_image it would exist twice while it is read (its surface,
// then our copy), and a backdrop of 2272x1280 is 11 MB a copy, read while a battle is still
// in memory. Any other kind of PNG is left to SDL_image.
#include <string>

#include "eng/Image.h"

namespace eng {

class PngFile {
public:
    enum class Read {
        Done,      // out holds the pixels
        NotMine,   // not 8-bit colour with alpha (or no PNG at all): out untouched
        Failed,    // a damaged file; error says why
    };
    static Read read(const std::string& path, Image& out, std::string& error);
};

}  // namespace eng
