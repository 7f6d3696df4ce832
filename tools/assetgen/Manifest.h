#pragma once

#include "ImageEntry.h"
#include "SkeletonEntry.h"
#include "SoundEntry.h"

#include <string>
#include <vector>

namespace assetgen {

// The list of every picture, skeleton and sound the game names, read from assets/manifest.json.
class Manifest {
public:
    // Reads the file; on failure returns false and leaves a reason in error().
    bool load(const std::string& path);
    const std::string& error() const { return error_; }

    std::vector<ImageEntry> images;
    std::vector<SkeletonEntry> skeletons;
    std::vector<SoundEntry> sounds;

private:
    std::string error_;
};

}  // namespace assetgen
