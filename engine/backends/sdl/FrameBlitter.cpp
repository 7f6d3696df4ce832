/*
 * Blends 32-bit pictures into an SDL surface on the processor. begin names the frame and opens the
 * clip to all of it, setClip narrows the clip, and blend cuts a picture to its own edges and the
 * clip, then hands each remaining row to blendRow. blendRow works in groups of eight or four
 * pixels where it can and finishes one by one, so the paths must agree to the bit or the end of a
 * row would differ from its start. accepts tells whether a surface has the pixel layout this
 * arithmetic needs.
 */
#include "sdl/FrameBlitter.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

namespace {

constexpr std::uint32_t ALPHA = 0xFF000000u;

// One pixel: a clear one leaves the frame, a solid one replaces it; otherwise each colour is
// (src * a >> 8) + (dst * (255 - a) >> 8), and the alpha (a * 255 >> 8) + (dst_a * (255 - a) >> 8).
inline std::uint32_t blendPixel(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t a = s >> 24;
    // The two ends need their own returns because the shift divides by 256, not 255: 255 * 255 >>
    // 8 is 254, so a clear pixel would dim the frame and a solid one would lose a step.
    if (a == 0) return d;
    if (a == 255) return s;
    const std::uint32_t keep = 255 - a;
    std::uint32_t out = 0;
    // With a = 128, a source channel of 200 over 100 gives (25600 >> 8) + (12700 >> 8) = 100 + 49
    // = 149. The sum stays below 256, so no channel carries into the next.
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        out |= (((sc * a) >> 8) + ((dc * keep) >> 8)) << shift;
    }
    const std::uint32_t da = d >> 24;
    out |= (((a * 255) >> 8) + ((da * keep) >> 8)) << 24;
    return out;
}

#if defined(__SSE2__)
// Two pixels widened to 16-bit channels, blended.
inline __m128i blendWide(__m128i s, __m128i d) {
    // Each pixel's alpha in all four of its channels.
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m128i alphaLanes = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
    const __m128i full = _mm_set1_epi16(0xFF);
    // Turns the factor in the alpha lanes into 255 and leaves the colour lanes at a, which matches
    // the a * 255 of blendPixel.
    __m128i srcMul = _mm_or_si128(a, alphaLanes);
    // For values from 0 to 255, flipping the low eight bits equals 255 - a: 128 becomes 127.
    __m128i dstMul = _mm_xor_si128(a, full);
    // A product is at most 255 * 255 = 65025, which fits 16 unsigned bits, so the low half kept by
    // mullo is all of it. The shift must be the logical one, or large products would count as
    // negative.
    __m128i sp = _mm_srli_epi16(_mm_mullo_epi16(s, srcMul), 8);
    __m128i dp = _mm_srli_epi16(_mm_mullo_epi16(d, dstMul), 8);
    return _mm_add_epi16(sp, dp);
}

// Reads and writes exactly four pixels, with unaligned loads and stores because a row may start at
// any pixel.
inline void blendFour(const std::uint32_t* src, std::uint32_t* dst) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(ALPHA));
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    __m128i alpha = _mm_and_si128(s, alphaMask);
    __m128i clear = _mm_cmpeq_epi32(alpha, zero);
    // All 16 byte flags set means four clear pixels, which leave the frame as it is without
    // reading it.
    if (_mm_movemask_epi8(clear) == 0xFFFF) return;
    __m128i solid = _mm_cmpeq_epi32(alpha, alphaMask);
    if (_mm_movemask_epi8(solid) == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), s);
        return;
    }
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    __m128i lo = blendWide(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    __m128i hi = blendWide(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    // lo holds pixels 0 and 1, hi holds 2 and 3, and packing puts them back in that order.
    __m128i mixed = _mm_packus_epi16(lo, hi);
    // Clear pixels keep the frame, solid ones take the picture.
    mixed = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, mixed));
    mixed = _mm_or_si128(_mm_and_si128(solid, s), _mm_andnot_si128(solid, mixed));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), mixed);
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
// blendRow tests this macro, so it names the wide functions only where they were compiled.
#define ZD_WIDE_BLEND 1
#include <immintrin.h>

// The same blend eight pixels at a time, for processors that have the 256-bit integer
// instructions (nearly every one sold in the last ten years); chosen once at start-up, so an
// older processor keeps the four-pixel path above. Unpacking and packing work within each half
// of the register, which keeps the pixels in order.
__attribute__((target("avx2"))) inline __m256i blendWide8(__m256i s, __m256i d) {
    __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m256i alphaLanes = _mm256_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
    const __m256i full = _mm256_set1_epi16(0xFF);
    __m256i sp = _mm256_srli_epi16(_mm256_mullo_epi16(s, _mm256_or_si256(a, alphaLanes)), 8);
    __m256i dp = _mm256_srli_epi16(_mm256_mullo_epi16(d, _mm256_xor_si256(a, full)), 8);
    return _mm256_add_epi16(sp, dp);
}

__attribute__((target("avx2"))) inline void blendEight(const std::uint32_t* src, std::uint32_t* dst) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(ALPHA));
    __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
    __m256i alpha = _mm256_and_si256(s, alphaMask);
    __m256i clear = _mm256_cmpeq_epi32(alpha, zero);
    // All 32 byte flags set make the int -1.
    if (_mm256_movemask_epi8(clear) == -1) return;
    __m256i solid = _mm256_cmpeq_epi32(alpha, alphaMask);
    if (_mm256_movemask_epi8(solid) == -1) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), s);
        return;
    }
    __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst));
    __m256i lo = blendWide8(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero));
    __m256i hi = blendWide8(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero));
    __m256i mixed = _mm256_packus_epi16(lo, hi);
    // blendv takes the second operand where the mask byte's top bit is set; the masks are all ones
    // or all zeros across a pixel, so whole pixels are chosen.
    mixed = _mm256_blendv_epi8(mixed, d, clear);
    mixed = _mm256_blendv_epi8(mixed, s, solid);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), mixed);
}

// Each loop goes on where the last one stopped: 15 pixels are done as 8, then 4, then 3 single
// ones.
__attribute__((target("avx2"))) void blendRowEight(const std::uint32_t* src, std::uint32_t* dst, int count) {
    int i = 0;
    for (; i + 8 <= count; i += 8) blendEight(src + i, dst + i);
    for (; i + 4 <= count; i += 4) blendFour(src + i, dst + i);
    for (; i < count; ++i) dst[i] = blendPixel(src[i], dst[i]);
}

bool hasWideBlend() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

}  // namespace

// Setting this to false sends blendRow down the narrower paths even where the processor could do
// eight.
bool FrameBlitter::useWideBlend = true;

// The blending reads pixels as 32-bit numbers with red, green and blue at these bits, so another
// layout would mix the colours up. The alpha mask is not tested, so a frame format without alpha
// passes.
bool FrameBlitter::accepts(const SDL_Surface* frame) {
    if (!frame || !frame->format || frame->format->BytesPerPixel != 4) return false;
    const SDL_PixelFormat& f = *frame->format;
    return f.Rmask == 0x00FF0000u && f.Gmask == 0x0000FF00u && f.Bmask == 0x000000FFu;
}

void FrameBlitter::blendRow(const std::uint32_t* src, std::uint32_t* dst, int count) {
#if defined(ZD_WIDE_BLEND)
    if (useWideBlend && hasWideBlend()) {
        blendRowEight(src, dst, count);
        return;
    }
#endif
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4) blendFour(src + i, dst + i);
#endif
    for (; i < count; ++i) dst[i] = blendPixel(src[i], dst[i]);
}

// Only the pointer is kept, so the surface must outlive the blends into it. The clip is reset
// because the old one was cut to the previous frame; with a null frame, blend does nothing.
void FrameBlitter::begin(SDL_Surface* frame) {
    frame_ = frame;
    setClip(nullptr);
}

void FrameBlitter::setClip(const SDL_Rect* clip) {
    SDL_Rect whole{0, 0, frame_ ? frame_->w : 0, frame_ ? frame_->h : 0};
    // A clip that misses the frame must become empty, so that nothing is drawn; only a null clip
    // means the whole frame.
    if (!clip || !SDL_IntersectRect(clip, &whole, &clip_)) clip_ = clip ? SDL_Rect{0, 0, 0, 0} : whole;
}

void FrameBlitter::blend(const PixelView& picture, SDL_Rect from, int x, int y) const {
    if (!frame_ || !picture.pixels) return;
    // The part within its picture, then within the clip, moving the corner along with it.
    SDL_Rect inside{0, 0, picture.width, picture.height};
    SDL_Rect part;
    if (!SDL_IntersectRect(&from, &inside, &part)) return;
    // If from starts at -3, part starts at 0 and x moves right by 3, so the remaining pixels land
    // where they would have without the cut.
    x += part.x - from.x;
    y += part.y - from.y;
    const int left = std::max(x, clip_.x), top = std::max(y, clip_.y);
    const int right = std::min(x + part.w, clip_.x + clip_.w), bottom = std::min(y + part.h, clip_.y + clip_.h);
    if (right <= left || bottom <= top) return;
    // Skips what the clip hides: with x = -5 and a clip from 0, left is 0 and reading starts 5
    // columns into the part.
    const int srcX = part.x + (left - x), srcY = part.y + (top - y);
    auto* rows = static_cast<std::uint8_t*>(frame_->pixels);
    for (int row = top; row < bottom; ++row) {
        // The picture's pitch counts pixels, while the surface's pitch counts bytes, which is why
        // rows is a byte pointer. Widening before the multiplication keeps large offsets from
        // overflowing an int.
        const std::uint32_t* src = picture.pixels + static_cast<std::ptrdiff_t>(srcY + row - top) * picture.pitch + srcX;
        auto* dst = reinterpret_cast<std::uint32_t*>(rows + static_cast<std::ptrdiff_t>(row) * frame_->pitch) + left;
        blendRow(src, dst, right - left);
    }
}

}  // namespace eng
