#pragma once

#include "ImageSpec.h"
#include "SkeletonSpec.h"
#include "SoundSpec.h"

#include <string>
#include <vector>

namespace assetgen {

// The list of every picture, skeleton and sound the game names, read from assets/manifest.json.
class Manifest {
public:
    // Reads the file; on failure returns false and leaves a reason in error().
    bool load(const std::string& path);
    const std::string& error() const { return error_; }

    std::vector<ImageSpec> images;
    std::vector<SkeletonSpec> skeletons;
    std::vector<SoundSpec> sounds;

private:
    std::string error_;
};

}  // namespace assetgen
