// Picture files in the browser build: stb_image decodes them into our pixel format and
// stb_image_write writes screenshots. The stb
// implementations the web backend uses are compiled here, once.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>

#include "eng/Image.h"

namespace eng {

bool Image::load(const std::string& path, Image& out, std::string& error) {
    int w = 0, h = 0, channels = 0;
    unsigned char* rgba = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!rgba) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "cannot decode";
        return false;
    }
    out = Image(w, h);
    uint32_t* to = out.data();
    for (size_t i = 0, n = static_cast<size_t>(w) * static_cast<size_t>(h); i < n; ++i) {
        const unsigned char* p = rgba + i * 4;
        to[i] = Image::argb(p[0], p[1], p[2], p[3]);
    }
    stbi_image_free(rgba);
    return true;
}

bool Image::savePng(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height,
                    std::string& error) {
    if (stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3)) return true;
    error = "cannot write the file";
    return false;
}

}  // namespace eng
