// A picture file of any kind PNG has reads as the same 0xAARRGGBB pixels: full colour with
// alpha (all of the game's art), interlaced, plain colour, and a palette with a clear entry.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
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
    bool interlaced;  // written through libpng, which SDL_image cannot do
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

// The surface's rows (RGBA32) as an interlaced PNG.
bool writeInterlaced(SDL_Surface* surface, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows;
    for (int y = 0; y < surface->h; ++y) rows.push_back(static_cast<png_bytep>(surface->pixels) + y * surface->pitch);
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(surface->w), static_cast<png_uint_32>(surface->h), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

class ImageFileTest : public ::testing::TestWithParam<PngCase> {};

TEST_P(ImageFileTest, ReadsAsTheSamePixels) {
    TempFolder folder;
    const std::string path = folder / "picture.png";
    SDL_Surface* surface = GetParam().make();
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    if (GetParam().interlaced) ASSERT_TRUE(writeInterlaced(surface, path));
    else ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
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
    ::testing::Values(PngCase{"ColourWithAlpha", withAlpha, false, EXPECTED},
                      PngCase{"InterlacedColourWithAlpha", withAlpha, true, EXPECTED},
                      PngCase{"PlainColour", plainColour, false,
                              {eng::Image::argb(255, 0, 0, 255), eng::Image::argb(0, 255, 0, 255),
                               eng::Image::argb(0, 0, 0, 255), eng::Image::argb(0, 0, 255, 255),
                               eng::Image::argb(255, 255, 255, 255), eng::Image::argb(40, 40, 40, 255)}},
                      PngCase{"PaletteWithAClearEntry", palette, false,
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

// Cut inside its pixels: the rows read so far are not passed off as the picture.
TEST(ImageFile, AFileCutInsideItsPixelsIsRefused) {
    TempFolder folder;
    const std::string whole = folder / "whole.png";
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    for (int i = 0; i < 64 * 64 * 4; ++i) static_cast<Uint8*>(surface->pixels)[i] = static_cast<Uint8>(i * 7919 >> 3);
    ASSERT_EQ(IMG_SavePNG(surface, whole.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
    std::FILE* in = std::fopen(whole.c_str(), "rb");
    std::vector<char> bytes(1 << 16);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in));
    std::fclose(in);
    ASSERT_GT(bytes.size(), 200u);
    const std::string cut = folder.write("cut.png", std::string(bytes.data(), bytes.size() * 2 / 3));

    eng::Image image;
    std::string error;
    EXPECT_FALSE(eng::Image::load(cut, image, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(image.empty());
}

}  // namespace
