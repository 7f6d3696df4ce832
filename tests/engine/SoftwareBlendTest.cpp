// The software renderer blends copies and fills into its frame itself: upright copies and
// fills must come out byte for byte as SDL's own blending draws them, whatever the frame's
// format, tint, clip or place; stretched, turned and skewed pictures, sampled by our own
// spans, where SDL puts them (within a pixel: the page's GL is what they follow now), with
// every pixel inside covered once.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "eng/Image.h"
#include "eng/Renderer.h"
#include "eng/SdlRenderBackend.h"
#include "eng/Texture.h"
#include "sdl/FrameBlitter.h"
#include "sdl/TurnedPictureCache.h"

namespace {

constexpr int W = 96, H = 64;

// The frame's bytes; the renderer and the frame go.
std::vector<uint8_t> takeBytes(SDL_Renderer* sdl, SDL_Surface* frame) {
    const auto* bytes = static_cast<const uint8_t*>(frame->pixels);
    std::vector<uint8_t> out(bytes, bytes + static_cast<size_t>(frame->pitch) * frame->h);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(frame);
    return out;
}

void expectSameBytes(const std::vector<uint8_t>& sdl, const std::vector<uint8_t>& own) {
    ASSERT_EQ(sdl.size(), own.size());
    size_t differ = 0, first = sdl.size();
    for (size_t i = 0; i < sdl.size(); ++i)
        if (sdl[i] != own[i]) {
            ++differ;
            if (first == sdl.size()) first = i;
        }
    EXPECT_EQ(differ, 0u) << "first differing byte " << first << " (pixel " << first / 4 % W << "," << first / 4 / W
                          << ")";
}

// A picture with every alpha from clear to solid and colours that differ per pixel.
eng::Image everyAlpha() {
    eng::Image image(37, 29);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int i = y * image.width() + x;
            const auto a = static_cast<uint8_t>(i < 256 ? i : (i * 7) % 256);
            image.row(y)[x] = eng::Image::argb(static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 9),
                                               static_cast<uint8_t>(i * 3), a);
        }
    return image;
}

struct Case {
    const char* name;
    Uint32 format;
    float x, y, scale, radians;
    eng::Color4B tint;
    std::optional<eng::Rect> clip;
};

// Draws the picture twice over a patterned frame, once with the backend's own blending and
// once with SDL's, and returns both frames' bytes.
std::pair<std::vector<uint8_t>, std::vector<uint8_t>> drawBoth(const Case& c, eng::Texture* picture) {
    std::vector<uint8_t> out[2];
    for (int own = 0; own < 2; ++own) {
        SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, c.format);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(frame);
        {
            eng::Renderer renderer(std::make_unique<eng::SdlRenderBackend>(sdl, own ? frame : nullptr));
            renderer.setDesignToPixels({1.f, 0.f, 0.f, -1.f, 0.f, static_cast<float>(H)});
            renderer.clear(eng::Color4B(40, 90, 160, 200));
            // A frame that is not one colour: a half-clear band drawn first.
            renderer.fillRect(eng::Size(W, 20), eng::AffineTransform::translation(0.f, 10.f),
                              eng::Color4B(250, 20, 60, 128));
            if (c.clip) renderer.pushClip(*c.clip);
            const eng::AffineTransform place = eng::AffineTransform::translation(c.x, c.y) *
                                               eng::AffineTransform::rotation(c.radians) *
                                               eng::AffineTransform::scaling(c.scale, c.scale);
            renderer.drawTexture(picture, eng::Rect(0, 0, 37, 29), eng::Size(37, 29), place, c.tint);
            // A second copy over the first, so blending over our own blend is checked too.
            renderer.drawTexture(picture, eng::Rect(3, 2, 20, 20), eng::Size(20, 20),
                                 eng::AffineTransform::translation(c.x + 5.f, c.y + 3.f), c.tint);
            if (c.clip) renderer.popClip();
            renderer.present();
        }
        out[own] = takeBytes(sdl, frame);
    }
    return {out[0], out[1]};
}

class SoftwareBlendTest : public ::testing::TestWithParam<Case> {};

// Both of the blend's paths: eight pixels at a time where the processor has them, four
// everywhere else.
TEST_P(SoftwareBlendTest, OwnBlendDrawsTheBytesSdlDraws) {
    eng::RefPtr<eng::Texture> picture = eng::TextureCache::getInstance().addPixels(everyAlpha(), "every-alpha");
    for (const bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "eight pixels at a time" : "four pixels at a time");
        eng::FrameBlitter::useWideBlend = wide;
        const auto [sdl, own] = drawBoth(GetParam(), picture.get());
        eng::FrameBlitter::useWideBlend = true;
        expectSameBytes(sdl, own);
    }
}

const eng::Color4B WHITE(255, 255, 255, 255);
// Upright at the picture's own size: SDL's very bytes.
const Case CASES[] = {
    {"Upright", SDL_PIXELFORMAT_ARGB8888, 10.f, 12.f, 1.f, 0.f, WHITE, std::nullopt},
    {"UprightInAWindowFrame", SDL_PIXELFORMAT_RGB888, 10.f, 12.f, 1.f, 0.f, WHITE, std::nullopt},
    {"Faded", SDL_PIXELFORMAT_ARGB8888, 20.f, 10.f, 1.f, 0.f, eng::Color4B(255, 255, 255, 130), std::nullopt},
    {"TintedAndFadedUpright", SDL_PIXELFORMAT_ARGB8888, 20.f, 10.f, 1.f, 0.f, eng::Color4B(90, 200, 30, 77), std::nullopt},
    {"FadedInAWindowFrame", SDL_PIXELFORMAT_RGB888, 20.f, 10.f, 1.f, 0.f, eng::Color4B(255, 255, 255, 3), std::nullopt},
    {"ClippedUpright", SDL_PIXELFORMAT_ARGB8888, 20.f, 10.f, 1.f, 0.f, WHITE, eng::Rect(25, 15, 30, 21)},
};
INSTANTIATE_TEST_SUITE_P(Copies, SoftwareBlendTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A picture whose colours and alpha change smoothly, clear in one corner and solid in the
// middle: sampled two ways it differs only by rounding, while a picture placed a pixel off,
// turned the wrong way or mirrored differs by far more.
eng::Image smooth() {
    eng::Image image(37, 29);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.row(y)[x] = eng::Image::argb(static_cast<uint8_t>(x * 6), static_cast<uint8_t>(y * 8), 128,
                                               static_cast<uint8_t>(std::min(255, (x + y) * 12)));
    return image;
}

class SoftwareSampleTest : public ::testing::TestWithParam<Case> {};

// Stretched and turned pictures are sampled by our own spans, not by SDL's two passes (stretch,
// then turn), so the bytes may differ a little; the picture must land where SDL puts it, the
// same way round.
TEST_P(SoftwareSampleTest, OwnSamplingLandsWhereSdlsDoes) {
    eng::RefPtr<eng::Texture> picture = eng::TextureCache::getInstance().addPixels(smooth(), "smooth");
    for (const bool kept : {true, false}) {
        SCOPED_TRACE(kept ? "parts made once" : "sampled into the frame");
        eng::TurnedPictureCache::keepParts = kept;
        const auto [sdl, own] = drawBoth(GetParam(), picture.get());
        eng::TurnedPictureCache::keepParts = true;
        ASSERT_EQ(sdl.size(), own.size());
        int far = 0;
        double sum = 0.0;
        for (size_t p = 0; p < sdl.size(); p += 4) {
            int most = 0;
            for (size_t c = 0; c < 3; ++c) {
                const int d = std::abs(sdl[p + c] - own[p + c]);
                most = std::max(most, d);
                sum += d;
            }
            far += most > 40;
        }
        const size_t pixels = sdl.size() / 4;
        // SDL puts a stretched copy at the whole pixel its corner truncates to, and its two
        // passes (stretch, then turn) round twice; we land pictures where the page's GL does
        // (upright ones on whole pixels in a box about their centre, turned ones at their
        // exact corners), reading past a part's edge as GL's filter does: up to most of a
        // pixel apart, seen mostly along the edges.
        EXPECT_LT(sum / (3.0 * static_cast<double>(pixels)), 3.0);
        EXPECT_LT(far, static_cast<int>(pixels) / 30);
    }
}

// Sampled eight or four pixels at a time, or one or two: the same bytes.
TEST_P(SoftwareSampleTest, WideAndNarrowSamplingGiveTheSameBytes) {
    eng::RefPtr<eng::Texture> picture = eng::TextureCache::getInstance().addPixels(everyAlpha(), "every-alpha");
    for (const bool kept : {true, false}) {
        SCOPED_TRACE(kept ? "parts made once" : "sampled into the frame");
        eng::TurnedPictureCache::keepParts = kept;
        std::vector<uint8_t> own[2];
        for (const bool wide : {true, false}) {
            eng::FrameBlitter::useWideBlend = wide;
            own[wide] = drawBoth(GetParam(), picture.get()).second;
        }
        eng::FrameBlitter::useWideBlend = true;
        eng::TurnedPictureCache::keepParts = true;
        expectSameBytes(own[0], own[1]);
    }
}

const Case SAMPLED[] = {
    {"Turned", SDL_PIXELFORMAT_ARGB8888, 40.5f, 20.25f, 1.f, 0.5f, WHITE, std::nullopt},
    {"TurnedInAWindowFrame", SDL_PIXELFORMAT_RGB888, 40.5f, 20.25f, 1.f, 0.5f, WHITE, std::nullopt},
    {"Stretched", SDL_PIXELFORMAT_ARGB8888, 20.7f, 8.3f, 1.6f, 0.f, WHITE, std::nullopt},
    {"ShrunkAndTurned", SDL_PIXELFORMAT_ARGB8888, 30.f, 30.f, 0.6f, -1.2f, WHITE, std::nullopt},
    {"PartlyOffTheLeftAndBottom", SDL_PIXELFORMAT_ARGB8888, -13.6f, -9.4f, 1.3f, 0.3f, WHITE, std::nullopt},
    {"PartlyOffTheRightAndTop", SDL_PIXELFORMAT_ARGB8888, 80.2f, 50.9f, 1.1f, 2.f, WHITE, std::nullopt},
    {"Clipped", SDL_PIXELFORMAT_ARGB8888, 20.f, 10.f, 1.4f, 0.7f, WHITE, eng::Rect(25, 15, 30, 21)},
    {"Tinted", SDL_PIXELFORMAT_ARGB8888, 20.f, 10.f, 1.2f, 0.2f, eng::Color4B(255, 120, 120, 255), std::nullopt},
    {"TintedInAWindowFrame", SDL_PIXELFORMAT_RGB888, 20.7f, 10.2f, 1.3f, 0.9f, eng::Color4B(10, 250, 128, 255), std::nullopt},
    {"TintedAndClipped", SDL_PIXELFORMAT_ARGB8888, 20.f, 10.f, 1.4f, 0.7f, eng::Color4B(200, 100, 50, 180), eng::Rect(25, 15, 30, 21)},
    {"StretchedFar", SDL_PIXELFORMAT_ARGB8888, -30.f, -20.f, 4.3f, 0.f, WHITE, std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(Sampled, SoftwareSampleTest, ::testing::ValuesIn(SAMPLED),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

class SoftwareLevelTest : public ::testing::TestWithParam<Case> {};

// A stretched picture neither turned nor skewed lands on the same whole pixels whether its
// stretched part is made once and kept or sampled straight into the frame (the first frame a
// picture is drawn and every later one look alike), and both where the page draws it.
TEST_P(SoftwareLevelTest, KeptAndStraightSampledLandAlike) {
    eng::RefPtr<eng::Texture> picture = eng::TextureCache::getInstance().addPixels(everyAlpha(), "every-alpha");
    std::vector<uint8_t> own[2];
    for (const bool kept : {false, true}) {
        eng::TurnedPictureCache::keepParts = kept;
        own[kept] = drawBoth(GetParam(), picture.get()).second;
    }
    eng::TurnedPictureCache::keepParts = true;
    expectSameBytes(own[0], own[1]);
}

const Case LEVEL[] = {
    {"Stretched", SDL_PIXELFORMAT_ARGB8888, 20.7f, 8.3f, 1.6f, 0.f, WHITE, std::nullopt},
    {"StretchedByAQuarter", SDL_PIXELFORMAT_ARGB8888, 11.45f, 6.8f, 1.25f, 0.f, eng::Color4B(255, 120, 120, 200), std::nullopt},
    {"ShrunkAndHalfTurned", SDL_PIXELFORMAT_RGB888, 70.6f, 50.2f, 0.7f, 3.14159265f, WHITE, std::nullopt},
    {"StretchedAndClipped", SDL_PIXELFORMAT_ARGB8888, 20.3f, 10.6f, 1.4f, 0.f, WHITE, eng::Rect(25, 15, 30, 21)},
};
INSTANTIATE_TEST_SUITE_P(Level, SoftwareLevelTest, ::testing::ValuesIn(LEVEL),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A half-clear picture of one colour, placed any way at all, and the same picture as two
// halves side by side (two parts meeting): every pixel well inside takes the colour blended
// once, with neither a hole nor a seam where the halves meet, and every pixel well outside
// keeps the frame.
struct PlaceCase {
    const char* name;
    eng::AffineTransform place;
};

class SoftwarePlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(SoftwarePlaceTest, EveryPixelInsideIsCoveredOnce) {
    eng::Image image(24, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) image.row(y)[x] = eng::Image::argb(250, 200, 20, 128);
    eng::RefPtr<eng::Texture> picture = eng::TextureCache::getInstance().addPixels(std::move(image), "half-clear");
    const eng::AffineTransform& place = GetParam().place;
    for (const bool kept : {true, false}) for (const bool halves : {false, true}) {
        // A part made once lands at the whole pixel its place truncates to, so two halves made
        // apart may overlap or part by a pixel: only those sampled into the frame share out
        // their edge. (Upright halves sampled in land each on whole pixels, as on the page:
        // these meet, but halves a fraction of a pixel wide may overlap or part by one.)
        if (kept && halves) continue;
        SCOPED_TRACE(halves ? "two halves" : "whole");
        SCOPED_TRACE(kept ? "parts made once" : "sampled into the frame");
        eng::TurnedPictureCache::keepParts = kept;
        SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(frame);
        const eng::Color4B background(40, 90, 160, 255);
        {
            eng::Renderer renderer(std::make_unique<eng::SdlRenderBackend>(sdl, frame));
            renderer.setDesignToPixels({1.f, 0.f, 0.f, -1.f, 0.f, static_cast<float>(H)});
            renderer.clear(background);
            if (halves) {
                renderer.drawTexture(picture.get(), eng::Rect(0, 0, 10, 16), eng::Size(10, 16), place, WHITE);
                renderer.drawTexture(picture.get(), eng::Rect(10, 0, 14, 16), eng::Size(14, 16),
                                     place * eng::AffineTransform::translation(10.f, 0.f), WHITE);
            } else {
                renderer.drawTexture(picture.get(), eng::Rect(0, 0, 24, 16), eng::Size(24, 16), place, WHITE);
            }
            renderer.present();
        }
        eng::TurnedPictureCache::keepParts = true;
        const std::vector<uint8_t> bytes = takeBytes(sdl, frame);
        // Blended once: (250 * 128 >> 8) + (40 * 127 >> 8) and so on.
        const uint8_t once[3] = {static_cast<uint8_t>((20 * 128 >> 8) + (160 * 127 >> 8)),
                                 static_cast<uint8_t>((200 * 128 >> 8) + (90 * 127 >> 8)),
                                 static_cast<uint8_t>((250 * 128 >> 8) + (40 * 127 >> 8))};
        const uint8_t untouched[3] = {background.b, background.g, background.r};
        const eng::AffineTransform back = place.inverse();
        int inside = 0, wrong = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const eng::Vec2 at = back.apply(eng::Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(H - y) - 0.5f));
                const bool wellInside = at.x > 1.f && at.x < 23.f && at.y > 1.f && at.y < 15.f;
                const bool wellOutside = at.x < -1.f || at.x > 25.f || at.y < -1.f || at.y > 17.f;
                if (!wellInside && !wellOutside) continue;
                inside += wellInside;
                const uint8_t* want = wellInside ? once : untouched;
                const uint8_t* got = &bytes[(static_cast<size_t>(y) * W + static_cast<size_t>(x)) * 4];
                wrong += got[0] != want[0] || got[1] != want[1] || got[2] != want[2];
            }
        EXPECT_GT(inside, 100);
        EXPECT_EQ(wrong, 0);
    }
}

const PlaceCase PLACES[] = {
    {"Turned", eng::AffineTransform::translation(40.f, 12.f) * eng::AffineTransform::rotation(0.5f) *
                   eng::AffineTransform::scaling(1.5f, 1.5f)},
    {"QuarterTurned", eng::AffineTransform::translation(60.f, 5.f) * eng::AffineTransform::rotation(1.5707963f)},
    {"Stretched", eng::AffineTransform::translation(5.3f, 7.6f) * eng::AffineTransform::scaling(2.7f, 1.9f)},
    {"Mirrored", eng::AffineTransform::translation(70.2f, 10.f) * eng::AffineTransform::scaling(-2.f, 2.f)},
    {"Skewed", eng::AffineTransform::translation(20.f, 20.f) * eng::AffineTransform::rotation(0.3f) *
                   eng::AffineTransform::scaling(2.2f, 1.3f) * eng::AffineTransform::rotation(0.6f)},
};
INSTANTIATE_TEST_SUITE_P(Placed, SoftwarePlaceTest, ::testing::ValuesIn(PLACES),
                         [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

// A transform gone wrong (infinite or not a number) draws nothing, and a picture scaled past
// any frame neither hangs nor writes outside the frame.
TEST(SoftwareSampleTest, AQuadPlacedBeyondReasonIsHarmless) {
    eng::RefPtr<eng::Texture> picture = eng::TextureCache::getInstance().addPixels(smooth(), "smooth");
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Place {
        eng::AffineTransform transform;
        bool drawsNothing;
    };
    const Place places[] = {
        {eng::AffineTransform::translation(10.f, 10.f) * eng::AffineTransform::rotation(0.3f) * eng::AffineTransform::scaling(1e9f, 1e9f), false},
        {eng::AffineTransform::translation(nan, 10.f) * eng::AffineTransform::rotation(0.3f), true},
        {eng::AffineTransform::translation(10.f, 10.f) * eng::AffineTransform::rotation(0.3f) * eng::AffineTransform::scaling(inf, 2.f), true},
    };
    for (const Place& place : places) {
        SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(frame);
        {
            eng::Renderer renderer(std::make_unique<eng::SdlRenderBackend>(sdl, frame));
            renderer.setDesignToPixels({1.f, 0.f, 0.f, -1.f, 0.f, static_cast<float>(H)});
            renderer.clear(eng::Color4B(40, 90, 160, 255));
            renderer.drawTexture(picture.get(), eng::Rect(0, 0, 37, 29), eng::Size(37, 29), place.transform, WHITE);
            renderer.present();
        }
        const std::vector<uint8_t> bytes = takeBytes(sdl, frame);
        if (!place.drawsNothing) continue;
        size_t changed = 0;
        for (size_t p = 0; p < bytes.size(); p += 4) changed += bytes[p] != 160 || bytes[p + 1] != 90 || bytes[p + 2] != 40;
        EXPECT_EQ(changed, 0u);
    }
}

// Solid fills: SDL fills a quad it takes for a rectangle as one and any other as two
// triangles, each with rules of its own for the edge pixels; ours must match both.
struct FillCase {
    const char* name;
    Uint32 format;
    float x, y, w, h, radians, scaleX, scaleY;
    eng::Color4B colour;
    std::optional<eng::Rect> clip;
};

std::vector<uint8_t> drawFill(const FillCase& c, bool own) {
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, c.format);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(frame);
    {
        eng::Renderer renderer(std::make_unique<eng::SdlRenderBackend>(sdl, own ? frame : nullptr));
        renderer.setDesignToPixels({1.f, 0.f, 0.f, -1.f, 0.f, static_cast<float>(H)});
        renderer.clear(eng::Color4B(40, 90, 160, 200));
        renderer.fillRect(eng::Size(W, 20), eng::AffineTransform::translation(0.f, 10.f), eng::Color4B(250, 20, 60, 128));
        if (c.clip) renderer.pushClip(*c.clip);
        const eng::AffineTransform place = eng::AffineTransform::translation(c.x, c.y) *
                                           eng::AffineTransform::rotation(c.radians) *
                                           eng::AffineTransform::scaling(c.scaleX, c.scaleY);
        renderer.fillRect(eng::Size(c.w, c.h), place, c.colour);
        // A second fill over the first, the other way round.
        renderer.fillRect(eng::Size(c.h, c.w), eng::AffineTransform::translation(c.x + 3.3f, c.y - 2.6f) *
                                                   eng::AffineTransform::rotation(-c.radians),
                          eng::Color4B(c.colour.b, c.colour.r, c.colour.g, c.colour.a));
        if (c.clip) renderer.popClip();
        renderer.present();
    }
    return takeBytes(sdl, frame);
}

class SoftwareFillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(SoftwareFillTest, OwnFillDrawsTheBytesSdlDraws) {
    expectSameBytes(drawFill(GetParam(), false), drawFill(GetParam(), true));
}

constexpr float QUARTER = 1.5707963f;
const FillCase FILLS[] = {
    {"Upright", SDL_PIXELFORMAT_ARGB8888, 10.f, 12.f, 30.f, 20.f, 0.f, 1.f, 1.f, eng::Color4B(20, 200, 90, 255), std::nullopt},
    {"UprightInAWindowFrame", SDL_PIXELFORMAT_RGB888, 10.f, 12.f, 30.f, 20.f, 0.f, 1.f, 1.f, eng::Color4B(20, 200, 90, 140), std::nullopt},
    {"BetweenPixels", SDL_PIXELFORMAT_ARGB8888, 10.6f, 12.3f, 30.45f, 20.8f, 0.f, 1.f, 1.f, eng::Color4B(20, 200, 90, 99), std::nullopt},
    {"QuarterTurn", SDL_PIXELFORMAT_ARGB8888, 40.f, 12.f, 30.f, 20.f, QUARTER, 1.f, 1.f, eng::Color4B(200, 20, 90, 200), std::nullopt},
    {"HalfTurn", SDL_PIXELFORMAT_ARGB8888, 50.2f, 42.7f, 30.f, 20.f, 2.f * QUARTER, 1.f, 1.f, eng::Color4B(200, 20, 90, 60), std::nullopt},
    {"Mirrored", SDL_PIXELFORMAT_ARGB8888, 50.f, 30.f, 30.f, 20.f, 0.f, -1.f, 1.f, eng::Color4B(0, 0, 0, 128), std::nullopt},
    {"Turned", SDL_PIXELFORMAT_ARGB8888, 40.5f, 20.25f, 30.f, 20.f, 0.5f, 1.f, 1.f, eng::Color4B(255, 255, 255, 255), std::nullopt},
    {"TurnedInAWindowFrame", SDL_PIXELFORMAT_RGB888, 40.5f, 20.25f, 30.f, 20.f, -0.8f, 1.f, 1.f, eng::Color4B(255, 128, 0, 170), std::nullopt},
    {"Skewed", SDL_PIXELFORMAT_ARGB8888, 30.f, 20.f, 30.f, 20.f, 0.3f, 1.7f, 0.6f, eng::Color4B(10, 20, 250, 200), std::nullopt},
    {"PartlyOffTheFrame", SDL_PIXELFORMAT_ARGB8888, -10.4f, 50.f, 40.f, 30.f, 0.2f, 1.f, 1.f, eng::Color4B(90, 90, 90, 230), std::nullopt},
    {"Clipped", SDL_PIXELFORMAT_ARGB8888, 20.f, 10.f, 40.f, 30.f, 0.7f, 1.f, 1.f, eng::Color4B(60, 250, 60, 180), eng::Rect(25, 15, 30, 21)},
    {"ClippedUpright", SDL_PIXELFORMAT_RGB888, 20.f, 10.f, 40.f, 30.f, 0.f, 1.f, 1.f, eng::Color4B(60, 250, 60, 180), eng::Rect(25, 15, 30, 21)},
    {"UpsideDown", SDL_PIXELFORMAT_ARGB8888, 10.6f, 40.3f, 30.45f, 20.8f, 0.f, 1.f, -1.f, eng::Color4B(20, 200, 90, 99), std::nullopt},
    {"UpsideDownInAWindowFrame", SDL_PIXELFORMAT_RGB888, 10.f, 40.f, 30.f, 20.f, 0.f, 1.f, -1.f, eng::Color4B(20, 200, 90, 255), std::nullopt},
    {"UpsideDownAndClipped", SDL_PIXELFORMAT_ARGB8888, 20.f, 40.f, 40.f, 30.f, 0.f, -1.f, -1.f, eng::Color4B(60, 250, 60, 180), eng::Rect(5, 15, 30, 21)},
    {"Thin", SDL_PIXELFORMAT_ARGB8888, 20.f, 10.f, 40.f, 0.4f, 0.f, 1.f, 1.f, eng::Color4B(60, 250, 60, 180), std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(Fills, SoftwareFillTest, ::testing::ValuesIn(FILLS),
                         [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

// A frame that starts with a solid picture is not cleared under it, only around it: the bytes
// must still be those of a clear and the picture over it, whatever part of the frame the
// picture covers, stretched or not, clipped or not.
struct SolidCase {
    const char* name;
    Uint32 format;
    float x, y, scale;
    std::optional<eng::Rect> clip;
};

enum class Drawn { BySdl, ByUs, ByUsAfterAClear };

std::vector<uint8_t> drawSolidFirst(const SolidCase& c, eng::Texture* picture, Drawn by) {
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, c.format);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(frame);
    eng::RefPtr<eng::Texture> clear = eng::TextureCache::getInstance().addPixels(eng::Image(1, 1), "clear");
    {
        eng::Renderer renderer(std::make_unique<eng::SdlRenderBackend>(sdl, by == Drawn::BySdl ? nullptr : frame));
        renderer.setDesignToPixels({1.f, 0.f, 0.f, -1.f, 0.f, static_cast<float>(H)});
        for (int frameNumber = 0; frameNumber < 2; ++frameNumber) {
            renderer.clear(frameNumber == 0 ? eng::Color4B(40, 90, 160, 200) : eng::Color4B(200, 10, 20, 255));
            // A clear pixel first: the frame is then cleared whole before the picture.
            if (by == Drawn::ByUsAfterAClear)
                renderer.drawTexture(clear.get(), eng::Rect(0, 0, 1, 1), eng::Size(1, 1), eng::AffineTransform::identity(),
                                     eng::Color4B(255, 255, 255, 255));
            if (c.clip) renderer.pushClip(*c.clip);
            renderer.drawTexture(picture, eng::Rect(0, 0, 50, 40), eng::Size(50, 40),
                                 eng::AffineTransform::translation(c.x, c.y) * eng::AffineTransform::scaling(c.scale, c.scale),
                                 eng::Color4B(255, 255, 255, 255));
            if (c.clip) renderer.popClip();
            renderer.fillRect(eng::Size(20, 20), eng::AffineTransform::translation(5.f, 5.f), eng::Color4B(0, 250, 0, 100));
            renderer.present();
        }
    }
    return takeBytes(sdl, frame);
}

class SoftwareSolidFirstTest : public ::testing::TestWithParam<SolidCase> {};

TEST_P(SoftwareSolidFirstTest, ClearingAroundASolidPictureGivesTheBytesOfAClear) {
    eng::Image solid(50, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x)
            solid.row(y)[x] = eng::Image::argb(static_cast<uint8_t>(x * 5), static_cast<uint8_t>(y * 6), 77, 255);
    eng::RefPtr<eng::Texture> picture = eng::TextureCache::getInstance().addPixels(std::move(solid), "solid");
    // A stretched picture is sampled by us, not SDL: the same picture over a whole clear is
    // the measure then.
    const Drawn reference = GetParam().scale == 1.f ? Drawn::BySdl : Drawn::ByUsAfterAClear;
    expectSameBytes(drawSolidFirst(GetParam(), picture.get(), reference), drawSolidFirst(GetParam(), picture.get(), Drawn::ByUs));
}

const SolidCase SOLIDS[] = {
    {"Plain", SDL_PIXELFORMAT_ARGB8888, 10.f, 8.f, 1.f, std::nullopt},
    {"PlainInAWindowFrame", SDL_PIXELFORMAT_RGB888, 10.f, 8.f, 1.f, std::nullopt},
    {"StretchedOverTheWholeFrame", SDL_PIXELFORMAT_ARGB8888, -5.3f, -4.1f, 2.4f, std::nullopt},
    {"StretchedInAWindowFrame", SDL_PIXELFORMAT_RGB888, 3.3f, 2.1f, 1.5f, std::nullopt},
    {"ClippedInsideThePicture", SDL_PIXELFORMAT_ARGB8888, -5.3f, -4.1f, 2.4f, eng::Rect(20, 10, 40, 30)},
    {"ClipLargerThanThePicture", SDL_PIXELFORMAT_ARGB8888, 30.f, 12.f, 1.f, eng::Rect(5, 5, 80, 50)},
};
INSTANTIATE_TEST_SUITE_P(SolidFirst, SoftwareSolidFirstTest, ::testing::ValuesIn(SOLIDS),
                         [](const ::testing::TestParamInfo<SolidCase>& info) { return std::string(info.param.name); });

}  // namespace
