/*
 * Reads image files through SDL into a flat, row by row array of RGB pixels and compares such
 * arrays, so that a test can check colours by position or against another picture. Loading drops
 * alpha and row padding, which lets the comparisons walk two pictures by one index once their
 * sizes match. writeTestImage goes the other way and saves a framed rectangle as PNG.
 */
#include "Picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>

Picture Picture::load(const std::string& path) {
    Picture p;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return p;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    if (!rgb) return p;
    p.width_ = rgb->w;
    p.height_ = rgb->h;
    p.pixels_.resize(static_cast<size_t>(rgb->w) * static_cast<size_t>(rgb->h));
    for (int y = 0; y < rgb->h; ++y) {
        // Rows advance by pitch because SDL may pad them: three RGB24 pixels use 9 bytes, but the
        // row may take 12.
        const auto* row = static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch;
        for (int x = 0; x < rgb->w; ++x) {
            p.pixels_[static_cast<size_t>(y * rgb->w + x)] = Rgb{row[x * 3], row[x * 3 + 1], row[x * 3 + 2]};
        }
    }
    SDL_FreeSurface(rgb);
    return p;
}

bool Picture::writeTestImage(const std::string& path, int width, int height, Rgb fill, Rgb frame) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, frame.r, frame.g, frame.b, 255));
    // A tenth of the shorter side, at least one pixel: 200 x 50 gives 5, and 8 x 8 gives 1 where
    // the division alone gives 0.
    int border = std::max(1, std::min(width, height) / 10);
    SDL_Rect inner{border, border, width - 2 * border, height - 2 * border};
    SDL_FillRect(s, &inner, SDL_MapRGBA(s->format, fill.r, fill.g, fill.b, 255));
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

Rgb Picture::at(int x, int y) const {
    // A position outside the picture reads as black, so a check for black cannot tell the two
    // apart.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    return pixels_[static_cast<size_t>(y * width_ + x)];
}

int Picture::maxDifference(const Picture& other) const {
    if (width_ != other.width_ || height_ != other.height_) return 255;
    int worst = 0;
    for (size_t i = 0; i < pixels_.size(); ++i) {
        const Rgb& a = pixels_[i];
        const Rgb& b = other.pixels_[i];
        worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    }
    return worst;
}

long Picture::differingPixels(const Picture& other) const {
    // Pictures of different sizes count as differing in every pixel of the larger one.
    if (width_ != other.width_ || height_ != other.height_) return static_cast<long>(std::max(pixels_.size(), other.pixels_.size()));
    long n = 0;
    for (size_t i = 0; i < pixels_.size(); ++i) n += pixels_[i] == other.pixels_[i] ? 0 : 1;
    return n;
}

bool near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
