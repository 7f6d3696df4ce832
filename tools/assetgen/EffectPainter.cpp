#include "EffectPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace assetgen {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A star of `points` spikes with the given outer and inner radii, stretched along x.
std::vector<Point> burst(float cx, float cy, float outer, float inner, int points, float stretch, float turn) {
    std::vector<Point> pts;
    for (int i = 0; i < 2 * points; ++i) {
        const float a = turn + static_cast<float>(i) * kPi / static_cast<float>(points);
        const float r = i % 2 ? inner : outer * (0.75f + 0.25f * std::fabs(std::cos(a)));
        pts.push_back({cx + r * std::cos(a) * stretch, cy + r * std::sin(a)});
    }
    return pts;
}

}  // namespace

bool EffectPainter::paint(Canvas& c, const std::string& s, float x, float y, float w, float h, Colour col) {
    const float cx = x + w / 2, cy = y + h / 2, m = std::min(w, h);
    const Colour white{255, 255, 250, 255};
    if (s == "muzzle") {
        // Fire leaving a barrel that points right: a long spike ahead, short ones round it.
        c.glow(cx, cy, m * 0.5f, col.withAlpha(200));
        c.polygon(burst(cx, cy, m * 0.48f, m * 0.16f, 7, 1.0f, 0), Paint::solid(col));
        c.polygon({{cx - m * 0.1f, cy - m * 0.12f}, {x + w, cy}, {cx - m * 0.1f, cy + m * 0.12f}}, Paint::solid(col.shade(0.3f)));
        c.ellipse(cx, cy, m * 0.16f, m * 0.13f, Paint::solid(white));
    } else if (s == "spark") {
        // A shot striking home: a hot star with a white heart, ringed in dark so it reads on
        // the pale sand by day as well as on the night road.
        c.glow(cx, cy, m * 0.5f, col.withAlpha(230));
        const std::vector<Point> star = burst(cx, cy, m * 0.48f, m * 0.16f, 6, 1.0f, 0.25f);
        c.polygon(star, Paint::solid(col));
        c.polygonOutline(star, std::max(1.5f, m * 0.035f), Colour{150, 50, 10, 230});
        c.polygon(burst(cx, cy, m * 0.3f, m * 0.1f, 6, 1.0f, 0.25f + kPi / 6), Paint::solid(white));
        c.ellipse(cx, cy, m * 0.12f, m * 0.12f, Paint::solid(white));
    } else if (s == "fireball") {
        // White-hot in the middle, through yellow and orange to a ragged red rim.
        c.polygon(burst(cx, cy, m * 0.5f, m * 0.36f, 11, 1.0f, 0.1f), Paint::solid(Colour{200, 40, 20, 230}));
        c.fillPath(
            [=](cairo_t* cr) { cairo_arc(cr, cx, cy, m * 0.42f, 0, 2 * kPi); },
            Paint::solid(Colour{250, 120, 30, 255}));
        c.glow(cx, cy, m * 0.4f, Colour{255, 230, 120, 255});
        c.ellipse(cx, cy, m * 0.14f, m * 0.14f, Paint::solid(white));
    } else if (s == "flame") {
        c.polygon({{x + w * 0.5f, y}, {x + w * 0.9f, y + h * 0.7f}, {x + w * 0.5f, y + h}, {x + w * 0.1f, y + h * 0.7f}},
                  Paint::vertical(Colour{255, 240, 150, 255}, col, y, y + h));
    } else if (s == "smoke_puff") {
        // A dark, soft cloud: three round lumps, lighter where the fire lights it from below.
        for (const auto& [dx, dy, r] : {std::array<float, 3>{-0.18f, 0.05f, 0.3f}, {0.15f, 0.02f, 0.32f}, {0.0f, -0.15f, 0.3f}})
            c.ellipse(cx + dx * m, cy + dy * m, r * m, r * m,
                      Paint::vertical(col.shade(0.15f).withAlpha(220), col.shade(-0.3f).withAlpha(220), cy - m * 0.45f, cy + m * 0.4f));
        c.ellipse(cx, cy + m * 0.22f, m * 0.3f, m * 0.1f, Paint::solid(Colour{255, 140, 40, 90}));
    } else if (s == "ice_crust") {
        // A shell of ice round a frozen zombie: see-through blue, hard facets, a frosty rim.
        const std::vector<Point> shell{{x + w * 0.1f, y + h}, {x + w * 0.02f, y + h * 0.35f}, {x + w * 0.2f, y + h * 0.08f},
                                       {x + w * 0.55f, y},     {x + w * 0.9f, y + h * 0.12f},  {x + w, y + h * 0.5f},
                                       {x + w * 0.92f, y + h}};
        c.polygon(shell, Paint::vertical(Colour{200, 240, 255, 150}, Colour{110, 180, 230, 170}, y, y + h));
        c.polygonOutline(shell, std::max(2.0f, m * 0.04f), Colour{240, 252, 255, 230});
        for (const auto& [ax, ay, bx, by] : {std::array<float, 4>{0.25f, 0.15f, 0.4f, 0.5f}, {0.6f, 0.1f, 0.75f, 0.4f},
                                              {0.3f, 0.6f, 0.5f, 0.85f}, {0.7f, 0.55f, 0.82f, 0.8f}})
            c.line({x + w * ax, y + h * ay}, {x + w * bx, y + h * by}, std::max(2.0f, m * 0.05f), Colour{255, 255, 255, 170});
    } else if (s == "armed_ring") {
        // An armed power-up: a thick bright ring round its button with a halo fading outwards;
        // the middle stays open so the button's own picture shows.
        for (int i = 0; i < 6; ++i) {
            const float r = m * (0.5f - 0.02f * static_cast<float>(i));
            c.ellipseOutline(cx, cy, r, r, m * 0.02f, col.withAlpha(static_cast<std::uint8_t>(40 + 30 * i)));
        }
        c.ellipseOutline(cx, cy, m * 0.39f, m * 0.39f, m * 0.07f, col.shade(0.3f));
        c.ellipseOutline(cx, cy, m * 0.36f, m * 0.36f, m * 0.025f, white);
    } else {
        return false;
    }
    return true;
}

}  // namespace assetgen
