/*
 * Opens fonts through SDL_ttf, measures UTF-8 lines and renders them to images, with startUp()
 * needed before the first open() and shutDown() only after the last font is gone.
 */
#include "sdl/TtfFont.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "sdl/SurfaceImage.h"

namespace eng {

bool Font::startUp(std::string& error) {
    if (TTF_Init() == 0) return true;
    error = TTF_GetError();
    return false;
}

void Font::shutDown() { TTF_Quit(); }

// A quarterPixels of 50 gives an em of 12.5 pixels. On failure the result is null and error holds
// SDL_ttf's reason.
std::unique_ptr<Font> Font::open(const std::string& path, int quarterPixels, int outline, std::string& error) {
    // 18 pt at q dpi is an em of 18 * q / 72 = q / 4 pixels: sizes need not be whole pixels.
    TTF_Font* f = TTF_OpenFontDPI(path.c_str(), 18, static_cast<unsigned>(quarterPixels),
                                  static_cast<unsigned>(quarterPixels));
    if (!f) {
        error = TTF_GetError();
        return nullptr;
    }
    if (outline > 0) TTF_SetFontOutline(f, outline);
    return std::make_unique<TtfFont>(f);
}

TtfFont::~TtfFont() { TTF_CloseFont(font_); }

int TtfFont::textWidth(const std::string& utf8) {
    int w = 0, h = 0;
    // Text that is empty or cannot be measured counts as zero wide.
    if (utf8.empty() || TTF_SizeUTF8(font_, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

int TtfFont::height() const { return TTF_FontHeight(font_); }

int TtfFont::lineSkip() const { return TTF_FontLineSkip(font_); }

Image TtfFont::renderLine(const std::string& utf8, Color3B color) {
    if (utf8.empty()) return Image();
    Image out;
    // A failed render gives a null surface, which takeSurfaceImage() turns down, so the caller
    // gets an empty image; otherwise it frees the surface.
    if (!takeSurfaceImage(TTF_RenderUTF8_Blended(font_, utf8.c_str(), SDL_Color{color.r, color.g, color.b, 255}), out))
        return Image();
    return out;
}

}  // namespace eng
