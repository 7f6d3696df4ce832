/*
 * Paints whole backdrops chosen by scene name, and the night layer that goes over a battle scene.
 * Each scene is built from back to front: the sky fills the canvas, the ground covers its lower
 * part, and details follow. Scattered details take their places from a small generator with a
 * fixed seed per scene, so the number and order of draws is part of the picture. The city and its
 * night layer get towers, windows and lamps from the same two helpers, which is what makes the
 * lights fall on the right buildings.
 */
#include "ScenePainter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>
#include <cstdint>
#include <numbers>

namespace assetgen {

namespace {

// Where sky meets ground in the battle scenes: the field's rows run from 0.2 to 0.8 of the height.
constexpr float kHorizon = 0.3f;

// A fixed-seed generator so that every build paints the same scene.
struct Dice {
    // Must never start at zero: shifting and xoring zero gives zero again, and every draw would
    // then be 0. All seeds used below are non-zero.
    std::uint32_t state;
    // One xorshift step, cut down to four decimals. The result goes from 0 to 0.9999 and never
    // reaches 1.
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state % 10000u) / 10000.0f;
    }
    // Since next stays below 1, range(60, 130) gives 60 to about 129.99. Each call uses up one
    // draw, so adding or removing a call shifts everything that the same dice place afterwards.
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }
};

// Here base is the y of the foot, and the tree grows upwards from it by h.
void tree(Canvas& c, float x, float base, float h, Colour leaves) {
    c.rect(x - h * 0.04f, base - h * 0.3f, h * 0.08f, h * 0.3f, Paint::solid(Colour{90, 60, 30, 255}));
    for (int i = 0; i < 3; ++i) {
        // The tiers' tips lie 0.6, 0.8 and 1.0 of h above the base, and each tier is 0.4 of h
        // tall. Every tier therefore overlaps the one below by half, and the last tip gives the
        // tree its full height. The trunk's top, at 0.3, is hidden behind the lowest tier, whose
        // foot is at 0.2.
        const float top = base - h * (0.45f + 0.2f * i) - h * 0.15f;
        const float half = h * (0.32f - 0.07f * i);
        c.polygon({{x, top}, {x + half, top + h * 0.4f}, {x - half, top + h * 0.4f}}, Paint::solid(leaves.shade(0.08f * i)));
    }
}

// All the parts share one flat green, so their overlaps do not show. The crosspieces run into the
// trunk, whose edges are t / 2 from x: the left one ends at x - 0.3t and the right one starts at x
// itself.
void cactus(Canvas& c, float x, float base, float h) {
    const Colour green{60, 130, 60, 255};
    const float t = h * 0.16f;
    c.roundRect(x - t / 2, base - h, t, h, t / 2, Paint::solid(green));
    c.roundRect(x - t * 1.8f, base - h * 0.7f, t * 0.7f, h * 0.35f, t / 3, Paint::solid(green));
    c.rect(x - t * 1.8f, base - h * 0.4f, t * 1.5f, t * 0.6f, Paint::solid(green));
    c.roundRect(x + t * 1.1f, base - h * 0.85f, t * 0.7f, h * 0.4f, t / 3, Paint::solid(green));
    c.rect(x, base - h * 0.5f, t * 1.5f, t * 0.6f, Paint::solid(green));
}

// The night's dark at a row of the picture.
Colour darkAt(float y, float h) {
    return Colour{4, 8, 30, 232}.mix(Colour{6, 10, 34, 228}, y / h);
}

}  // namespace

bool ScenePainter::paint(Canvas& c, const std::string& scene, Colour base) const {
    if (scene == "city") city(c);
    else if (scene == "desert") desert(c);
    else if (scene == "snow") snow(c);
    else if (scene == "forest") forest(c);
    else if (scene == "home") home(c);
    else if (scene == "armoury") armoury(c);
    else if (scene == "map") map(c);
    else {
        sky(c, base.shade(0.3f), base.shade(-0.3f), 1.0f);
        return false;
    }
    return true;
}

// The rectangle covers the whole canvas, and only the gradient ends at the horizon. That horizon
// is a fraction of the height, unlike the top that ground takes in pixels: 0.3 on a canvas 640
// high means row 192.
void ScenePainter::sky(Canvas& c, Colour top, Colour bottom, float horizon) const {
    c.rect(0, 0, static_cast<float>(c.width()), static_cast<float>(c.height()),
           Paint::vertical(top, bottom, 0, horizon * static_cast<float>(c.height())));
}

// The far colour belongs at the top edge and the near one at the foot of the picture, the reverse
// of the parameter order.
void ScenePainter::ground(Canvas& c, float top, Colour nearColour, Colour farColour) const {
    const auto w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.rect(0, top, w, h - top, Paint::vertical(farColour, nearColour, top, h));
}

// Works out the layout and leaves the painting to the two callbacks, so day and night can draw the
// same city differently. A tower is always reported before its own windows, and the far row before
// the near one.
void ScenePainter::cityTowers(float w, float h, const std::function<void(float, float, float, float, int)>& tower,
                              const std::function<void(float, float)>& window) {
    // Created afresh on every call; that is why two calls with the same size give the same towers
    // and windows.
    Dice dice{12345u};
    // Two rows of towers, the far one paler, windows lit at random.
    for (int row = 0; row < 2; ++row) {
        // The step between towers can be smaller than a tower's width, so neighbours in a row may
        // overlap. Starting at -20 lets the first one be cut by the picture's edge.
        for (float x = -20; x < w; x += dice.range(60, 130)) {
            const float bw = dice.range(50, 120), bh = h * dice.range(0.08f, row == 0 ? 0.24f : 0.18f);
            const float top = kHorizon * h - bh;
            tower(x, top, bw, bh, row);
            // The grid goes on below the skyline, down to 0.48 of the height, and each cell takes
            // a draw whether it is lit or not. Ending the loop earlier would use fewer draws and
            // so move every tower that follows; callers hide the surplus windows instead.
            for (float wy = top + 10; wy < h * 0.48f; wy += 18)
                for (float wx = x + 8; wx < x + bw - 10; wx += 16)
                    if (dice.next() < 0.45f) window(wx, wy);
        }
    }
}

// Gives the centres of the lamp heads, not the posts. With w = 600 the posts begin at 30, 290 and
// 550 and the heads are at 44, 304 and 564; city takes the 14 off again to find the post.
std::vector<Point> ScenePainter::cityLamps(float w, float h) {
    std::vector<Point> lamps;
    for (float x = 30; x < w; x += 260) lamps.push_back({x + 14, h * 0.12f});
    return lamps;
}

void ScenePainter::city(Canvas& c) const {
    const auto w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    sky(c, Colour{40, 60, 100, 255}, Colour{200, 120, 90, 255}, 0.3f);
    cityTowers(
        w, h,
        [&](float x, float top, float bw, float bh, int row) {
            c.rect(x, top, bw, bh, Paint::solid(row == 0 ? Colour{90, 90, 120, 255} : Colour{50, 50, 70, 255}));
        },
        [&](float wx, float wy) { c.rect(wx, wy, 7, 9, Paint::solid(Colour{250, 220, 120, 255})); });
    // The street has to follow the towers, because it covers the windows that run on below the
    // skyline.
    ground(c, kHorizon * h, Colour{60, 60, 60, 255}, Colour{100, 100, 100, 255});
    c.rect(0, kHorizon * h, w, h * 0.03f, Paint::solid(Colour{150, 150, 150, 255}));
    // Lane markings across the street where the battle rows run (0.2 to 0.8 of the height).
    for (int lane = 1; lane < 10; ++lane)
        for (float x = w * 0.2f; x < w; x += 80)
            c.rect(x, h * 0.2f + lane * h * 0.06f, 40, 3, Paint::solid(Colour{200, 200, 90, 90}));
    for (const Point& lamp : cityLamps(w, h)) {
        c.rect(lamp.x - 14, h * 0.12f, 6, h * 0.16f, Paint::solid(Colour{40, 40, 40, 255}));
        c.ellipse(lamp.x, lamp.y, 14, 6, Paint::solid(Colour{255, 230, 150, 255}));
    }
}

void ScenePainter::night(Canvas& c, const std::string& scene) const {
    const auto w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    // The dark: deep blue, a little less dense low down where the field is, so the road still
    // reads under the figures.
    c.rect(0, 0, w, h, Paint::vertical(darkAt(0, h), darkAt(h, h), 0, h));
    // Any scene other than the city gets the open-country version: a larger moon, stars further
    // down and no lamps.
    const bool city = scene == "city";
    // Stars over the skyline.
    Dice dice{city ? 8080u : 9090u};
    for (int i = 0; i < 70; ++i) {
        const float x = dice.range(0, w), y = dice.range(0, h * (city ? 0.12f : 0.22f)), r = dice.range(0.8f, 2.0f);
        c.ellipse(x, y, r, r, Paint::solid(Colour{255, 255, 240, static_cast<std::uint8_t>(dice.range(140, 255))}));
    }
    // The moon, with its halo; in the desert it stands where the day's sun was, and hides it.
    const Point moon = city ? Point{w * 0.72f, h * 0.08f} : Point{w * 0.8f, h * 0.1f};
    // Outside the city the moon's radius is 0.07 of the height against 0.06 for the desert sun at
    // the same centre, which is enough to cover it.
    const float r = h * (city ? 0.045f : 0.07f);
    c.glow(moon.x, moon.y, r * 5, Colour{170, 200, 255, 90});
    c.ellipse(moon.x, moon.y, r, r, Paint::vertical(Colour{255, 255, 245, 255}, Colour{215, 225, 240, 255}, moon.y - r, moon.y + r));
    c.ellipse(moon.x - r * 0.3f, moon.y - r * 0.2f, r * 0.22f, r * 0.2f, Paint::solid(Colour{200, 205, 220, 255}));
    c.ellipse(moon.x + r * 0.35f, moon.y + r * 0.3f, r * 0.15f, r * 0.13f, Paint::solid(Colour{205, 210, 225, 255}));
    if (city) {
        // Lit windows and the street lamps shine through the dark; each lamp throws a pool of
        // warm light on the pavement below it.
        // A nearer tower hides the windows of the far one behind it, as in the day picture, and
        // the street hides whatever runs below the skyline.
        const Colour dark = darkAt(h * kHorizon * 0.5f, h);
        // Runs after the stars and the moon, so a tower blots out whatever stands behind it. It
        // uses replace because the dark is half transparent: blended on top, it would let those
        // lights and the far windows through and darken the tower twice.
        cityTowers(
            w, h, [&](float x, float top, float bw, float bh, int) { c.replace(x, top, bw, bh, dark); },
            [&](float wx, float wy) {
                // A window is 9 pixels high but is cut at the skyline. At a height of 640 the
                // skyline is row 192, so a window at 186 keeps 6 rows, and one at 200 comes out
                // negative and is skipped.
                const float visible = std::min(9.0f, h * kHorizon - wy);
                if (visible > 0) c.replace(wx, wy, 7, visible, Colour{255, 215, 110, 235});
            });
        for (const Point& lamp : cityLamps(w, h)) {
            // The wide, faint pool on the ground goes first, then the halo round the lamp, then
            // the bright head, so the sharpest light ends up on top.
            c.glow(lamp.x, h * 0.33f, h * 0.2f, Colour{255, 200, 110, 70});
            c.glow(lamp.x, lamp.y, 40, Colour{255, 230, 160, 200});
            c.ellipse(lamp.x, lamp.y, 14, 6, Paint::solid(Colour{255, 240, 190, 255}));
        }
    } else {
        // Moonlight on the far dunes only: the field stays dark, so the figures stand out on it.
        c.glow(moon.x, h * 0.28f, h * 0.16f, Colour{150, 180, 230, 45});
    }
}

void ScenePainter::desert(Canvas& c) const {
    const auto w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    sky(c, Colour{80, 150, 220, 255}, Colour{250, 220, 170, 255}, kHorizon);
    c.ellipse(w * 0.8f, h * 0.1f, h * 0.06f, h * 0.06f, Paint::solid(Colour{255, 240, 180, 255}));
    // The ground starts 0.02 above the horizon on which the dunes are centred, so it already lies
    // behind them.
    ground(c, h * (kHorizon - 0.02f), Colour{220, 170, 100, 255}, Colour{240, 200, 140, 255});
    Dice dice{777u};
    // Each dune is a full ellipse centred on the horizon: its upper half rises against the sky by
    // up to 0.09 of the height, and its lower half melts into the sand.
    for (int i = 0; i < 6; ++i) {
        const float cx = dice.range(0, w), ry = h * dice.range(0.04f, 0.09f);
        c.ellipse(cx, h * kHorizon, w * dice.range(0.15f, 0.3f), ry, Paint::solid(Colour{230, 185, 120, 255}));
    }
    for (int i = 0; i < 5; ++i) cactus(c, dice.range(0.05f, 0.95f) * w, h * dice.range(0.3f, 0.34f), h * dice.range(0.08f, 0.12f));
    for (int i = 0; i < 30; ++i)
        c.ellipse(dice.range(0, w), dice.range(h * 0.35f, h), dice.range(4, 12), dice.range(2, 5),
                  Paint::solid(Colour{180, 130, 80, 200}));
}

void ScenePainter::snow(Canvas& c) const {
    const auto w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    sky(c, Colour{120, 160, 210, 255}, Colour{220, 235, 250, 255}, kHorizon);
    for (int i = 0; i < 4; ++i) {
        // The peaks are 0.27 of the width apart and each is 0.36 wide, so neighbours overlap into
        // one range.
        const float x = w * (0.1f + 0.27f * i);
        c.polygon({{x, h * 0.08f}, {x + w * 0.18f, h * kHorizon}, {x - w * 0.18f, h * kHorizon}}, Paint::solid(Colour{170, 190, 220, 255}));
        // The cap follows the slopes. The mountain widens by 0.18 of the width over 0.22 of the
        // height, so 0.06 below the peak its half width is about 0.049, close to the 0.05 used
        // here.
        c.polygon({{x, h * 0.08f}, {x + w * 0.05f, h * 0.14f}, {x - w * 0.05f, h * 0.14f}}, Paint::solid(Colour{255, 255, 255, 255}));
    }
    // Begins above the mountains' feet, which it covers.
    ground(c, h * (kHorizon - 0.02f), Colour{230, 240, 250, 255}, Colour{250, 252, 255, 255});
    Dice dice{4242u};
    for (int i = 0; i < 6; ++i) tree(c, dice.range(0, w), h * (kHorizon + 0.02f), h * 0.14f, Colour{40, 90, 70, 255});
    for (int i = 0; i < 120; ++i)
        c.ellipse(dice.range(0, w), dice.range(0, h), 2.5f, 2.5f, Paint::solid(Colour{255, 255, 255, 220}));
}

void ScenePainter::forest(Canvas& c) const {
    const auto w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    // This scene has its horizon at half the height and does not use kHorizon. The value here and
    // the top given to ground must stay equal.
    sky(c, Colour{60, 80, 60, 255}, Colour{150, 170, 120, 255}, 0.5f);
    ground(c, h * 0.5f, Colour{50, 80, 40, 255}, Colour{90, 120, 60, 255});
    Dice dice{99u};
    for (int i = 0; i < 12; ++i) tree(c, dice.range(0, w), h * dice.range(0.5f, 0.6f), h * dice.range(0.2f, 0.35f), Colour{30, 70, 40, 255});
}

void ScenePainter::home(Canvas& c) const {
    const auto w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    city(c);
    // A red veil over the finished city, denser towards the foot. The moon, the hill and the
    // stones come after it and so keep their own colours.
    c.rect(0, 0, w, h, Paint::vertical(Colour{20, 0, 0, 60}, Colour{60, 0, 0, 160}, 0, h));
    // A moon and a graveyard hill behind the title.
    c.ellipse(w * 0.82f, h * 0.18f, h * 0.09f, h * 0.09f, Paint::solid(Colour{250, 250, 220, 230}));
    // The centre lies below the picture, so only the top of the ellipse shows, rising to 1.05 -
    // 0.35 = 0.70 of the height.
    c.ellipse(w * 0.5f, h * 1.05f, w * 0.6f, h * 0.35f, Paint::solid(Colour{40, 50, 30, 255}));
    Dice dice{31u};
    for (int i = 0; i < 9; ++i) {
        // At the outer x values of 0.15 and 0.85 the hill's edge is at about 0.77 of the height.
        // With y from 0.8 downwards, the foot of each stone stands inside the hill.
        const float x = dice.range(0.15f, 0.85f) * w, y = h * dice.range(0.8f, 0.9f);
        c.roundRect(x, y - 40, 30, 50, 12, Paint::solid(Colour{120, 120, 130, 255}));
    }
}

void ScenePainter::armoury(Canvas& c) const {
    const auto w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    sky(c, Colour{70, 60, 50, 255}, Colour{30, 25, 20, 255}, 1.0f);
    // Wall planks and a few hanging lamps.
    for (float x = 0; x < w; x += 90) c.rect(x, 0, 4, h, Paint::solid(Colour{20, 15, 10, 160}));
    // Gives lamps at 0.15, 0.5 and 0.85 of the width; the next step, 1.2, ends the loop.
    for (float x = w * 0.15f; x < w; x += w * 0.35f) {
        c.line({x, 0}, {x, h * 0.08f}, 3, Colour{20, 20, 20, 255});
        // The wire ends at 0.08 of the height and the lamp is centred at 0.1, but its radius is 18
        // pixels. The two meet as long as 0.02 of the height is no more than 18, that is up to a
        // height of 900.
        c.ellipse(x, h * 0.1f, 26, 18, Paint::solid(Colour{255, 220, 140, 255}));
    }
    c.rect(0, h * 0.88f, w, h * 0.12f, Paint::vertical(Colour{60, 45, 30, 255}, Colour{35, 25, 15, 255}, h * 0.88f, h));
}

void ScenePainter::map(Canvas& c) const {
    const auto w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    sky(c, Colour{210, 190, 140, 255}, Colour{190, 160, 110, 255}, 1.0f);
    c.roundRectOutline(6, 6, w - 12, h - 12, 20, 10, Colour{110, 70, 30, 255});
    Dice dice{2024u};
    for (int i = 0; i < 14; ++i)
        c.ellipse(dice.range(0.1f, 0.9f) * w, dice.range(0.1f, 0.9f) * h, dice.range(20, 60), dice.range(14, 40),
                  Paint::solid(Colour{120, 160, 90, 150}));
    c.ellipse(w * 0.78f, h * 0.62f, w * 0.12f, h * 0.06f, Paint::solid(Colour{90, 150, 200, 200}));
    // The trail joins the level spots (image y runs down, the level table's y runs up).
    const Point spots[] = {{190, 130}, {311, 275}, {155, 417}, {342, 605}, {524, 524}};
    // Five spots make four legs, and the 5 has to follow the length of the table. The spots are
    // fixed pixels that do not scale with the canvas; only y is turned over, so (190, 130) on a
    // canvas 640 high becomes (190, 510).
    for (int i = 0; i + 1 < 5; ++i) {
        const Point a{spots[i].x, h - spots[i].y}, b{spots[i + 1].x, h - spots[i + 1].y};
        for (int s = 0; s < 12; ++s) {
            // Twelve dashes to a leg, each 0.05 long in steps of about 0.083, so roughly 60
            // percent is drawn and 40 percent is gap. The last dash ends near 0.97, short of the
            // next spot.
            const float t0 = s / 12.0f, t1 = t0 + 0.05f;
            c.line({a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0}, {a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1}, 8,
                   Colour{130, 80, 40, 255});
        }
    }
    for (int i = 0; i < 6; ++i) {
        const float x = dice.range(0.1f, 0.9f) * w, y = dice.range(0.1f, 0.9f) * h;
        c.polygon({{x, y - 30}, {x + 18, y}, {x - 18, y}}, Paint::solid(Colour{60, 110, 50, 255}));
    }
}

}  // namespace assetgen
