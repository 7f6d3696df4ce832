// The software frame's sampled pictures against what the page's GL draws for the same quad:
// a frame pixel is drawn when its centre lies inside the quad as it lands on the frame, and
// takes the picture between the four texels nearest to the place its centre maps back to,
// read past the part's edge into the picture around it and clamped only at the picture's
// own edge. The GL below is a plain model of those rules, a pixel at a time in doubles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "eng/DrawList.h"
#include "sdl/FrameBlitter.h"
#include "sdl/QuadSampler.h"

namespace {

constexpr int PW = 24, PH = 18;  // the picture: an atlas page
constexpr int BOX_W = 64, BOX_H = 48;

// An atlas page: a part at (5, 4) of 10 by 8 pixels whose every pixel differs sharply from
// its neighbours (a place off by half a pixel shows), two clear pixels around it, and a solid
// red neighbour beyond them that must never bleed in.
const eng::PixelRect PART{5, 4, 10, 8};

std::vector<std::uint32_t> atlas() {
    std::vector<std::uint32_t> page(PW * PH, 0u);
    for (int y = 0; y < PH; ++y)
        for (int x = 0; x < PW; ++x) {
            const bool inPart = x >= PART.x && x < PART.x + PART.w && y >= PART.y && y < PART.y + PART.h;
            const bool red = x >= PART.x + PART.w + 2;
            if (inPart) {
                const auto i = static_cast<std::uint32_t>((x - PART.x) + (y - PART.y) * PART.w);
                const std::uint32_t r = (i * 53) % 256, g = (i * 97 + 40) % 256, b = ((x + y) % 2) * 200 + 30;
                const std::uint32_t a = 255 - ((x * 31 + y * 17) % 4) * 40;
                page[static_cast<std::size_t>(y * PW + x)] = a << 24 | r << 16 | g << 8 | b;
            } else if (red) {
                page[static_cast<std::size_t>(y * PW + x)] = 0xFFFF0000u;
            }
        }
    return page;
}

struct Vec {
    double x, y;
};

// The quad the renderer makes for the part with its top left corner at `o` and its top and
// left edges along `across` and `down` (in frame pixels, y down).
eng::DrawQuad quadOf(Vec o, Vec across, Vec down) {
    const auto u0 = static_cast<float>(PART.x) / PW, u1 = static_cast<float>(PART.x + PART.w) / PW;
    const auto v0 = static_cast<float>(PART.y) / PH, v1 = static_cast<float>(PART.y + PART.h) / PH;
    auto at = [&](double s, double t, float u, float v) {
        return eng::DrawVertex{static_cast<float>(o.x + s * across.x + t * down.x),
                               static_cast<float>(o.y + s * across.y + t * down.y), eng::Color4B(255, 255, 255, 255), u,
                               v};
    };
    eng::DrawQuad quad;
    quad.corners[0] = at(0, 1, u0, v1);
    quad.corners[1] = at(1, 1, u1, v1);
    quad.corners[2] = at(1, 0, u1, v0);
    quad.corners[3] = at(0, 0, u0, v0);
    const double w = std::hypot(across.x, across.y), h = std::hypot(down.x, down.y);
    quad.upright = std::fabs(across.x * down.x + across.y * down.y) <= 1e-3 * w * h;
    eng::DrawCopy& copy = quad.copy;
    copy.src = PART;
    copy.w = static_cast<float>(w);
    copy.h = static_cast<float>(h);
    copy.x = static_cast<float>(o.x + (across.x + down.x) / 2 - w / 2);
    copy.y = static_cast<float>(o.y + (across.y + down.y) / 2 - h / 2);
    copy.angle = std::atan2(across.y, across.x) * 180.0 / 3.14159265358979323846;
    copy.flipY = -across.y * down.x + across.x * down.y < 0;
    return quad;
}

// The model: the pixel GL draws at frame pixel (x, y), or nothing.
std::optional<std::uint32_t> glPixel(const std::vector<std::uint32_t>& page, const eng::DrawQuad& given, int x, int y) {
    const eng::DrawQuad quad = eng::placedOnPixels(given);
    const eng::DrawVertex &o = quad.corners[3], &r = quad.corners[2], &b = quad.corners[0];
    const double ax = r.x - o.x, ay = r.y - o.y, dx = b.x - o.x, dy = b.y - o.y;
    const double det = ax * dy - ay * dx;
    const double px = x + 0.5 - o.x, py = y + 0.5 - o.y;
    const double s = (px * dy - py * dx) / det, t = (ax * py - ay * px) / det;
    if (s < 0 || s >= 1 || t < 0 || t >= 1) return std::nullopt;
    const double u = (o.u + s * (r.u - o.u)) * PW - 0.5, v = (o.v + t * (b.v - o.v)) * PH - 0.5;
    const int ix = static_cast<int>(std::floor(u)), iy = static_cast<int>(std::floor(v));
    const double fx = u - ix, fy = v - iy;
    auto texel = [&](int tx, int ty) {
        return page[static_cast<std::size_t>(std::clamp(ty, 0, PH - 1) * PW + std::clamp(tx, 0, PW - 1))];
    };
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        auto c = [&](int tx, int ty) { return static_cast<double>((texel(tx, ty) >> shift) & 0xFF); };
        const double top = c(ix, iy) + fx * (c(ix + 1, iy) - c(ix, iy));
        const double bottom = c(ix, iy + 1) + fx * (c(ix + 1, iy + 1) - c(ix, iy + 1));
        out |= static_cast<std::uint32_t>(std::lround(top + fy * (bottom - top))) << shift;
    }
    return out;
}

struct Case {
    const char* name;
    Vec o, across, down;
};

class QuadSamplerTest : public ::testing::TestWithParam<Case> {};

// Every pixel of the box against the model: the same pixels drawn, each within the rounding
// of the filter's 128 steps between two texels (a channel or two, where a texel's neighbours
// differ by up to 255), and never a trace of the red neighbour.
TEST_P(QuadSamplerTest, SamplesLandWhereTheirGlDrawsThem) {
    const std::vector<std::uint32_t> page = atlas();
    const eng::PixelView picture{page.data(), PW, PH, PW};
    const Case& c = GetParam();
    const eng::DrawQuad quad = quadOf(c.o, c.across, c.down);
    for (const bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "wide" : "narrow");
        eng::FrameBlitter::useWideBlend = wide;
        std::vector<std::uint32_t> box(BOX_W * BOX_H, 0u);
        eng::QuadSampler().sample(box.data(), BOX_W, BOX_H, picture, quad);
        eng::FrameBlitter::useWideBlend = true;
        int drawn = 0, misplaced = 0, off = 0, worst = 0;
        for (int y = 0; y < BOX_H; ++y)
            for (int x = 0; x < BOX_W; ++x) {
                const std::uint32_t got = box[static_cast<std::size_t>(y * BOX_W + x)];
                const std::optional<std::uint32_t> want = glPixel(page, quad, x, y);
                if (!want) {
                    misplaced += got != 0;
                    continue;
                }
                ++drawn;
                int most = 0;
                for (int shift = 0; shift < 32; shift += 8)
                    most = std::max(most, std::abs(static_cast<int>((got >> shift) & 0xFF) -
                                                   static_cast<int>((*want >> shift) & 0xFF)));
                worst = std::max(worst, most);
                off += most > 4;
                EXPECT_FALSE((got & 0x00FF0000u) > 0x00F00000u && (got & 0xFFFFu) == 0u && (got >> 24) > 0xF0u)
                    << "red at " << x << "," << y;
            }
        EXPECT_GE(drawn, 6);
        EXPECT_EQ(misplaced, 0) << "pixels drawn outside the quad";
        EXPECT_EQ(off, 0) << "pixels of " << drawn << " off by more than 4; the worst by " << worst;
    }
}

const Case CASES[] = {
    // Upright pictures land on whole pixels, as the page puts them.
    {"StretchedAtAFraction", {3.3, 2.6}, {27.3, 0}, {0, 15.2}},
    {"StretchedFourTimes", {1.7, 0.45}, {40.4, 0}, {0, 32.2}},
    {"MirroredAndStretched", {40.6, 5.2}, {-31.5, 0}, {0, 19.7}},
    {"HalfTurned", {45.2, 33.9}, {-25.1, 0}, {0, -17.4}},
    {"ShrunkToAThird", {10.4, 12.3}, {3.6, 0}, {0, 2.9}},
    // Turned and skewed ones keep their exact corners.
    {"Turned", {20.3, 2.2}, {22.5, 13.0}, {-8.0, 13.86}},
    {"QuarterTurned", {40.5, 6.25}, {0, 25.3}, {-16.1, 0}},
    {"Skewed", {8.6, 9.1}, {30.2, 6.3}, {9.4, 20.7}},
};
INSTANTIATE_TEST_SUITE_P(Quads, QuadSamplerTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Where a quad lands, the same rule for the desktop and the page: upright pictures on whole
// pixels (a plain copy at its corner and size cut to integers, a stretched one in the box a
// pixel wider all round that the desktop keeps it made in), turned ones where they are.
TEST(PlacedOnPixelsTest, UprightPicturesLandOnWholePixelsAndTurnedOnesWhereTheyAre) {
    struct Place {
        const char* name;
        Vec o, across, down;
        float x0, y0, x1, y1;  // the corners landed on: top left, bottom right
    };
    const Place places[] = {
        // 10 by 8 at its own size: cut to (3, 2), the size kept.
        {"plain", {3.7, 2.2}, {10, 0}, {0, 8}, 3, 2, 13, 10},
        // 27.3 by 15.2 (27.25 by 15.25 in quarters): boxes of 30 by 18 about the centre
        // (16.95, 10.2), their corners cut to (1, 1), the picture a pixel in, 27 by 15.
        {"stretched", {3.3, 2.6}, {27.3, 0}, {0, 15.2}, 2, 2, 29, 17},
        // The same box for a picture turned half round: its top left is the box's bottom right.
        {"half turned", {30.6, 17.8}, {-27.3, 0}, {0, -15.2}, 29, 17, 2, 2},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        const eng::DrawQuad landed = eng::placedOnPixels(quadOf(p.o, p.across, p.down));
        EXPECT_FLOAT_EQ(landed.corners[3].x, p.x0);
        EXPECT_FLOAT_EQ(landed.corners[3].y, p.y0);
        EXPECT_FLOAT_EQ(landed.corners[1].x, p.x1);
        EXPECT_FLOAT_EQ(landed.corners[1].y, p.y1);
    }
    const eng::DrawQuad turned = quadOf({20.3, 2.2}, {22.5, 13.0}, {-8.0, 13.86});
    const eng::DrawQuad landed = eng::placedOnPixels(turned);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(landed.corners[k].x, turned.corners[k].x);
        EXPECT_EQ(landed.corners[k].y, turned.corners[k].y);
    }
}

}  // namespace
