#pragma once
// The texture atlas text format: pages (an image file with its header lines) and the named
// regions on them.
#include <memory>
#include <string>
#include <vector>

namespace eng::skeleton {

struct AtlasPage {
    std::string image;  // file name as written, relative to the atlas file's folder
    int width = 0, height = 0;  // 0 when the header gives no size
};

struct AtlasRegion {
    std::string name;
    int page = 0;
    // Where the packed picture sits on the page (pixels, origin top-left), in its upright
    // orientation: a rotated region covers height x width pixels of the page.
    int x = 0, y = 0, width = 0, height = 0;
    // The picture before whitespace was stripped, and where the packed part sits in it
    // (from its bottom-left corner).
    int originalWidth = 0, originalHeight = 0, offsetX = 0, offsetY = 0;
    // Stored turned a quarter turn counter-clockwise on the page.
    bool rotated = false;
};

class Atlas {
public:
    // Null when the text holds no page or a line cannot be read; `error` then says why.
    static std::shared_ptr<const Atlas> parse(const std::string& text, std::string& error);

    const AtlasRegion* findRegion(const std::string& name) const;

    std::vector<AtlasPage> pages;
    std::vector<AtlasRegion> regions;
};

}  // namespace eng::skeleton
