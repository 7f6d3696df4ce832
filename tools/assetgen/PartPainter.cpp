/*
 * Paints one part of a figure onto a canvas of its own, choosing the drawing by the part's shape
 * name. The prop painter is asked first, then come whole pictures that return at once, then the
 * shapes drawn here, and last the general shape painter with a plain block as the final fallback.
 * The order of these tests decides which painter wins when a name could match more than one. A
 * separate pass relights a finished page pixel by pixel and shares nothing with the part drawing.
 */
#include "PartPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>
#include <numbers>

namespace assetgen {

namespace {
const Colour kInk{30, 24, 20, 255};
const Colour kWhite{255, 255, 255, 255};
}  // namespace

Canvas PartPainter::paint(const FigurePart& p, bool facesLeft) const {
    // Rounded up and never below two pixels, so a width of 10.2 gives 11 and a part of no size
    // still gets a valid canvas. All drawing below uses the rounded size and so fills the canvas.
    const int iw = std::max(2, static_cast<int>(std::ceil(p.width)));
    const int ih = std::max(2, static_cast<int>(std::ceil(p.height)));
    Canvas c(iw, ih);
    const auto w = static_cast<float>(iw), h = static_cast<float>(ih);
    // Six hundredths of the shorter side, but at least two pixels: a 100 by 50 part gets 3, and a
    // 20 by 20 part gets 2 rather than 1.2.
    const float t = std::max(2.0f, std::min(w, h) * 0.06f);
    const Colour edge = p.fill.shade(-0.65f);
    const Paint body = Paint::vertical(p.fill.shade(0.2f), p.fill.shade(-0.2f), 0, h);
    const std::string& s = p.shape;
    // Faces look the way the figure walks: the eye side is the front.
    const float front = facesLeft ? 0.3f : 0.7f;
    // A true result means the part is finished, so a name the prop painter accepts never reaches
    // the branches below.
    if (props_.paint(c, s, w, h, p.fill)) return c;
    if (s == "logo") {
        logo_.wordMark(c, 0, 0, w, h);
        return c;
    }
    if (s == "backdrop") {
        logo_.backdrop(c);
        return c;
    }
    if (s.starts_with("figure:")) {
        // figure:SKELETON:ANIMATION, one of the game's own characters, standing on the box's foot.
        const std::size_t cut = s.find(':', 7);
        // The prefix is seven characters long, so "figure:hero:walk" has its second colon at 11
        // and splits into "hero" and "walk". With no poser or no second colon there is no figure,
        // and the canvas is returned with nothing drawn on it.
        const std::optional<Canvas> f =
            poser_ && cut != std::string::npos ? poser_->posed(s.substr(7, cut - 7), s.substr(cut + 1), ih) : std::nullopt;
        if (f) {
            // Only ever shrinks. A 200 by 300 figure in a box 100 wide and 300 high is halved,
            // then moved down by 150 so its feet stay on the foot of the box.
            const double fit = std::min(1.0, static_cast<double>(iw) / f->width());
            cairo_matrix_t m;
            cairo_matrix_init(&m, fit, 0, 0, fit, (iw - f->width() * fit) / 2, ih - f->height() * fit);
            c.draw(*f, m);
        }
        return c;
    }
    if (s == "rect") {
        c.rect(0, 0, w, h, body);
        c.roundRectOutline(0, 0, w, h, 0, t, edge);
    } else if (s == "round" || s == "plate") {
        c.roundRect(0, 0, w, h, std::min(w, h) * 0.35f, body);
        c.roundRectOutline(0, 0, w, h, std::min(w, h) * 0.35f, t, edge);
    } else if (s == "ellipse" || s == "dome") {
        if (s == "dome") {
            c.fillPath([=](cairo_t* cr) {
                // The upper half of an ellipse standing on the part's foot.
                cairo_save(cr);
                // Moves and scales the axes so that a unit arc spans the part. Rows grow
                // downwards, so the angles from pi to two pi trace the upper half. Points keep
                // their place once added, so the restore undoes the scaling without moving the
                // arc.
                cairo_translate(cr, w / 2, h);
                cairo_scale(cr, w / 2, h);
                cairo_arc(cr, 0, 0, 1, std::numbers::pi, 2 * std::numbers::pi);
                cairo_restore(cr);
                cairo_close_path(cr);
            }, body);
            for (float y = h * 0.3f; y < h; y += h * 0.2f) c.rect(0, y, w, 2, Paint::solid(edge.withAlpha(120)));
        } else {
            c.ellipse(w / 2, h / 2, w / 2, h / 2, body);
            c.ellipseOutline(w / 2, h / 2, w / 2, h / 2, t, edge);
        }
    } else if (s == "ring") {
        // The first term keeps the band at least three pixels wide on small parts. On a part 100
        // across the second one wins, with 12 against 9.
        c.ellipseOutline(w / 2, h / 2, w / 2, h / 2, std::max(t * 1.5f, std::min(w, h) * 0.12f), p.fill);
    } else if (s == "dress") {
        const std::vector<Point> pts{{w * 0.3f, 0}, {w * 0.7f, 0}, {w, h}, {0, h}};
        c.polygon(pts, body);
        c.polygonOutline(pts, t, edge);
    } else if (s == "zombie_head" || s == "robot_head") {
        if (s == "robot_head") c.roundRect(0, 0, w, h, w * 0.1f, body);
        else c.ellipse(w / 2, h / 2, w / 2, h / 2, body);
        if (s == "zombie_head") c.ellipseOutline(w / 2, h / 2, w / 2, h / 2, t, edge);
        c.ellipse(w * front, h * 0.4f, w * 0.12f, h * 0.12f, Paint::solid(Colour{250, 240, 120, 255}));
        c.ellipse(w * front, h * 0.4f, w * 0.05f, h * 0.05f, Paint::solid(Colour{200, 20, 20, 255}));
        // Mirrored with the eye: the mouth covers 0.1 to 0.5 of the width when facing left and 0.5
        // to 0.9 otherwise.
        c.rect(w * (facesLeft ? 0.1f : 0.5f), h * 0.68f, w * 0.4f, h * 0.08f, Paint::solid(kInk));
    } else if (s == "girl_head") {
        // A living child's face: warm skin, white eyes with dark pupils, rosy cheeks, a smile,
        // and a fringe that stops above the eyes.
        c.ellipse(w / 2, h / 2, w / 2, h / 2, body);
        c.ellipseOutline(w / 2, h / 2, w / 2, h / 2, t * 0.7f, p.fill.shade(-0.45f));
        c.ellipse(w * 0.5f, h * 0.14f, w * 0.5f, h * 0.16f, Paint::solid(Colour{120, 60, 30, 255}));
        // Offsets from the middle are multiplied by this sign, so one set of numbers serves both
        // directions: the eyes fall at 0.4 and 0.66 of the width facing right, and at 0.6 and 0.34
        // facing left.
        const float dir = facesLeft ? -1.f : 1.f;
        for (float dx : {-0.1f, 0.16f}) {
            const float ex = w * (0.5f + dir * dx);
            c.ellipse(ex, h * 0.42f, w * 0.09f, h * 0.09f, Paint::solid(kWhite));
            c.ellipse(ex + dir * w * 0.02f, h * 0.43f, w * 0.045f, h * 0.05f, Paint::solid(Colour{40, 60, 120, 255}));
        }
        c.ellipse(w * (0.5f + dir * 0.28f), h * 0.6f, w * 0.08f, h * 0.05f, Paint::solid(Colour{240, 130, 140, 200}));
        const float mx = w * (0.5f + dir * 0.08f);
        // Two strokes meet at a point lower than their outer ends, which makes the smile.
        c.line({mx - w * 0.12f, h * 0.68f}, {mx, h * 0.74f}, t * 0.7f, Colour{170, 40, 60, 255});
        c.line({mx, h * 0.74f}, {mx + w * 0.12f, h * 0.68f}, t * 0.7f, Colour{170, 40, 60, 255});
    } else if (s.starts_with("hero_head:")) {
        shapes_.face(c, s.substr(10), 0, -h * 0.05f, w, h, p.fill);
    } else if (s.starts_with("gun:")) {
        shapes_.gun(c, s.substr(4), 0, 0, w, h, p.fill);
    } else if (s == "horns") {
        c.polygon({{0, h}, {w * 0.1f, 0}, {w * 0.3f, h}}, Paint::solid(p.fill));
        c.polygon({{w * 0.7f, h}, {w * 0.9f, 0}, {w, h}}, Paint::solid(p.fill));
    } else if (s == "guitar") {
        c.ellipse(w / 2, h * 0.72f, w / 2, h * 0.26f, body);
        c.ellipse(w / 2, h * 0.72f, w * 0.12f, w * 0.12f, Paint::solid(kInk));
        c.rect(w * 0.42f, 0, w * 0.16f, h * 0.5f, Paint::solid(Colour{90, 50, 20, 255}));
    } else if (s == "chain") {
        // Links are as wide as the part and step by 0.8 of that, so neighbours overlap. One is
        // drawn only while it ends above the foot: a 10 by 40 part gets four, starting at 0, 8, 16
        // and 24.
        for (float y = 0; y + w < h; y += w * 0.8f) c.ellipseOutline(w / 2, y + w / 2, w / 2, w / 2, t, p.fill);
    } else if (s == "claw") {
        c.ellipse(w / 2, h * 0.6f, w / 2, h * 0.4f, body);
        c.polygon({{w * 0.3f, h * 0.3f}, {w * 0.5f, 0}, {w * 0.7f, h * 0.3f}}, Paint::solid(edge));
    } else if (s == "jet_body") {
        const std::vector<Point> pts{{0, h * 0.5f}, {w * 0.2f, 0}, {w, h * 0.1f}, {w, h * 0.9f}, {w * 0.2f, h}};
        c.polygon(pts, body);
        c.polygonOutline(pts, t, edge);
    } else if (s == "wheel") {
        c.ellipse(w / 2, h / 2, w / 2, h / 2, body);
        c.ellipseOutline(w / 2, h / 2, w / 2, h / 2, t, edge);
        c.line({w * 0.15f, h / 2}, {w * 0.85f, h / 2}, t, edge);
        c.line({w / 2, h * 0.15f}, {w / 2, h * 0.85f}, t, edge);
    } else if (s == "eyes") {
        c.ellipse(w * 0.2f, h / 2, w * 0.12f, h * 0.45f, Paint::solid(p.fill));
        c.ellipse(w * 0.8f, h / 2, w * 0.12f, h * 0.45f, Paint::solid(p.fill));
    } else if (s == "text") {
        text_.draw(c, p.label, w / 2, h / 2, w, h, p.fill, kWhite);
        return c;
    } else if (s == "bubble") {
        c.roundRect(0, 0, w, h * 0.85f, h * 0.3f, Paint::solid(p.fill));
        // The tail starts above the lower edge of the body, at 0.8 against 0.85 of the height, so
        // the two fills join without a gap.
        c.polygon({{w * 0.2f, h * 0.8f}, {w * 0.35f, h * 0.8f}, {w * 0.15f, h}}, Paint::solid(p.fill));
        c.roundRectOutline(0, 0, w, h * 0.85f, h * 0.3f, t, edge);
        return c;
    } else if (!shapes_.draw(c, s, 0, 0, w, h, p.fill, p.label)) {
        // Reached when the general shape painter does not know the name either, so an unknown
        // shape still shows as a block in the part's colour.
        c.rect(0, 0, w, h, body);
    }
    // Figures carry no words: only the title plate of the splash does.
    if (!p.label.empty() && s == "plate") text_.draw(c, p.label, w / 2, h / 2, w * 0.9f, h * 0.6f, Colour{255, 220, 60, 255}, kInk);
    return c;
}

// Returns a relit copy of the same size and leaves the page as it was.
Canvas PartPainter::moonlit(const Canvas& page) {
    // A power under 1 lifts the dark clothes most and leaves the highlights where they were; the
    // red falls back a little so the light reads as the moon's, not the day's.
    constexpr float LIFT = 0.6f;
    constexpr float CHANNEL[3] = {0.9f, 0.97f, 1.0f};
    std::vector<std::uint8_t> rgba = page.pixels();
    // Steps by whole four-byte pixels and changes only the first three bytes, so alpha is kept.
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        for (std::size_t c = 0; c < 3; ++c) {
            // A grey of 64 is lifted to about 111, and the channel factors then give 100 red, 108
            // green and 111 blue. Black stays black, and full blue stays full.
            const float v = std::pow(static_cast<float>(rgba[i + c]) / 255.0f, LIFT) * CHANNEL[c];
            rgba[i + c] = static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
        }
    return Canvas::fromRgba(page.width(), page.height(), rgba.data(), page.width() * 4);
}

}  // namespace assetgen
