// The game's screen fitted into a window of any size: one scale, centred, bars on two sides,
// and a click mapped back to where the picture shows it.
#include <gtest/gtest.h>

#include "eng/Director.h"
#include "eng/Letterbox.h"

namespace {

using eng::Letterbox;
using eng::Rect;
using eng::Size;
using eng::Vec2;

struct FitCase {
    const char* name;
    Size surface;
    float scale;
    // The picture's place in surface pixels, without the bars.
    Rect area;
};

class LetterboxFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(LetterboxFitTest, OneScaleCentredWithBarsOnTheSidesItDoesNotFill) {
    const FitCase c = GetParam();
    const Letterbox box(Size(1136.f, 640.f), c.surface);
    EXPECT_FLOAT_EQ(box.scale(), c.scale);
    EXPECT_NEAR(box.area().getMinX(), c.area.getMinX(), 1e-3);
    EXPECT_NEAR(box.area().getMinY(), c.area.getMinY(), 1e-3);
    EXPECT_NEAR(box.area().size.width, c.area.size.width, 1e-3);
    EXPECT_NEAR(box.area().size.height, c.area.size.height, 1e-3);
}

// The scale is the smaller of the width and height ratios. For 1600x900 these are about 1.408 and
// 1.40625, so the picture is 1136 * 1.40625 = 1597.5 wide and the remaining 2.5 pixels make two
// bars of 1.25. The square surface is limited by its width instead, so its bars lie above and
// below.
INSTANTIATE_TEST_SUITE_P(
    Surfaces, LetterboxFitTest,
    ::testing::Values(FitCase{"SameSize", Size(1136.f, 640.f), 1.f, Rect(0.f, 0.f, 1136.f, 640.f)},
                      FitCase{"WideWindow", Size(1600.f, 640.f), 1.f, Rect(232.f, 0.f, 1136.f, 640.f)},
                      FitCase{"Wider16By9", Size(1600.f, 900.f), 1.40625f, Rect(1.25f, 0.f, 1597.5f, 900.f)},
                      FitCase{"Square", Size(800.f, 800.f), 800.f / 1136.f,
                              Rect(0.f, 174.64789f, 800.f, 450.70422f)},
                      FitCase{"HalfSize", Size(568.f, 320.f), 0.5f, Rect(0.f, 0.f, 568.f, 320.f)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LetterboxTest, AnEmptySurfaceLeavesThePictureAsItIs) {
    // A surface without size would give the scale 0, which no click could be mapped back through.
    // The scale stays 1 and the picture keeps its design size at the origin.
    const Letterbox box(Size(480.f, 320.f), Size(0.f, 0.f));
    EXPECT_FLOAT_EQ(box.scale(), 1.f);
    EXPECT_EQ(box.area(), Rect(0.f, 0.f, 480.f, 320.f));
}

TEST(LetterboxTest, TheClipCoversThePictureAndNoBarPixel) {
    const Letterbox box(Size(1136.f, 640.f), Size(800.f, 800.f));
    const eng::PixelRect clip = box.clip();
    EXPECT_EQ(clip.x, 0);
    // The picture covers y from about 174.65 to 625.35. The clip takes the whole pixels within
    // that, 175 up to 625, which makes 450 rows.
    EXPECT_EQ(clip.y, 175);
    EXPECT_EQ(clip.w, 800);
    EXPECT_EQ(clip.h, 450);
}

// A 1024 x 768 design on a 4:3 launch screen of 1024 x 768, shown in a 1600 x 900 window:
// the bars are on the left and right, (1600 - 1200) / 2 = 200 pixels each.
class LetterboxMappingTest : public ::testing::Test {
protected:
    LetterboxMappingTest() {
        // The frame equals the design size, so the view adds no scaling and the letterbox alone
        // gives the factor 900 / 768 = 1.171875.
        view.setFrameSize(1024.f, 768.f);
        view.setDesignResolutionSize(1024.f, 768.f, eng::ResolutionPolicy::NoBorder);
    }
    eng::View view;
    Letterbox box{Size(1024.f, 768.f), Size(1600.f, 900.f)};
};

TEST_F(LetterboxMappingTest, ClicksLandWhereThePictureShowsThem) {
    struct Click {
        Vec2 pixel;
        Vec2 design;
    };
    for (const Click& c : {Click{Vec2(800.f, 450.f), Vec2(512.f, 384.f)},  // the centre
                           Click{Vec2(200.f, 900.f), Vec2(0.f, 0.f)},      // bottom-left corner
                           Click{Vec2(1400.f, 0.f), Vec2(1024.f, 768.f)}}) {
        // Surface y grows downwards and design y upwards, so the bottom row 900 maps to 0. The
        // Anywhere variant also answers for points on the picture's outer edge, such as x = 1400,
        // which surfaceToDesign turns down.
        Vec2 world = box.surfaceToDesignAnywhere(view, c.pixel);
        EXPECT_NEAR(world.x, c.design.x, 1e-2) << c.pixel.x << "," << c.pixel.y;
        EXPECT_NEAR(world.y, c.design.y, 1e-2) << c.pixel.x << "," << c.pixel.y;
        // The opposite mapping must lead back to the same pixel, or drawing and clicking would
        // disagree.
        Vec2 back = box.designToSurface(view).apply(c.design);
        EXPECT_NEAR(back.x, c.pixel.x, 1e-2);
        EXPECT_NEAR(back.y, c.pixel.y, 1e-2);
    }
}

TEST_F(LetterboxMappingTest, AClickOnABarIsNoTouch) {
    EXPECT_FALSE(box.surfaceToDesign(view, Vec2(100.f, 450.f)));
    EXPECT_FALSE(box.surfaceToDesign(view, Vec2(1500.f, 450.f)));
    EXPECT_FALSE(box.surfaceToDesign(view, Vec2(1400.f, 450.f))) << "the right edge is the bar's first pixel";
    ASSERT_TRUE(box.surfaceToDesign(view, Vec2(201.f, 450.f)));
    // One pixel inside the left bar's end at 200 is 1 / 1.171875, about 0.85 design units.
    EXPECT_NEAR(box.surfaceToDesign(view, Vec2(201.f, 450.f))->x, 1.f / 1.171875f, 1e-3);
}

}  // namespace
