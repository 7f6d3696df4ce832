#pragma once

#include <string>

namespace assetgen {

// Draws one pose of a written skeleton (JSON, atlas and page read back from disk) into a PNG,
// so the generated figures can be looked at without the game.
class SkeletonPreview {
public:
    // Renders animation `animation` at `time` seconds (set-up pose when the name is empty).
    static bool render(const std::string& folder, const std::string& name, const std::string& animation, float time,
                       const std::string& outPath, std::string& error);
};

}  // namespace assetgen
