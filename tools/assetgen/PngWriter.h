#pragma once

#include "Canvas.h"

#include <string>

namespace assetgen {

// Saves canvases as PNG files, creating the folders on the way.
class PngWriter {
public:
    static bool save(const Canvas& canvas, const std::string& path);
};

}  // namespace assetgen
