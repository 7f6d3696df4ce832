#pragma once

#include "Canvas.h"

#include <optional>
#include <string>

namespace assetgen {

// Poses a skeleton already written to disk and hands back the figure as a picture, cropped
// to its ink: the game's own characters, for the title pictures and the figure sheets.
class FigurePoser {
public:
    explicit FigurePoser(std::string skeletonDir) : dir_(std::move(skeletonDir)) {}

    // The animation's first frame at `height` pixels tall; nothing when the files are missing.
    std::optional<Canvas> posed(const std::string& name, const std::string& animation, int height) const;
    // A picture cropped to its pixels of more than half cover and scaled to `height` tall.
    static std::optional<Canvas> cropped(const Canvas& raw, int height);

private:
    std::string dir_;
};

}  // namespace assetgen
