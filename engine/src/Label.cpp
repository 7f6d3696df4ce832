/*
 * Breaks a label's text into lines, measures them and paints them into one texture that is drawn
 * as a quad. Changes to text or box size go through relayout, which sets the content size at the
 * design font size; changes of look just set dirty_. The texture is rebuilt in draw, when dirty_
 * is set or the renderer's pixel scale has changed. Line breaks are computed with the design-size
 * font in every path, so measuring, textLayout and drawing agree on them.
 */
#include "eng/Label.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "FontCache.h"
#include "eng/Renderer.h"

namespace eng {

namespace {

// A missing font measures as 0, so layout still runs without one and breaks lines just at line
// feeds.
int textWidth(Font* font, const std::string& text) {
    if (!font || text.empty()) return 0;
    return font->textWidth(text);
}

// Length in bytes of the UTF-8 sequence that starts with the byte.
size_t codePointLength(unsigned char lead) {
    // The lead byte alone decides. ASCII and stray continuation bytes both count as 1, so a scan
    // moves forward even through malformed text.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// The longest prefix of the word (at least one character) that fits the width.
size_t fittingPrefix(Font* font, const std::string& word, float width) {
    // The first character is taken unmeasured, even if it is wider than the box. The caller's loop
    // therefore shortens its line on each pass and ends. The word must not be empty.
    size_t fit = codePointLength(static_cast<unsigned char>(word[0]));
    size_t next = fit;
    while (next < word.size()) {
        next += codePointLength(static_cast<unsigned char>(word[next]));
        if (static_cast<float>(textWidth(font, word.substr(0, next))) > width) break;
        fit = next;
    }
    // A sequence cut off at the end of the text can claim more bytes than there are, hence the
    // limit.
    return std::min(fit, word.size());
}

// Fills lines greedily: words join the current line while it fits, and the line is pushed once the
// next word does not.
void wrapParagraph(Font* font, const std::string& paragraph, float width, std::vector<std::string>& lines) {
    std::string line;
    size_t pos = 0;
    // The comparison includes the end position so that an empty paragraph still makes one pass and
    // yields one empty line, and a trailing space yields a last empty word.
    while (pos <= paragraph.size()) {
        size_t end = paragraph.find(' ', pos);
        if (end == std::string::npos) end = paragraph.size();
        std::string word = paragraph.substr(pos, end - pos);
        pos = end + 1;
        // An empty line takes the word without a space, so gaps at the start of a line vanish,
        // while repeated spaces inside a line are kept.
        std::string candidate = line.empty() ? word : line + " " + word;
        if (static_cast<float>(textWidth(font, candidate)) <= width) {
            line = candidate;
            continue;
        }
        if (!line.empty()) lines.push_back(line);
        line = word;
        // A word wider than the box is broken between characters.
        while (!line.empty() && static_cast<float>(textWidth(font, line)) > width) {
            // The remainder stays open as the current line, so later words can join it. With
            // characters 10 wide and a box of 50, "abcdefgh i" becomes "abcde" and "fgh i".
            size_t cut = fittingPrefix(font, line, width);
            lines.push_back(line.substr(0, cut));
            line = line.substr(cut);
        }
    }
    lines.push_back(line);
}

// The text as lines: broken at line feeds and, with a box width, wrapped at word gaps.
std::vector<std::string> layoutLines(Font* font, const std::string& text, float wrapWidth) {
    // The result has at least one line, even for empty text, which blockHeight relies on when it
    // subtracts 1 from the count.
    std::vector<std::string> lines;
    size_t pos = 0;
    while (true) {
        size_t end = text.find('\n', pos);
        std::string paragraph = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        if (wrapWidth > 0.f) wrapParagraph(font, paragraph, wrapWidth, lines);
        else lines.push_back(paragraph);
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    return lines;
}

// Each line but the last adds the line skip and the last adds its full height: height 20, skip 24
// and three lines give 68. lineCount must be at least 1.
float blockHeight(Font* font, size_t lineCount) {
    if (!font) return 0.f;
    return static_cast<float>(font->height()) +
           static_cast<float>(font->lineSkip()) * static_cast<float>(lineCount - 1);
}

// src over dst with straight (not premultiplied) alpha; the source alpha is further scaled
// by `alpha`.
void compositeOver(const Image& src, Image& dst, int x, int y, uint8_t alpha) {
    for (int sy = 0; sy < src.height(); ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= dst.height()) continue;
        const uint32_t* srow = src.row(sy);
        uint32_t* drow = dst.row(dy);
        for (int sx = 0; sx < src.width(); ++sx) {
            int dx = x + sx;
            if (dx < 0 || dx >= dst.width()) continue;
            uint32_t s = srow[sx];
            float sa = static_cast<float>((s >> 24) & 0xff) / 255.f * static_cast<float>(alpha) / 255.f;
            // Skipping transparent source pixels also keeps oa above zero for the division below.
            if (sa <= 0.f) continue;
            uint32_t d = drow[dx];
            float da = static_cast<float>((d >> 24) & 0xff) / 255.f;
            // Coverage of both layers together: 0.5 over 0.5 gives 0.75. Over an empty pixel oa
            // equals sa, so the source colour comes through unchanged instead of being darkened by
            // the empty pixel's black.
            float oa = sa + da * (1.f - sa);
            auto channel = [&](int shift) {
                float sc = static_cast<float>((s >> shift) & 0xff);
                float dc = static_cast<float>((d >> shift) & 0xff);
                float oc = (sc * sa + dc * da * (1.f - sa)) / oa;
                return static_cast<uint32_t>(std::lround(std::clamp(oc, 0.f, 255.f))) << shift;
            };
            uint32_t a = static_cast<uint32_t>(std::lround(oa * 255.f)) << 24;
            drow[dx] = a | channel(16) | channel(8) | channel(0);
        }
    }
}

void stamp(Image& target, Font* font, const std::string& line, Color3B color, int x, int y, uint8_t alpha) {
    if (!font || line.empty()) return;
    Image s = font->renderLine(line, color);
    if (!s.empty()) compositeOver(s, target, x, y, alpha);
}

}  // namespace

RefPtr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    RefPtr<Label> label(new Label());
    if (!label->initWithTTF(text, fontFile, fontSize, dimensions, hAlign, vAlign)) return nullptr;
    return label;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                        const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    if (!Node::init()) return false;
    text_ = text;
    fontFile_ = fontFile;
    // A size of zero or less becomes 1, which keeps the later font requests and scaling positive.
    fontSize_ = fontSize > 0.f ? fontSize : 1.f;
    dimensions_ = dimensions;
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    relayout();
    return true;
}

Label::~Label() = default;

void Label::setString(const std::string& text) {
    // Setting the same text again keeps the present texture and layout.
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setDimensions(const Size& dimensions) {
    // The box width decides the wrapping, so a full relayout is needed, not just a repaint.
    dimensions_ = dimensions;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment a) {
    // Alignment moves lines inside the box without changing its size, so marking the texture stale
    // is enough.
    hAlign_ = a;
    dirty_ = true;
}

void Label::setVerticalAlignment(TextVAlignment a) {
    vAlign_ = a;
    dirty_ = true;
}

void Label::enableStroke(const Color3B& color, float size) {
    // A size of zero or less turns the stroke off.
    stroke_ = size > 0.f;
    strokeColor_ = color;
    strokeSize_ = size;
    dirty_ = true;
}

void Label::disableStroke() {
    stroke_ = false;
    dirty_ = true;
}

void Label::enableShadow(const Vec2& offset, uint8_t opacity, float blur) {
    shadow_ = true;
    shadowOffset_ = offset;
    shadowOpacity_ = opacity;
    shadowBlur_ = blur;
    dirty_ = true;
}

void Label::disableShadow() {
    shadow_ = false;
    dirty_ = true;
}

void Label::setColor(const Color3B& color) {
    // The colour is painted into the texture's pixels, so a change needs a repaint.
    Node::setColor(color);
    dirty_ = true;
}

// The content size comes from the font at the design size, whatever the screen's scale, so
// that a label measures the same in every run.
void Label::relayout() {
    FontCache& fonts = FontCache::getInstance();
    Font* font = fonts.font(fonts.resolve(fontFile_), fontSize_);
    std::vector<std::string> lines = layoutLines(font, text_, dimensions_.width);
    float widest = 0.f;
    for (const std::string& line : lines) widest = std::max(widest, static_cast<float>(textWidth(font, line)));
    Size measured(widest, blockHeight(font, lines.size()));
    // Each axis is fixed on its own: dimensions of (100, 0) wrap at 100 and take the height from
    // the resulting lines.
    Size size(dimensions_.width > 0.f ? dimensions_.width : measured.width,
              dimensions_.height > 0.f ? dimensions_.height : measured.height);
    setContentSize(size);
    dirty_ = true;
}

namespace {

// Counts runs of characters between spaces and line feeds, the same gaps at which layoutLines
// breaks.
size_t wordCount(const std::string& text) {
    size_t words = 0;
    bool inWord = false;
    for (char c : text) {
        bool gap = c == ' ' || c == '\n';
        if (!gap && !inWord) ++words;
        inWord = !gap;
    }
    return words;
}

}  // namespace

// Reports how the text falls into its box, measured afresh from the current fields without
// touching the texture.
Label::TextLayout Label::textLayout() const {
    FontCache& fonts = FontCache::getInstance();
    Font* font = fonts.font(fonts.resolve(fontFile_), fontSize_);
    TextLayout layout;
    std::vector<std::string> lines = layoutLines(font, text_, dimensions_.width);
    // A wrap width of 0 turns wrapping off, leaving one entry per paragraph.
    std::vector<std::string> paragraphs = layoutLines(font, text_, 0.f);
    layout.lines = static_cast<int>(lines.size());
    layout.paragraphs = static_cast<int>(paragraphs.size());
    for (const std::string& p : paragraphs)
        layout.oneLineWidth = std::max(layout.oneLineWidth, static_cast<float>(textWidth(font, p)));
    size_t wrappedWords = 0;
    for (const std::string& line : lines) wrappedWords += wordCount(line);
    // Breaking at gaps keeps the number of words, while a cut inside a word adds one: "abcdefgh"
    // split into "abcde" and "fgh" counts 2 against 1.
    layout.wordBroken = wrappedWords > wordCount(text_);

    // The same placement as the drawing, measured at the design size.
    const Size& box = getContentSize();
    float textH = blockHeight(font, lines.size());
    // Distance from the box's top down to the text. It goes negative when centred or
    // bottom-aligned text is taller than the box.
    float top = vAlign_ == TextVAlignment::Top ? 0.f
                : vAlign_ == TextVAlignment::Center ? (box.height - textH) / 2.f
                                                    : box.height - textH;
    float minX = 0.f, maxX = 0.f;
    bool first = true;
    for (const std::string& line : lines) {
        float w = static_cast<float>(textWidth(font, line));
        // Lines without width leave no ink, so they do not widen the bounds; if there are no
        // others, layout.ink keeps its initial value.
        if (w <= 0.f) continue;
        float x = hAlign_ == TextHAlignment::Left ? 0.f : hAlign_ == TextHAlignment::Center ? (box.width - w) / 2.f : box.width - w;
        minX = first ? x : std::min(minX, x);
        maxX = first ? x + w : std::max(maxX, x + w);
        first = false;
    }
    // The rect's y runs upwards from the box's bottom. In a box 100 high, centred text 40 high has
    // top 30 and its lower edge at 100 - 30 - 40 = 30.
    if (!first) layout.ink = Rect(minX, box.height - top - textH, maxX - minX, textH);
    return layout;
}

// Paints the lines into a canvas at screen resolution and records its size and place in design
// units for draw.
void Label::renderTexture(float scale) {
    FontCache& fonts = FontCache::getInstance();
    std::string path = fonts.resolve(fontFile_);
    Font* measure = fonts.font(path, fontSize_);
    Font* fill = fonts.font(path, fontSize_ * scale);
    // A stroke is at least one pixel wide, so a thin one does not vanish at small scales: 0.3
    // rounds to 0 and becomes 1.
    int outline = stroke_ ? std::max(1, static_cast<int>(std::lround(strokeSize_ * scale))) : 0;
    Font* outlined = outline > 0 ? fonts.font(path, fontSize_ * scale, outline) : nullptr;
    // The state is settled before the early returns, so a label with no font or an empty canvas
    // shows nothing and is not rendered again each frame.
    rendered_ = nullptr;
    renderedScale_ = scale;
    dirty_ = false;
    if (!fill) return;

    // Lines break where they break at the design size; only the pixels are finer.
    std::vector<std::string> lines = layoutLines(measure, text_, dimensions_.width);
    float boxW = getContentSize().width * scale;
    float boxH = getContentSize().height * scale;
    float lineSkip = static_cast<float>(fill->lineSkip());
    float textH = blockHeight(fill, lines.size());
    float top = vAlign_ == TextVAlignment::Top ? 0.f
                : vAlign_ == TextVAlignment::Center ? (boxH - textH) / 2.f
                                                    : boxH - textH;
    std::vector<float> xs;
    // The bounds start as the box and grow with lines that stick out, so overflowing text is not
    // cut off.
    float minX = 0.f, maxX = boxW;
    for (const std::string& line : lines) {
        float w = static_cast<float>(textWidth(fill, line));
        float x = hAlign_ == TextHAlignment::Left ? 0.f : hAlign_ == TextHAlignment::Center ? (boxW - w) / 2.f : boxW - w;
        xs.push_back(x);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x + w);
    }
    // The offset's y points up while canvas rows run down, so its sign is flipped.
    Vec2 shadowPx = shadow_ ? Vec2(shadowOffset_.x * scale, -shadowOffset_.y * scale) : Vec2();
    // Room on each side for the outline, the larger shadow shift and one pixel of rounding: an
    // outline of 2 with a shadow of (3, -4) gives 2 + 4 + 1 = 7.
    int margin = outline + static_cast<int>(std::ceil(std::max(std::fabs(shadowPx.x), std::fabs(shadowPx.y)))) + 1;
    float minY = std::min(0.f, top), maxY = std::max(boxH, top + textH);
    // left and upper are the canvas's first column and row in box pixels, usually negative;
    // subtracting them turns box positions into canvas positions.
    int left = static_cast<int>(std::floor(minX)) - margin;
    int upper = static_cast<int>(std::floor(minY)) - margin;
    int width = static_cast<int>(std::ceil(maxX)) + margin - left;
    int height = static_cast<int>(std::ceil(maxY)) + margin - upper;
    Image canvas(width, height);
    if (canvas.empty()) return;

    // Within a line the order is shadow, outline, fill, each covering the one before.
    for (size_t i = 0; i < lines.size(); ++i) {
        int x = static_cast<int>(std::lround(xs[i])) - left;
        // Each line's position is rounded from the exact value, so rounding errors do not add up
        // down the block.
        int y = static_cast<int>(std::lround(top + lineSkip * static_cast<float>(i))) - upper;
        if (shadow_) {
            Font* shape = outlined ? outlined : fill;
            // The outlined image is moved back by the outline width on both axes to line up with
            // the fill.
            int off = outlined ? outline : 0;
            stamp(canvas, shape, lines[i], Color3B::BLACK, x - off + static_cast<int>(std::lround(shadowPx.x)),
                  y - off + static_cast<int>(std::lround(shadowPx.y)), shadowOpacity_);
        }
        if (outlined) stamp(canvas, outlined, lines[i], strokeColor_, x - outline, y - outline, 255);
        stamp(canvas, fill, lines[i], getColor(), x, y, 255);
    }
    rendered_ = TextureCache::getInstance().addPixels(std::move(canvas), "text:" + text_);
    // Back to design units: the canvas's top-left pixel is (left, upper) below the box's top.
    textureSize_ = Size(static_cast<float>(width) / scale, static_cast<float>(height) / scale);
    // The origin is the canvas's bottom-left corner. With a box 20 high, scale 2, upper -3 and
    // height 46, y is 20 - 43 / 2 = -1.5, three pixels below the box.
    textureOrigin_ = Vec2(static_cast<float>(left) / scale,
                          getContentSize().height - static_cast<float>(upper + height) / scale);
}

void Label::draw(Renderer& renderer, const AffineTransform& transform, float alpha) {
    float scale = renderer.pixelScale();
    if (scale <= 0.f) return;
    // Repainting waits until here, so several changes between frames cost one rendering. The
    // tolerance ignores float noise in the scale.
    if (dirty_ || std::fabs(scale - renderedScale_) > 1e-4f) renderTexture(scale);
    if (!rendered_) return;
    // alpha already holds this node's own opacity.
    auto a = static_cast<uint8_t>(std::lround(std::clamp(alpha, 0.f, 1.f) * 255.f));
    AffineTransform place = transform * AffineTransform::translation(textureOrigin_.x, textureOrigin_.y);
    Rect src(0.f, 0.f, static_cast<float>(rendered_->getPixelsWide()), static_cast<float>(rendered_->getPixelsHigh()));
    // The colours are already in the pixels, so the tint is white and carries just the opacity.
    renderer.drawTexture(rendered_.get(), src, textureSize_, place, Color4B(255, 255, 255, a));
}

}  // namespace eng
