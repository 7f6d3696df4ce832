/*
 * Draws costume pieces and carried things by name, each into a box whose top left is the canvas
 * origin. The paint method walks a chain of name tests, and every coordinate in a branch is a
 * fraction of the box's width or height, so a piece stretches with its part. Pieces are layered
 * back to front, so the order of the calls inside a branch decides what covers what. Small helpers
 * supply the common gradient, the outline width and the fill-then-outline step, while guns are
 * handed to the shape painter and mirrored. A name that matches no branch leaves the canvas
 * untouched and gives false.
 */
#include "PropPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen {

namespace {

const Colour kInk{30, 24, 20, 255};
constexpr float kPi = std::numbers::pi_v<float>;

// The gradient always runs over the box from 0 to h, not over the single shape. Two pieces in one
// box therefore have the same tone at the same height and join without a visible step, which the
// belly and its upper block rely on.
Paint body(Colour c, float h) { return Paint::vertical(c.shade(0.25f), c.shade(-0.25f), 0, h); }

// Six percent of the shorter side, but never under 2 pixels. A 100 by 50 box gives 3; a 20 by 30
// box would give 1.2 and gets 2. The floor takes over once the shorter side falls below about 33
// pixels.
float edgeWidth(float w, float h) { return std::max(2.0f, std::min(w, h) * 0.06f); }

// Here h is the height of the whole box, needed only for the gradient, and t is the line width.
// The outline has to come after the fill, or the fill would cover the inner half of the line. Its
// shade factor is the same as that of edge in paint, so pieces outlined either way match.
void outlined(Canvas& c, const std::vector<Point>& pts, Colour fill, float h, float t) {
    c.polygon(pts, body(fill, h));
    c.polygonOutline(pts, t, fill.shade(-0.65f));
}

}  // namespace

// Paints the gun on a canvas of its own first, because the mirroring has to apply to the finished
// picture and not to each call that builds it.
void PropPainter::heldGun(Canvas& c, const std::string& weapon, float w, float h, Colour fill) const {
    // The shape painter draws guns muzzle right; a zombie fires to the left.
    Canvas right(static_cast<int>(w), static_cast<int>(h));
    // The shape painter's gun method ignores the colour it is given, so fill has no effect on a
    // held gun.
    shapes_.gun(right, weapon, 0, 0, w, h, fill);
    cairo_matrix_t flip;
    // The matrix maps x to w - x and leaves y alone. With w = 80 the muzzle end at x = 80 lands at
    // 0 and the grip end at 0 lands at 80. Without the shift by w the mirrored gun would fall at
    // negative x, outside the canvas.
    cairo_matrix_init(&flip, -1, 0, 0, 1, w, 0);
    c.draw(right, flip);
}

void PropPainter::wing(Canvas& c, float w, float h, Colour fill) const {
    // A bat's wing from its root at the lower right, fingers fanning up and back, the skin
    // scalloped between them.
    const std::vector<Point> pts{{w * 0.95f, h * 0.95f}, {w * 0.6f, h * 0.1f},  {w * 0.35f, h * 0.0f},
                                 {w * 0.02f, h * 0.25f}, {w * 0.2f, h * 0.42f}, {w * 0.1f, h * 0.62f},
                                 {w * 0.4f, h * 0.62f},  {w * 0.45f, h * 0.85f}, {w * 0.7f, h * 0.78f}};
    // The skin goes down before the fingers, which would otherwise vanish under its fill.
    outlined(c, pts, fill, h, edgeWidth(w, h));
    // These tips repeat the third, fourth and sixth points of the outline, and the start of each
    // line repeats the first. Move a corner above and its finger has to move too, or it will stop
    // short of the skin or stick out of it.
    for (const Point& tip : {Point{w * 0.35f, 0}, Point{w * 0.02f, h * 0.25f}, Point{w * 0.1f, h * 0.62f}})
        c.line({w * 0.95f, h * 0.95f}, tip, edgeWidth(w, h) * 0.8f, fill.shade(-0.5f));
}

void PropPainter::rock(Canvas& c, float w, float h, Colour fill) const {
    // Eight corners, of which one touches each side of the box: the top at 0.5, the right at 0.45,
    // the foot at 0.55 and the left at 0.5. The rock thus fills its box, and the uneven numbers
    // keep it from looking regular.
    const std::vector<Point> pts{{w * 0.12f, h * 0.08f}, {w * 0.5f, 0},         {w * 0.9f, h * 0.1f},
                                 {w, h * 0.45f},         {w * 0.92f, h * 0.9f}, {w * 0.55f, h},
                                 {w * 0.1f, h * 0.92f},  {0, h * 0.5f}};
    outlined(c, pts, fill, h, edgeWidth(w, h));
    const Colour crack = fill.shade(-0.5f);
    // The first two cracks share the point (0.45, 0.45) and read as one bent line; the third
    // stands apart.
    c.line({w * 0.3f, h * 0.2f}, {w * 0.45f, h * 0.45f}, edgeWidth(w, h) * 0.6f, crack);
    c.line({w * 0.45f, h * 0.45f}, {w * 0.35f, h * 0.7f}, edgeWidth(w, h) * 0.6f, crack);
    c.line({w * 0.7f, h * 0.3f}, {w * 0.8f, h * 0.6f}, edgeWidth(w, h) * 0.6f, crack);
    // A half-transparent highlight at the upper left, laid on last so that the fill tints it from
    // below.
    c.ellipse(w * 0.3f, h * 0.25f, w * 0.12f, h * 0.06f, Paint::solid(fill.shade(0.3f).withAlpha(150)));
}

// All names are compared whole except held_gun, which carries the weapon after a colon. The shapes
// with a front are built for a figure facing left, so small x is forward.
bool PropPainter::paint(Canvas& c, const std::string& s, float w, float h, Colour fill) const {
    const float t = edgeWidth(w, h);
    const Colour edge = fill.shade(-0.65f);
    if (s.starts_with("held_gun:")) {
        // The prefix "held_gun:" is 9 characters long, so "held_gun:rifle" passes on "rifle". The
        // number has to change along with the prefix.
        heldGun(c, s.substr(9), w, h, fill);
    } else if (s == "cannon") {
        // An iron barrel carried on the shoulder, mouth forward.
        c.roundRect(w * 0.08f, h * 0.2f, w * 0.86f, h * 0.6f, h * 0.25f, body(fill, h));
        c.roundRectOutline(w * 0.08f, h * 0.2f, w * 0.86f, h * 0.6f, h * 0.25f, t, edge);
        // The hoops run from 0.18 to 0.82 of the height while the barrel runs from 0.2 to 0.8, so
        // they stand a little proud of it.
        for (float x : {0.35f, 0.6f}) c.rect(w * x, h * 0.18f, w * 0.05f, h * 0.64f, Paint::solid(fill.shade(-0.45f)));
        // The flared ring covers the barrel's left end, which is why it follows the barrel and its
        // outline. The dark bore then goes on top of the ring.
        c.ellipse(w * 0.09f, h * 0.5f, w * 0.08f, h * 0.48f, body(fill.shade(0.1f), h));
        c.ellipseOutline(w * 0.09f, h * 0.5f, w * 0.08f, h * 0.48f, t, edge);
        c.ellipse(w * 0.09f, h * 0.5f, w * 0.04f, h * 0.26f, Paint::solid(kInk));
        c.ellipse(w * 0.95f, h * 0.5f, w * 0.05f, h * 0.18f, Paint::solid(fill.shade(-0.3f)));
    } else if (s == "machete") {
        // Held at the top of the box (the hand); the blade runs on beyond it.
        c.roundRect(w * 0.3f, 0, w * 0.4f, h * 0.25f, w * 0.1f, Paint::solid(Colour{90, 55, 30, 255}));
        // The blade starts at 0.24 of the height and the handle ends at 0.25. The small overlap
        // leaves no gap between them.
        const std::vector<Point> blade{{w * 0.2f, h * 0.24f}, {w * 0.8f, h * 0.24f}, {w * 0.95f, h * 0.85f},
                                       {w * 0.5f, h},         {w * 0.1f, h * 0.7f}};
        c.polygon(blade, Paint::vertical(Colour{235, 240, 245, 255}, Colour{150, 160, 170, 255}, 0, h));
        c.polygonOutline(blade, t * 0.7f, Colour{60, 65, 70, 255});
    } else if (s == "bow") {
        // Upright, bowed forward, the string at the back.
        c.strokePath(
            [=](cairo_t* cr) {
                cairo_move_to(cr, w * 0.8f, h * 0.03f);
                // Both control points lie at x = 0, but a cubic curve does not reach them. Halfway
                // along, x is (0.8 + 0 + 0 + 0.8) / 8 = 0.2 of the width, which is how far forward
                // the stave bends.
                cairo_curve_to(cr, w * 0.0f, h * 0.25f, w * 0.0f, h * 0.75f, w * 0.8f, h * 0.97f);
            },
            std::max(3.0f, w * 0.16f), fill);
        // The string runs between the same two end points as the curve above, so the ends must be
        // changed together.
        c.line({w * 0.8f, h * 0.03f}, {w * 0.8f, h * 0.97f}, std::max(1.5f, w * 0.03f), Colour{240, 240, 230, 255});
        c.line({w * 0.05f, h * 0.5f}, {w * 0.95f, h * 0.5f}, std::max(2.0f, w * 0.05f), Colour{110, 80, 50, 255});
        // The arrowhead's tip sits at x = 0, ahead of the stave, because the bow is aimed to the
        // left.
        c.polygon({{0, h * 0.5f}, {w * 0.14f, h * 0.46f}, {w * 0.14f, h * 0.54f}}, Paint::solid(Colour{80, 80, 90, 255}));
    } else if (s == "quiver") {
        c.roundRect(w * 0.15f, h * 0.2f, w * 0.7f, h * 0.8f, w * 0.2f, body(fill, h));
        c.roundRectOutline(w * 0.15f, h * 0.2f, w * 0.7f, h * 0.8f, w * 0.2f, t, edge);
        // Each triangle has its point at the top of the box and its base at 0.22 of the height,
        // just below the quiver's rim at 0.2. Painted after the quiver, the bases overlap the rim
        // and no gap shows.
        for (float x : {0.25f, 0.5f, 0.75f})
            c.polygon({{w * x, 0}, {w * (x - 0.12f), h * 0.22f}, {w * (x + 0.12f), h * 0.22f}},
                      Paint::solid(Colour{230, 230, 220, 255}));
    } else if (s == "spikeball") {
        // The radius allows for the spikes, which reach 1.5 times as far: 0.32 * 1.5 = 0.48 of the
        // shorter side, just under half. In a 100 by 100 box the valleys lie 32 from the centre
        // and the tips 48.
        const float cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.32f;
        std::vector<Point> pts;
        for (int i = 0; i < 16; ++i) {
            // Sixteen points at steps of 22.5 degrees, even ones at the tips and odd ones in the
            // valleys, make eight spikes. The first tip points right.
            const float a = i * kPi / 8, rr = i % 2 ? r : r * 1.5f;
            pts.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
        }
        outlined(c, pts, fill, h, t);
        c.ellipse(cx - r * 0.3f, cy - r * 0.3f, r * 0.3f, r * 0.25f, Paint::solid(fill.shade(0.5f).withAlpha(160)));
    } else if (s == "wing") {
        wing(c, w, h, fill);
    } else if (s == "tail") {
        c.strokePath(
            [=](cairo_t* cr) {
                cairo_move_to(cr, w * 0.05f, h * 0.95f);
                cairo_curve_to(cr, w * 0.9f, h * 0.9f, w * 0.2f, h * 0.3f, w * 0.8f, h * 0.15f);
            },
            std::max(3.0f, w * 0.09f), fill);
        // The curve ends at (0.8, 0.15), inside this triangle, so the barb must be painted later
        // to hide the blunt end of the stroke.
        c.polygon({{w * 0.65f, h * 0.05f}, {w, h * 0.08f}, {w * 0.85f, h * 0.35f}}, Paint::solid(fill.shade(-0.3f)));
    } else if (s == "ice_spikes") {
        for (int i = 0; i < 4; ++i) {
            // The centres fall at 0.12, 0.37, 0.62 and 0.87 of the width, and each spike is 0.24
            // wide, which leaves a gap of 0.01 between neighbours. Odd spikes start a quarter of
            // the way down, giving tall and short ones in turn.
            const float x = w * (0.12f + 0.25f * i), top = h * (i % 2 ? 0.25f : 0.0f);
            const std::vector<Point> pts{{x - w * 0.12f, h}, {x, top}, {x + w * 0.12f, h}};
            // The gradient starts at this spike's own tip, so the short spikes are as pale at the
            // point as the tall ones.
            c.polygon(pts, Paint::vertical(Colour{240, 252, 255, 255}, fill, top, h));
            c.polygonOutline(pts, t * 0.6f, fill.shade(-0.45f));
        }
    } else if (s == "brim_hat") {
        c.ellipse(w / 2, h * 0.75f, w / 2, h * 0.22f, body(fill, h));
        c.ellipseOutline(w / 2, h * 0.75f, w / 2, h * 0.22f, t * 0.7f, edge);
        // The crown covers the middle of the brim's far edge and of its outline, so the brim seems
        // to pass round behind it.
        c.roundRect(w * 0.28f, h * 0.05f, w * 0.44f, h * 0.7f, w * 0.12f, body(fill, h));
        c.rect(w * 0.28f, h * 0.5f, w * 0.44f, h * 0.12f, Paint::solid(Colour{150, 40, 30, 255}));
    } else if (s == "top_hat") {
        c.rect(0, h * 0.82f, w, h * 0.18f, Paint::solid(fill));
        // The crown reaches down to 0.86 of the height, past the brim's top at 0.82, so the two
        // overlap instead of merely touching.
        c.rect(w * 0.18f, 0, w * 0.64f, h * 0.86f, body(fill, h));
        c.rect(w * 0.18f, h * 0.6f, w * 0.64f, h * 0.12f, Paint::solid(Colour{180, 40, 40, 255}));
        c.roundRectOutline(w * 0.18f, 0, w * 0.64f, h * 0.86f, 0, t * 0.6f, edge);
    } else if (s == "cap") {
        c.fillPath(
            [=](cairo_t* cr) {
                // The arc is a unit circle stretched by the scale. Cairo keeps the path when the
                // state is restored, so the dome stays stretched while the gradient filled in
                // afterwards is measured in plain box units. With y running down, the angles from
                // pi to 2 pi pass over the top.
                cairo_save(cr);
                cairo_translate(cr, w * 0.6f, h);
                cairo_scale(cr, w * 0.4f, h * 0.9f);
                cairo_arc(cr, 0, 0, 1, kPi, 2 * kPi);
                cairo_restore(cr);
                cairo_close_path(cr);
            },
            body(fill, h));
        // The peak sticks out to the left, the way the figure faces.
        c.roundRect(0, h * 0.78f, w * 0.45f, h * 0.22f, h * 0.1f, Paint::solid(fill.shade(-0.3f)));
    } else if (s == "mohawk") {
        for (int i = 0; i < 5; ++i) {
            // The centres are 0.2 of the width apart and each base reaches 0.1 to either side, so
            // the five tufts meet along the foot. The tips are shifted right by 0.05, which makes
            // them lean backwards.
            const float x = w * (0.1f + 0.2f * i);
            c.polygon({{x - w * 0.1f, h}, {x + w * 0.05f, h * (0.05f + 0.1f * (i % 2))}, {x + w * 0.1f, h}},
                      Paint::solid(fill));
        }
    } else if (s == "bun") {
        c.ellipse(w / 2, h * 0.4f, w * 0.42f, h * 0.4f, body(fill, h));
        c.ellipseOutline(w / 2, h * 0.4f, w * 0.42f, h * 0.4f, t * 0.6f, edge);
        // This plain block also wipes out the lowest part of the bun's outline, so no line shows
        // where the bun joins the head.
        c.rect(w * 0.2f, h * 0.72f, w * 0.6f, h * 0.28f, Paint::solid(fill));
    } else if (s == "fur_hood") {
        c.ellipse(w / 2, h / 2, w / 2, h / 2, Paint::vertical(Colour{245, 240, 225, 255}, Colour{205, 195, 175, 255}, 0, h));
        for (int i = 0; i < 18; ++i) {
            // Eighteen tufts at 20 degree steps go once round the rim.
            const float a = i * kPi / 9;
            c.ellipse(w / 2 + w * 0.47f * std::cos(a), h / 2 + h * 0.47f * std::sin(a), w * 0.07f, h * 0.07f,
                      Paint::solid(Colour{235, 228, 210, 255}));
        }
        // The opening is centred at 0.45 of the width, a little forward of the middle, since the
        // head looks left.
        c.ellipse(w * 0.45f, h * 0.52f, w * 0.34f, h * 0.36f, Paint::solid(fill.shade(-0.4f)));
    } else if (s == "coat" || s == "skirt") {
        // Wider at the hem than at the shoulders; a parka carries a fur hem.
        const std::vector<Point> pts{{w * 0.2f, 0}, {w * 0.8f, 0}, {w, h}, {0, h}};
        outlined(c, pts, fill, h, t);
        if (s == "coat") {
            // The hem covers the foot of the outline drawn just before. The front seam below stops
            // at 0.86, exactly where the hem begins.
            c.rect(0, h * 0.86f, w, h * 0.14f, Paint::solid(Colour{240, 235, 220, 255}));
            c.line({w / 2, h * 0.05f}, {w / 2, h * 0.86f}, t * 0.7f, fill.shade(-0.4f));
        } else {
            // The pleats spread with the skirt: the one at 0.3 ends at 0.3 - 0.12 = 0.18, the
            // middle one stays upright, and the one at 0.7 ends at 0.82.
            for (float x : {0.3f, 0.5f, 0.7f}) c.line({w * x, h * 0.1f}, {w * (x + (x - 0.5f) * 0.6f), h * 0.95f}, t * 0.6f, fill.shade(-0.3f));
        }
    } else if (s == "baggy") {
        const std::vector<Point> pts{{w * 0.25f, 0}, {w * 0.75f, 0}, {w, h * 0.88f}, {0, h * 0.88f}};
        outlined(c, pts, fill, h, t);
        c.rect(w * 0.1f, h * 0.88f, w * 0.8f, h * 0.12f, Paint::solid(kInk));
    } else if (s == "bust") {
        // A commando's chest and shoulders under the neck: sloping shoulders, a collar, the
        // straps of a vest.
        c.fillPath(
            [=](cairo_t* cr) {
                cairo_move_to(cr, 0, h);
                cairo_curve_to(cr, 0, h * 0.3f, w * 0.1f, h * 0.12f, w * 0.36f, h * 0.04f);
                cairo_line_to(cr, w * 0.64f, h * 0.04f);
                cairo_curve_to(cr, w * 0.9f, h * 0.12f, w, h * 0.3f, w, h);
                cairo_close_path(cr);
            },
            body(fill, h));
        // The collar's outer corners are the two ends of the neckline in the path above, at 0.36
        // and 0.64 of the width, so the collar closes that edge.
        c.polygon({{w * 0.36f, h * 0.04f}, {w * 0.5f, h * 0.36f}, {w * 0.64f, h * 0.04f}, {w * 0.58f, 0}, {w * 0.42f, 0}},
                  Paint::solid(fill.shade(0.35f)));
        // The straps lean inwards on the way down, from 0.3 to 0.38 and from 0.7 to 0.62.
        for (float sx : {0.3f, 0.7f}) c.line({w * sx, h * 0.1f}, {w * (sx + (sx < 0.5f ? 0.08f : -0.08f)), h}, t * 1.5f, fill.shade(-0.5f));
    } else if (s == "rock") {
        rock(c, w, h, fill);
    } else if (s == "belly") {
        c.ellipse(w / 2, h * 0.55f, w / 2, h * 0.45f, body(fill, h));
        c.ellipseOutline(w / 2, h * 0.55f, w / 2, h * 0.45f, t, edge);
        // Painted after the outline on purpose, to break it at the top where the belly passes into
        // the body above.
        c.roundRect(w * 0.25f, 0, w * 0.5f, h * 0.3f, w * 0.1f, body(fill, h));
    } else if (s == "shoulders") {
        // A giant's chest: broad at the shoulders, narrow at the waist.
        const std::vector<Point> pts{{w * 0.25f, h}, {0, h * 0.2f}, {w * 0.15f, 0}, {w * 0.85f, 0}, {w, h * 0.2f}, {w * 0.75f, h}};
        outlined(c, pts, fill, h, t);
    } else if (s == "blaster") {
        // An arm cannon: the box's top is the elbow, the glowing mouth at its foot.
        c.roundRect(w * 0.1f, 0, w * 0.8f, h * 0.85f, w * 0.2f, body(fill, h));
        c.roundRectOutline(w * 0.1f, 0, w * 0.8f, h * 0.85f, w * 0.2f, t, edge);
        for (float y : {0.3f, 0.55f}) c.rect(w * 0.05f, h * y, w * 0.9f, h * 0.07f, Paint::solid(fill.shade(-0.4f)));
        // The mouth spans 0.78 to 0.98 of the height, across the barrel's foot at 0.85. The glow
        // comes last so that it lights both.
        c.ellipse(w / 2, h * 0.88f, w * 0.42f, h * 0.1f, Paint::solid(Colour{255, 80, 60, 255}));
        c.glow(w / 2, h * 0.9f, w * 0.5f, Colour{255, 200, 120, 200});
    } else if (s == "antenna") {
        c.rect(w * 0.42f, h * 0.3f, w * 0.16f, h * 0.7f, Paint::solid(Colour{80, 80, 90, 255}));
        c.ellipse(w / 2, h * 0.2f, w * 0.4f, h * 0.18f, Paint::solid(Colour{255, 60, 50, 255}));
    } else if (s == "big_bottle") {
        // Swung by the neck: the neck in the hand at the box's top, the body beyond.
        c.rect(w * 0.38f, 0, w * 0.24f, h * 0.35f, Paint::solid(fill.shade(-0.2f)));
        // The body begins at 0.3 while the neck runs to 0.35, so the neck disappears into the
        // shoulder of the bottle.
        c.roundRect(w * 0.08f, h * 0.3f, w * 0.84f, h * 0.7f, w * 0.3f, Paint::vertical(fill.shade(0.4f), fill.shade(-0.3f), 0, h));
        c.roundRectOutline(w * 0.08f, h * 0.3f, w * 0.84f, h * 0.7f, w * 0.3f, t * 0.7f, edge);
        c.rect(w * 0.15f, h * 0.55f, w * 0.7f, h * 0.2f, Paint::solid(Colour{240, 230, 200, 255}));
    } else if (s == "pigtail") {
        c.ellipse(w / 2, h * 0.55f, w * 0.45f, h * 0.42f, body(fill, h));
        c.ellipse(w / 2, h * 0.1f, w * 0.3f, h * 0.1f, Paint::solid(Colour{230, 60, 110, 255}));
    } else if (s == "rock_head") {
        rock(c, w, h, fill);
        // A single eye on the left half, as the head is seen from the side; its glow is centred on
        // the same point.
        c.ellipse(w * 0.3f, h * 0.45f, w * 0.1f, h * 0.1f, Paint::solid(Colour{255, 170, 40, 255}));
        c.glow(w * 0.3f, h * 0.45f, w * 0.22f, Colour{255, 200, 80, 160});
    } else {
        // Nothing has been drawn when this is reached, so the caller can still offer the name to
        // another painter.
        return false;
    }
    return true;
}

}  // namespace assetgen
