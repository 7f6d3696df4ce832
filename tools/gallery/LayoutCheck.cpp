#include "LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numbers>
#include <optional>

namespace {

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    double maxX() const { return x + w; }
    double maxY() const { return y + h; }
    double midX() const { return x + w / 2; }
    double midY() const { return y + h / 2; }
    bool empty() const { return w <= 0 || h <= 0; }
};

Box boxOf(const nlohmann::json& a) {
    if (!a.is_array() || a.size() != 4) return {};
    return {a[0].get<double>(), a[1].get<double>(), a[2].get<double>(), a[3].get<double>()};
}

Box intersection(const Box& a, const Box& b) {
    double x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    double x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    return {x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0)};
}

bool contains(const Box& outer, const Box& inner, double slack) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.maxX() <= outer.maxX() + slack &&
           inner.maxY() <= outer.maxY() + slack;
}

// A line box holds the font's ascent and descent; the letters themselves sit inside it, so
// two lines stacked tightly only collide when their letters do. A paragraph's block loses
// that margin above its first line and below its last, not a share of its whole height.
Box letters(const Box& block, int lines) {
    double margin = block.h / std::max(1, lines) * 0.14;
    return {block.x, block.y + margin, block.w, block.h - 2 * margin};
}

// Overlap worth telling: more than a sliver either way.
bool collide(const Box& a, const Box& b) {
    Box i = intersection(a, b);
    return i.w > 1.5 && i.h > 1.5;
}

std::string fmt(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

std::string boxText(const Box& b) { return "[" + fmt(b.x) + "," + fmt(b.y) + " " + fmt(b.w) + "x" + fmt(b.h) + "]"; }

// One node as drawn: in drawing order, with what it inherits from its ancestors.
struct Drawn {
    const nlohmann::json* node = nullptr;
    std::string path;
    Box box;
    Box clip;          // the screen, narrowed by every scrolling view above it
    int sheet = 0;     // raised by every cover drawn over the whole screen
    size_t order = 0;  // drawing order
    int pictureAncestor = -1;  // nearest ancestor (index) that shows a picture
    const nlohmann::json* parent = nullptr;
    bool hidden = false;       // under an opaque picture or cover
};

// A text of the screen: a label's ink or words baked into a picture.
struct Text {
    size_t drawn = 0;
    std::string words;
    Box ink;
    bool baked = false;
    int lines = 1;
};

class Walker {
public:
    Walker(const nlohmann::json& dump, const nlohmann::json& notes) : notes_(notes) {
        const auto& visible = dump.at("visible");
        screen_ = {0, 0, visible.at("width").get<double>(), visible.at("height").get<double>()};
        if (dump.at("root").is_object()) walk(dump.at("root"), "", screen_, -1, true);
        markHidden();
    }

    const std::vector<Drawn>& drawn() const { return drawn_; }
    const Box& screen() const { return screen_; }

    const nlohmann::json* note(const std::string& image) const {
        if (image.empty()) return nullptr;
        auto it = notes_.find(image);
        if (it != notes_.end()) return &*it;
        // A picture may be asked for by another extension than the one it was listed with.
        std::string stem = std::filesystem::path(image).stem().string();
        for (auto i = notes_.begin(); i != notes_.end(); ++i)
            if (std::filesystem::path(i.key()).stem().string() == stem) return &*i;
        return nullptr;
    }

    // A picture of its own (a button names the picture its child sprite draws).
    static bool showsPicture(const nlohmann::json& n) {
        const std::string image = n.value("image", "");
        return !image.empty() && image.find(".json") == std::string::npos;
    }
    static bool drawsPicture(const nlohmann::json& n) { return showsPicture(n) && !n.contains("enabled"); }

private:
    static std::string label(const nlohmann::json& n) {
        std::string s = n.value("class", "?");
        int tag = n.value("tag", -1);
        if (tag != -1) s += "#" + std::to_string(tag);
        if (n.contains("name")) s += "(" + n["name"].get<std::string>() + ")";
        return s;
    }

    static std::string what(const nlohmann::json& n) {
        std::string text = n.value("text", "");
        if (!text.empty()) return " \"" + text + "\"";
        std::string image = n.value("image", "");
        return image.empty() ? "" : " <" + image + ">";
    }

    bool coversScreen(const nlohmann::json& n, const Box& box) const {
        Box on = intersection(box, screen_);
        return on.w * on.h >= 0.9 * screen_.w * screen_.h && n.value("visible", true);
    }

    // Whether the node draws over everything before it as a new sheet: a dimming layer, a
    // layer that takes every touch, or an opaque picture, across the whole screen.
    bool startsSheet(const nlohmann::json& n, const Box& box) const {
        if (!coversScreen(n, box)) return false;
        if (n.contains("fill")) return n.value("opacity", 255) >= 80;
        if (n.value("class", "") == "TouchDisableLayer") return true;
        const nlohmann::json* art = note(n.value("image", ""));
        return drawsPicture(n) && art && art->value("opaque", false) && n.value("opacity", 255) == 255;
    }

    void walk(const nlohmann::json& n, const std::string& parentPath, Box clip, int pictureAncestor, bool shown,
              const nlohmann::json* parent = nullptr) {
        shown = shown && n.value("visible", true);
        if (!shown) return;
        std::string path = parentPath.empty() ? label(n) : parentPath + " > " + label(n);
        Box box = boxOf(n.at("box"));
        const auto& children = n.at("children");
        auto visitSelf = [&]() -> int {
            if (startsSheet(n, box)) ++sheet_;
            Drawn d;
            d.node = &n;
            d.path = shortPath(path) + what(n);
            d.box = box;
            d.clip = clip;
            d.sheet = sheet_;
            d.order = drawn_.size();
            d.pictureAncestor = pictureAncestor;
            d.parent = parent;
            drawn_.push_back(d);
            return static_cast<int>(drawn_.size() - 1);
        };
        // Children below z 0 are drawn before their parent, the rest after it.
        size_t i = 0;
        std::vector<size_t> later;
        for (; i < children.size(); ++i) {
            if (children[i].value("z", 0) >= 0) break;
        }
        Box childClip = n.value("clips", false) ? intersection(clip, box) : clip;
        // The parent's index is known only once it is drawn; children before it inherit the
        // ancestor above.
        for (size_t k = 0; k < i; ++k) walk(children[k], path, childClip, pictureAncestor, shown, &n);
        int self = visitSelf();
        int forChildren = showsPicture(n) ? self : pictureAncestor;
        for (size_t k = i; k < children.size(); ++k) walk(children[k], path, childClip, forChildren, shown, &n);
    }

    static std::string shortPath(const std::string& path) {
        // The last four steps say enough to find the node.
        size_t pos = path.size();
        for (int steps = 0; steps < 4 && pos != std::string::npos; ++steps) pos = path.rfind(" > ", pos == 0 ? 0 : pos - 1);
        return pos == std::string::npos ? path : "..." + path.substr(pos);
    }

    // Nodes under an opaque picture drawn later, or under a sheet that hides the screen.
    void markHidden() {
        std::vector<std::pair<size_t, Box>> covers;
        int lastOpaqueSheet = 0;
        for (const Drawn& d : drawn_) {
            const nlohmann::json* art = note(d.node->value("image", ""));
            bool opaque = drawsPicture(*d.node) && art && art->value("opaque", false) && d.node->value("opacity", 255) == 255;
            if (d.node->contains("fill") && d.node->value("opacity", 255) == 255) opaque = true;
            if (opaque) covers.emplace_back(d.order, intersection(d.box, d.clip));
            if (opaque && coversScreen(*d.node, d.box)) lastOpaqueSheet = d.sheet;
        }
        for (Drawn& d : drawn_) {
            Box on = intersection(intersection(d.box, d.clip), screen_);
            if (d.sheet < lastOpaqueSheet) d.hidden = true;
            for (const auto& [order, cover] : covers)
                if (order > d.order && contains(cover, on, 0.5)) d.hidden = true;
        }
    }

    const nlohmann::json& notes_;
    Box screen_;
    int sheet_ = 0;
    std::vector<Drawn> drawn_;
};

// --- colours ------------------------------------------------------------------------------

double channel(double c) {
    c /= 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const Rgb& c) { return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b); }

double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

int distance(const Rgb& a, const Rgb& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

Rgb rgbOf(const nlohmann::json& a) {
    return {static_cast<uint8_t>(a[0].get<int>()), static_cast<uint8_t>(a[1].get<int>()), static_cast<uint8_t>(a[2].get<int>())};
}

// --- the rules ----------------------------------------------------------------------------

class Rules {
public:
    Rules(const Walker& w, const Picture& frame, std::vector<LayoutFinding>& out) : w_(w), frame_(frame), out_(out) {
        gatherTexts();
    }

    void overlaps() {
        for (size_t i = 0; i < texts_.size(); ++i)
            for (size_t j = i + 1; j < texts_.size(); ++j) {
                const Text& a = texts_[i];
                const Text& b = texts_[j];
                if (a.baked && b.baked && a.drawn == b.drawn) continue;  // one picture's own layout
                // A label drawn twice over itself (a glow or an outline copy as its child).
                if (!a.baked && !b.baked && (drawn(a).node == drawn(b).parent || drawn(b).node == drawn(a).parent)) continue;
                // The same words a hair apart: one text with its outline drawn as copies.
                if (!a.baked && !b.baked && a.words == b.words && std::fabs(a.ink.midX() - b.ink.midX()) < 0.25 * a.ink.h &&
                    std::fabs(a.ink.midY() - b.ink.midY()) < 0.25 * a.ink.h)
                    continue;
                if (drawn(a).sheet != drawn(b).sheet) continue;
                if (!collide(letters(a.ink, a.lines), letters(b.ink, b.lines))) continue;
                std::string kind = a.baked || b.baked ? "over words baked into " : "over ";
                const Text& over = a.baked ? b : a;
                const Text& under = a.baked ? a : b;
                add("text-overlap", drawn(over).path,
                    kind + (under.baked ? "the picture " : "") + drawn(under).path + " at " +
                        boxText(intersection(a.ink, b.ink)));
            }
    }

    void cuts() {
        for (const Text& t : texts_) {
            if (t.baked) continue;
            const Drawn& d = drawn(t);
            Box ink = t.ink;
            if (!contains(w_.screen(), ink, 1.0)) {
                add("text-cut", d.path, "runs off the screen: " + boxText(ink));
                continue;
            }
            if (!contains(d.clip, ink, 1.0)) {
                add("text-cut", d.path, "cut by its scrolling view " + boxText(d.clip) + ": " + boxText(ink));
                continue;
            }
            std::optional<Box> frame = frameOf(d);
            if (frame && !contains(*frame, ink, 2.0))
                add("text-cut", d.path, "runs out of its frame " + boxText(*frame) + ": " + boxText(ink));
        }
    }

    void wraps() {
        for (const Text& t : texts_) {
            if (t.baked) continue;
            const Drawn& d = drawn(t);
            const nlohmann::json& label = d.node->at("label");
            int lines = label.value("lines", 1), paragraphs = label.value("paragraphs", 1);
            if (lines <= paragraphs) continue;
            if (label.value("wordBroken", false)) {
                add("text-wrap", d.path, "a word is split across lines (" + std::to_string(lines) + " lines)");
                continue;
            }
            double room = frameOf(d).value_or(w_.screen()).w;
            double oneLine = label.value("oneLine", 0.0);
            if (oneLine <= room)
                add("text-wrap", d.path, "wraps to " + std::to_string(lines) + " lines though one line (" + fmt(oneLine) +
                                             ") fits its frame (" + fmt(room) + ")");
        }
    }

    void touches() {
        std::vector<const Drawn*> buttons;
        for (const Drawn& d : w_.drawn())
            if (d.node->contains("enabled") && d.node->value("enabled", false) && !d.hidden &&
                d.node->value("opacity", 255) > 0)
                buttons.push_back(&d);
        for (size_t i = 0; i < buttons.size(); ++i)
            for (size_t j = i + 1; j < buttons.size(); ++j) {
                const Drawn& a = *buttons[i];
                const Drawn& b = *buttons[j];
                if (a.sheet != b.sheet || sameGroup(a, b)) continue;
                Box ra = intersection(intersection(a.box, a.clip), w_.screen());
                Box rb = intersection(intersection(b.box, b.clip), w_.screen());
                if (ra.empty() || rb.empty() || !collide(ra, rb)) continue;
                add("touch-overlap", b.path, "touch area overlaps " + a.path + " at " + boxText(intersection(ra, rb)));
            }
    }

    void pointers() {
        for (const Drawn& d : w_.drawn()) {
            if (d.hidden || d.node->value("opacity", 255) == 0) continue;
            const nlohmann::json* notes = d.node->contains("notes") ? &d.node->at("notes") : nullptr;
            const bool aims = notes && notes->contains("aims");
            // A pointing picture that does not say what it points at cannot be checked: that
            // is a fault of its own, or a pointer turned the wrong way would pass unseen.
            if (!aims) {
                if (isPointer(*d.node)) add("pointer-miss", d.path, "a pointer with no 'aims' note: what it points at is unknown");
                continue;
            }
            std::string target = notes->at("aims").get<std::string>();
            const Drawn* aimed = byName(target);
            if (!aimed) {
                add("pointer-miss", d.path, "aims at '" + target + "', which is not on the screen");
                continue;
            }
            const nlohmann::json* art = w_.note(d.node->value("image", ""));
            if (!art || !art->contains("points")) {
                add("pointer-miss", d.path, "its picture records no direction");
                continue;
            }
            double rad = art->at("points").get<double>() * std::numbers::pi / 180.0;
            const auto& m = d.node->at("world");
            double vx = std::cos(rad), vy = std::sin(rad);
            double dx = m[0].get<double>() * vx + m[2].get<double>() * vy;
            double dy = m[1].get<double>() * vx + m[3].get<double>() * vy;
            double tx = aimed->box.midX() - d.box.midX(), ty = aimed->box.midY() - d.box.midY();
            if (std::hypot(tx, ty) < 1.0) continue;
            double diff = std::fabs(std::remainder(std::atan2(dy, dx) - std::atan2(ty, tx), 2 * std::numbers::pi));
            double degrees = diff * 180.0 / std::numbers::pi;
            // Aimed at a near, wide target's side rather than its middle, a pointer whose line
            // runs through the target still points at it.
            if (degrees > LayoutCheck::MAX_POINTER_MISS_DEGREES && !rayMeets(d.box, dx, dy, aimed->box))
                add("pointer-miss", d.path, "points " + fmt(degrees) + " degrees away from '" + target + "'");
            // Far from its target, a pointer reads as pointing at whatever lies between.
            const double gapX = std::max({0.0, aimed->box.x - d.box.maxX(), d.box.x - aimed->box.maxX()});
            const double gapY = std::max({0.0, aimed->box.y - d.box.maxY(), d.box.y - aimed->box.maxY()});
            const double gap = std::hypot(gapX, gapY), reach = std::max(d.box.w, d.box.h) * LayoutCheck::MAX_POINTER_GAP;
            if (gap > reach)
                add("pointer-far", d.path, "stands " + fmt(gap) + " units from '" + target + "', more than " + fmt(reach));
        }
    }

    void contrasts() {
        if (frame_.empty()) return;
        // What lies under a dimming cover is not for reading now.
        const int top = topSheet();
        for (const Text& t : texts_) {
            if (t.baked) continue;
            const Drawn& d = drawn(t);
            if (d.sheet != top || outlinedByTwin(t)) continue;
            const nlohmann::json& label = d.node->at("label");
            if (d.node->value("opacity", 255) < 128) continue;  // fading in or out
            Rgb fill = rgbOf(label.at("color"));
            std::optional<Rgb> stroke;
            if (label.contains("stroke")) stroke = rgbOf(label.at("stroke"));
            if (stroke && contrast(luminance(fill), luminance(*stroke)) >= LayoutCheck::MIN_CONTRAST) continue;
            std::optional<double> ratio = measuredContrast(intersection(t.ink, w_.screen()), fill, stroke);
            if (ratio && *ratio < LayoutCheck::MIN_CONTRAST) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "contrast %.1f:1 with what is under it", *ratio);
                add("contrast", d.path, buf);
            }
        }
    }

    // Letters too small to read and targets too small for a finger, in the picture's own
    // pixels: the smallest screen is where they fail.
    void sizes() {
        if (frame_.empty()) return;
        const double scale = letterbox().scale;
        const int top = topSheet();
        for (const Text& t : texts_) {
            if (t.baked) continue;
            const Drawn& d = drawn(t);
            if (d.sheet != top || d.node->value("opacity", 255) < 128) continue;
            const double line = t.ink.h / std::max(1, t.lines) * scale;
            if (line < LayoutCheck::MIN_LETTER_PIXELS)
                add("text-small", d.path, "letters " + fmt1(line) + " px tall, under " + fmt(LayoutCheck::MIN_LETTER_PIXELS));
        }
        for (const Drawn& d : w_.drawn()) {
            if (!d.node->value("enabled", false) || d.hidden || d.node->value("opacity", 255) == 0 || d.sheet != top) continue;
            if (intersection(intersection(d.box, d.clip), w_.screen()).empty()) continue;
            const double side = std::min(d.box.w, d.box.h) * scale;
            if (side < LayoutCheck::MIN_TOUCH_PIXELS)
                add("touch-small", d.path, "touch area " + fmt1(side) + " px across, under " + fmt(LayoutCheck::MIN_TOUCH_PIXELS));
        }
    }

    // A picture drawn after a label, on its sheet, lying over its letters: the player sees the
    // picture, not the words. See-through pictures (glows, frames with an open middle) are not
    // covers.
    void covers() {
        for (const Text& t : texts_) {
            if (t.baked) continue;
            const Drawn& d = drawn(t);
            const Box ink = letters(t.ink, t.lines);
            const double area = ink.w * ink.h;
            if (area <= 0) continue;
            for (const Drawn& p : w_.drawn()) {
                if (p.order <= d.order || p.sheet != d.sheet || p.hidden || p.parent == d.node) continue;
                if (!Walker::drawsPicture(*p.node) || p.node->value("opacity", 255) < 128) continue;
                const nlohmann::json* art = w_.note(p.node->value("image", ""));
                if (art && art->value("seeThrough", false)) continue;
                // A picture's box runs into its soft or turned corners; its core is what covers.
                const Box core{p.box.x + 0.2 * p.box.w, p.box.y + 0.2 * p.box.h, 0.6 * p.box.w, 0.6 * p.box.h};
                const Box over = intersection(ink, intersection(core, p.clip));
                if (over.w * over.h > LayoutCheck::MAX_COVERED_SHARE * area) {
                    add("text-covered", d.path, "under the picture " + p.path + " at " + boxText(over));
                    break;
                }
            }
        }
    }

private:
    // How design units land on the picture's pixels: one scale for both axes, centred, with
    // bars where the screen's shape differs from the picture's.
    struct Letterbox {
        double scale = 1, x = 0, y = 0;
    };
    Letterbox letterbox() const {
        const Box& screen = w_.screen();
        if (frame_.empty() || screen.w <= 0 || screen.h <= 0) return {};
        const double scale = std::min(frame_.width() / screen.w, frame_.height() / screen.h);
        return {scale, (frame_.width() - screen.w * scale) / 2, (frame_.height() - screen.h * scale) / 2};
    }

    int topSheet() const {
        int top = 0;
        for (const Drawn& d : w_.drawn()) top = std::max(top, d.sheet);
        return top;
    }

    static std::string fmt1(double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f", v);
        return buf;
    }

    // Letters outlined by copies of themselves a hair apart in a contrasting colour.
    bool outlinedByTwin(const Text& t) const {
        Rgb own = rgbOf(drawn(t).node->at("label").at("color"));
        for (const Text& o : texts_) {
            if (&o == &t || o.baked || o.words != t.words) continue;
            if (std::fabs(o.ink.midX() - t.ink.midX()) > 0.25 * t.ink.h || std::fabs(o.ink.midY() - t.ink.midY()) > 0.25 * t.ink.h)
                continue;
            Rgb other = rgbOf(drawn(o).node->at("label").at("color"));
            if (contrast(luminance(own), luminance(other)) >= LayoutCheck::MIN_CONTRAST) return true;
        }
        return false;
    }

    // A picture the art notes call a pointer, drawn by the node itself (not a button's face).
    bool isPointer(const nlohmann::json& n) const {
        if (!Walker::drawsPicture(n)) return false;
        const nlohmann::json* art = w_.note(n.value("image", ""));
        return art && art->value("pointer", false);
    }

    // Whether the ray from the middle of `from` along (dx, dy) passes through `box`.
    static bool rayMeets(const Box& from, double dx, double dy, const Box& box) {
        double near = 0.0, far = std::numeric_limits<double>::infinity();
        auto slab = [&](double origin, double d, double lo, double hi) {
            if (std::fabs(d) < 1e-9) return origin >= lo && origin <= hi;
            double t0 = (lo - origin) / d, t1 = (hi - origin) / d;
            if (t0 > t1) std::swap(t0, t1);
            near = std::max(near, t0);
            far = std::min(far, t1);
            return near <= far;
        };
        return slab(from.midX(), dx, box.x, box.maxX()) && slab(from.midY(), dy, box.y, box.maxY());
    }

    // Buttons that do the same thing whichever is hit (coins on the field) may lie over each
    // other: their node says so with a "touchGroup" note.
    static bool sameGroup(const Drawn& a, const Drawn& b) {
        auto group = [](const Drawn& d) {
            return d.node->contains("notes") ? d.node->at("notes").value("touchGroup", "") : std::string();
        };
        return !group(a).empty() && group(a) == group(b);
    }

    const Drawn& drawn(const Text& t) const { return w_.drawn()[t.drawn]; }

    void add(const std::string& rule, const std::string& node, const std::string& detail) {
        out_.push_back({rule, node, detail});
    }

    const Drawn* byName(const std::string& name) const {
        for (const Drawn& d : w_.drawn())
            if (d.node->value("name", "") == name && !d.hidden) return &d;
        return nullptr;
    }

    // The box a label must stay inside: the node its "frame" note names, none for "screen",
    // else the nearest picture above it.
    std::optional<Box> frameOf(const Drawn& d) const {
        if (d.node->contains("notes") && d.node->at("notes").contains("frame")) {
            std::string name = d.node->at("notes").at("frame").get<std::string>();
            if (name == "screen") return std::nullopt;
            // A column of text whose own box is its frame (a paragraph beside a picture).
            if (name == "self") return d.box;
            if (const Drawn* f = byName(name)) return f->box;
            return std::nullopt;
        }
        const nlohmann::json& label = d.node->at("label");
        Box ink = boxOf(label.at("ink"));
        // An icon beside its count (a gem, a coin) is no frame for it: the nearest picture
        // above the label big enough to hold it is.
        for (int a = d.pictureAncestor; a >= 0; a = w_.drawn()[static_cast<size_t>(a)].pictureAncestor)
            if (holds(w_.drawn()[static_cast<size_t>(a)].box, ink)) return w_.drawn()[static_cast<size_t>(a)].box;
        // A label laid over a board it is not a child of: the smallest picture under its
        // middle, drawn before it on the same sheet.
        std::optional<Box> best;
        for (const Drawn& p : w_.drawn()) {
            if (p.order >= d.order) break;
            if (p.sheet != d.sheet || p.hidden || !Walker::drawsPicture(*p.node)) continue;
            if (!contains(p.box, Box{ink.midX(), ink.midY(), 0, 0}, 0)) continue;
            if (contains(p.box, w_.screen(), 1.0)) continue;  // a background is no frame
            if (!holds(p.box, ink)) continue;
            if (!best || p.box.w * p.box.h < best->w * best->h) best = p.box;
        }
        return best;
    }

    // Whether a picture is big enough to be a label's frame: about as wide and as tall as its
    // letters (a frame may still be a little short of them: that is a cut, and is told).
    static bool holds(const Box& frame, const Box& ink) { return frame.w >= 0.8 * ink.w && frame.h >= 0.9 * ink.h; }

    bool showing(const Drawn& d) const {
        if (d.hidden || d.node->value("opacity", 255) < 26) return false;
        Box on = intersection(intersection(d.box, d.clip), w_.screen());
        return !on.empty();
    }

    void gatherTexts() {
        const auto& all = w_.drawn();
        for (size_t i = 0; i < all.size(); ++i) {
            const Drawn& d = all[i];
            if (!showing(d)) continue;
            if (d.node->contains("label")) {
                std::string words = d.node->value("text", "");
                if (words.find_first_not_of(" \n") == std::string::npos) continue;
                Box ink = boxOf(d.node->at("label").at("ink"));
                if (ink.empty()) continue;
                texts_.push_back({i, words, ink, false, d.node->at("label").value("lines", 1)});
            }
            bakedTexts(i, d);
        }
    }

    void bakedTexts(size_t index, const Drawn& d) {
        if (!Walker::drawsPicture(*d.node)) return;
        const nlohmann::json* art = w_.note(d.node->value("image", ""));
        if (!art || !art->contains("texts")) return;
        double pw = art->at("size")[0].get<double>(), ph = art->at("size")[1].get<double>();
        double sx = d.box.w / pw, sy = d.box.h / ph;
        for (const auto& t : art->at("texts")) {
            Box b = boxOf(t.at("box"));
            Box ink{d.box.x + b.x * sx, d.box.y + (ph - b.y - b.h) * sy, b.w * sx, b.h * sy};
            // Only what the screen shows of it.
            Box on = intersection(intersection(ink, d.clip), w_.screen());
            if (on.empty()) continue;
            texts_.push_back({index, t.value("text", ""), ink, true});
        }
    }

    std::optional<double> measuredContrast(const Box& ink, Rgb fill, std::optional<Rgb> stroke) const {
        const Box& screen = w_.screen();
        const Letterbox lb = letterbox();
        int x0 = static_cast<int>(std::floor(lb.x + ink.x * lb.scale)), x1 = static_cast<int>(std::ceil(lb.x + ink.maxX() * lb.scale));
        int y0 = static_cast<int>(std::floor(lb.y + (screen.h - ink.maxY()) * lb.scale));
        int y1 = static_cast<int>(std::ceil(lb.y + (screen.h - ink.y) * lb.scale));
        x0 = std::max(x0, 0), y0 = std::max(y0, 0);
        x1 = std::min(x1, frame_.width()), y1 = std::min(y1, frame_.height());
        std::vector<double> ground, all;
        long samples = 0;
        int stride = std::max(1, static_cast<int>((x1 - x0) * (y1 - y0) / 6000));
        long k = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++k) {
                if (k % stride) continue;
                ++samples;
                Rgb p = frame_.at(x, y);
                all.push_back(luminance(p));
                if (distance(p, fill) < 70) continue;
                if (stroke && distance(p, *stroke) < 70) continue;
                ground.push_back(luminance(p));
            }
        if (samples == 0) return std::nullopt;
        // Letters never cover most of their line: when nearly everything looks like the
        // letters, the ground is of their colour.
        if (ground.size() < static_cast<size_t>(samples / 5)) ground = std::move(all);
        std::nth_element(ground.begin(), ground.begin() + static_cast<long>(ground.size() / 2), ground.end());
        return contrast(luminance(fill), ground[ground.size() / 2]);
    }

public:
    // Medians, not means: a figure's bright eyes or a lamp's pool at its feet move a mean a
    // long way, and the player reads the figure by its bulk against the road's.
    std::vector<FigureContrast> figureContrasts(const std::vector<FigurePixels>& figures) const {
        std::vector<FigureContrast> out;
        const int top = topSheet();
        for (const FigurePixels& f : figures) {
            const Drawn* d = byNote("sample", f.sample);
            if (!d || d->hidden || d->sheet != top || d->node->value("opacity", 255) < 128) continue;
            if (f.own.size() < LayoutCheck::MIN_FIGURE_PIXELS || f.own.size() != f.behind.size()) continue;
            out.push_back({d->path, f.figure, contrast(medianLuminance(f.own), medianLuminance(f.behind)), f.own.size()});
        }
        return out;
    }

    // By night the figures must stand out on the road by their lightness alone; by day their
    // colours and outlines carry them, and their contrast is only measured.
    void figures(const std::vector<FigurePixels>& figures) {
        if (!byNote("lighting", "night")) return;
        for (const FigureContrast& c : figureContrasts(figures)) {
            if (c.ratio >= LayoutCheck::MIN_CONTRAST) continue;
            char buf[128];
            std::snprintf(buf, sizeof buf, "%s stands %.2f:1 against what lies behind it (medians of %zu pixels)",
                          c.figure.c_str(), c.ratio, c.pixels);
            add("figure-contrast", c.node, buf);
        }
    }

private:
    static double medianLuminance(const std::vector<Rgb>& pixels) {
        std::vector<double> l;
        l.reserve(pixels.size());
        for (const Rgb& p : pixels) l.push_back(luminance(p));
        auto mid = l.begin() + static_cast<long>(l.size() / 2);
        std::nth_element(l.begin(), mid, l.end());
        return *mid;
    }

    const Drawn* byNote(const std::string& key, const std::string& value) const {
        for (const Drawn& d : w_.drawn())
            if (d.node->contains("notes") && d.node->at("notes").value(key, "") == value) return &d;
        return nullptr;
    }

    const Walker& w_;
    const Picture& frame_;
    std::vector<LayoutFinding>& out_;
    std::vector<Text> texts_;
};

}  // namespace

LayoutCheck LayoutCheck::fromAssetRoot(const std::string& assetRoot) {
    std::ifstream in(assetRoot + "/art_notes.json");
    nlohmann::json notes = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json::object();
    if (notes.is_discarded()) notes = nlohmann::json::object();
    return LayoutCheck(std::move(notes));
}

std::vector<LayoutFinding> LayoutCheck::check(const nlohmann::json& dump, const Picture& frame,
                                              const std::vector<FigurePixels>& figures) const {
    std::vector<LayoutFinding> findings;
    Walker walker(dump, artNotes_);
    Rules rules(walker, frame, findings);
    rules.overlaps();
    rules.cuts();
    rules.wraps();
    rules.touches();
    rules.pointers();
    rules.contrasts();
    rules.sizes();
    rules.covers();
    rules.figures(figures);
    return findings;
}

std::vector<FigureContrast> LayoutCheck::figureContrasts(const nlohmann::json& dump,
                                                         const std::vector<FigurePixels>& figures) const {
    std::vector<LayoutFinding> unused;
    const Picture noFrame;
    Walker walker(dump, artNotes_);
    return Rules(walker, noFrame, unused).figureContrasts(figures);
}

std::string describe(const LayoutFinding& f) { return f.rule + ": " + f.node + ": " + f.detail; }
