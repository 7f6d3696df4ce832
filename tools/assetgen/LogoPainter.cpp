/*
 * Draws the title art with every layout position taken as a fraction of the given box or canvas,
 * so one routine serves many sizes. Each method paints from back to front, and later calls cover
 * earlier ones, so the order of the drawing calls is part of the picture. The word mark fills a
 * box chosen by the caller, while the icon and the backdrop take their size from the canvas
 * itself.
 */
#include "LogoPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace assetgen {

namespace {

const Colour kBlood{190, 20, 20, 255};
const Colour kBone{240, 232, 210, 255};
const Colour kInk{20, 10, 10, 255};

}  // namespace

void LogoPainter::wordMark(Canvas& c, float x, float y, float w, float h) const {
    const float cx = x + w / 2;
    text_.draw(c, "ZOMBIE", cx, y + h * 0.33f, w * 0.98f, h * 0.62f, kBlood.shade(0.15f), kInk);
    // Blood runs off the foot of the first word.
    const float foot = y + h * 0.58f;
    const float drips[] = {0.16f, 0.29f, 0.47f, 0.63f, 0.8f};
    for (int i = 0; i < 5; ++i) {
        // The remainder varies the drip lengths without a second table: for i from 0 to 4 it gives
        // 0, 1, 2, 0, 1, so the drips are 0.06, 0.11, 0.16, 0.06 and 0.11 of the height.
        const float dx = x + w * drips[i], len = h * (0.06f + 0.05f * static_cast<float>((i * 7) % 3));
        // Starts a little above the foot so the drip overlaps the letters and no gap shows. The
        // drop below is centred on the drip's lower end.
        c.roundRect(dx - w * 0.008f, foot - h * 0.04f, w * 0.016f, len + h * 0.04f, w * 0.008f, Paint::solid(kBlood));
        c.ellipse(dx, foot + len, w * 0.013f, w * 0.016f, Paint::solid(kBlood));
    }
    text_.draw(c, "DEFENCE", cx, y + h * 0.82f, w * 0.7f, h * 0.3f, kBone, kInk);
}

void LogoPainter::appIcon(Canvas& c) const {
    // The shorter side sets the scale, so on an oblong canvas the icon keeps its proportions and
    // sits at the top left.
    const auto s = static_cast<float>(std::min(c.width(), c.height()));
    const float m = s / 2;
    // A rounded square of night, a blood-red rim, a zombie's face, cross-hairs over it.
    c.roundRect(0, 0, s, s, s * 0.2f, Paint::vertical(Colour{40, 20, 60, 255}, Colour{10, 6, 20, 255}, 0, s));
    c.glow(m, m * 0.9f, s * 0.55f, Colour{120, 200, 255, 90});
    c.roundRectOutline(0, 0, s, s, s * 0.2f, std::max(1.0f, s * 0.04f), kBlood);
    const Colour skin{140, 185, 100, 255};
    c.ellipse(m, m * 1.08f, s * 0.3f, s * 0.34f, Paint::vertical(skin.shade(0.2f), skin.shade(-0.3f), m * 0.7f, s * 0.9f));
    c.ellipseOutline(m, m * 1.08f, s * 0.3f, s * 0.34f, std::max(1.0f, s * 0.025f), skin.shade(-0.65f));
    for (float ex : {-0.12f, 0.12f}) {
        c.ellipse(m + ex * s, m * 0.98f, s * 0.075f, s * 0.075f, Paint::solid(Colour{250, 240, 120, 255}));
        c.ellipse(m + ex * s, m * 0.98f, s * 0.03f, s * 0.03f, Paint::solid(Colour{200, 20, 20, 255}));
    }
    c.roundRect(m - s * 0.14f, m * 1.4f, s * 0.28f, s * 0.07f, s * 0.02f, Paint::solid(kInk));
    for (float tx : {-0.08f, 0.0f, 0.08f})
        c.rect(m + tx * s - s * 0.02f, m * 1.4f, s * 0.04f, s * 0.03f, Paint::solid(kBone));
    const Colour sight{255, 60, 50, 255};
    // At least one pixel, so the sight does not fade out on the smallest icons.
    const float t = std::max(1.0f, s * 0.03f);
    c.ellipseOutline(m, m, s * 0.4f, s * 0.4f, t, sight);
    // Each row holds the two ends of one tick as fractions of the side. The ring spans 0.1 to 0.9,
    // so a tick from 0.04 to 0.22 crosses it.
    for (const auto& [ax, ay, bx, by] : {std::array<float, 4>{0.5f, 0.04f, 0.5f, 0.22f}, {0.5f, 0.78f, 0.5f, 0.96f},
                                          {0.04f, 0.5f, 0.22f, 0.5f}, {0.78f, 0.5f, 0.96f, 0.5f}})
        c.line({ax * s, ay * s}, {bx * s, by * s}, t, sight);
}

void LogoPainter::backdrop(Canvas& c) const {
    const auto w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.rect(0, 0, w, h, Paint::vertical(Colour{14, 18, 48, 255}, Colour{70, 30, 50, 255}, 0, h * 0.75f));
    // A fixed start repeats the same sequence on each run. Stars and buildings draw from it in
    // turn, so changing the number of stars also changes the skyline.
    std::uint32_t seed = 2027u;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly, so the result runs from 0 up to but not including
        // 1.
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 90; ++i) {
        const float r = 0.6f + next() * 1.4f;
        // None on the top rows: a tall window draws the top row out over the margin above.
        c.ellipse(next() * w, h * 0.02f + next() * h * 0.48f, r, r, Paint::solid(Colour{255, 255, 235, static_cast<std::uint8_t>(120 + next() * 135)}));
    }
    // The moon, low and large.
    const float mx = w * 0.5f, my = h * 0.42f, mr = h * 0.26f;
    c.glow(mx, my, mr * 2.6f, Colour{180, 200, 255, 80});
    c.ellipse(mx, my, mr, mr, Paint::vertical(Colour{255, 252, 235, 255}, Colour{225, 220, 205, 255}, my - mr, my + mr));
    c.ellipse(mx - mr * 0.35f, my - mr * 0.2f, mr * 0.2f, mr * 0.17f, Paint::solid(Colour{215, 210, 195, 255}));
    c.ellipse(mx + mr * 0.3f, my + mr * 0.35f, mr * 0.14f, mr * 0.12f, Paint::solid(Colour{220, 214, 200, 255}));
    // A black skyline, then the hill of the graveyard in front.
    const Colour black{12, 10, 18, 255};
    float x = 0;
    for (int i = 0; x < w; ++i) {
        const float bw = w * (0.04f + next() * 0.05f), bh = h * (0.1f + next() * 0.2f);
        // The base reaches down to 0.82 of the height. The hill's edge is at about 0.80 even at
        // the sides of the canvas, so it hides the foot of each building.
        c.rect(x, h * 0.72f - bh, bw, bh + h * 0.1f, Paint::solid(black));
        x += bw;
    }
    c.ellipse(w * 0.5f, h * 1.1f, w * 0.75f, h * 0.4f, Paint::solid(Colour{22, 28, 20, 255}));
    for (int i = 0; i < 8; ++i) {
        const float gx = w * (0.08f + 0.12f * i), gy = h * (0.82f + 0.04f * static_cast<float>(i % 3));
        c.roundRect(gx, gy - h * 0.06f, h * 0.05f, h * 0.07f, h * 0.02f, Paint::solid(Colour{60, 62, 70, 255}));
    }
}

}  // namespace assetgen
