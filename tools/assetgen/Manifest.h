#pragma once

#include "ImageEntry.h"
#include "SkeletonEntry.h"

#include <string>
#include <vector>

namespace assetgen {

// The list of every picture and skeleton the game names, read from assets/manifest.json
// (its sounds are read by tools/sound/render.py).
class Manifest {
public:
    // Reads the file; on failure returns false and leaves a reason in error().
    bool load(const std::string& path);
    const std::string& error() const { return error_; }

    std::vector<ImageEntry> images;
    std::vector<SkeletonEntry> skeletons;

private:
    std::string error_;
};

}  // namespace assetgen
