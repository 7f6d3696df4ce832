/*
 * Draws icons, shots, pick-ups and remains by name, anywhere on a canvas, inside the box given by
 * x, y, w and h. The draw method first offers the name to the effect painter and then runs through
 * its own list, painting simple shapes in place and handing the larger ones to a method each.
 * Those methods also serve as building blocks: the bag and the video coin reuse the coin, and a
 * won level reuses the star. Guns and hero faces have entry points of their own outside that list.
 * Most round shapes are sized by the shorter side of the box, so they stay round when it is not
 * square.
 */
#include "ShapePainter.h"

#include "EffectPainter.h"
#include "GunPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen {

namespace {

const Colour kInk{30, 24, 20, 255};
const Colour kWhite{255, 255, 255, 255};

// Takes a top and a height, not a top and a bottom as Paint::vertical does. Passing the whole box
// spreads the light over the box; passing a part's own bounds, as bomb and coin do, fits it to
// that part.
Paint shine(Colour c, float y, float h) { return Paint::vertical(c.shade(0.35f), c.shade(-0.25f), y, y + h); }

// Ten points at 36 degree steps, even ones on the outer radius and odd ones on the inner. The
// start at minus a quarter turn points up, because y runs down the picture.
std::vector<Point> starPoints(float cx, float cy, float outer, float inner) {
    std::vector<Point> pts;
    for (int i = 0; i < 10; ++i) {
        const float a = -std::numbers::pi_v<float> / 2 + i * std::numbers::pi_v<float> / 5;
        const float r = i % 2 ? inner : outer;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
}

}  // namespace

// Only the letter and the video coin use the label; the other shapes drawn here ignore it. False
// means that neither this painter nor the effect painter knows the name.
bool ShapePainter::draw(Canvas& c, const std::string& s, float x, float y, float w, float h, Colour col,
                        const std::string& label) const {
    // Lengths measured in m keep their proportions in any box, while those in w and h stretch with
    // it. Many shapes mix the two and look as intended only in a box that is close to square.
    const float cx = x + w / 2, cy = y + h / 2, m = std::min(w, h);
    const Colour edge = col.shade(-0.6f);
    // Has to come first, and it wins: a name the effect painter accepts never reaches the tests
    // below, so a new shape here needs a name it does not take.
    if (EffectPainter::paint(c, s, x, y, w, h, col)) return true;
    if (s == "bomb") bomb(c, x, y, w, h, col);
    else if (s == "flask") flask(c, x, y, w, h, col);
    else if (s == "missile" || s == "rocket") rocket(c, x, y, w, h, col);
    else if (s == "coin") coin(c, x, y, w, h, col);
    else if (s == "gem") gem(c, x, y, w, h, col);
    else if (s == "star") star(c, x, y, w, h, col);
    else if (s == "arrow_right") arrow(c, x, y, w, h, col, 0);
    else if (s == "arrow_left") arrow(c, x, y, w, h, col, 2);
    else if (s == "arrow_down") arrow(c, x, y, w, h, col, 1);
    else if (s == "speaker_on") speaker(c, x, y, w, h, col, true);
    else if (s == "speaker_off") speaker(c, x, y, w, h, col, false);
    else if (s == "lock") lock(c, x, y, w, h, col);
    else if (s == "cross") {
        // The cross is 0.6 of m long, so its arms reach 0.3 from the centre and stay well inside
        // the disc of radius 0.46.
        c.ellipse(cx, cy, m * 0.46f, m * 0.46f, Paint::solid(kWhite));
        c.ellipseOutline(cx, cy, m * 0.46f, m * 0.46f, m * 0.05f, edge);
        c.rect(cx - m * 0.1f, cy - m * 0.3f, m * 0.2f, m * 0.6f, Paint::solid(col));
        c.rect(cx - m * 0.3f, cy - m * 0.1f, m * 0.6f, m * 0.2f, Paint::solid(col));
    } else if (s == "dot") {
        c.ellipse(cx, cy, m * 0.48f, m * 0.48f, shine(col, y, h));
        c.ellipseOutline(cx, cy, m * 0.48f, m * 0.48f, std::max(1.0f, m * 0.1f), edge);
    } else if (s == "letter") {
        c.roundRect(x + m * 0.04f, y + m * 0.04f, w - m * 0.08f, h - m * 0.08f, m * 0.2f, shine(col, y, h));
        // The text gets 80 percent of the box each way, which keeps it off the rounded border.
        text_.draw(c, label, cx, cy, w * 0.8f, h * 0.8f, kWhite, edge);
    } else if (s == "tick") {
        // Both dark strokes are laid before both coloured ones. Done stroke by stroke, the second
        // dark line would cut across the first coloured one at the bend. The widths 0.22 and 0.14
        // leave a rim of 0.04 of m on each side.
        c.line({x + w * 0.15f, y + h * 0.55f}, {x + w * 0.4f, y + h * 0.8f}, m * 0.22f, edge);
        c.line({x + w * 0.4f, y + h * 0.8f}, {x + w * 0.88f, y + h * 0.2f}, m * 0.22f, edge);
        c.line({x + w * 0.15f, y + h * 0.55f}, {x + w * 0.4f, y + h * 0.8f}, m * 0.14f, col);
        c.line({x + w * 0.4f, y + h * 0.8f}, {x + w * 0.88f, y + h * 0.2f}, m * 0.14f, col);
    } else if (s == "sun") {
        // Twelve rays, 30 degrees apart. They start right at the disc's radius of 0.3, and the
        // disc follows them so that it covers the blunt inner ends.
        for (int i = 0; i < 12; ++i) {
            const float a = i * std::numbers::pi_v<float> / 6;
            c.line({cx + m * 0.3f * std::cos(a), cy + m * 0.3f * std::sin(a)},
                   {cx + m * 0.48f * std::cos(a), cy + m * 0.48f * std::sin(a)}, m * 0.07f, col.shade(-0.1f));
        }
        c.ellipse(cx, cy, m * 0.3f, m * 0.3f, shine(col, y, h));
    } else if (s == "moon") {
        c.ellipse(cx, cy, m * 0.42f, m * 0.42f, shine(col, y, h));
        // The crescent comes from painting a dark blue disc over the lit one, not from cutting a
        // hole. That disc reaches past the lit one at the upper right and stays visible there as
        // night sky.
        c.ellipse(cx + m * 0.2f, cy - m * 0.12f, m * 0.34f, m * 0.34f, Paint::solid(Colour{20, 30, 70, 255}));
        // The spot is about 0.41 of m from the dark disc's centre, just more than the two radii
        // together (0.34 + 0.06), so it stays whole on the lit part.
        c.ellipse(cx - m * 0.15f, cy + m * 0.1f, m * 0.06f, m * 0.06f, Paint::solid(col.shade(-0.2f)));
    } else if (s == "bullet") {
        c.roundRect(x + w * 0.2f, y + h * 0.35f, w * 0.6f, h * 0.6f, w * 0.1f, shine(col.shade(-0.2f), y, h));
        // The nose is a full ellipse centred on the casing's top edge, and its lower half lies
        // over the casing.
        c.ellipse(cx, y + h * 0.35f, w * 0.3f, h * 0.3f, shine(col, y, h));
    } else if (s == "bullet_h" || s == "slug") {
        c.roundRect(x, y + h * 0.2f, w * 0.65f, h * 0.6f, h * 0.1f, shine(col.shade(-0.2f), y, h));
        // The same build turned on its side, with the nose to the right. Only the slug gets an
        // outline round it.
        c.ellipse(x + w * 0.65f, cy, w * 0.33f, h * 0.3f, shine(col, y, h));
        if (s == "slug") c.ellipseOutline(x + w * 0.65f, cy, w * 0.33f, h * 0.3f, 2, edge);
    } else if (s == "pellet") {
        // The radius comes from the height alone, so the three stay round in a long box. They are
        // 0.3 of the width apart and begin to overlap once the width drops below about 2.3 times
        // the height.
        for (int i = 0; i < 3; ++i) c.ellipse(x + w * (0.2f + 0.3f * i), cy, h * 0.35f, h * 0.35f, shine(col, y, h));
    } else if (s == "grenade") {
        c.ellipse(cx, cy + h * 0.05f, m * 0.4f, m * 0.42f, shine(col, y, h));
        c.rect(cx - m * 0.12f, y, m * 0.24f, h * 0.2f, Paint::solid(Colour{120, 120, 120, 255}));
        // The two ribs lie at 0.38 and 0.66 of the height and are 2 pixels thick at any size.
        for (int i = 1; i < 3; ++i) c.rect(x + w * 0.12f, y + h * (0.28f * i + 0.1f), w * 0.76f, 2, Paint::solid(edge));
    } else if (s == "ball") {
        c.ellipse(cx, cy, m * 0.46f, m * 0.46f, shine(col.shade(0.2f), y, h));
        c.ellipse(cx - m * 0.15f, cy - m * 0.15f, m * 0.1f, m * 0.1f, Paint::solid(Colour{200, 200, 200, 160}));
    } else if (s == "iceball") {
        c.ellipse(cx, cy, m * 0.46f, m * 0.46f, Paint::vertical(kWhite, col, y, y + h));
        c.ellipseOutline(cx, cy, m * 0.46f, m * 0.46f, m * 0.06f, Colour{60, 140, 220, 255});
        c.line({cx - m * 0.2f, cy}, {cx + m * 0.2f, cy}, 2, Colour{60, 140, 220, 255});
        c.line({cx, cy - m * 0.2f}, {cx, cy + m * 0.2f}, 2, Colour{60, 140, 220, 255});
    } else if (s == "flame") {
        c.ellipse(x + w * 0.6f, cy, w * 0.4f, h * 0.45f, Paint::solid(col.withAlpha(200)));
        // The hot core is centred further right than the flame round it, so the paler tail trails
        // off to the left.
        c.ellipse(x + w * 0.7f, cy, w * 0.25f, h * 0.25f, Paint::solid(Colour{255, 240, 120, 230}));
    } else if (s == "smoke") {
        c.ellipse(cx, cy, m * 0.45f, m * 0.45f, Paint::solid(col.withAlpha(170)));
        c.ellipse(cx - m * 0.15f, cy - m * 0.1f, m * 0.25f, m * 0.25f, Paint::solid(kWhite.withAlpha(90)));
    } else if (s == "bag") {
        c.ellipse(cx, y + h * 0.62f, w * 0.42f, h * 0.36f, shine(col, y, h));
        c.polygon({{cx - w * 0.18f, y + h * 0.3f}, {cx + w * 0.18f, y + h * 0.3f}, {cx + w * 0.28f, y + h * 0.08f},
                   {cx - w * 0.28f, y + h * 0.08f}},
                  Paint::solid(col.shade(-0.15f)));
        c.rect(cx - w * 0.2f, y + h * 0.26f, w * 0.4f, h * 0.06f, Paint::solid(Colour{200, 40, 40, 255}));
        // A coin is given by the corner of its box, so half its size, 0.17 of m, is taken off to
        // centre it.
        coin(c, cx - m * 0.17f, y + h * 0.46f, m * 0.34f, m * 0.34f, Colour{240, 192, 32, 255});
    } else if (s == "skull") {
        c.ellipse(cx, cy - m * 0.05f, m * 0.42f, m * 0.38f, Paint::solid(col));
        c.rect(cx - m * 0.22f, cy + m * 0.2f, m * 0.44f, m * 0.22f, Paint::solid(col));
        c.ellipse(cx - m * 0.16f, cy - m * 0.05f, m * 0.1f, m * 0.12f, Paint::solid(kInk));
        c.ellipse(cx + m * 0.16f, cy - m * 0.05f, m * 0.1f, m * 0.12f, Paint::solid(kInk));
        c.polygon({{cx - m * 0.05f, cy + m * 0.16f}, {cx + m * 0.05f, cy + m * 0.16f}, {cx, cy + m * 0.07f}},
                  Paint::solid(kInk));
        // Three lines, at -0.11, 0 and 0.11. The limit of 0.12 leaves room for rounding in the
        // repeated addition, so the third line is not lost and a fourth never starts.
        for (float tx = -0.11f; tx < 0.12f; tx += 0.11f)
            c.line({cx + m * tx, cy + m * 0.3f}, {cx + m * tx, cy + m * 0.42f}, std::max(1.0f, m * 0.025f), kInk);
    } else if (s == "video_coin") {
        // The coin's size follows the height only, while the badge's place follows the width, so
        // how far the badge overlaps the coin depends on the shape of the box.
        coin(c, x + w * 0.05f, y + h * 0.05f, h * 0.72f, h * 0.72f, col);
        // A plain round play badge of the game's own teal: a clip to watch, in no one's colours.
        const float br = h * 0.2f, bx = x + w * 0.74f, by = y + h * 0.62f;
        c.ellipse(bx, by, br, br, Paint::solid(Colour{30, 150, 140, 255}));
        c.ellipseOutline(bx, by, br, br, std::max(1.0f, h * 0.03f), kWhite);
        c.polygon({{bx - br * 0.35f, by - br * 0.5f}, {bx - br * 0.35f, by + br * 0.5f}, {bx + br * 0.55f, by}},
                  Paint::solid(kWhite));
        text_.draw(c, label, cx, y + h * 0.9f, w * 0.9f, h * 0.22f, kWhite, kInk);
    } else if (s == "level" || s == "level_won") {
        c.ellipse(cx, y + h * 0.55f, m * 0.44f, m * 0.42f, shine(col, y, h));
        c.ellipseOutline(cx, y + h * 0.55f, m * 0.44f, m * 0.42f, m * 0.06f, edge);
        // A small point under the disc. In a square box the disc ends at 0.97 of the height and
        // the tip at 1.0, so only the end of it shows below.
        c.polygon({{cx - m * 0.12f, y + h * 0.9f}, {cx + m * 0.12f, y + h * 0.9f}, {cx, y + h}}, Paint::solid(edge));
        // A won level wears its three stars along the top of its disc, clear of the number.
        if (s == "level_won")
            for (int i = 0; i < 3; ++i) {
                // The centres are 0.26 of m apart and each star's box is 0.26 wide, so the boxes
                // touch without overlapping. The middle star sits 0.06 of the height above the
                // other two, making a slight arch.
                const float sx = cx + m * 0.26f * static_cast<float>(i - 1), sy = y + h * (i == 1 ? 0.0f : 0.06f);
                star(c, sx - m * 0.13f, sy, m * 0.26f, m * 0.26f, Colour{250, 200, 40, 255});
            }
    } else if (s.starts_with("bandage") || s.starts_with("bone") || s == "ear" || s == "eye" || s == "hand" ||
               s.starts_with("mass")) {
        // Names with a prefix are sorted out further inside gore, which has no way to refuse one.
        // Whatever is let through here counts as drawn.
        gore(c, s, x, y, w, h, col);
    } else {
        return false;
    }
    return true;
}

void ShapePainter::bomb(Canvas& c, float x, float y, float w, float h, Colour col) const {
    const float m = std::min(w, h);
    // The body is moved left and down from the middle to leave the upper right corner for the fuse
    // and its spark.
    const float cx = x + w * 0.45f, cy = y + h * 0.58f;
    c.rect(cx + m * 0.1f, cy - m * 0.45f, m * 0.16f, m * 0.14f, Paint::solid(Colour{110, 110, 110, 255}));
    c.line({cx + m * 0.2f, cy - m * 0.45f}, {cx + m * 0.36f, cy - m * 0.56f}, m * 0.04f, Colour{150, 110, 60, 255});
    c.ellipse(cx + m * 0.38f, cy - m * 0.56f, m * 0.08f, m * 0.08f, Paint::solid(Colour{255, 200, 40, 255}));
    // Painted after the neck, so the ball covers its foot. The gradient is given the ball's own
    // top and height, not those of the box.
    c.ellipse(cx, cy, m * 0.38f, m * 0.38f, shine(col, cy - m * 0.38f, m * 0.76f));
    c.ellipse(cx - m * 0.14f, cy - m * 0.14f, m * 0.09f, m * 0.07f, Paint::solid(Colour{255, 255, 255, 120}));
}

void ShapePainter::flask(Canvas& c, float x, float y, float w, float h, Colour col) const {
    const float cx = x + w / 2;
    const std::vector<Point> body{{cx - w * 0.1f, y + h * 0.1f}, {cx + w * 0.1f, y + h * 0.1f},
                                  {cx + w * 0.1f, y + h * 0.35f}, {cx + w * 0.36f, y + h * 0.9f},
                                  {cx - w * 0.36f, y + h * 0.9f}, {cx - w * 0.1f, y + h * 0.35f}};
    c.polygon(body, Paint::solid(Colour{230, 240, 250, 220}));
    // The liquid's upper corners sit on the glass. The wall widens from 0.1 to 0.36 of the width
    // between 0.35 and 0.9 of the height, which gives about 0.19 at 0.55, close to the 0.2 used
    // here. A different level needs a new width.
    c.polygon({{cx - w * 0.2f, y + h * 0.55f}, {cx + w * 0.2f, y + h * 0.55f}, {cx + w * 0.36f, y + h * 0.9f},
               {cx - w * 0.36f, y + h * 0.9f}},
              shine(col, y + h * 0.55f, h * 0.35f));
    // Drawn after the liquid, so that the line covers its edge along the wall.
    c.polygonOutline(body, std::max(2.0f, w * 0.04f), col.shade(-0.6f));
    c.rect(cx - w * 0.13f, y + h * 0.05f, w * 0.26f, h * 0.07f, Paint::solid(Colour{140, 90, 40, 255}));
}

void ShapePainter::rocket(Canvas& c, float x, float y, float w, float h, Colour col) const {
    // In a box less than 1.6 times as wide as it is high, the rocket would look stubby. It is then
    // cut to 40 percent of the height and centred: a 100 by 100 box gives a body 40 high starting
    // at 30, while a 200 by 100 box is used in full.
    const bool square = w < h * 1.6f;
    float bx = x, by = y, bw = w, bh = h;
    if (square) {
        bh = h * 0.4f;
        by = y + (h - bh) / 2;
    }
    c.polygon({{bx, by}, {bx + bw * 0.2f, by + bh * 0.3f}, {bx + bw * 0.2f, by + bh * 0.7f}, {bx, by + bh}},
              Paint::solid(Colour{200, 40, 40, 255}));
    // Covers the inner part of the tail fins, and the nose then covers its right end from 0.78 on,
    // so the three parts overlap without gaps.
    c.roundRect(bx + bw * 0.1f, by + bh * 0.25f, bw * 0.7f, bh * 0.5f, bh * 0.1f, shine(col, by, bh));
    c.polygon({{bx + bw * 0.78f, by + bh * 0.25f}, {bx + bw, by + bh * 0.5f}, {bx + bw * 0.78f, by + bh * 0.75f}},
              Paint::solid(Colour{200, 40, 40, 255}));
}

void ShapePainter::coin(Canvas& c, float x, float y, float w, float h, Colour col) const {
    const float m = std::min(w, h), cx = x + w / 2, cy = y + h / 2;
    // The dark disc at 0.48 shows only as a rim round the bright one at 0.4; the ring at 0.3
    // suggests a stamped face.
    c.ellipse(cx, cy, m * 0.48f, m * 0.48f, Paint::solid(col.shade(-0.35f)));
    c.ellipse(cx, cy, m * 0.4f, m * 0.4f, shine(col, cy - m * 0.4f, m * 0.8f));
    c.ellipseOutline(cx, cy, m * 0.3f, m * 0.3f, std::max(1.0f, m * 0.04f), col.shade(-0.3f));
}

void ShapePainter::gem(Canvas& c, float x, float y, float w, float h, Colour col) const {
    const float m = std::min(w, h), cx = x + w / 2, cy = y + h / 2;
    // The facets below reuse these corners, so a change here has to be carried over to them. The
    // outline is drawn last, over the edges of the facets.
    const std::vector<Point> outline{{cx - m * 0.45f, cy - m * 0.15f}, {cx - m * 0.25f, cy - m * 0.4f},
                                     {cx + m * 0.25f, cy - m * 0.4f}, {cx + m * 0.45f, cy - m * 0.15f},
                                     {cx, cy + m * 0.45f}};
    c.polygon(outline, Paint::solid(col));
    c.polygon({{cx - m * 0.25f, cy - m * 0.4f}, {cx + m * 0.25f, cy - m * 0.4f}, {cx + m * 0.45f, cy - m * 0.15f},
               {cx - m * 0.45f, cy - m * 0.15f}},
              Paint::solid(col.shade(0.45f)));
    c.polygon({{cx - m * 0.15f, cy - m * 0.15f}, {cx + m * 0.15f, cy - m * 0.15f}, {cx, cy + m * 0.45f}},
              Paint::solid(col.shade(0.2f)));
    c.polygonOutline(outline, std::max(1.5f, m * 0.04f), col.shade(-0.6f));
}

void ShapePainter::star(Canvas& c, float x, float y, float w, float h, Colour col) const {
    const float m = std::min(w, h);
    // The centre is at 0.53 because a five-pointed star reaches less far down than up: 0.48 of m
    // above the centre but only about 0.39 below. In a 100 by 100 box it spans roughly 5 to 92.
    const auto pts = starPoints(x + w / 2, y + h * 0.53f, m * 0.48f, m * 0.2f);
    c.polygon(pts, shine(col, y, h));
    c.polygonOutline(pts, std::max(1.5f, m * 0.05f), col.shade(-0.55f));
}

// The direction is 0 for right and 2 for left; any other value turns the arrow down.
void ShapePainter::arrow(Canvas& c, float x, float y, float w, float h, Colour col, int direction) const {
    // Drawn pointing right, then mirrored or turned by swapping coordinates.
    auto map = [&](float u, float v) -> Point {
        // In map, u runs along the arrow and v across it. The tip at u = 0.94 lands near the right
        // edge for 0, near the left edge for 2, and near the foot of the box when the axes are
        // swapped.
        if (direction == 0) return {x + u * w, y + v * h};
        if (direction == 2) return {x + (1 - u) * w, y + v * h};
        return {x + v * w, y + u * h};
    };
    const std::vector<Point> pts{map(0.08f, 0.35f), map(0.5f, 0.35f), map(0.5f, 0.1f), map(0.94f, 0.5f),
                                 map(0.5f, 0.9f),  map(0.5f, 0.65f), map(0.08f, 0.65f)};
    c.polygon(pts, shine(col, y, h));
    c.polygonOutline(pts, std::max(2.0f, std::min(w, h) * 0.05f), col.shade(-0.6f));
    // Notes on the canvas which way the arrow points, in degrees with down as -90, so the angle
    // counts anticlockwise from the right. It has to agree with the cases in map.
    c.markPointing(direction == 0 ? 0.0f : direction == 2 ? 180.0f : -90.0f);
}

void ShapePainter::speaker(Canvas& c, float x, float y, float w, float h, Colour col, bool on) const {
    const float m = std::min(w, h), cx = x + w / 2, cy = y + h / 2;
    c.ellipse(cx, cy, m * 0.47f, m * 0.47f, shine(col, y, h));
    c.ellipseOutline(cx, cy, m * 0.47f, m * 0.47f, m * 0.04f, col.shade(-0.6f));
    c.polygon({{cx - m * 0.28f, cy - m * 0.1f}, {cx - m * 0.14f, cy - m * 0.1f}, {cx + m * 0.04f, cy - m * 0.26f},
               {cx + m * 0.04f, cy + m * 0.26f}, {cx - m * 0.14f, cy + m * 0.1f}, {cx - m * 0.28f, cy + m * 0.1f}},
              Paint::solid(kWhite));
    if (on) {
        // Whole ellipses, not arcs. The left part of the inner ring falls on the white cone and
        // cannot be seen, so what remains looks like a wave leaving the speaker.
        c.ellipseOutline(cx + m * 0.06f, cy, m * 0.16f, m * 0.2f, m * 0.04f, kWhite);
        c.ellipseOutline(cx + m * 0.06f, cy, m * 0.26f, m * 0.3f, m * 0.04f, kWhite);
    } else {
        c.line({cx + m * 0.12f, cy - m * 0.12f}, {cx + m * 0.32f, cy + m * 0.12f}, m * 0.07f, Colour{230, 40, 40, 255});
        c.line({cx + m * 0.12f, cy + m * 0.12f}, {cx + m * 0.32f, cy - m * 0.12f}, m * 0.07f, Colour{230, 40, 40, 255});
    }
}

// A locked level: the padlock sits high on its disc, leaving the foot of the disc to the
// small level number the map writes there.
void ShapePainter::lock(Canvas& c, float x, float y, float w, float h, Colour col) const {
    const float m = std::min(w, h), cx = x + w / 2;
    // The same disc as that of an open level, in position and size, so the two kinds line up on
    // the map.
    c.ellipse(cx, y + h * 0.55f, m * 0.44f, m * 0.42f, shine(col, y, h));
    c.ellipseOutline(cx, y + h * 0.55f, m * 0.44f, m * 0.42f, m * 0.03f, col.shade(-0.5f));
    c.ellipseOutline(cx, y + h * 0.3f, m * 0.12f, m * 0.13f, m * 0.05f, Colour{60, 60, 60, 255});
    // Covers the lower part of the shackle ring, which must therefore be drawn first to look like
    // a hoop.
    c.roundRect(cx - m * 0.17f, y + h * 0.33f, m * 0.34f, m * 0.25f, m * 0.04f,
                Paint::solid(Colour{230, 180, 40, 255}));
    c.ellipse(cx, y + h * 0.44f, m * 0.04f, m * 0.05f, Paint::solid(kInk));
}

// The box is often long and low here, so the bone takes its thickness and knobs from the height
// and lets only the shaft grow with the width.
void ShapePainter::gore(Canvas& c, const std::string& s, float x, float y, float w, float h, Colour col) const {
    const Colour edge = col.shade(-0.55f);
    const float cx = x + w / 2, cy = y + h / 2;
    if (s.starts_with("bandage")) {
        c.roundRect(x + 1, y + 1, w - 2, h - 2, h * 0.2f, Paint::solid(col));
        // Gives four slanting folds, at 0.2, 0.45, 0.7 and 0.95 of the width. The ends are held 2
        // pixels inside the box to stay on the cloth.
        for (float sx = x + w * 0.2f; sx < x + w; sx += w * 0.25f)
            c.line({sx, y + 2}, {sx - h * 0.3f, y + h - 2}, 1.5f, col.shade(-0.25f));
        c.ellipse(x + w * 0.7f, cy, w * 0.1f, h * 0.25f, Paint::solid(Colour{170, 30, 30, 200}));
    } else if (s == "bone" || s == "bone_half") {
        const bool half = s == "bone_half";
        // A whole bone leaves 0.35 of h free at both ends for the knobs; a half one only at the
        // left. In a 100 by 20 box the shaft runs from 7 to 93, or from 7 to 100 for the half.
        c.rect(x + h * 0.35f, cy - h * 0.16f, w - (half ? h * 0.35f : h * 0.7f), h * 0.32f, Paint::solid(col));
        c.ellipse(x + h * 0.3f, cy - h * 0.2f, h * 0.22f, h * 0.22f, Paint::solid(col));
        c.ellipse(x + h * 0.3f, cy + h * 0.2f, h * 0.22f, h * 0.22f, Paint::solid(col));
        if (!half) {
            c.ellipse(x + w - h * 0.3f, cy - h * 0.2f, h * 0.22f, h * 0.22f, Paint::solid(col));
            c.ellipse(x + w - h * 0.3f, cy + h * 0.2f, h * 0.22f, h * 0.22f, Paint::solid(col));
        } else {
            // The red break is measured in pixels from the right edge, so it stays a thin mark
            // however large the piece is.
            c.polygon({{x + w - 3, cy - h * 0.2f}, {x + w - 1, cy}, {x + w - 4, cy + h * 0.2f}},
                      Paint::solid(Colour{170, 30, 30, 255}));
        }
    } else if (s == "ear") {
        c.ellipse(cx, cy, w * 0.45f, h * 0.46f, Paint::solid(col));
        c.ellipseOutline(cx, cy, w * 0.45f, h * 0.46f, 2, edge);
        c.ellipse(cx + w * 0.05f, cy, w * 0.2f, h * 0.28f, Paint::solid(col.shade(-0.3f)));
    } else if (s == "eye") {
        c.ellipse(cx, cy, w * 0.46f, h * 0.46f, Paint::solid(kWhite));
        c.ellipseOutline(cx, cy, w * 0.46f, h * 0.46f, 1.5f, Colour{170, 40, 40, 255});
        // The iris and the pupil share a centre a little right of the middle, so the eye looks to
        // that side.
        c.ellipse(cx + w * 0.1f, cy, w * 0.2f, h * 0.2f, Paint::solid(Colour{60, 140, 60, 255}));
        c.ellipse(cx + w * 0.1f, cy, w * 0.09f, h * 0.09f, Paint::solid(kInk));
    } else if (s == "hand") {
        c.ellipse(cx, y + h * 0.62f, w * 0.3f, h * 0.3f, Paint::solid(Colour{150, 180, 110, 255}));
        // The roots are 0.13 of the width apart and the tips 0.15, which spreads the fingers
        // slightly.
        for (int i = 0; i < 4; ++i)
            c.line({x + w * (0.3f + 0.13f * i), y + h * 0.5f}, {x + w * (0.25f + 0.15f * i), y + h * 0.1f}, w * 0.1f,
                   Colour{150, 180, 110, 255});
        c.line({x + w * 0.25f, y + h * 0.65f}, {x + w * 0.06f, y + h * 0.45f}, w * 0.1f, Colour{150, 180, 110, 255});
        // The passed colour is used only here, at the wrist; the skin has a fixed colour.
        c.ellipse(cx, y + h * 0.9f, w * 0.22f, h * 0.08f, Paint::solid(col));
    } else {
        // Takes whatever the tests above did not. Of the mass names only mass_bone gets the pale
        // bar across it.
        c.ellipse(cx, cy, w * 0.46f, h * 0.44f, Paint::solid(col));
        c.ellipse(cx - w * 0.1f, cy - h * 0.1f, w * 0.2f, h * 0.15f, Paint::solid(col.shade(0.25f)));
        if (s == "mass_bone") c.rect(x + w * 0.1f, cy - h * 0.08f, w * 0.8f, h * 0.16f, Paint::solid(Colour{232, 224, 200, 255}));
    }
}

float ShapePainter::gunAspect(const std::string& weapon) { return GunPainter::aspect(weapon); }

// The colour parameter has no name because it is not used: the gun painter gets only the weapon
// and the box. Passing another colour changes nothing.
void ShapePainter::gun(Canvas& c, const std::string& weapon, float x, float y, float w, float h, Colour) const {
    GunPainter().paint(c, weapon, x, y, w, h);
}

// The colour is that of what covers the head, not of the face. An unknown hero name is no error:
// it gets the light skin and the brimmed cap.
void ShapePainter::face(Canvas& c, const std::string& hero, float x, float y, float w, float h, Colour col) const {
    const float cx = x + w / 2, cy = y + h * 0.55f, m = std::min(w, h);
    const Colour skin = hero == "hero4" ? Colour{120, 80, 50, 255} : Colour{240, 200, 160, 255};
    c.ellipse(cx, cy, m * 0.34f, m * 0.4f, Paint::solid(skin));
    c.ellipseOutline(cx, cy, m * 0.34f, m * 0.4f, std::max(1.5f, m * 0.03f), kInk);
    if (hero == "hero3") {
        // One hero has a rounded top with two bars hanging down beside the face instead of a cap.
        // Both versions go over the face and its outline and so hide the top of the head.
        c.ellipse(cx, cy - m * 0.28f, m * 0.38f, m * 0.2f, Paint::solid(col));
        c.rect(cx - m * 0.38f, cy - m * 0.28f, m * 0.1f, m * 0.55f, Paint::solid(col));
        c.rect(cx + m * 0.28f, cy - m * 0.28f, m * 0.1f, m * 0.55f, Paint::solid(col));
    } else {
        c.ellipse(cx, cy - m * 0.26f, m * 0.37f, m * 0.2f, shine(col, y, h * 0.4f));
        c.rect(cx - m * 0.4f, cy - m * 0.2f, m * 0.8f, m * 0.06f, Paint::solid(col.shade(-0.3f)));
    }
    // The features come last and lie clear of the headwear: the brim ends 0.14 of m above the
    // eyes' centres, and the eyes reach up only 0.06.
    c.ellipse(cx - m * 0.12f, cy, m * 0.05f, m * 0.06f, Paint::solid(kInk));
    c.ellipse(cx + m * 0.12f, cy, m * 0.05f, m * 0.06f, Paint::solid(kInk));
    c.line({cx - m * 0.1f, cy + m * 0.2f}, {cx + m * 0.1f, cy + m * 0.2f}, std::max(1.5f, m * 0.03f), kInk);
}

}  // namespace assetgen
