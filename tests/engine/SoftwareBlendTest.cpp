// The software renderer blends copies and fills into its frame itself; the picture must come
// out byte for byte as SDL's own blending draws it, whatever the frame's format, the part's
// turn, size, tint, clip or place.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "eng/Image.h"
#include "eng/Renderer.h"
#include "eng/SdlRenderBackend.h"
#include "eng/Texture.h"
#include "sdl/FrameBlitter.h"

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
const Case CASES[] = {
    {"Upright", SDL_PIXELFORMAT_ARGB8888, 10.f, 12.f, 1.f, 0.f, WHITE, std::nullopt},
    {"UprightInAWindowFrame", SDL_PIXELFORMAT_RGB888, 10.f, 12.f, 1.f, 0.f, WHITE, std::nullopt},
    {"Turned", SDL_PIXELFORMAT_ARGB8888, 40.5f, 20.25f, 1.f, 0.5f, WHITE, std::nullopt},
    {"TurnedInAWindowFrame", SDL_PIXELFORMAT_RGB888, 40.5f, 20.25f, 1.f, 0.5f, WHITE, std::nullopt},
    {"Stretched", SDL_PIXELFORMAT_ARGB8888, 20.7f, 8.3f, 1.6f, 0.f, WHITE, std::nullopt},
    {"ShrunkAndTurned", SDL_PIXELFORMAT_ARGB8888, 30.f, 30.f, 0.6f, -1.2f, WHITE, std::nullopt},
    {"PartlyOffTheLeftAndBottom", SDL_PIXELFORMAT_ARGB8888, -13.6f, -9.4f, 1.3f, 0.3f, WHITE, std::nullopt},
    {"PartlyOffTheRightAndTop", SDL_PIXELFORMAT_ARGB8888, 80.2f, 50.9f, 1.1f, 2.f, WHITE, std::nullopt},
    {"Clipped", SDL_PIXELFORMAT_ARGB8888, 20.f, 10.f, 1.4f, 0.7f, WHITE, eng::Rect(25, 15, 30, 21)},
    {"Tinted", SDL_PIXELFORMAT_ARGB8888, 20.f, 10.f, 1.2f, 0.2f, eng::Color4B(255, 120, 120, 255), std::nullopt},
    {"Faded", SDL_PIXELFORMAT_ARGB8888, 20.f, 10.f, 1.f, 0.f, eng::Color4B(255, 255, 255, 130), std::nullopt},
    {"TintedAndFadedUpright", SDL_PIXELFORMAT_ARGB8888, 20.f, 10.f, 1.f, 0.f, eng::Color4B(90, 200, 30, 77), std::nullopt},
    {"TintedInAWindowFrame", SDL_PIXELFORMAT_RGB888, 20.7f, 10.2f, 1.3f, 0.9f, eng::Color4B(10, 250, 128, 255), std::nullopt},
    {"FadedInAWindowFrame", SDL_PIXELFORMAT_RGB888, 20.f, 10.f, 1.f, 0.f, eng::Color4B(255, 255, 255, 3), std::nullopt},
    {"TintedAndClipped", SDL_PIXELFORMAT_ARGB8888, 20.f, 10.f, 1.4f, 0.7f, eng::Color4B(200, 100, 50, 180), eng::Rect(25, 15, 30, 21)},
};
INSTANTIATE_TEST_SUITE_P(Copies, SoftwareBlendTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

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

std::vector<uint8_t> drawSolidFirst(const SolidCase& c, eng::Texture* picture, bool own) {
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, c.format);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(frame);
    {
        eng::Renderer renderer(std::make_unique<eng::SdlRenderBackend>(sdl, own ? frame : nullptr));
        renderer.setDesignToPixels({1.f, 0.f, 0.f, -1.f, 0.f, static_cast<float>(H)});
        for (int frameNumber = 0; frameNumber < 2; ++frameNumber) {
            renderer.clear(frameNumber == 0 ? eng::Color4B(40, 90, 160, 200) : eng::Color4B(200, 10, 20, 255));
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
    expectSameBytes(drawSolidFirst(GetParam(), picture.get(), false), drawSolidFirst(GetParam(), picture.get(), true));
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
