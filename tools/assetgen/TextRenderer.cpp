/*
 * Fits a string into a box by measuring it at a reference size, scaling that to the box, and
 * stamping an outline copy under a fill copy of the same size. Fonts are opened on first use and
 * cached by point size until the destructor closes them, so const methods still change shared
 * state. SDL_ttf has to be initialised before the first call and shut down after this object is
 * gone.
 */
#include "TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace assetgen {

TextRenderer::TextRenderer(std::string fontPath) : fontPath_(std::move(fontPath)) {}

TextRenderer::~TextRenderer() {
    for (auto& [size, f] : fonts_)
        if (f) TTF_CloseFont(f);
}

bool TextRenderer::ok() const { return font(20) != nullptr; }

TTF_Font* TextRenderer::font(int pointSize) const {
    auto it = fonts_.find(pointSize);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fontPath_.c_str(), pointSize);
    // A failed open is stored as null too, so a bad path is tried once per size.
    fonts_[pointSize] = f;
    return f;
}

Canvas TextRenderer::render(const std::string& text, int pointSize, Colour colour) const {
    TTF_Font* f = font(pointSize);
    if (!f || text.empty()) return Canvas(1, 1);
    SDL_Surface* raw = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{colour.r, colour.g, colour.b, 255});
    if (!raw) return Canvas(1, 1);
    // RGBA32 puts the bytes in R, G, B, A order on any machine, which makes p[3] below the alpha.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!rgba) return Canvas(1, 1);
    SDL_LockSurface(rgba);
    // The glyphs come back in the colour asked for; the colour's own alpha scales their coverage.
    auto* bytes = static_cast<std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x) {
            std::uint8_t* p = bytes + y * rgba->pitch + x * 4;
            p[3] = static_cast<std::uint8_t>(p[3] * colour.a / 255);
        }
    Canvas out = Canvas::fromRgba(rgba->w, rgba->h, bytes, rgba->pitch);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

void TextRenderer::draw(Canvas& canvas, const std::string& text, float cx, float cy, float maxWidth,
                        float maxHeight, Colour fill, Colour outline) const {
    TTF_Font* probe = font(100);
    if (!probe || text.empty() || maxWidth < 4 || maxHeight < 4) return;
    int w = 0, h = 0;
    TTF_SizeUTF8(probe, text.c_str(), &w, &h);
    if (w <= 0 || h <= 0) return;
    // The font's line height is about 1.2 of its point size; fit both ways.
    const float size = std::min(maxHeight / (h / 100.0f), maxWidth / (w / 100.0f));
    // Text measuring 300 x 120 at 100 points in a 150 x 90 box gives min(75, 50), so 50 points.
    // The lower clamp can exceed a very small box.
    const int points = std::clamp(static_cast<int>(size), 6, 400);
    // 50 points give a border of 3 and rings at 3, 2 and 1.
    const int border = std::max(1, points / 14);
    const Canvas shadow = render(text, points, outline);
    const Canvas face = render(text, points, fill);
    const int x = static_cast<int>(std::lround(cx - face.width() / 2.0f));
    const int y = static_cast<int>(std::lround(cy - face.height() / 2.0f));
    // The outline is the dark text stamped round a ring or two, enough to close it at any size.
    if (outline.a)
        for (int ring = border; ring > 0; ring -= std::max(1, border / 2))
            for (int i = 0; i < 16; ++i) {
                const double a = i * 3.14159265358979 / 8;
                canvas.draw(shadow, x + static_cast<int>(std::lround(ring * std::cos(a))),
                            y + static_cast<int>(std::lround(ring * std::sin(a))));
            }
    // Drawn last so the fill covers the stamps that fell inside the letters.
    canvas.draw(face, x, y);
    canvas.markText({text, static_cast<float>(x), static_cast<float>(y), static_cast<float>(face.width()),
                     static_cast<float>(face.height())});
}

}  // namespace assetgen
