/*
 * Fits a picture into a surface at its own aspect ratio, centred between bars, and converts points
 * between design space and surface pixels.
 */
#include "eng/Letterbox.h"

#include <algorithm>
#include <cmath>

#include "eng/Director.h"
#include "eng/Renderer.h"

namespace eng {

Letterbox::Letterbox(Size picture, Size surface) {
    // Without usable sizes there is no ratio to take, so the picture's area sits at the origin and
    // scale_ is left alone.
    if (picture.width <= 0.f || picture.height <= 0.f || surface.width <= 0.f || surface.height <= 0.f) {
        area_ = Rect(0.f, 0.f, std::max(0.f, picture.width), std::max(0.f, picture.height));
        return;
    }
    // The smaller ratio lets both sides fit: 100x50 on 300x200 gives scale 3, an area of 300x150
    // and bars of 25.
    scale_ = std::min(surface.width / picture.width, surface.height / picture.height);
    const float w = picture.width * scale_;
    const float h = picture.height * scale_;
    area_ = Rect((surface.width - w) / 2.f, (surface.height - h) / 2.f, w, h);
}

PixelRect Letterbox::clip() const {
    // To the nearest pixel edge: the picture keeps its full size and no bar pixel is painted.
    const int x0 = static_cast<int>(std::lround(area_.getMinX()));
    const int y0 = static_cast<int>(std::lround(area_.getMinY()));
    const int x1 = static_cast<int>(std::lround(area_.getMaxX()));
    const int y1 = static_cast<int>(std::lround(area_.getMaxY()));
    return PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

AffineTransform Letterbox::pictureToSurface() const {
    return AffineTransform{scale_, 0.f, 0.f, scale_, area_.getMinX(), area_.getMinY()};
}

AffineTransform Letterbox::designToSurface(const View& view) const {
    // The right side applies first: design to picture pixels, then onto the surface.
    return pictureToSurface() * Renderer::designToPixelsFor(view);
}

std::optional<Vec2> Letterbox::surfaceToDesign(const View& view, Vec2 pixel) const {
    // The far edges are excluded, so a pixel on them belongs to the bar.
    const bool inside = pixel.x >= area_.getMinX() && pixel.x < area_.getMaxX() && pixel.y >= area_.getMinY() &&
                        pixel.y < area_.getMaxY();
    if (!inside) return std::nullopt;
    return surfaceToDesignAnywhere(view, pixel);
}

Vec2 Letterbox::surfaceToDesignAnywhere(const View& view, Vec2 pixel) const {
    return designToSurface(view).inverse().apply(pixel);
}

}  // namespace eng
