/*
 * Draws each weapon side on from layered vector shapes, muzzle to the right. paint wraps the
 * canvas and target box in a Pen and picks one private painter by code name; that painter lists
 * its pieces as fractions of the box, and Pen turns them into pixels. Later pieces cover earlier
 * ones, so the order of calls is part of each drawing. Positions stretch with the box's width and
 * height separately, while line widths and disc radii follow the height alone.
 */
#include "GunPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace assetgen {

namespace {

// A finish: lit at the top of each piece, shadowed at its foot, edged darker still.
struct Finish {
    Colour top, bottom, edge;
};

// Derives all three tones from one base colour; only the lit and shadowed ends can be tuned, while
// the edge is fixed at -0.75.
Finish finish(Colour base, float light = 0.45f, float shadow = -0.35f) {
    return {base.shade(light), base.shade(shadow), base.shade(-0.75f)};
}

const Finish kBlued = finish(Colour{58, 62, 72, 255}, 0.4f, -0.4f);
const Finish kPolymer = finish(Colour{40, 42, 46, 255}, 0.35f, -0.35f);
const Finish kSteel = finish(Colour{150, 156, 166, 255}, 0.5f, -0.35f);
const Finish kWalnut = finish(Colour{132, 76, 36, 255}, 0.35f, -0.3f);
const Finish kBeech = finish(Colour{176, 120, 64, 255}, 0.3f, -0.3f);
const Finish kOlive = finish(Colour{92, 106, 58, 255}, 0.35f, -0.35f);
const Finish kSand = finish(Colour{176, 150, 104, 255}, 0.3f, -0.3f);
// Written out instead of derived, so the gold can run from pale yellow to brown, a change of hue
// as well as of brightness.
const Finish kGold = {Colour{255, 244, 170, 255}, Colour{190, 130, 20, 255}, Colour{92, 56, 6, 255}};
const Finish kIvory = finish(Colour{236, 226, 200, 255}, 0.4f, -0.2f);
const Finish kRed = finish(Colour{190, 40, 34, 255}, 0.35f, -0.35f);
const Colour kShine{255, 255, 255, 90};
// Painters pass this as both top and bottom of a Finish to get a flat dark opening. It is opaque
// paint, so the background does not show through.
const Colour kHole{14, 14, 18, 255};

}  // namespace

// Draws in the box's own units: u across from the stock (0) to the muzzle (1), v down.
struct GunPainter::Pen {
    // Held by reference, so a Pen must not outlive its canvas.
    Canvas& c;
    float x, y, w, h;

    // With x = 10 and w = 200, a u of 0.25 lands at 60. Nothing is clamped, so values outside 0 to
    // 1 fall outside the box.
    Point at(float u, float v) const { return {x + u * w, y + v * h}; }
    // A box 100 pixels tall gets outlines of 2.8; below about 36 pixels the floor of one pixel
    // takes over, so outlines do not fade away.
    float edge() const { return std::max(1.0f, h * 0.028f); }

    void part(std::initializer_list<std::pair<float, float>> uv, const Finish& f) const {
        std::vector<Point> pts;
        // Starts from the opposite sides of the box and closes in on the points, so the gradient
        // spans this piece's own height and small pieces get the full range of light to shadow.
        float top = y + h, bottom = y;
        for (const auto& [u, v] : uv) {
            pts.push_back(at(u, v));
            top = std::min(top, pts.back().y);
            bottom = std::max(bottom, pts.back().y);
        }
        c.polygon(pts, Paint::vertical(f.top, f.bottom, top, bottom));
        // Outlined after the fill, which would otherwise cover the inner half of the line.
        c.polygonOutline(pts, edge(), f.edge);
    }

    // A machined block: rounded corners, a band of light along its upper third.
    void box(float u0, float v0, float u1, float v1, const Finish& f, float round = 0.3f) const {
        // The first corner must be the upper left one, or the width and height come out negative.
        const Point a = at(u0, v0), b = at(u1, v1);
        // The radius is a share of the shorter side, so a 40 by 10 block at 0.3 gets corners of 3
        // pixels and can't be rounded past its own shape for shares up to 0.5.
        const float bw = b.x - a.x, bh = b.y - a.y, r = round * std::min(bw, bh);
        c.roundRect(a.x, a.y, bw, bh, r, Paint::vertical(f.top, f.bottom, a.y, b.y));
        // Blocks of 4 pixels or less either way go without the light band, which would fill too
        // much of them.
        if (bh > 4.0f && bw > 4.0f)
            c.roundRect(a.x + bw * 0.04f, a.y + bh * 0.14f, bw * 0.92f, std::max(1.0f, bh * 0.16f), r * 0.5f,
                        Paint::solid(kShine));
        c.roundRectOutline(a.x, a.y, bw, bh, r, edge(), f.edge);
    }

    // Thickness is a share of the box height, not pixels, and never drops below one pixel.
    void line(float u0, float v0, float u1, float v1, float thickness, Colour col) const {
        c.line(at(u0, v0), at(u1, v1), std::max(1.0f, thickness * h), col);
    }

    // The radius uses h on both axes, so the disc stays round in a box of any proportions.
    void disc(float u, float v, float r, const Paint& paint) const {
        const Point p = at(u, v);
        c.ellipse(p.x, p.y, r * h, r * h, paint);
    }

    // A four-pointed sparkle where light catches polished metal or glass.
    void glint(float u, float v, float size) const {
        const Point p = at(u, v);
        // The eight points alternate between tips at s and waists at t. A size of 0.12 in a box
        // 100 tall gives tips 12 pixels out and waists 2.64 out on each axis.
        const float s = size * h, t = s * 0.22f;
        c.polygon({{p.x - s, p.y}, {p.x - t, p.y - t}, {p.x, p.y - s}, {p.x + t, p.y - t}, {p.x + s, p.y},
                   {p.x + t, p.y + t}, {p.x, p.y + s}, {p.x - t, p.y + t}},
                  Paint::solid(Colour{255, 255, 240, 230}));
    }

    // Slots cut across a piece: vents, serrations, grooves.
    void slots(float u0, float u1, int count, float v0, float v1, float width, Colour col) const {
        for (int i = 0; i < count; ++i) {
            // The half step centres each slot in its equal share, keeping the outer ones off the
            // ends: 5 slots from 0.2 to 0.34 are 0.028 apart and the first sits at 0.214.
            const float u = u0 + (u1 - u0) * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
            line(u, v0, u, v1, width, col);
        }
    }

    // A trigger in its guard: the guard a loop hanging under the frame at (u, v).
    void trigger(float u, float v, float size, const Finish& guard) const {
        const Point a = at(u, v);
        const float r = size * h;
        // Cairo's y axis points down, so the arc from 0 to pi is the lower half of the circle and
        // leaves the top open against the frame.
        c.strokePath([=](cairo_t* cr) { cairo_arc(cr, a.x, a.y, r, 0, std::numbers::pi_v<float>); },
                     std::max(1.0f, h * 0.045f), guard.bottom);
        // The blade slants back towards the stock and ends inside the guard, at 0.7 of its radius.
        c.line({a.x + r * 0.1f, a.y}, {a.x - r * 0.25f, a.y + r * 0.7f}, std::max(1.0f, h * 0.04f), kHole);
    }
};

// Larger for longer guns. A new weapon needs a line here, a place in rank's list and a branch in
// paint; without them it gets the values and drawing of black_witch.
float GunPainter::aspect(const std::string& weapon) {
    if (weapon == "black_witch") return 1.55f;
    if (weapon == "gold_boy") return 2.0f;
    if (weapon == "barruda") return 2.4f;
    if (weapon == "m15") return 3.2f;
    if (weapon == "hammer") return 3.6f;
    if (weapon == "bazooka") return 3.8f;
    if (weapon == "eagle_eyes") return 4.3f;
    return 1.55f;
}

int GunPainter::rank(const std::string& weapon) {
    static const char* const kByPrice[] = {"black_witch", "m15", "hammer", "barruda", "gold_boy", "eagle_eyes", "bazooka"};
    // The bound must equal the length of the list above. The rank is the position counted from 1,
    // so "hammer" at index 2 ranks 3, and an unknown name ranks 1.
    for (int i = 0; i < 7; ++i)
        if (weapon == kByPrice[i]) return i + 1;
    return 1;
}

// The box runs from its upper left corner (x, y). Names are matched exactly, and black_witch has
// no branch of its own: it reaches the pistol through the final else.
void GunPainter::paint(Canvas& c, const std::string& weapon, float x, float y, float w, float h) const {
    Pen p{c, x, y, w, h};
    if (weapon == "gold_boy") goldRevolver(p);
    else if (weapon == "m15") rifle(p);
    else if (weapon == "hammer") shotgun(p);
    else if (weapon == "barruda") launcher(p);
    else if (weapon == "eagle_eyes") sniper(p);
    else if (weapon == "bazooka") bazooka(p);
    else pistol(p);
}

// The free sidearm: a black polymer pistol, slide serrated at the back, a squared grip.
void GunPainter::pistol(Pen& p) const {
    // The grip goes first so the frame, painted over it from 0.34 down, hides where the two meet.
    p.part({{0.24f, 0.38f}, {0.46f, 0.38f}, {0.42f, 0.56f}, {0.38f, 0.97f}, {0.1f, 0.97f}, {0.16f, 0.56f}}, kPolymer);
    p.slots(0.16f, 0.38f, 4, 0.6f, 0.86f, 0.03f, kPolymer.top.withAlpha(140));
    p.box(0.08f, 0.9f, 0.4f, 1.0f, kBlued, 0.2f);
    p.part({{0.2f, 0.34f}, {0.92f, 0.34f}, {0.92f, 0.44f}, {0.6f, 0.48f}, {0.24f, 0.46f}}, kPolymer);
    p.trigger(0.5f, 0.46f, 0.16f, kPolymer);
    // The slide drawn next reaches 0.96, so only the barrel's last 0.04 stays visible.
    p.box(0.9f, 0.14f, 1.0f, 0.28f, kBlued, 0.2f);
    p.box(0.14f, 0.06f, 0.96f, 0.36f, kBlued, 0.12f);
    p.slots(0.2f, 0.34f, 5, 0.1f, 0.32f, 0.03f, kHole.withAlpha(200));
    p.box(0.56f, 0.1f, 0.7f, 0.2f, {kHole, kHole, kHole}, 0.2f);
    // This bump and the next start above the slide and dip 0.01 into it, so they look attached.
    p.box(0.88f, 0.01f, 0.92f, 0.07f, kBlued, 0.2f);
    p.box(0.16f, 0.01f, 0.22f, 0.07f, kBlued, 0.2f);
}

// A long-barrelled gold revolver with an ivory grip: the one that shines.
void GunPainter::goldRevolver(Pen& p) const {
    p.part({{0.16f, 0.4f}, {0.34f, 0.42f}, {0.32f, 0.62f}, {0.26f, 0.98f}, {0.04f, 0.96f}, {0.1f, 0.6f}}, kIvory);
    p.line(0.12f, 0.64f, 0.26f, 0.64f, 0.03f, kIvory.edge.withAlpha(120));
    p.line(0.1f, 0.8f, 0.24f, 0.8f, 0.03f, kIvory.edge.withAlpha(120));
    p.disc(0.2f, 0.72f, 0.04f, Paint::solid(kGold.bottom));
    // Covers the upper end of the grip, so the ivory appears to come out of the gold frame.
    p.part({{0.16f, 0.16f}, {0.36f, 0.1f}, {0.4f, 0.5f}, {0.3f, 0.5f}, {0.2f, 0.46f}, {0.14f, 0.36f}}, kGold);
    p.trigger(0.34f, 0.5f, 0.14f, kGold);
    p.part({{0.13f, 0.06f}, {0.2f, 0.02f}, {0.24f, 0.16f}, {0.17f, 0.2f}}, kGold);
    p.box(0.5f, 0.3f, 0.97f, 0.4f, kGold, 0.3f);
    p.box(0.48f, 0.12f, 1.0f, 0.31f, kGold, 0.2f);
    p.box(0.48f, 0.05f, 1.0f, 0.13f, kGold, 0.3f);
    p.slots(0.54f, 0.96f, 6, 0.07f, 0.11f, 0.035f, kGold.edge);
    p.box(0.95f, 0.0f, 0.99f, 0.06f, kGold, 0.2f);
    // Drawn after the barrel pieces, whose left ends at 0.48 and 0.5 disappear beneath it, as does
    // the front of the frame.
    p.box(0.3f, 0.08f, 0.52f, 0.44f, kGold, 0.35f);
    for (float v : {0.16f, 0.26f, 0.36f}) p.line(0.32f, v, 0.5f, v, 0.035f, kGold.edge.withAlpha(200));
    // Scrollwork on the frame.
    p.c.strokePath(
        [&p](cairo_t* cr) {
            // Both control points take the height of b, above the two ends, so the curve rises
            // from a, arches over and comes down to d.
            const Point a = p.at(0.2f, 0.36f), b = p.at(0.25f, 0.22f), d = p.at(0.3f, 0.4f);
            cairo_move_to(cr, a.x, a.y);
            cairo_curve_to(cr, b.x, b.y, d.x, b.y, d.x, d.y);
        },
        std::max(1.0f, p.h * 0.025f), kGold.edge.withAlpha(170));
    // Glints come last so no later piece covers them.
    p.glint(0.72f, 0.15f, 0.12f);
    p.glint(0.38f, 0.14f, 0.08f);
}

// The rifle: black receiver and barrel, olive stock, grip and curved magazine, a carry rail.
void GunPainter::rifle(Pen& p) const {
    p.part({{0.0f, 0.2f}, {0.05f, 0.2f}, {0.2f, 0.28f}, {0.2f, 0.48f}, {0.05f, 0.62f}, {0.0f, 0.64f}}, kOlive);
    // A dark patch edged in the stock's own edge colour, so it reads as a hole cut through the
    // olive.
    p.part({{0.04f, 0.32f}, {0.12f, 0.34f}, {0.12f, 0.44f}, {0.04f, 0.5f}}, {kHole, kHole, kOlive.edge});
    // Bridges the gap between the stock, which ends at 0.2, and the receiver, which begins at
    // 0.26.
    p.box(0.16f, 0.28f, 0.28f, 0.4f, kBlued, 0.3f);
    // The magazine and the grip below both start at 0.46, above the receiver's foot at 0.5, so the
    // receiver painted later hides their tops.
    p.part({{0.42f, 0.46f}, {0.52f, 0.46f}, {0.56f, 0.72f}, {0.55f, 0.96f}, {0.46f, 0.94f}, {0.45f, 0.72f}}, kBlued);
    p.slots(0.46f, 0.54f, 2, 0.56f, 0.86f, 0.025f, kBlued.top.withAlpha(160));
    p.part({{0.3f, 0.46f}, {0.37f, 0.46f}, {0.35f, 0.84f}, {0.27f, 0.8f}}, kOlive);
    p.trigger(0.4f, 0.48f, 0.12f, kBlued);
    p.box(0.26f, 0.22f, 0.58f, 0.5f, kBlued, 0.15f);
    p.box(0.5f, 0.28f, 0.58f, 0.38f, {kHole, kHole, kHole}, 0.2f);
    p.box(0.3f, 0.12f, 0.54f, 0.23f, kPolymer, 0.2f);
    p.slots(0.31f, 0.53f, 8, 0.13f, 0.17f, 0.03f, kHole);
    p.box(0.28f, 0.06f, 0.33f, 0.14f, kPolymer, 0.2f);
    p.part({{0.78f, 0.3f}, {0.8f, 0.08f}, {0.83f, 0.08f}, {0.85f, 0.3f}}, kBlued);
    p.box(0.8f, 0.31f, 0.96f, 0.38f, kBlued, 0.4f);
    p.box(0.94f, 0.28f, 1.0f, 0.41f, kBlued, 0.2f);
    p.slots(0.95f, 0.99f, 2, 0.3f, 0.39f, 0.025f, kHole);
    // Painted after the barrel and front post, it hides the barrel's start at 0.8, the foot of the
    // post and the end of the receiver.
    p.box(0.56f, 0.24f, 0.82f, 0.46f, kOlive, 0.35f);
    for (int i = 0; i < 5; ++i) {
        // The last opening starts at 0.77 and ends at 0.795, just inside the olive piece's end at
        // 0.82. More openings or a wider step would run past it.
        const float u = 0.59f + 0.045f * static_cast<float>(i);
        p.box(u, 0.3f, u + 0.025f, 0.4f, {kHole, kHole, kHole}, 0.5f);
    }
}

// The pump gun: walnut stock and grooved fore-end, steel receiver, a long barrel over its
// magazine tube, spare red shells on the stock.
void GunPainter::shotgun(Pen& p) const {
    p.part({{0.0f, 0.3f}, {0.06f, 0.28f}, {0.26f, 0.3f}, {0.33f, 0.34f}, {0.33f, 0.52f}, {0.28f, 0.56f},
            {0.08f, 0.78f}, {0.0f, 0.8f}},
           kWalnut);
    // Shares the stock's left corners, so the two must be moved together.
    p.part({{0.0f, 0.3f}, {0.03f, 0.29f}, {0.03f, 0.79f}, {0.0f, 0.8f}}, kPolymer);
    for (int i = 0; i < 3; ++i) {
        // Shells are 0.032 wide at steps of 0.045, leaving gaps of 0.013; the third ends at 0.222,
        // still on the stock.
        const float u = 0.1f + 0.045f * static_cast<float>(i);
        p.box(u, 0.36f, u + 0.032f, 0.54f, kRed, 0.3f);
        // Laid over the lower end of the red body, which runs to 0.54, so no walnut shows between
        // them.
        p.box(u, 0.5f, u + 0.032f, 0.56f, kGold, 0.2f);
    }
    p.trigger(0.37f, 0.5f, 0.13f, kSteel);
    p.box(0.3f, 0.26f, 0.5f, 0.52f, kSteel, 0.15f);
    p.box(0.38f, 0.3f, 0.47f, 0.38f, {kHole, kHole, kHole}, 0.2f);
    p.box(0.48f, 0.38f, 0.92f, 0.46f, kBlued, 0.4f);
    // The barrel runs 0.08 past the tube beneath it, and the two meet at 0.38.
    p.box(0.48f, 0.28f, 1.0f, 0.38f, kBlued, 0.4f);
    p.disc(0.985f, 0.26f, 0.03f, Paint::solid(kGold.top));
    // Spans that seam and goes on after both, so the fore-end looks wrapped around barrel and
    // tube.
    p.box(0.58f, 0.34f, 0.8f, 0.52f, kWalnut, 0.35f);
    p.slots(0.6f, 0.78f, 7, 0.37f, 0.5f, 0.03f, kWalnut.edge);
}

// The grenade launcher: a fat revolving drum of rounds, a short wide barrel, a folding frame
// stock and two grips.
void GunPainter::launcher(Pen& p) const {
    // The folding stock: a frame of tube, an inked line with a lit one inside it.
    const Canvas::Trace frame = [&p](cairo_t* cr) {
        const Point a = p.at(0.26f, 0.3f), b = p.at(0.02f, 0.26f), d = p.at(0.02f, 0.66f), e = p.at(0.26f, 0.56f);
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
        cairo_line_to(cr, d.x, d.y);
        cairo_line_to(cr, e.x, e.y);
    };
    // The wide dark stroke must come first. In a box 100 tall the widths are 7 and 4, leaving a
    // dark rim of 1.5 on each side of the lit tube.
    p.c.strokePath(frame, std::max(2.0f, p.h * 0.07f), kPolymer.edge);
    p.c.strokePath(frame, std::max(1.0f, p.h * 0.04f), kPolymer.top);
    p.box(0.0f, 0.24f, 0.04f, 0.7f, kPolymer, 0.3f);
    p.part({{0.26f, 0.66f}, {0.35f, 0.66f}, {0.33f, 0.97f}, {0.24f, 0.95f}}, kPolymer);
    p.part({{0.7f, 0.5f}, {0.78f, 0.5f}, {0.77f, 0.86f}, {0.7f, 0.86f}}, kPolymer);
    p.box(0.58f, 0.2f, 1.0f, 0.52f, kOlive, 0.25f);
    p.box(0.93f, 0.16f, 1.0f, 0.56f, kBlued, 0.25f);
    p.box(0.96f, 0.24f, 1.0f, 0.48f, {kHole, kHole, kHole}, 0.3f);
    p.part({{0.68f, 0.2f}, {0.7f, 0.04f}, {0.76f, 0.04f}, {0.76f, 0.2f}}, kBlued);
    p.box(0.22f, 0.22f, 0.34f, 0.68f, kBlued, 0.2f);
    // The drum covers the barrel's left end at 0.58, and the rounds and ribs below are laid on top
    // of it.
    p.box(0.3f, 0.12f, 0.64f, 0.78f, kBlued, 0.35f);
    // The rounds' brass bases show between the drum's ribs.
    for (int i = 0; i < 4; ++i) {
        // Rounds are 0.05 wide at steps of 0.08, so the fourth runs from 0.57 to 0.62.
        const float u = 0.33f + 0.08f * static_cast<float>(i);
        p.box(u, 0.2f, u + 0.05f, 0.7f, kGold, 0.5f);
    }
    // The first four ribs stand 0.01 left of each round and the fifth falls on the last round's
    // right edge; shifting the rounds means shifting these too.
    for (float u : {0.32f, 0.4f, 0.48f, 0.56f, 0.62f}) p.line(u, 0.16f, u, 0.74f, 0.03f, kBlued.edge);
    p.box(0.36f, 0.7f, 0.6f, 0.82f, kOlive, 0.4f);
    p.glint(0.46f, 0.24f, 0.08f);
}

// The marksman's rifle: a long fluted barrel with a muzzle brake, a big scope with a lit
// lens, a sand thumbhole stock with a cheek rest, a bolt, a bipod folded down.
void GunPainter::sniper(Pen& p) const {
    // Both legs are inked dark before either is lit, so the dark line of one never crosses the lit
    // core of the other where they meet at the top.
    p.line(0.7f, 0.6f, 0.66f, 0.98f, 0.04f, kPolymer.edge);
    p.line(0.7f, 0.6f, 0.76f, 0.98f, 0.04f, kPolymer.edge);
    p.line(0.7f, 0.6f, 0.66f, 0.98f, 0.022f, kSteel.bottom);
    p.line(0.7f, 0.6f, 0.76f, 0.98f, 0.022f, kSteel.bottom);
    p.part({{0.0f, 0.4f}, {0.04f, 0.36f}, {0.12f, 0.34f}, {0.2f, 0.4f}, {0.32f, 0.44f}, {0.36f, 0.52f},
            {0.36f, 0.62f}, {0.28f, 0.64f}, {0.25f, 0.84f}, {0.17f, 0.84f}, {0.19f, 0.64f}, {0.04f, 0.8f}, {0.0f, 0.82f}},
           kSand);
    // Edged in the sand finish's edge colour, this dark patch reads as the thumbhole.
    p.part({{0.19f, 0.52f}, {0.25f, 0.52f}, {0.24f, 0.62f}, {0.2f, 0.62f}}, {kHole, kHole, kSand.edge});
    p.box(0.0f, 0.38f, 0.025f, 0.82f, kPolymer, 0.3f);
    p.box(0.41f, 0.56f, 0.47f, 0.74f, kPolymer, 0.2f);
    p.trigger(0.37f, 0.58f, 0.09f, kBlued);
    p.box(0.32f, 0.42f, 0.54f, 0.58f, kBlued, 0.2f);
    // The bolt goes on after the receiver because it lies across its face, and the knob then caps
    // its lower end.
    p.line(0.47f, 0.5f, 0.45f, 0.68f, 0.035f, kSteel.edge);
    p.disc(0.45f, 0.69f, 0.045f, Paint::vertical(kSteel.top, kSteel.bottom, 0, p.y + p.h));
    p.box(0.52f, 0.52f, 0.72f, 0.64f, kSand, 0.3f);
    p.box(0.52f, 0.46f, 0.95f, 0.53f, kBlued, 0.4f);
    p.slots(0.74f, 0.92f, 5, 0.475f, 0.505f, 0.02f, kBlued.top);
    p.box(0.93f, 0.42f, 1.0f, 0.57f, kBlued, 0.2f);
    p.slots(0.94f, 0.99f, 2, 0.44f, 0.55f, 0.02f, kHole);
    // The scope on its rings.
    for (float u : {0.37f, 0.5f}) p.box(u, 0.3f, u + 0.03f, 0.44f, kBlued, 0.2f);
    p.part({{0.26f, 0.16f}, {0.32f, 0.2f}, {0.32f, 0.32f}, {0.26f, 0.36f}}, kPolymer);
    p.box(0.3f, 0.2f, 0.6f, 0.32f, kPolymer, 0.5f);
    p.part({{0.56f, 0.2f}, {0.64f, 0.12f}, {0.68f, 0.12f}, {0.68f, 0.4f}, {0.64f, 0.4f}, {0.56f, 0.32f}}, kPolymer);
    p.box(0.42f, 0.1f, 0.47f, 0.21f, kPolymer, 0.2f);
    // Centred on the front edge of the scope's bell, which spans 0.12 to 0.4. A half height of
    // 0.13 puts the lens between 0.13 and 0.39, just inside it.
    const Point lens = p.at(0.68f, 0.26f);
    p.c.ellipse(lens.x, lens.y, p.h * 0.03f, p.h * 0.13f, Paint::vertical(Colour{120, 200, 255, 255}, Colour{20, 60, 140, 255},
                                                                          lens.y - p.h * 0.13f, lens.y + p.h * 0.13f));
    p.glint(0.68f, 0.2f, 0.07f);
}

// The rocket launcher: an olive tube with a flared back, iron bands, a folding sight, two
// grips, its warhead showing at the mouth.
void GunPainter::bazooka(Pen& p) const {
    p.part({{0.0f, 0.2f}, {0.1f, 0.28f}, {0.1f, 0.6f}, {0.0f, 0.68f}}, kBlued);
    p.part({{0.015f, 0.28f}, {0.05f, 0.32f}, {0.05f, 0.56f}, {0.015f, 0.6f}}, {kHole, kHole, kHole});
    // Both grips start at 0.58 and the tube's foot is at 0.6, so the tube drawn later hides their
    // upper edges.
    p.part({{0.43f, 0.58f}, {0.51f, 0.58f}, {0.5f, 0.9f}, {0.42f, 0.88f}}, kPolymer);
    p.part({{0.64f, 0.58f}, {0.7f, 0.58f}, {0.7f, 0.82f}, {0.64f, 0.82f}}, kPolymer);
    p.trigger(0.47f, 0.58f, 0.1f, kBlued);
    p.box(0.28f, 0.56f, 0.4f, 0.64f, kPolymer, 0.4f);
    // The warhead is drawn before the tube, which covers it up to 0.9, so it seems to sit inside
    // the mouth with its red tip reaching 1.0.
    p.box(0.86f, 0.34f, 0.95f, 0.54f, kSteel, 0.3f);
    p.part({{0.94f, 0.34f}, {1.0f, 0.44f}, {0.94f, 0.54f}}, kRed);
    p.box(0.08f, 0.28f, 0.9f, 0.6f, kOlive, 0.2f);
    for (float u : {0.09f, 0.5f, 0.86f}) p.box(u, 0.26f, u + 0.04f, 0.62f, kBlued, 0.2f);
    // A yellow and black band near the back warns of the blast behind.
    for (int i = 0; i < 4; ++i) {
        const float u = 0.16f + 0.025f * static_cast<float>(i);
        // Each stripe is as wide as the step and has square corners, so the four join into one
        // band from 0.16 to 0.26, with yellow at even i.
        p.box(u, 0.3f, u + 0.025f, 0.58f, finish(i % 2 ? Colour{30, 30, 30, 255} : Colour{240, 196, 30, 255}), 0.0f);
    }
    p.box(0.56f, 0.12f, 0.62f, 0.28f, kBlued, 0.2f);
    // The ring's centre lies just above the post's top at 0.12, and its radius of 0.07 makes the
    // two overlap. Using h for both radii keeps it round.
    const Point ring = p.at(0.59f, 0.1f);
    p.c.ellipseOutline(ring.x, ring.y, p.h * 0.07f, p.h * 0.07f, std::max(1.0f, p.h * 0.03f), kBlued.edge);
    p.glint(0.7f, 0.34f, 0.08f);
}

}  // namespace assetgen
