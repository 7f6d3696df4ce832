#pragma once
// One TrueType font opened at one size: what labels measure and draw text with. The
// rasteriser behind it belongs to the backend (SDL_ttf in the desktop build, stb_truetype in
// the browser); FontCache keeps the open fonts.
#include <memory>
#include <string>

#include "eng/Geometry.h"
#include "eng/Image.h"

namespace eng {

class Font {
public:
    // The rasteriser starts once before the first font opens and stops after the last closes.
    static bool startUp(std::string& error);
    static void shutDown();
    // The font file with an em of quarterPixels / 4 pixels and, when outline > 0, drawn as
    // an outline that many pixels wide; null with the reason in error when it cannot open.
    static std::unique_ptr<Font> open(const std::string& path, int quarterPixels, int outline, std::string& error);

    virtual ~Font() = default;
    // Advance width of the line in pixels.
    virtual int textWidth(const std::string& utf8) = 0;
    // Height of one line, and the distance from one line's top to the next.
    virtual int height() const = 0;
    virtual int lineSkip() const = 0;
    // The line drawn in the colour with antialiased coverage as alpha; empty for no text.
    virtual Image renderLine(const std::string& utf8, Color3B color) = 0;
};

}  // namespace eng
