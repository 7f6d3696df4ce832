/*
 * Collects short notices and draws them in one fading box at the lower right of the visible area.
 * Each push updates the entries, restarts the shared countdown and rebuilds a single label; the
 * update call counts down and drops everything at once. Drawing works from that label, so no label
 * means nothing on screen.
 */
#include "eng/NoticeToast.h"

#include <algorithm>
#include <cmath>

#include "eng/Director.h"
#include "eng/Renderer.h"

namespace eng {

namespace {
// Sizes as fractions of the visible height, so the toast reads alike at every screen size.
constexpr float FONT_FRACTION = 20.f / 700.f;
constexpr float PAD_FRACTION = 0.012f;
constexpr float MARGIN_FRACTION = 0.02f;
// The toast, backing included, never grows wider than this share of the visible width;
// longer lines wrap.
constexpr float MAX_WIDTH_FRACTION = 0.34f;
constexpr uint8_t BACKING_ALPHA = 225;
}  // namespace

void NoticeToast::push(const std::string& text) {
    auto same = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.text == text; });
    // A repeated text only raises its count and keeps its place in the list.
    if (same != entries_.end()) {
        ++same->count;
    } else {
        entries_.push_back(Entry{text, 1});
        // One push adds at most one entry, so dropping the oldest is enough to get back to the
        // limit.
        if (entries_.size() > MAX_LINES) entries_.erase(entries_.begin());
    }
    remaining_ = SHOW_SECONDS;
    rebuildLabel();
}

void NoticeToast::update(double realSeconds) {
    if (entries_.empty()) return;
    remaining_ -= realSeconds;
    if (remaining_ > 0.0) return;
    entries_.clear();
    label_ = nullptr;
}

std::vector<std::string> NoticeToast::lines() const {
    std::vector<std::string> out;
    for (const Entry& e : entries_) {
        // A text pushed three times reads "text (x3)"; a single one stays plain.
        out.push_back(e.count > 1 ? e.text + " (x" + std::to_string(e.count) + ")" : e.text);
    }
    return out;
}

void NoticeToast::rebuildLabel() {
    const Size visible = Director::getInstance().getVisibleSize();
    const float fontSize = visible.height * FONT_FRACTION;
    // As wide as the widest line, up to a corner's share of the screen; longer lines wrap.
    std::string text;
    float width = 0.f;
    for (const std::string& line : lines()) {
        text += (text.empty() ? "" : "\n") + line;
        // Each line is measured alone and unwrapped; one whose label cannot be made adds no width.
        if (RefPtr<Label> one = Label::createWithTTF(line, ZD_FALLBACK_FONT, fontSize)) {
            width = std::max(width, one->getContentSize().width);
        }
    }
    const float pad = visible.height * PAD_FRACTION;
    // The extra unit is slack for rounding, and the padding comes off because the limit includes
    // the backing. With 1000 by 700 visible the text may take 340 - 16.8 = 323.2; a line of 150.3
    // gives 152.
    width = std::min(std::ceil(width) + 1.f, visible.width * MAX_WIDTH_FRACTION - 2.f * pad);
    label_ = Label::createWithTTF(text, ZD_FALLBACK_FONT, fontSize, Size(width, 0.f), TextHAlignment::Left);
}

Rect NoticeToast::area() const {
    if (!label_) return Rect();
    Director& d = Director::getInstance();
    const Vec2 o = d.getVisibleOrigin();
    const Size v = d.getVisibleSize();
    const Size text = label_->getContentSize();
    const float pad = v.height * PAD_FRACTION;
    const float margin = v.height * MARGIN_FRACTION;
    const Size box(text.width + 2.f * pad, text.height + 2.f * pad);
    // The y axis runs up, so adding the margin to the origin puts the box at the bottom.
    return Rect(o.x + v.width - margin - box.width, o.y + margin, box.width, box.height);
}

uint8_t NoticeToast::opacity() const {
    if (remaining_ >= FADE_SECONDS) return 255;
    // Falls in a straight line over the last FADE_SECONDS: halfway through it is 127. The lower
    // bound keeps a negative time from wrapping round in the cast.
    return static_cast<uint8_t>(std::max(0.0, remaining_ / FADE_SECONDS) * 255.0);
}

void NoticeToast::draw(Renderer& renderer) {
    if (!label_) return;
    const Rect box = area();
    const uint8_t alpha = opacity();
    renderer.fillRect(box.size, AffineTransform::translation(box.getMinX(), box.getMinY()),
                      Color4B(20, 20, 20, static_cast<uint8_t>(BACKING_ALPHA * alpha / 255)));
    label_->setOpacity(alpha);
    label_->setPosition(Vec2(box.getMidX(), box.getMidY()));
    // With the identity transform the label's position is in the same coordinates as the box.
    label_->visit(renderer, AffineTransform::identity(), 1.f);
}

}  // namespace eng
