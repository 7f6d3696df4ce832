/*
 * Draws lines of text with stb_truetype. Font::open reads the file and builds a TrueTypeFont,
 * whose constructor fixes the scale and the line metrics once. For a line, renderLine splits the
 * UTF-8 into code points, stamps cached glyph coverage along a pen position, grows it when there
 * is an outline, and writes it as the alpha of a single colour. textWidth and renderLine share
 * advance, so the measured width and the pen's path agree.
 */
#include "web/TrueTypeFont.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace eng {

// stb_truetype keeps no global state, so there is nothing to set up or shut down.
bool Font::startUp(std::string&) { return true; }

void Font::shutDown() {}

std::unique_ptr<Font> Font::open(const std::string& path, int quarterPixels, int outline, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) {
        error = "cannot read the file";
        return nullptr;
    }
    // Sizes come in quarter pixels, so 50 means an em of 12.5 pixels.
    auto font = std::make_unique<TrueTypeFont>(std::move(bytes), static_cast<float>(quarterPixels) / 4.f, outline);
    if (!font->isValid()) {
        error = "not a TrueType font";
        return nullptr;
    }
    return font;
}

TrueTypeFont::TrueTypeFont(std::vector<unsigned char> file, float emPixels, int outline)
    : file_(std::move(file)), outline_(std::max(0, outline)) {
    // info_ keeps pointing into file_, so the bytes must live unchanged as long as the font. An
    // early return leaves valid_ unset, which is how open learns of the failure.
    int offset = stbtt_GetFontOffsetForIndex(file_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info_, file_.data(), offset)) return;
    scale_ = stbtt_ScaleForMappingEmToPixels(&info_, emPixels);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info_, &ascent, &descent, &gap);
    // The desktop rasteriser scales the font's units in 16.16 fixed point and rounds each
    // metric up to a whole pixel on its own; float products of the same numbers land a pixel
    // off at some sizes, and a label a pixel taller lays a screen out differently.
    const unsigned char* head = file_.data() + info_.head;
    // The head table stores units per em at byte 18, high byte first: 0x08 0x00 is 2048.
    const int64_t unitsPerEm = (head[18] << 8) | head[19];
    const int64_t scale = fixedScale(emPixels, unitsPerEm);
    // descent is negative for depth below the baseline, so subtracting it adds to the height.
    ascent_ = pixelsUp(ascent, scale);
    height_ = pixelsUp(ascent - descent, scale);
    lineSkip_ = pixelsUp(ascent - descent + gap, scale);
    valid_ = true;
}

// Font units per pixel as 16.16: the em in 26.6 pixels divided by the units per em, rounded.
int64_t TrueTypeFont::fixedScale(float emPixels, int64_t unitsPerEm) {
    // An em of 12.5 pixels is 800 in 26.6; over 2048 units that gives 25600, which is 0.390625 in
    // 16.16.
    const int64_t em = std::llround(static_cast<double>(emPixels) * 64.0);
    return (em * 65536 + unitsPerEm / 2) / unitsPerEm;
}

// Font units to 26.6 pixels (rounded half away from zero), then up to whole pixels.
int TrueTypeFont::pixelsUp(int64_t units, int64_t scale) {
    // With scale 25600, 1900 units become 742, or 11.6 pixels, and end as 12. The sign is set
    // aside so that halves round away from zero for negative units too.
    const int64_t magnitude = ((units < 0 ? -units : units) * scale + 0x8000) >> 16;
    const int64_t scaled = units < 0 ? -magnitude : magnitude;
    // The mask rounds down to a multiple of 64 for negative values as well, so -156 gives -128 and
    // then -2, the next whole pixel up.
    return static_cast<int>(((scaled + 63) & ~int64_t{63}) / 64);
}

std::vector<int> TrueTypeFont::codePoints(const std::string& utf8) const {
    std::vector<int> out;
    for (size_t i = 0; i < utf8.size();) {
        auto lead = static_cast<unsigned char>(utf8[i]);
        int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for two, three or four bytes.
        // C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
        int cp = length == 1 ? lead : lead & (0x3F >> (length - 1));
        // A sequence cut off by the end of the string yields the bits read so far.
        for (int k = 1; k < length && i + static_cast<size_t>(k) < utf8.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]) & 0x3F);
        }
        out.push_back(cp);
        i += static_cast<size_t>(length);
    }
    return out;
}

// Whole pixels per glyph, as a hinting rasteriser advances.
int TrueTypeFont::advance(int codePoint, int next) const {
    int width = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info_, codePoint, &width, &bearing);
    // A next of 0 marks the last glyph, which has no kerning.
    float kern = next ? static_cast<float>(stbtt_GetCodepointKernAdvance(&info_, codePoint, next)) : 0.f;
    return static_cast<int>(std::lround((static_cast<float>(width) + kern) * scale_));
}

int TrueTypeFont::textWidth(const std::string& utf8) {
    std::vector<int> cps = codePoints(utf8);
    int w = 0;
    for (size_t i = 0; i < cps.size(); ++i) w += advance(cps[i], i + 1 < cps.size() ? cps[i + 1] : 0);
    // The outline needs room on both the left and the right.
    return w + 2 * outline_;
}

// The outline is the glyphs' coverage grown by the outline width in every direction.
std::vector<uint8_t> TrueTypeFont::dilate(const std::vector<uint8_t>& coverage, int w, int h) const {
    // Written to a second array, because growing in place would let new pixels spread further.
    std::vector<uint8_t> out(coverage.size(), 0);
    const int r = outline_;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t best = 0;
            // 255 is the maximum, so further rows cannot change the result.
            for (int dy = -r; dy <= r && best < 255; ++dy) {
                int yy = y + dy;
                if (yy < 0 || yy >= h) continue;
                for (int dx = -r; dx <= r; ++dx) {
                    int xx = x + dx;
                    // The extra r rounds the disc out: radius 1 takes in the diagonals (2 <= 2),
                    // and radius 2 leaves out only its four corners (8 > 6).
                    if (xx < 0 || xx >= w || dx * dx + dy * dy > r * r + r) continue;
                    best = std::max(best, coverage[static_cast<size_t>(yy) * static_cast<size_t>(w) + static_cast<size_t>(xx)]);
                }
            }
            out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = best;
        }
    }
    return out;
}

const TrueTypeFont::Glyph& TrueTypeFont::glyph(int codePoint) {
    auto found = glyphs_.find(codePoint);
    if (found != glyphs_.end()) return found->second;
    Glyph g;
    int x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&info_, codePoint, scale_, scale_, &g.x0, &g.y0, &x1, &y1);
    // A glyph with no ink, such as a space, is cached with zero size; it draws nothing but still
    // advances the pen.
    if (x1 > g.x0 && y1 > g.y0) {
        g.width = x1 - g.x0;
        g.height = y1 - g.y0;
        g.coverage.assign(static_cast<size_t>(g.width) * static_cast<size_t>(g.height), 0);
        stbtt_MakeCodepointBitmap(&info_, g.coverage.data(), g.width, g.height, g.width, scale_, scale_, codePoint);
    }
    return glyphs_.emplace(codePoint, std::move(g)).first->second;
}

Image TrueTypeFont::renderLine(const std::string& utf8, Color3B color) {
    std::vector<int> cps = codePoints(utf8);
    if (cps.empty()) return Image();
    const int w = std::max(1, textWidth(utf8));
    const int h = std::max(1, height() + 2 * outline_);
    std::vector<uint8_t> coverage(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    // Glyph boxes are relative to the baseline, with y0 negative above it. The outline's width is
    // kept free above and to the left.
    const int baseline = ascent_ + outline_;
    int pen = outline_;
    for (size_t i = 0; i < cps.size(); ++i) {
        const Glyph& g = glyph(cps[i]);
        for (int gy = 0; gy < g.height; ++gy) {
            int y = baseline + g.y0 + gy;
            // Ink outside the measured box is clipped, not given more room.
            if (y < 0 || y >= h) continue;
            for (int gx = 0; gx < g.width; ++gx) {
                int x = pen + g.x0 + gx;
                if (x < 0 || x >= w) continue;
                uint8_t& c = coverage[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
                // Neighbouring boxes can overlap, so the stronger coverage wins and a later glyph
                // does not erase an earlier one.
                c = std::max(c, g.coverage[static_cast<size_t>(gy) * static_cast<size_t>(g.width) + static_cast<size_t>(gx)]);
            }
        }
        pen += advance(cps[i], i + 1 < cps.size() ? cps[i + 1] : 0);
    }
    // With an outline the picture is the thickened shape in one colour, with no separate fill.
    if (outline_ > 0) coverage = dilate(coverage, w, h);
    Image out(w, h);
    for (int y = 0; y < h; ++y) {
        uint32_t* row = out.row(y);
        for (int x = 0; x < w; ++x) {
            row[x] = Image::argb(color.r, color.g, color.b, coverage[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]);
        }
    }
    return out;
}

}  // namespace eng
