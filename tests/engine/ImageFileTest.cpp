// A picture file of any kind PNG has reads as the same 0xAARRGGBB pixels: full colour with
// alpha (all of the game's art), plain colour, and a palette with a clear entry.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "eng/Image.h"

namespace {

constexpr int W = 3, H = 2;
// What each file holds, row by row: red, half-clear green, clear; blue, white, dark grey.
const std::vector<std::uint32_t> EXPECTED = {
    eng::Image::argb(255, 0, 0, 255),   eng::Image::argb(0, 255, 0, 128),   eng::Image::argb(0, 0, 0, 0),
    eng::Image::argb(0, 0, 255, 255),   eng::Image::argb(255, 255, 255, 255), eng::Image::argb(40, 40, 40, 255)};

struct PngCase {
    const char* name;
    SDL_Surface* (*make)();
    // Pixels of the file: what a kind without half-clear pixels cannot hold comes out whole.
    std::vector<std::uint32_t> expected;
};

SDL_Surface* withAlpha() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
    for (int i = 0; i < W * H; ++i) {
        const std::uint32_t p = EXPECTED[static_cast<size_t>(i)];
        auto* px = static_cast<Uint8*>(s->pixels) + (i / W) * s->pitch + (i % W) * 4;
        px[0] = static_cast<Uint8>(p >> 16), px[1] = static_cast<Uint8>(p >> 8), px[2] = static_cast<Uint8>(p);
        px[3] = static_cast<Uint8>(p >> 24);
    }
    return s;
}

SDL_Surface* plainColour() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, W, H, 24, SDL_PIXELFORMAT_RGB24);
    for (int i = 0; i < W * H; ++i) {
        const std::uint32_t p = EXPECTED[static_cast<size_t>(i)];
        auto* px = static_cast<Uint8*>(s->pixels) + (i / W) * s->pitch + (i % W) * 3;
        px[0] = static_cast<Uint8>(p >> 16), px[1] = static_cast<Uint8>(p >> 8), px[2] = static_cast<Uint8>(p);
    }
    return s;
}

// Entry 2 is the clear one (the file's colour key).
SDL_Surface* palette() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, W, H, 8, SDL_PIXELFORMAT_INDEX8);
    const SDL_Color colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 0, 0},
                                 {0, 0, 255, 255}, {255, 255, 255, 255}, {40, 40, 40, 255}};
    SDL_SetPaletteColors(s->format->palette, colours, 0, W * H);
    for (int i = 0; i < W * H; ++i) static_cast<Uint8*>(s->pixels)[(i / W) * s->pitch + i % W] = static_cast<Uint8>(i);
    SDL_SetColorKey(s, SDL_TRUE, 2);
    return s;
}

class ImageFileTest : public ::testing::TestWithParam<PngCase> {};

TEST_P(ImageFileTest, ReadsAsTheSamePixels) {
    TempFolder folder;
    const std::string path = folder / "picture.png";
    SDL_Surface* surface = GetParam().make();
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);

    eng::Image image;
    std::string error;
    ASSERT_TRUE(eng::Image::load(path, image, error)) << error;
    ASSERT_EQ(image.width(), W);
    ASSERT_EQ(image.height(), H);
    for (int i = 0; i < W * H; ++i)
        EXPECT_EQ(image.row(i / W)[i % W], GetParam().expected[static_cast<size_t>(i)]) << "pixel " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ImageFileTest,
    ::testing::Values(PngCase{"ColourWithAlpha", withAlpha, EXPECTED},
                      PngCase{"PlainColour", plainColour,
                              {eng::Image::argb(255, 0, 0, 255), eng::Image::argb(0, 255, 0, 255),
                               eng::Image::argb(0, 0, 0, 255), eng::Image::argb(0, 0, 255, 255),
                               eng::Image::argb(255, 255, 255, 255), eng::Image::argb(40, 40, 40, 255)}},
                      PngCase{"PaletteWithAClearEntry", palette,
                              {eng::Image::argb(255, 0, 0, 255), eng::Image::argb(0, 255, 0, 255),
                               eng::Image::argb(0, 0, 0, 0), eng::Image::argb(0, 0, 255, 255),
                               eng::Image::argb(255, 255, 255, 255), eng::Image::argb(40, 40, 40, 255)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImageFile, AFileThatIsNoPictureSaysWhy) {
    TempFolder folder;
    folder.write("not.png", "plain words");
    eng::Image image;
    std::string error;
    EXPECT_FALSE(eng::Image::load(folder / "not.png", image, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
