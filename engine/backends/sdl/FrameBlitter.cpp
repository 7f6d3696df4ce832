/*
 * Blends rows of 32-bit pixels into a software frame. begin() sets the frame and its clip, blend()
 * cuts the wanted part of a picture to both and goes row by row, and each row passes to blendRow()
 * or, with a tint, to blendTintedRow(). Those two work in groups of pixels where the processor
 * allows, with the same results as blendPixel() and tintPixel(). The two blends round differently,
 * so an opaque white tint goes to the untinted one. blendSpan() and blendRowAt() write without
 * clipping.
 */
#include "sdl/FrameBlitter.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

namespace {

constexpr std::uint32_t ALPHA = 0xFF000000u;

// One pixel: a clear one leaves the frame, a solid one replaces it; otherwise each colour is
// (src * a >> 8) + (dst * (255 - a) >> 8), and the alpha (a * 255 >> 8) + (dst_a * (255 - a) >> 8).
inline std::uint32_t blendPixel(std::uint32_t s, std::uint32_t d) {
    // Half-clear red 0x80FF0000 over blue 0xFF0000FF has a = 128 and keep = 127: red is 255 * 128
    // >> 8 = 127, blue 255 * 127 >> 8 = 126, alpha 127 + 126 = 253, giving 0xFD7F007E.
    const std::uint32_t a = s >> 24;
    // These shortcuts change the bytes, not only the speed: by the formula below a solid 255 would
    // come out as 255 * 255 >> 8 = 254, and a clear pixel would darken the frame's 255 to 254.
    if (a == 0) return d;
    if (a == 255) return s;
    const std::uint32_t keep = 255 - a;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        out |= (((sc * a) >> 8) + ((dc * keep) >> 8)) << shift;
    }
    const std::uint32_t da = d >> 24;
    out |= (((a * 255) >> 8) + ((da * keep) >> 8)) << 24;
    return out;
}

// x / 255 for every product of two bytes, without dividing.
inline std::uint32_t div255(std::uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// SDL's modulated blend: each channel times its tint, the colours times the alpha, then
// (src + (255 - a) * dst / 255); without an alpha channel in the frame its top byte is 0.
inline std::uint32_t tintPixel(std::uint32_t s, std::uint32_t d, std::uint32_t tint, bool frameAlpha) {
    // A clear pixel needs no shortcut here: a = 0 gives keep = 255, and div255(d * 255) is d
    // again.
    const std::uint32_t a = div255((s >> 24) * (tint >> 24));
    const std::uint32_t keep = 255 - a;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        // Two divisions, each rounding down: channel 200, tint 128 and a = 128 give 25600 / 255 =
        // 100, then 12800 / 255 = 50. The result is at most a and the frame's share at most keep,
        // so no sum carries into the next channel.
        const std::uint32_t sc = div255(div255(((s >> shift) & 0xFF) * ((tint >> shift) & 0xFF)) * a);
        out |= (sc + div255(((d >> shift) & 0xFF) * keep)) << shift;
    }
    if (frameAlpha) out |= (a + div255((d >> 24) * keep)) << 24;
    return out;
}

#if defined(__SSE2__)
// div255() on eight 16-bit lanes. The largest product, 65025, becomes 65025 + 1 + 254 = 65280
// before the shift, which still fits an unsigned lane.
inline __m128i div255Wide(__m128i x) {
    const __m128i one = _mm_set1_epi16(1);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
}

// Two pixels widened to 16-bit channels, tinted and blended as tintPixel does.
inline __m128i tintWide(__m128i s, __m128i d, __m128i tint) {
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i full = _mm_set1_epi16(0xFF);
    __m128i t = div255Wide(_mm_mullo_epi16(s, tint));
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, 0xFF), 0xFF);
    __m128i colours = div255Wide(_mm_mullo_epi16(t, a));
    // The alpha lanes take t itself, since the alpha must not be multiplied by itself; the colour
    // lanes take their product with it.
    __m128i src = _mm_or_si128(_mm_and_si128(alphaLanes, t), _mm_andnot_si128(alphaLanes, colours));
    __m128i keep = _mm_sub_epi16(full, a);
    return _mm_add_epi16(src, div255Wide(_mm_mullo_epi16(d, keep)));
}

inline void tintFour(const std::uint32_t* src, std::uint32_t* dst, __m128i tint, __m128i frameMask) {
    const __m128i zero = _mm_setzero_si128();
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    __m128i lo = tintWide(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), tint);
    __m128i hi = tintWide(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), tint);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_and_si128(_mm_packus_epi16(lo, hi), frameMask));
}

// Two pixels widened to 16-bit channels, blended.
inline __m128i blendWide(__m128i s, __m128i d) {
    // Each pixel's alpha in all four of its channels.
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m128i alphaLanes = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
    const __m128i full = _mm_set1_epi16(0xFF);
    // The OR makes the multiplier 255 in the alpha lanes, for blendPixel()'s a * 255 >> 8, while
    // the colour lanes keep a.
    __m128i srcMul = _mm_or_si128(a, alphaLanes);
    __m128i dstMul = _mm_xor_si128(a, full);
    __m128i sp = _mm_srli_epi16(_mm_mullo_epi16(s, srcMul), 8);
    __m128i dp = _mm_srli_epi16(_mm_mullo_epi16(d, dstMul), 8);
    return _mm_add_epi16(sp, dp);
}

// Four pixels by blendPixel()'s rules. A wholly clear or wholly solid group leaves before the
// frame is read; a mixed one is computed in full, then corrected pixel by pixel with the two
// masks.
inline void blendFour(const std::uint32_t* src, std::uint32_t* dst) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(ALPHA));
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    __m128i alpha = _mm_and_si128(s, alphaMask);
    __m128i clear = _mm_cmpeq_epi32(alpha, zero);
    if (_mm_movemask_epi8(clear) == 0xFFFF) return;
    __m128i solid = _mm_cmpeq_epi32(alpha, alphaMask);
    if (_mm_movemask_epi8(solid) == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), s);
        return;
    }
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    __m128i lo = blendWide(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    __m128i hi = blendWide(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    __m128i mixed = _mm_packus_epi16(lo, hi);
    // Clear pixels keep the frame, solid ones take the picture.
    mixed = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, mixed));
    mixed = _mm_or_si128(_mm_and_si128(solid, s), _mm_andnot_si128(solid, mixed));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), mixed);
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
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

// The target attribute lets this function use AVX2 while the rest of the file is built for the
// baseline, so it may be reached only after hasWideBlend() has said yes.
__attribute__((target("avx2"))) inline void blendEight(const std::uint32_t* src, std::uint32_t* dst) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(ALPHA));
    __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
    __m256i alpha = _mm256_and_si256(s, alphaMask);
    __m256i clear = _mm256_cmpeq_epi32(alpha, zero);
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
    mixed = _mm256_blendv_epi8(mixed, d, clear);
    mixed = _mm256_blendv_epi8(mixed, s, solid);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), mixed);
}

// The last one to seven pixels of a row, loaded and stored under a mask: a pixel outside it
// reads as clear and is not written.
__attribute__((target("avx2"))) inline void blendTail(const std::uint32_t* src, std::uint32_t* dst, int count) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // count = 3 is greater than lanes 0, 1 and 2 but not than 3 to 7, so the first three lanes are
    // on.
    const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(count), lanes);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(ALPHA));
    // A masked load does not touch memory under lanes that are off, so the row may end at the last
    // pixel of its buffer.
    __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(src), mask);
    __m256i alpha = _mm256_and_si256(s, alphaMask);
    __m256i clear = _mm256_cmpeq_epi32(alpha, zero);
    if (_mm256_movemask_epi8(clear) == -1) return;
    __m256i solid = _mm256_cmpeq_epi32(alpha, alphaMask);
    __m256i d = _mm256_maskload_epi32(reinterpret_cast<const int*>(dst), mask);
    __m256i lo = blendWide8(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero));
    __m256i hi = blendWide8(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero));
    __m256i mixed = _mm256_packus_epi16(lo, hi);
    mixed = _mm256_blendv_epi8(mixed, d, clear);
    mixed = _mm256_blendv_epi8(mixed, s, solid);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(dst), mask, mixed);
}

__attribute__((target("avx2"))) void blendRowEight(const std::uint32_t* src, std::uint32_t* dst, int count) {
    int i = 0;
    for (; i + 8 <= count; i += 8) blendEight(src + i, dst + i);
    if (i < count) blendTail(src + i, dst + i, count - i);
}

// The processor is asked on the first call and the static keeps the answer for later rows.
bool hasWideBlend() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

}  // namespace

// Read on each blendRow() call, so a change holds from the next row on. Tinted rows do not look at
// it, as they have no eight-pixel path.
bool FrameBlitter::useWideBlend = true;

// The alpha mask is not tested: frames with and without an alpha channel both pass, and begin()
// notes which it is.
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

void FrameBlitter::blendTintedRow(const std::uint32_t* src, std::uint32_t* dst, int count, std::uint32_t tint,
                                  bool frameAlpha) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i tintWords = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(tint)), zero);
    const __m128i frameMask = _mm_set1_epi32(frameAlpha ? -1 : 0x00FFFFFF);
    for (; i + 4 <= count; i += 4) tintFour(src + i, dst + i, tintWords, frameMask);
#endif
    for (; i < count; ++i) dst[i] = tintPixel(src[i], dst[i], tint, frameAlpha);
}

// frame_ has to be set before setClip(), which reads its size; the reset also drops the previous
// frame's clip. With a null frame the blends return at once.
void FrameBlitter::begin(SDL_Surface* frame) {
    frame_ = frame;
    frameAlpha_ = frame && frame->format && frame->format->Amask != 0;
    setClip(nullptr);
}

void FrameBlitter::setClip(const SDL_Rect* clip) {
    // The stored clip lies within the frame, which blend() and fillRect() rely on for their
    // bounds. In a 640 by 480 frame {600, 0, 100, 50} becomes {600, 0, 40, 50}; a clip wholly
    // outside becomes empty, not the whole frame.
    SDL_Rect whole{0, 0, frame_ ? frame_->w : 0, frame_ ? frame_->h : 0};
    if (!clip || !SDL_IntersectRect(clip, &whole, &clip_)) clip_ = clip ? SDL_Rect{0, 0, 0, 0} : whole;
}

void FrameBlitter::blend(const PixelView& picture, SDL_Rect from, int x, int y, std::uint32_t tint) const {
    if (!frame_ || !picture.pixels) return;
    // The part within its picture, then within the clip, moving the corner along with it.
    SDL_Rect inside{0, 0, picture.width, picture.height};
    SDL_Rect part;
    if (!SDL_IntersectRect(&from, &inside, &part)) return;
    // Cutting pixels off the left or top of `from` moves the target by as much: from.x = -5 with x
    // = 10 gives part.x = 0 and x = 15.
    x += part.x - from.x;
    y += part.y - from.y;
    const int left = std::max(x, clip_.x), top = std::max(y, clip_.y);
    const int right = std::min(x + part.w, clip_.x + clip_.w), bottom = std::min(y + part.h, clip_.y + clip_.h);
    if (right <= left || bottom <= top) return;
    const int srcX = part.x + (left - x), srcY = part.y + (top - y);
    const bool tinted = tint != 0xFFFFFFFFu;
    // A clear pixel leaves the frame as it is, except that a tinted blend clears the top byte
    // of a frame without alpha.
    const bool clearsTopByte = tinted && !frameAlpha_;
    const std::int32_t* spans = picture.rowSpans;
    auto* rows = static_cast<std::uint8_t*>(frame_->pixels);
    for (int row = top; row < bottom; ++row) {
        const int pictureRow = srcY + row - top;
        // SDL's pitch is in bytes, so the row is found through a byte pointer; PixelView's pitch
        // counts pixels.
        auto* frameRow = reinterpret_cast<std::uint32_t*>(rows + static_cast<std::ptrdiff_t>(row) * frame_->pitch);
        int from0 = srcX, from1 = srcX + (right - left);
        if (spans) {
            from0 = std::max(from0, static_cast<int>(spans[2 * pictureRow]));
            from1 = std::min(from1, static_cast<int>(spans[2 * pictureRow + 1]));
            // Pixels outside the span do not reach blendTintedRow(), so their top bytes are
            // cleared here, left and then right of it. In a row with an empty span the two loops
            // together take the full width, so the test for that comes after them.
            if (clearsTopByte) {
                for (int i = left; i < left + std::max(0, from0 - srcX) && i < right; ++i) frameRow[i] &= 0x00FFFFFFu;
                for (int i = std::max(left, left + (from1 - srcX)); i < right; ++i) frameRow[i] &= 0x00FFFFFFu;
            }
            if (from1 <= from0) continue;
        }
        // A packed row is indexed by picture column: if its span starts at column 10 and its first
        // kept pixel is pixels[0], rowStarts holds -10. Only columns inside the span may be read.
        const std::uint32_t* rowPixels = picture.rowStarts ? picture.pixels + picture.rowStarts[pictureRow]
                                                           : picture.pixels + static_cast<std::ptrdiff_t>(pictureRow) * picture.pitch;
        const std::uint32_t* src = rowPixels + from0;
        std::uint32_t* dst = frameRow + left + (from0 - srcX);
        if (tinted) {
            blendTintedRow(src, dst, from1 - from0, tint, frameAlpha_);
            continue;
        }
        // A solid pixel replaces the frame's: the solid run inside the span is a plain copy.
        const int solid0 = picture.solidRuns ? std::clamp(static_cast<int>(picture.solidRuns[2 * pictureRow]), from0, from1) : from1;
        // Visible columns [2, 10) with a solid run [5, 15) give solid0 = 5 and solid1 = 10: three
        // pixels blended, five copied, none after. Without solid runs both equal from1, and the
        // first blend takes the whole row.
        const int solid1 = picture.solidRuns ? std::clamp(static_cast<int>(picture.solidRuns[2 * pictureRow + 1]), solid0, from1) : from1;
        if (solid0 > from0) blendRow(src, dst, solid0 - from0);
        if (solid1 > solid0) std::memcpy(dst + (solid0 - from0), src + (solid0 - from0), static_cast<std::size_t>(solid1 - solid0) * 4);
        if (from1 > solid1) blendRow(src + (solid1 - from0), dst + (solid1 - from0), from1 - solid1);
    }
}

// Nothing here looks at clip_, so y, x0 and x1 must already lie within the frame.
void FrameBlitter::blendSpan(int y, int x0, int x1, std::uint32_t argb) const {
    if (!frame_ || x1 <= x0) return;
    // The buffer only grows, and just the part needed is refilled. A const method changes it, so
    // two threads must not call this on one blitter.
    if (solid_.size() < static_cast<std::size_t>(x1 - x0)) solid_.resize(static_cast<std::size_t>(x1 - x0));
    std::fill(solid_.begin(), solid_.begin() + (x1 - x0), argb);
    auto* rows = static_cast<std::uint8_t*>(frame_->pixels);
    blendRow(solid_.data(), reinterpret_cast<std::uint32_t*>(rows + static_cast<std::ptrdiff_t>(y) * frame_->pitch) + x0,
             x1 - x0);
}

void FrameBlitter::blendRowAt(int y, int x, const std::uint32_t* src, int count, std::uint32_t tint) const {
    if (!frame_ || count <= 0) return;
    auto* rows = static_cast<std::uint8_t*>(frame_->pixels);
    std::uint32_t* dst = reinterpret_cast<std::uint32_t*>(rows + static_cast<std::ptrdiff_t>(y) * frame_->pitch) + x;
    // White is not merely a faster case: source 255 with alpha 128 over 0 gives 255 * 128 >> 8 =
    // 127 untinted, but 255 * 128 / 255 = 128 through the tinted row.
    if (tint != 0xFFFFFFFFu) blendTintedRow(src, dst, count, tint, frameAlpha_);
    else blendRow(src, dst, count);
}

// Each channel (255 - a) * dst / 255 plus the colour premultiplied by its alpha; without an
// alpha channel in the frame its top byte is 0.
void FrameBlitter::fillRect(SDL_Rect rect, std::uint32_t argb) const {
    SDL_Rect part;
    if (!frame_ || !SDL_IntersectRect(&rect, &clip_, &part)) return;
    const std::uint32_t a = argb >> 24, keep = 255 - a;
    // For 0x80FF0000 r is 128 and keep 127, so a frame red of 200 becomes 127 * 200 / 255 + 128 =
    // 99 + 128 = 227. r, g and b are at most a, so no channel passes 255.
    const std::uint32_t r = ((argb >> 16) & 0xFF) * a / 255, g = ((argb >> 8) & 0xFF) * a / 255, b = (argb & 0xFF) * a / 255;
    auto* rows = static_cast<std::uint8_t*>(frame_->pixels);
    for (int y = part.y; y < part.y + part.h; ++y) {
        auto* dst = reinterpret_cast<std::uint32_t*>(rows + static_cast<std::ptrdiff_t>(y) * frame_->pitch) + part.x;
        for (int i = 0; i < part.w; ++i) {
            const std::uint32_t d = dst[i];
            std::uint32_t out = ((keep * ((d >> 16) & 0xFF)) / 255 + r) << 16 | ((keep * ((d >> 8) & 0xFF)) / 255 + g) << 8 |
                                ((keep * (d & 0xFF)) / 255 + b);
            if (frameAlpha_) out |= ((keep * (d >> 24)) / 255 + a) << 24;
            dst[i] = out;
        }
    }
}

}  // namespace eng
