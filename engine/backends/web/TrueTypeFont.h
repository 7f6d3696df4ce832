#pragma once
// A font rasterised by stb_truetype: the browser build's text. Metrics follow what the desktop
// rasteriser reports (whole-pixel advances, ascent, descent, height and line skip each rounded
// up from fixed point), so labels measure and wrap the same in both builds.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <stb/stb_truetype.h>

#include "Font.h"

namespace eng {

class TrueTypeFont : public Font {
public:
    // The font file's bytes, an em in pixels and an outline width in pixels (0: filled).
    TrueTypeFont(std::vector<unsigned char> file, float emPixels, int outline);
    bool isValid() const { return valid_; }

    int textWidth(const std::string& utf8) override;
    int height() const override { return height_; }
    int lineSkip() const override { return lineSkip_; }
    Image renderLine(const std::string& utf8, Color3B color) override;

private:
    // A glyph's coverage at this font's size, made the first time a line uses it: a label
    // whose text changes (a counter, a timer) sets its new text from glyphs already made.
    struct Glyph {
        int x0 = 0, y0 = 0, width = 0, height = 0;  // the box, from the pen on the baseline
        std::vector<uint8_t> coverage;
    };
    const Glyph& glyph(int codePoint);
    std::vector<int> codePoints(const std::string& utf8) const;
    int advance(int codePoint, int next) const;
    std::vector<uint8_t> dilate(const std::vector<uint8_t>& coverage, int w, int h) const;
    static int64_t fixedScale(float emPixels, int64_t unitsPerEm);
    static int pixelsUp(int64_t units, int64_t scale);

    std::vector<unsigned char> file_;
    stbtt_fontinfo info_{};
    float scale_ = 0.f;
    int outline_ = 0;
    int ascent_ = 0, height_ = 0, lineSkip_ = 0;
    bool valid_ = false;
    std::unordered_map<int, Glyph> glyphs_;
};

}  // namespace eng
