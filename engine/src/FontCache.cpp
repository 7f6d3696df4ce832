#include "FontCache.h"

#include <algorithm>
#include <cmath>

#include "eng/Files.h"
#include "eng/Log.h"

namespace eng {

FontCache& FontCache::getInstance() {
    static FontCache cache;
    return cache;
}

FontCache::FontCache() {
    std::string error;
    ready_ = Font::startUp(error);
    if (!ready_) logError("Text: the font library did not start: %s", error.c_str());
}

FontCache::~FontCache() {
    fonts_.clear();
    opened_.clear();
    if (ready_) Font::shutDown();
}

std::string FontCache::resolve(const std::string& fontFile) {
    std::string path = Files::getInstance().fullPathForFilename(fontFile);
    if (!path.empty()) return path;
    if (reported_.insert(fontFile).second) {
        // The game asks for its own font by name and this build does not ship it, so the
        // fallback is the expected case: a line for the log file, not a warning every launch.
        log("Font '%s' not found; using the fallback font %s", fontFile.c_str(), ZD_FALLBACK_FONT);
    }
    return ZD_FALLBACK_FONT;
}

Font* FontCache::font(const std::string& path, float pixelSize, int outline) {
    if (!ready_) return nullptr;
    int quarters = std::max(4, static_cast<int>(std::lround(pixelSize * 4.f)));
    auto key = std::make_tuple(path, quarters, outline);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second;
    Font* f = open(path, quarters, outline);
    if (!f && path != ZD_FALLBACK_FONT) f = font(ZD_FALLBACK_FONT, pixelSize, outline);
    fonts_[key] = f;
    return f;
}

Font* FontCache::open(const std::string& path, int quarterPixels, int outline) {
    std::string error;
    std::unique_ptr<Font> f = Font::open(path, quarterPixels, outline, error);
    if (!f) {
        if (reported_.insert("open:" + path).second) logWarning("Font '%s' cannot be opened: %s", path.c_str(), error.c_str());
        return nullptr;
    }
    opened_.push_back(std::move(f));
    return opened_.back().get();
}

}  // namespace eng
