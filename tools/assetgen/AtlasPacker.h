#pragma once

#include "Canvas.h"

#include <string>
#include <vector>

namespace assetgen {

// Shelf-packs region pictures onto one atlas page and writes the atlas text that names them.
class AtlasPacker {
public:
    struct Region {
        std::string name;
        Canvas picture;
        int x = 0;
        int y = 0;
    };

    void add(std::string name, Canvas picture);
    // Places every region; the page is as wide as needed up to 2048 pixels.
    Canvas pack();
    std::string atlasText(const std::string& pageName, int pageWidth, int pageHeight) const;
    const std::vector<Region>& regions() const { return regions_; }

private:
    std::vector<Region> regions_;
};

}  // namespace assetgen
