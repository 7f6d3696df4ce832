#pragma once
// Pixels in memory, the one format every picture and line of text is kept in: 32 bits per
// pixel, 0xAARRGGBB, straight alpha, rows top to bottom. How a file is decoded is the
// backend's business (SDL_image in the desktop build, stb_image in the browser).
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Image {
public:
    Image() = default;
    // A picture of the size, every pixel transparent black.
    Image(int width, int height);

    // Decodes a picture file; false with the reason in error when it cannot be read.
    static bool load(const std::string& path, Image& out, std::string& error);
    // Writes rows of RGB bytes (top row first) as a PNG file.
    static bool savePng(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height,
                        std::string& error);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    uint32_t* row(int y) { return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_); }
    const uint32_t* row(int y) const { return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_); }
    uint32_t* data() { return pixels_.data(); }
    const uint32_t* data() const { return pixels_.data(); }
    // Sets the pixels of the rectangle (clipped to the picture).
    void fill(int x, int y, int w, int h, uint32_t argb);

    static constexpr uint32_t argb(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        return (uint32_t{a} << 24) | (uint32_t{r} << 16) | (uint32_t{g} << 8) | uint32_t{b};
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
};

}  // namespace eng
