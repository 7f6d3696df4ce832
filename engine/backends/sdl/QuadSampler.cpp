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
constexpr std::int64_t HALF = std::int64_t{1} << (FRACTION_BITS - 1);

// How far between two pixels, in 128ths: seven bits keep every product of a channel
// difference and a fraction inside a signed 16-bit lane.
inline int fractionOf(std::int64_t at) { return static_cast<int>((at >> (FRACTION_BITS - 7)) & 127); }

// Rounded to the nearest, as GL's filter is: cut down, every step lost half a level on
// average and a stretched picture came out a level or more darker than the page's.
constexpr int ROUNDING = 64;
inline int lerp(int from, int to, int f) { return from + (((to - from) * f + ROUNDING) >> 7); }

#if defined(__SSE2__)
// The same in each 16-bit lane.
inline __m128i lerpLanes(__m128i from, __m128i to, __m128i f) {
    const __m128i scaled = _mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(to, from), f), _mm_set1_epi16(ROUNDING));
    return _mm_add_epi16(from, _mm_srai_epi16(scaled, 7));
}
#endif

#if defined(__SSE2__)
// The same sum as between(), for a pixel whose four neighbours all lie inside the picture:
// two pixels of each row read at once.
inline std::uint32_t betweenInside(const std::uint32_t* topLeft, int pitch, int fx, int fy) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(topLeft)), zero);
    const __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(topLeft + pitch)), zero);
    const __m128i down = lerpLanes(top, bottom, _mm_set1_epi16(static_cast<short>(fy)));
    const __m128i right = _mm_srli_si128(down, 8);
    const __m128i across = lerpLanes(down, right, _mm_set1_epi16(static_cast<short>(fx)));
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(across, across)));
}
#else
inline std::uint32_t betweenInside(const std::uint32_t* topLeft, int pitch, int fx, int fy) {
    return QuadSampler::between(topLeft[0], topLeft[1], topLeft[pitch], topLeft[pitch + 1], fx, fy);
}
#endif

// Whole numbers below and above without a call into the maths library, for values well inside
// the range of an int64 (frame and picture coordinates).
inline double floorOf(double v) {
    const auto t = static_cast<double>(static_cast<std::int64_t>(v));
    return t > v ? t - 1.0 : t;
}
inline double ceilOf(double v) { return -floorOf(-v); }

// A coordinate in 1/65536 of a pixel, rounded.
inline std::int64_t fixed(double v) { return static_cast<std::int64_t>(floorOf(v * ONE + 0.5)); }

// One of the picture's coordinates along a frame row: a + b * x, and 1 / b (0 when b is).
struct Along {
    double a, b, inverse;
};

inline double inverseOf(double b) { return std::fabs(b) < 1e-12 ? 0.0 : 1.0 / b; }

// Narrows [lo, hi) to take in every x with low <= a + b * x < high, and a pixel to spare on
// each side (the loop tests each pixel itself).
void narrow(const Along& c, double low, double high, double& lo, double& hi) {
    if (c.inverse == 0.0) {
        if (c.a <= low || c.a >= high) hi = lo;
        return;
    }
    double t0 = (low - c.a) * c.inverse, t1 = (high - c.a) * c.inverse;
    if (t0 > t1) std::swap(t0, t1);
    // Kept near [lo, hi) before whole numbers are taken of them.
    t0 = std::clamp(t0, lo - 2.0, hi + 2.0);
    t1 = std::clamp(t1, lo - 2.0, hi + 2.0);
    lo = std::max(lo, floorOf(t0));
    hi = std::min(hi, ceilOf(t1) + 1.0);
}

// Narrows [lo, hi) to the x with low <= a + b * x < high and a pixel to spare on each side.
void within(const Along& c, double low, double high, double& lo, double& hi) {
    if (c.inverse == 0.0) {
        if (c.a < low + 1e-3 || c.a > high - 1e-3) hi = lo;
        return;
    }
    double t0 = (low - c.a) * c.inverse, t1 = (high - c.a) * c.inverse;
    if (t0 > t1) std::swap(t0, t1);
    // Kept near [lo, hi) before whole numbers are taken of them.
    t0 = std::clamp(t0, lo - 2.0, hi + 2.0);
    t1 = std::clamp(t1, lo - 2.0, hi + 2.0);
    lo = std::max(lo, ceilOf(t0) + 1.0);
    hi = std::min(hi, floorOf(t1));
}

// The samples of a run of pixels whose neighbours all lie inside the part, one at a time.
void sampleInsideNarrow(const std::uint32_t* part, int pitch, std::int64_t su, std::int64_t sv, std::int64_t stepU,
                        std::int64_t stepV, std::uint32_t* out, int count) {
    for (int i = 0; i < count; ++i, su += stepU, sv += stepV) {
        const auto ix = static_cast<int>(su >> FRACTION_BITS), iy = static_cast<int>(sv >> FRACTION_BITS);
        out[i] = betweenInside(part + static_cast<std::ptrdiff_t>(iy) * pitch + ix, pitch, fractionOf(su), fractionOf(sv));
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
#define ZD_WIDE_SAMPLE 1
#include <immintrin.h>

// The same with the fraction given in 32768ths (f << 8): the multiply's own rounding,
// ((d * f << 8) + 16384) >> 15, is exactly (d * f + 64) >> 7, in one instruction.
__attribute__((target("avx2"))) inline __m256i lerpLanes(__m256i from, __m256i to, __m256i fShifted) {
    return _mm256_add_epi16(from, _mm256_mulhrs_epi16(_mm256_sub_epi16(to, from), fShifted));
}

// The same, two pixels at a time in the two halves of a 256-bit register, for processors that
// have them; the sums are those of betweenInside, so both give the same bytes.
__attribute__((target("avx2"))) void sampleInsideWide(const std::uint32_t* part, int pitch, std::int64_t su,
                                                      std::int64_t sv, std::int64_t stepU, std::int64_t stepV,
                                                      std::uint32_t* out, int count) {
    int i = 0;
    for (; i + 2 <= count; i += 2, su += 2 * stepU, sv += 2 * stepV) {
        const std::int64_t qu = su + stepU, qv = sv + stepV;
        const std::uint32_t* p = part + static_cast<std::ptrdiff_t>(sv >> FRACTION_BITS) * pitch + (su >> FRACTION_BITS);
        const std::uint32_t* q = part + static_cast<std::ptrdiff_t>(qv >> FRACTION_BITS) * pitch + (qu >> FRACTION_BITS);
        auto two = [](const std::uint32_t* at) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at)); };
        const __m256i top = _mm256_cvtepu8_epi16(_mm_unpacklo_epi64(two(p), two(q)));
        const __m256i bottom = _mm256_cvtepu8_epi16(_mm_unpacklo_epi64(two(p + pitch), two(q + pitch)));
        const __m256i fy = _mm256_set_m128i(_mm_set1_epi16(static_cast<short>(fractionOf(qv) << 8)),
                                            _mm_set1_epi16(static_cast<short>(fractionOf(sv) << 8)));
        const __m256i fx = _mm256_set_m128i(_mm_set1_epi16(static_cast<short>(fractionOf(qu) << 8)),
                                            _mm_set1_epi16(static_cast<short>(fractionOf(su) << 8)));
        const __m256i down = lerpLanes(top, bottom, fy);
        const __m256i right = _mm256_srli_si256(down, 8);
        const __m256i across = lerpLanes(down, right, fx);
        const __m256i packed = _mm256_packus_epi16(across, across);
        out[i] = static_cast<std::uint32_t>(_mm256_extract_epi32(packed, 0));
        out[i + 1] = static_cast<std::uint32_t>(_mm256_extract_epi32(packed, 4));
    }
    sampleInsideNarrow(part, pitch, su, sv, stepU, stepV, out + i, count - i);
}
#endif

void sampleInside(const std::uint32_t* part, int pitch, std::int64_t su, std::int64_t sv, std::int64_t stepU,
                  std::int64_t stepV, std::uint32_t* out, int count) {
    if (count <= 0) return;
#if defined(ZD_WIDE_SAMPLE)
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide && FrameBlitter::useWideBlend) return sampleInsideWide(part, pitch, su, sv, stepU, stepV, out, count);
#endif
    sampleInsideNarrow(part, pitch, su, sv, stepU, stepV, out, count);
}

// Each frame column's pixel (`columns` a multiple of four): the step of the way between its
// two blended pixels, two at a time.
void acrossNarrow(const std::int16_t* blended, const int* lefts, const int* rights, const std::uint64_t* steps,
                  std::uint32_t* out, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; i += 2) {
#if defined(__SSE2__)
        auto pixel = [&](int at) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(blended + 4 * at)); };
        const __m128i a = _mm_unpacklo_epi64(pixel(lefts[i]), pixel(lefts[i + 1]));
        const __m128i b = _mm_unpacklo_epi64(pixel(rights[i]), pixel(rights[i + 1]));
        const __m128i f = _mm_srli_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(steps + i)), 8);
        const __m128i mixed = lerpLanes(a, b, f);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(mixed, mixed));
#else
        for (std::size_t k = i; k < i + 2; ++k) {
            const std::int16_t* left = blended + 4 * lefts[k];
            const std::int16_t* right = blended + 4 * rights[k];
            const int f = static_cast<int>((steps[k] >> 8) & 0xFF);
            std::uint32_t pixel = 0;
            for (int c = 0; c < 4; ++c) pixel |= static_cast<std::uint32_t>(lerp(left[c], right[c], f)) << (8 * c);
            out[k] = pixel;
        }
#endif
    }
}

#if defined(ZD_WIDE_SAMPLE)
// Four columns that read the same two pixels in one go: the same sums, so the same bytes.
__attribute__((target("avx2"))) void acrossWide(const std::int16_t* blended, const int* lefts, const int* rights,
                                                const std::uint64_t* steps, const std::uint8_t* sameFour,
                                                std::uint32_t* out, std::size_t columns) {
    for (std::size_t i = 0; i < columns; i += 4) {
        auto pixel = [&](int at) { return *reinterpret_cast<const long long*>(blended + 4 * at); };
        __m256i a, b;
        if (sameFour[i / 4]) {
            a = _mm256_set1_epi64x(pixel(lefts[i]));
            b = _mm256_set1_epi64x(pixel(rights[i]));
        } else {
            a = _mm256_set_epi64x(pixel(lefts[i + 3]), pixel(lefts[i + 2]), pixel(lefts[i + 1]), pixel(lefts[i]));
            b = _mm256_set_epi64x(pixel(rights[i + 3]), pixel(rights[i + 2]), pixel(rights[i + 1]), pixel(rights[i]));
        }
        const __m256i f = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(steps + i));
        const __m256i mixed = lerpLanes(a, b, f);
        // Packing works in each half: pixels 0 1 0 1 | 2 3 2 3, the first of each half kept.
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(mixed, mixed), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm256_castsi256_si128(packed));
    }
}
#endif

void acrossColumns(const std::int16_t* blended, const int* lefts, const int* rights, const std::uint64_t* steps,
                   const std::uint8_t* sameFour, std::uint32_t* out, std::size_t columns) {
#if defined(ZD_WIDE_SAMPLE)
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide && FrameBlitter::useWideBlend) return acrossWide(blended, lefts, rights, steps, sameFour, out, columns);
#endif
    (void)sameFour;
    acrossNarrow(blended, lefts, rights, steps, out, 0, columns);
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
    target_ = Target{&blitter, nullptr, 0, blitter.clip()};
    run(picture, quad);
}

void QuadSampler::sample(std::uint32_t* box, int width, int height, const PixelView& picture, const DrawQuad& quad) {
    target_ = Target{nullptr, box, width, SDL_Rect{0, 0, width, height}};
    run(picture, quad);
}

// A row of samples into the target: blended into the frame, or as they are into the box.
void QuadSampler::emit(int y, int x, int count, std::uint32_t tint) {
    if (target_.blitter) return target_.blitter->blendRowAt(y, x, row_.data(), count, tint);
    std::copy(row_.begin(), row_.begin() + count, target_.box + static_cast<std::ptrdiff_t>(y) * target_.pitch + x);
}

// Placed and sampled as the page's GL draws the same quad: the quad's corners where both
// renderers land them, a frame pixel drawn when its centre lies inside, its centre's place in
// the picture carried linearly from the corners, and read between the four texels nearest to
// it (texel centres at half pixels). Those may lie past the part's edge in the rest of the
// picture (an atlas's clear margin), as GL's filter reads them; only past the picture's own
// edge does its edge pixel repeat.
void QuadSampler::run(const PixelView& picture, const DrawQuad& given) {
    if (!picture.pixels || picture.width <= 0 || picture.height <= 0) return;
    const DrawQuad quad = placedOnPixels(given);
    const DrawVertex& o = quad.corners[3];
    const DrawVertex& right = quad.corners[2];
    const DrawVertex& bottom = quad.corners[0];
    const double acrossX = right.x - o.x, acrossY = right.y - o.y;
    const double downX = bottom.x - o.x, downY = bottom.y - o.y;
    const double det = acrossX * downY - acrossY * downX;
    // A quad of no area, or placed beyond any frame (a transform gone to infinity), draws
    // nothing.
    if (!(std::fabs(det) >= 1e-9) || !std::isfinite(det)) return;
    for (const DrawVertex& c : quad.corners)
        if (!(std::fabs(c.x) < 1e7f && std::fabs(c.y) < 1e7f)) return;
    const double pw = picture.width, ph = picture.height;
    // The part of the picture the quad shows, in whole pixels as the renderer rounded them.
    const int left = std::clamp(static_cast<int>(std::lround(std::min(o.u, right.u) * pw)), 0, picture.width);
    const int leftEnd = std::clamp(static_cast<int>(std::lround(std::max(o.u, right.u) * pw)), 0, picture.width);
    const int top = std::clamp(static_cast<int>(std::lround(std::min(o.v, bottom.v) * ph)), 0, picture.height);
    const int topEnd = std::clamp(static_cast<int>(std::lround(std::max(o.v, bottom.v) * ph)), 0, picture.height);
    if (leftEnd <= left || topEnd <= top) return;

    // The picture's x and y less half a pixel (where the filter reads from) at the frame's
    // pixel centre (x + 0.5, y + 0.5): u0 + ux * x + uy * y.
    const double du = (right.u - o.u) * pw, dv = (bottom.v - o.v) * ph;
    const double ux = du * downY / det, uy = -du * downX / det;
    const double vx = -dv * acrossY / det, vy = dv * acrossX / det;
    const double u0 = o.u * pw - 0.5 + ux * (0.5 - o.x) + uy * (0.5 - o.y);
    const double v0 = o.v * ph - 0.5 + vx * (0.5 - o.x) + vy * (0.5 - o.y);

    const SDL_Rect& clip = target_.clip;
    float minY = o.y, maxY = o.y;
    for (const DrawVertex& c : quad.corners) {
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    Mapping m;
    m.pixels = picture.pixels;
    m.pitch = picture.pitch;
    m.w = picture.width;
    m.h = picture.height;
    m.left = left, m.right = leftEnd, m.top = top, m.bottom = topEnd;
    m.u0 = u0, m.ux = ux, m.uy = uy, m.v0 = v0, m.vx = vx, m.vy = vy;
    m.y0 = std::max(clip.y, static_cast<int>(std::floor(minY)) - 1);
    m.y1 = std::min(clip.y + clip.h, static_cast<int>(std::ceil(maxY)) + 1);
    m.tint = argbOf(quad.corners[0].color);
    // Neither turned nor skewed (x in the picture follows the frame's x alone, y its y alone,
    // to within a 65536th of a pixel over the quad): a row reads two rows of the picture,
    // worth blending whole unless the picture is shrunk to less than half its width.
    const double rows = m.y1 - m.y0, columns = clip.w;
    if (std::fabs(uy) * rows * ONE < 0.5 && std::fabs(vx) * columns * ONE < 0.5 && std::fabs(ux) <= 2.0)
        drawUpright(m);
    else drawAny(m);
}

// Every pixel of a row found on its own: its four neighbours, then between them.
void QuadSampler::drawAny(const Mapping& m) {
    const SDL_Rect& clip = target_.clip;
    const int w = m.w, h = m.h, pitch = m.pitch;
    const std::uint32_t* pixels = m.pixels;
    // Past its edge the picture reads as its edge pixel, as a texture clamped to its edge does.
    auto at = [&](int x, int y) {
        return pixels[static_cast<std::ptrdiff_t>(std::clamp(y, 0, h - 1)) * pitch + std::clamp(x, 0, w - 1)];
    };
    const std::int64_t stepU = fixed(m.ux), stepV = fixed(m.vx);
    // The samples of the pixels whose centres lie inside the part.
    const std::int64_t uBegin = (static_cast<std::int64_t>(m.left) << FRACTION_BITS) - HALF;
    const std::int64_t uEnd = (static_cast<std::int64_t>(m.right) << FRACTION_BITS) - HALF;
    const std::int64_t vBegin = (static_cast<std::int64_t>(m.top) << FRACTION_BITS) - HALF;
    const std::int64_t vEnd = (static_cast<std::int64_t>(m.bottom) << FRACTION_BITS) - HALF;
    const double inverseU = inverseOf(m.ux), inverseV = inverseOf(m.vx);

    for (int y = m.y0; y < m.y1; ++y) {
        const double rowU = m.u0 + m.uy * y, rowV = m.v0 + m.vy * y;
        const Along u{rowU, m.ux, inverseU}, v{rowV, m.vx, inverseV};
        double lo = clip.x, hi = clip.x + clip.w;
        narrow(u, m.left - 0.5, m.right - 0.5, lo, hi);
        narrow(v, m.top - 0.5, m.bottom - 0.5, lo, hi);
        if (hi <= lo) continue;
        const int x0 = static_cast<int>(lo), count = static_cast<int>(hi) - x0;
        if (row_.size() < static_cast<std::size_t>(count)) row_.resize(static_cast<std::size_t>(count));
        // The pixels surely inside the part whose samples have all four neighbours inside the
        // picture, a pixel to spare.
        double inLo = lo, inHi = hi;
        within(u, std::max(0.0, m.left - 0.5), std::min(w - 1.0, m.right - 0.5), inLo, inHi);
        within(v, std::max(0.0, m.top - 0.5), std::min(h - 1.0, m.bottom - 0.5), inLo, inHi);
        const int inside0 = inHi > inLo ? static_cast<int>(inLo) - x0 : count;
        const int inside1 = inHi > inLo ? static_cast<int>(inHi) - x0 : count;
        const std::int64_t su = fixed(rowU + m.ux * x0), sv = fixed(rowV + m.vx * x0);
        auto edge = [&](int from, int to) {
            for (int i = from; i < to; ++i) {
                const std::int64_t pu = su + stepU * i, pv = sv + stepV * i;
                std::uint32_t& out = row_[static_cast<std::size_t>(i)];
                if (pu < uBegin || pu >= uEnd || pv < vBegin || pv >= vEnd) {
                    out = 0;
                    continue;
                }
                const auto ix = static_cast<int>(pu >> FRACTION_BITS), iy = static_cast<int>(pv >> FRACTION_BITS);
                out = between(at(ix, iy), at(ix + 1, iy), at(ix, iy + 1), at(ix + 1, iy + 1), fractionOf(pu), fractionOf(pv));
            }
        };
        edge(0, inside0);
        sampleInside(pixels, pitch, su + stepU * inside0, sv + stepV * inside0, stepU, stepV, row_.data() + inside0,
                     inside1 - inside0);
        edge(inside1, count);
        emit(y, x0, count, m.tint);
    }
}
// Upright, every row reads the same columns with the same fractions, found once; each row
// blends its two picture rows into one (over the columns read, not the frame's width), and
// each pixel is then one step between two of its pixels, two pixels at a time.
void QuadSampler::drawUpright(const Mapping& m) {
    const SDL_Rect& clip = target_.clip;
    double lo = clip.x, hi = clip.x + clip.w;
    narrow(Along{m.u0, m.ux, inverseOf(m.ux)}, m.left - 0.5, m.right - 0.5, lo, hi);
    if (hi <= lo) return;
    const int x0 = static_cast<int>(lo), count = static_cast<int>(hi) - x0;
    // Rounded up to fours; a column outside the quad reads the clear pixel kept past the end.
    const auto pairs = static_cast<std::size_t>(count + 3) / 4 * 4;
    constexpr int OUTSIDE = -1;
    lefts_.assign(pairs, OUTSIDE);
    rights_.assign(pairs, OUTSIDE);
    steps_.assign(pairs, 0);
    const std::int64_t stepU = fixed(m.ux);
    const std::int64_t uBegin = (static_cast<std::int64_t>(m.left) << FRACTION_BITS) - HALF;
    const std::int64_t uEnd = (static_cast<std::int64_t>(m.right) << FRACTION_BITS) - HALF;
    const std::int64_t vBegin = (static_cast<std::int64_t>(m.top) << FRACTION_BITS) - HALF;
    const std::int64_t vEnd = (static_cast<std::int64_t>(m.bottom) << FRACTION_BITS) - HALF;
    std::int64_t su = fixed(m.u0 + m.ux * x0);
    int first = m.w, last = -1;
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i, su += stepU) {
        if (su < uBegin || su >= uEnd) continue;
        const auto ix = static_cast<int>(su >> FRACTION_BITS);
        lefts_[i] = std::clamp(ix, 0, m.w - 1);
        rights_[i] = std::clamp(ix + 1, 0, m.w - 1);
        // The fraction in 32768ths in each of a pixel's four 16-bit channels.
        steps_[i] = static_cast<std::uint64_t>(fractionOf(su) << 8) * 0x0001000100010001ull;
        first = std::min(first, lefts_[i]);
        last = std::max(last, rights_[i]);
    }
    if (last < first) return;
    // Columns counted from the first read; the clear pixel just past the last.
    const int clear = last - first + 1;
    for (std::size_t i = 0; i < pairs; ++i) {
        lefts_[i] = lefts_[i] == OUTSIDE ? clear : lefts_[i] - first;
        rights_[i] = rights_[i] == OUTSIDE ? clear : rights_[i] - first;
    }
    // Stretched to several times its width, four frame columns in a row often read the same
    // two picture columns.
    sameFour_.assign(pairs / 4, 0);
    for (std::size_t i = 0; i < pairs; i += 4)
        sameFour_[i / 4] = lefts_[i] == lefts_[i + 3] && rights_[i] == rights_[i + 3];
    if (row_.size() < pairs) row_.resize(pairs);
    blended_.assign(static_cast<std::size_t>(clear + 1) * 4, 0);
    for (int y = m.y0; y < m.y1; ++y) {
        const std::int64_t sv = fixed(m.v0 + m.vy * y);
        if (sv < vBegin || sv >= vEnd) continue;
        const auto iy = static_cast<int>(sv >> FRACTION_BITS);
        const std::uint32_t* upper = m.pixels + static_cast<std::ptrdiff_t>(std::clamp(iy, 0, m.h - 1)) * m.pitch + first;
        const std::uint32_t* lower = m.pixels + static_cast<std::ptrdiff_t>(std::clamp(iy + 1, 0, m.h - 1)) * m.pitch + first;
        blendRows(upper, lower, 0, clear, fractionOf(sv));
        acrossRow(pairs);
        emit(y, x0, count, m.tint);
    }
}

// Pixels [from, to) of two rows, each channel the step fy of the way from the upper to the
// lower, kept as 16-bit channels.
void QuadSampler::blendRows(const std::uint32_t* upper, const std::uint32_t* lower, int from, int to, int fy) {
    std::int16_t* out = blended_.data();
    int x = from;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i f = _mm_set1_epi16(static_cast<short>(fy));
    for (; x + 2 <= to; x += 2) {
        const __m128i a = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(upper + x)), zero);
        const __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(lower + x)), zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), lerpLanes(a, b, f));
    }
#endif
    for (; x < to; ++x)
        for (int c = 0; c < 4; ++c) {
            const int shift = 8 * c;
            out[4 * x + c] = static_cast<std::int16_t>(lerp(static_cast<int>((upper[x] >> shift) & 0xFF), static_cast<int>((lower[x] >> shift) & 0xFF), fy));
        }
}

void QuadSampler::acrossRow(std::size_t columns) {
    acrossColumns(blended_.data(), lefts_.data(), rights_.data(), steps_.data(), sameFour_.data(), row_.data(), columns);
}

}  // namespace eng
