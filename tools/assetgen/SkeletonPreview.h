#pragma once

#include "Canvas.h"

#include <optional>
#include <string>

namespace assetgen {

// Draws one pose of a written skeleton (JSON, atlas and page read back from disk) into a PNG,
// so the generated figures can be looked at without the game.
class SkeletonPreview {
public:
    // Renders animation `animation` at `time` seconds (set-up pose when the name is empty).
    static bool render(const std::string& folder, const std::string& name, const std::string& animation, float time,
                       const std::string& outPath, std::string& error);
    // The same pose on a transparent canvas, `zoom` canvas pixels to a skeleton unit, the
    // skeleton's origin a quarter of its height above the foot of the canvas.
    static std::optional<Canvas> pose(const std::string& folder, const std::string& name, const std::string& animation,
                                      float time, float zoom, std::string& error);
};

}  // namespace assetgen
