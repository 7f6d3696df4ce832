#include "FontCache.h"

#include <SDL_ttf.h>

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
    ready_ = TTF_Init() == 0;
    if (!ready_) log("Text: the font library did not start: %s", TTF_GetError());
}

FontCache::~FontCache() {
    for (auto& entry : fonts_) {
        if (entry.second) TTF_CloseFont(entry.second);
    }
    if (ready_) TTF_Quit();
}

std::string FontCache::resolve(const std::string& fontFile) {
    std::string path = Files::getInstance().fullPathForFilename(fontFile);
    if (!path.empty()) return path;
    if (reported_.insert(fontFile).second) {
        log("Font '%s' not found; using the fallback font %s", fontFile.c_str(), ZD_FALLBACK_FONT);
    }
    return ZD_FALLBACK_FONT;
}

TTF_Font* FontCache::font(const std::string& path, float pixelSize, int outline) {
    if (!ready_) return nullptr;
    int quarters = std::max(4, static_cast<int>(std::lround(pixelSize * 4.f)));
    auto key = std::make_tuple(path, quarters, outline);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second;
    TTF_Font* f = open(path, quarters, outline);
    if (!f && path != ZD_FALLBACK_FONT) f = font(ZD_FALLBACK_FONT, pixelSize, outline);
    fonts_[key] = f;
    return f;
}

TTF_Font* FontCache::open(const std::string& path, int quarterPixels, int outline) {
    // 18 pt at q dpi is an em of 18 * q / 72 = q / 4 pixels: sizes need not be whole pixels.
    TTF_Font* f = TTF_OpenFontDPI(path.c_str(), 18, static_cast<unsigned>(quarterPixels),
                                  static_cast<unsigned>(quarterPixels));
    if (!f) {
        if (reported_.insert("open:" + path).second) log("Font '%s' cannot be opened: %s", path.c_str(), TTF_GetError());
        return nullptr;
    }
    if (outline > 0) TTF_SetFontOutline(f, outline);
    return f;
}

}  // namespace eng
