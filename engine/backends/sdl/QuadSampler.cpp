#include "sdl/QuadSampler.h"

#include <algorithm>
#include <cmath>

#include "sdl/FrameBlitter.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

namespace {

std::uint32_t argbOf(Color4B c) {
    return static_cast<std::uint32_t>(c.a) << 24 | static_cast<std::uint32_t>(c.r) << 16 |
           static_cast<std::uint32_t>(c.g) << 8 | c.b;
}

// Picture coordinates in 1/65536 of a pixel: exact enough over any row of a frame (an error of
// half a unit a step is a hundredth of a pixel after a thousand steps), and whole pixels and
// the filter's fraction come out with shifts.
constexpr int FRACTION_BITS = 16;
constexpr double ONE = 65536.0;

// How far between two pixels, in 128ths: seven bits keep every product of a channel
// difference and a fraction inside a signed 16-bit lane.
inline int fractionOf(std::int64_t at) { return static_cast<int>((at >> (FRACTION_BITS - 7)) & 127); }

inline int lerp(int from, int to, int f) { return from + (((to - from) * f) >> 7); }

#if defined(__SSE2__)
// The same sum as between(), for a pixel whose four neighbours all lie inside the picture:
// two pixels of each row read at once.
inline std::uint32_t betweenInside(const std::uint32_t* topLeft, int pitch, int fx, int fy) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(topLeft)), zero);
    const __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(topLeft + pitch)), zero);
    const __m128i down = _mm_add_epi16(top, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(bottom, top), _mm_set1_epi16(static_cast<short>(fy))), 7));
    const __m128i right = _mm_srli_si128(down, 8);
    const __m128i across = _mm_add_epi16(down, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(right, down), _mm_set1_epi16(static_cast<short>(fx))), 7));
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(across, across)));
}
#else
inline std::uint32_t betweenInside(const std::uint32_t* topLeft, int pitch, int fx, int fy) {
    return QuadSampler::between(topLeft[0], topLeft[1], topLeft[pitch], topLeft[pitch + 1], fx, fy);
}
#endif

// Narrows [lo, hi) to take in every x with low <= a + b * x < high, and a pixel to spare on
// each side (the loop tests each pixel itself).
void narrow(double a, double b, double low, double high, double& lo, double& hi) {
    if (std::fabs(b) < 1e-12) {
        if (a <= low || a >= high) hi = lo;
        return;
    }
    double t0 = (low - a) / b, t1 = (high - a) / b;
    if (t0 > t1) std::swap(t0, t1);
    lo = std::max(lo, std::floor(t0));
    hi = std::min(hi, std::ceil(t1) + 1.0);
}

}  // namespace

std::uint32_t QuadSampler::between(std::uint32_t topLeft, std::uint32_t topRight, std::uint32_t bottomLeft,
                                   std::uint32_t bottomRight, int fx, int fy) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        auto channel = [shift](std::uint32_t p) { return static_cast<int>((p >> shift) & 0xFF); };
        const int left = lerp(channel(topLeft), channel(bottomLeft), fy);
        const int right = lerp(channel(topRight), channel(bottomRight), fy);
        out |= static_cast<std::uint32_t>(lerp(left, right, fx)) << shift;
    }
    return out;
}

// Corner 3 is the picture's top left, corner 2 its top right and corner 0 its bottom left; a
// frame point p is o + s * across + t * down, and s and t carry the picture's coordinates
// linearly from one edge to the other, so both are linear in the frame's x and y.
void QuadSampler::draw(const FrameBlitter& blitter, const PixelView& picture, const DrawQuad& quad) {
    if (!picture.pixels || picture.width <= 0 || picture.height <= 0) return;
    const DrawVertex& o = quad.corners[3];
    const DrawVertex& right = quad.corners[2];
    const DrawVertex& bottom = quad.corners[0];
    const double acrossX = right.x - o.x, acrossY = right.y - o.y;
    const double downX = bottom.x - o.x, downY = bottom.y - o.y;
    const double det = acrossX * downY - acrossY * downX;
    if (std::fabs(det) < 1e-9) return;
    const double pw = picture.width, ph = picture.height;
    // The part of the picture the quad shows, in whole pixels as the renderer rounded them.
    const int left = std::clamp(static_cast<int>(std::lround(std::min(o.u, right.u) * pw)), 0, picture.width);
    const int leftEnd = std::clamp(static_cast<int>(std::lround(std::max(o.u, right.u) * pw)), 0, picture.width);
    const int top = std::clamp(static_cast<int>(std::lround(std::min(o.v, bottom.v) * ph)), 0, picture.height);
    const int topEnd = std::clamp(static_cast<int>(std::lround(std::max(o.v, bottom.v) * ph)), 0, picture.height);
    const int w = leftEnd - left, h = topEnd - top;
    if (w <= 0 || h <= 0) return;

    // The picture's x and y (less half a pixel, where the filter reads from, and relative to
    // the part) at the frame's pixel centre (x + 0.5, y + 0.5): u0 + ux * x + uy * y.
    const double du = (right.u - o.u) * pw, dv = (bottom.v - o.v) * ph;
    const double ux = du * downY / det, uy = -du * downX / det;
    const double vx = -dv * acrossY / det, vy = dv * acrossX / det;
    const double u0 = o.u * pw - left - 0.5 + ux * (0.5 - o.x) + uy * (0.5 - o.y);
    const double v0 = o.v * ph - top - 0.5 + vx * (0.5 - o.x) + vy * (0.5 - o.y);

    const SDL_Rect& clip = blitter.clip();
    float minY = o.y, maxY = o.y;
    for (const DrawVertex& c : quad.corners) {
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    const int y0 = std::max(clip.y, static_cast<int>(std::floor(minY)) - 1);
    const int y1 = std::min(clip.y + clip.h, static_cast<int>(std::ceil(maxY)) + 1);
    const std::uint32_t tint = argbOf(quad.corners[0].color);
    const std::uint32_t* part = picture.pixels + static_cast<std::ptrdiff_t>(top) * picture.pitch + left;
    const int pitch = picture.pitch;
    // Past its edge the part reads as its edge pixel, as a texture clamped to its edge does.
    auto at = [&](int x, int y) {
        return part[static_cast<std::ptrdiff_t>(std::clamp(y, 0, h - 1)) * pitch + std::clamp(x, 0, w - 1)];
    };
    const auto stepU = static_cast<std::int64_t>(std::llround(ux * ONE));
    const auto stepV = static_cast<std::int64_t>(std::llround(vx * ONE));
    // A frame pixel is drawn when its centre lies inside the quad, so quads that share an
    // edge share out its pixels, with neither a gap nor a pixel blended twice.
    const std::int64_t half = std::int64_t{1} << (FRACTION_BITS - 1);
    const std::int64_t uEnd = (static_cast<std::int64_t>(w) << FRACTION_BITS) - half;
    const std::int64_t vEnd = (static_cast<std::int64_t>(h) << FRACTION_BITS) - half;

    for (int y = y0; y < y1; ++y) {
        const double rowU = u0 + uy * y, rowV = v0 + vy * y;
        double lo = clip.x, hi = clip.x + clip.w;
        narrow(rowU, ux, -0.5, w - 0.5, lo, hi);
        narrow(rowV, vx, -0.5, h - 0.5, lo, hi);
        if (hi <= lo) continue;
        const int x0 = static_cast<int>(lo), count = static_cast<int>(hi) - x0;
        if (row_.size() < static_cast<std::size_t>(count)) row_.resize(static_cast<std::size_t>(count));
        auto su = static_cast<std::int64_t>(std::llround((rowU + ux * x0) * ONE));
        auto sv = static_cast<std::int64_t>(std::llround((rowV + vx * x0) * ONE));
        for (int i = 0; i < count; ++i, su += stepU, sv += stepV) {
            std::uint32_t& out = row_[static_cast<std::size_t>(i)];
            if (su < -half || su >= uEnd || sv < -half || sv >= vEnd) {
                out = 0;
                continue;
            }
            const auto ix = static_cast<int>(su >> FRACTION_BITS), iy = static_cast<int>(sv >> FRACTION_BITS);
            const int fx = fractionOf(su), fy = fractionOf(sv);
            if (static_cast<unsigned>(ix) < static_cast<unsigned>(w - 1) && static_cast<unsigned>(iy) < static_cast<unsigned>(h - 1))
                out = betweenInside(part + static_cast<std::ptrdiff_t>(iy) * pitch + ix, pitch, fx, fy);
            else
                out = between(at(ix, iy), at(ix + 1, iy), at(ix, iy + 1), at(ix + 1, iy + 1), fx, fy);
        }
        blitter.blendRowAt(y, x0, row_.data(), count, tint);
    }
}

}  // namespace eng
