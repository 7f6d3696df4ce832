#pragma once

#include <string>

namespace assetgen {

// One sound of the manifest: written as a WAV file under its own stem.
struct SoundEntry {
    std::string name;
    std::string folder;
    std::string kind;
    float duration = 0.2f;
};

}  // namespace assetgen
