#pragma once
// Open fonts by file and size, shared by every label, and the look-up of a label's font file
// with the fallback font standing in for a missing one.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Font.h"

namespace eng {

class FontCache {
public:
    static FontCache& getInstance();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // Full path of the font through the asset search paths, or the fallback font (the first
    // time for each missing name with a log line).
    std::string resolve(const std::string& fontFile);
    // The font at an em size in pixels (kept to quarter pixels) with an outline in whole
    // pixels; null only when neither the file nor the fallback can be opened.
    Font* font(const std::string& path, float pixelSize, int outline = 0);

private:
    FontCache();
    Font* open(const std::string& path, int quarterPixels, int outline);

    // Keys of a font that cannot open lead to the fallback font (or null).
    std::map<std::tuple<std::string, int, int>, Font*> fonts_;
    std::vector<std::unique_ptr<Font>> opened_;
    std::set<std::string> reported_;
    bool ready_ = false;
};

}  // namespace eng
