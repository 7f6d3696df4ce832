#pragma once
// Fits the picture the game laid itself out for (the view's frame, fixed at launch) into a
// window or a canvas of any size: one scale for both axes, centred, with bars on the two
// sides it does not fill. Drawing and touches go through the same transform, so a finger
// lands where the picture shows. Shared by every runtime that has a surface of its own.
#include <optional>

#include "eng/DrawList.h"
#include "eng/Geometry.h"

namespace eng {

class View;

class Letterbox {
public:
    // The picture shown one to one at the surface's top-left corner.
    Letterbox() = default;
    // picture and surface in pixels; an empty size on either side leaves the picture as it is.
    Letterbox(Size picture, Size surface);

    float scale() const { return scale_; }
    // Where the picture lands, in surface pixels (origin top-left, y down).
    const Rect& area() const { return area_; }
    // The same in whole pixels, as a clip for what would spill into the bars.
    PixelRect clip() const;
    // Picture pixels to surface pixels (both origin top-left, y down).
    AffineTransform pictureToSurface() const;
    // Design units to surface pixels, through the view and the bars.
    AffineTransform designToSurface(const View& view) const;
    // A surface pixel in design units (world, y up); nullopt when it falls on a bar.
    std::optional<Vec2> surfaceToDesign(const View& view, Vec2 pixel) const;
    // The same without the bar test, for a finger that is already down and slides out.
    Vec2 surfaceToDesignAnywhere(const View& view, Vec2 pixel) const;

private:
    float scale_ = 1.f;
    Rect area_;
};

}  // namespace eng
