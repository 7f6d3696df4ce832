/*
 * Allocates a zero-filled pixel buffer, treating negative sizes as 0, and fills rectangles cut to
 * its bounds.
 */
#include "eng/Image.h"

#include <algorithm>

namespace eng {

Image::Image(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0u) {}

void Image::fill(int x, int y, int w, int h, uint32_t argb) {
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
    // Raising the end to x0 makes a rectangle outside the left edge an empty span.
    for (int yy = y0; yy < y1; ++yy) std::fill(row(yy) + x0, row(yy) + std::max(x0, x1), argb);
}

}  // namespace eng
