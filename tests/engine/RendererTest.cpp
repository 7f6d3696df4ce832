// What the renderer puts on the screen: layers, sprites under transforms and opacity, text
// with stroke and shadow, bars, clipping, and the design-to-pixel mapping.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "GameHarness.h"
#include "Picture.h"
#include "TempFolder.h"
#include "eng/ColorLayer.h"
#include "eng/Director.h"
#include "eng/Label.h"
#include "eng/ProgressTimer.h"
#include "eng/Renderer.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"

namespace {

// These serve both as paint and as expected pixels. The half-opacity check in the first test has
// its result written out for this BLUE, so a change here must be carried there.
const Rgb BLUE{0, 0, 128};
const Rgb RED{220, 30, 30};
const Rgb GREEN{30, 200, 60};
const Rgb YELLOW{240, 220, 20};
const Rgb WHITE{255, 255, 255};
const Rgb BLACK{0, 0, 0};

// Where looks of the scenes below are kept for a person to open.
std::string outputPath(const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(ZD_BINARY_DIR) / "test-output" / "renderer";
    // Does nothing when the folder is already there, so every call may ask for it.
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

class RendererTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so the pictures are written afresh each time.
    // Plain colours let a check read any pixel well inside a picture.
    RendererTest() {
        Picture::writeTestImage(art / "red.png", 100, 50, RED, RED);
        Picture::writeTestImage(art / "green.png", 100, 20, GREEN, GREEN);
        Picture::writeTestImage(art / "yellow.png", 20, 20, YELLOW, YELLOW);
        Picture::writeTestImage(art / "white.png", 60, 60, WHITE, WHITE);
        Picture::writeTestImage(art / "bar.png", 200, 20, GREEN, BLACK);
    }

    // A 480 x 320 screen showing a 480 x 320 design: one pixel per design unit, so a design
    // point (x, y) is the pixel (x, 320 - y).
    HarnessOptions screen(int width = 480, int height = 320) {
        // Width and height are the screen's pixels while the design stays 480 x 320, so
        // screen(960, 640) gives two pixels per design unit.
        HarnessOptions o;
        o.width = width;
        o.height = height;
        o.designWidth = 480.f;
        o.designHeight = 320.f;
        o.assetRoot = art.path().string();
        return o;
    }

    Picture shoot(GameHarness& game, const std::string& name) {
        std::string path = outputPath(name);
        // EXPECT, because gtest's ASSERT macros return without a value and so cannot stand in a
        // function that returns a Picture.
        EXPECT_TRUE(game.screenshot(path));
        return Picture::load(path);
    }

    // What the renderer drew, once its surface clip is lifted again for the next test.
    static Picture shotOf(eng::Renderer& r, const std::string& name) {
        std::string path = outputPath(name);
        EXPECT_TRUE(r.saveScreenshot(path));
        r.setSurfaceClip(std::nullopt);
        return Picture::load(path);
    }

    // The position is the picture's centre in the parent's units. The sprite is returned so that a
    // test can turn, scale or fade it in the same statement.
    static eng::RefPtr<eng::Sprite> sprite(eng::Node* parent, const std::string& file, eng::Vec2 at) {
        eng::RefPtr<eng::Sprite> s = eng::Sprite::create(file);
        s->setPosition(at);
        parent->addChild(s);
        return s;
    }

    // As a member it is built before the constructor's body runs, which already writes into it.
    TempFolder art;
};

TEST_F(RendererTest, ScenePicturesLandWhereTheirNodesAre) {
    GameHarness game(screen());
    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
    scene->addChild(eng::ColorLayer::create(eng::Color4B(BLUE.r, BLUE.g, BLUE.b, 255)));
    sprite(scene.get(), "red.png", {100, 100});
    // The 100 x 20 picture comes to stand 20 wide and 100 high: x 290 to 310, pixel rows 70 to
    // 170. Row 75 is reached only if it turned, and x 330 is covered only if it did not.
    sprite(scene.get(), "green.png", {300, 200})->setRotation(90.f);
    // Covers x 380 to 420 and rows 240 to 280. The pixel read at (384, 276) lies outside the
    // unscaled picture, which would start at x 390.
    sprite(scene.get(), "yellow.png", {400, 60})->setScale(2.f);
    sprite(scene.get(), "white.png", {60, 260})->setOpacity(128);
    // There is no such file; the sprite must still be made and show a placeholder, read below 28
    // pixels left of and above its centre.
    sprite(scene.get(), "no_such_picture.png", {200, 270});
    eng::RefPtr<eng::ProgressTimer> bar = eng::ProgressTimer::create(eng::Sprite::create("bar.png").get());
    bar->setType(eng::ProgressTimer::Type::Bar);
    // A midpoint at the left edge and a change along x alone make the bar fill from left to right:
    // half of its 200 units is x 140 to 240, so the check at 190 is filled and the one at 290 is
    // not.
    bar->setMidpoint({0.f, 0.5f});
    bar->setBarChangeRate({1.f, 0.f});
    bar->setPercentage(50.f);
    bar->setPosition({240, 30});
    scene->addChild(bar);
    eng::RefPtr<eng::Label> title = eng::Label::createWithTTF("ZOMBIE DEFENCE", "GROBOLD.ttf", 36.f);
    title->enableStroke(eng::Color3B{200, 0, 0}, 3.f);
    title->enableShadow({3.f, -3.f}, 200, 0.f);
    title->setPosition({240, 160});
    scene->addChild(title);
    game.runScene(scene.get());

    Picture p = shoot(game, "scene.png");
    ASSERT_EQ(p.width(), 480);
    EXPECT_TRUE(near(p.at(5, 5), BLUE, 2));
    EXPECT_TRUE(near(p.at(100, 220), RED, 2)) << "sprite centred on its position";
    EXPECT_TRUE(near(p.at(45, 220), BLUE, 2)) << "nothing left of the sprite";
    EXPECT_TRUE(near(p.at(300, 120 - 45), GREEN, 2)) << "rotated by 90: 100 high";
    EXPECT_TRUE(near(p.at(330, 120), BLUE, 2)) << "rotated by 90: 20 wide";
    EXPECT_TRUE(near(p.at(384, 276), YELLOW, 2)) << "scaled by 2: 40 wide";
    // White at 128/255 over blue: red and green give 255 * 128/255 = 128, blue gives 128 + 128 *
    // 127/255, about 191. The wider tolerance leaves room for rounding.
    EXPECT_TRUE(near(p.at(60, 60), Rgb{128, 128, 191}, 4)) << "half opacity over blue";
    EXPECT_TRUE(near(p.at(200 - 28, 50 - 28), Rgb{255, 0, 255}, 2)) << "placeholder checker";
    EXPECT_TRUE(near(p.at(240 - 50, 290), GREEN, 2)) << "left half of the bar";
    EXPECT_TRUE(near(p.at(240 + 50, 290), BLUE, 2)) << "right half of the bar is empty";
}

TEST_F(RendererTest, LabelDrawsFillStrokeAndShadowInsideItsBox) {
    GameHarness game(screen());
    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
    scene->addChild(eng::ColorLayer::create(eng::Color4B(BLUE.r, BLUE.g, BLUE.b, 255)));
    eng::RefPtr<eng::Label> label = eng::Label::createWithTTF("HHHH", "GROBOLD.ttf", 60.f);
    label->enableStroke(eng::Color3B{255, 0, 0}, 4.f);
    label->setPosition({240, 160});
    scene->addChild(label);
    game.runScene(scene.get());

    Picture p = shoot(game, "label.png");
    // The label hangs directly from the scene and a design unit is one pixel here, so its box
    // compares with pixels once y is flipped.
    eng::Rect box = label->getBoundingBox();
    int white = 0, red = 0, outside = 0;
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            Rgb c = p.at(x, y);
            bool inBox = box.containsPoint(eng::Vec2(static_cast<float>(x), 320.f - static_cast<float>(y)));
            // White counts only inside the box, red anywhere, since the stroke may reach past the
            // letters.
            if (near(c, WHITE, 10)) white += inBox ? 1 : 0;
            if (near(c, Rgb{255, 0, 0}, 10)) red += 1;
            // A pixel that is not background counts as stray only if it also misses the box when
            // moved 6 to either side. With a right edge at 330, x 335 is forgiven (329 is inside)
            // and x 337 is not. Above and below there is no such slack.
            if (!inBox && !near(c, BLUE, 2) && !box.containsPoint({static_cast<float>(x) - 6.f, 320.f - static_cast<float>(y)}) &&
                !box.containsPoint({static_cast<float>(x) + 6.f, 320.f - static_cast<float>(y)}))
                ++outside;
        }
    }
    // Loose lower bounds: they show that fill and stroke were drawn without fixing the exact shape
    // of the glyphs.
    EXPECT_GT(white, 500) << "the letters' fill";
    EXPECT_GT(red, 200) << "the stroke around them";
    EXPECT_EQ(outside, 0) << "nothing drawn away from the label";
}

TEST_F(RendererTest, DesignUnitsScaleToTheScreen) {
    GameHarness game(screen(960, 640));
    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
    sprite(scene.get(), "red.png", {100, 100});
    game.runScene(scene.get());

    Picture p = shoot(game, "scaled.png");
    ASSERT_EQ(p.width(), 960);
    // Pixel (110, 440) is design (55, 100), as 440 / 2 = 220 and 320 - 220 = 100: five units
    // inside the left edge.
    EXPECT_TRUE(near(p.at(110, 440), RED, 2)) << "left edge at design x 50 = pixel 100";
    EXPECT_TRUE(near(p.at(290, 400), RED, 2));
    EXPECT_TRUE(near(p.at(310, 440), BLACK, 2)) << "right edge at design x 150 = pixel 300";
}

TEST_F(RendererTest, ClipsNestAndIntersect) {
    GameHarness game(screen());
    eng::Renderer& r = game.runtime().renderer();
    // This test draws straight on the renderer and runs no scene, so it sets the mapping itself
    // before any design coordinates are used.
    r.setDesignToPixels(eng::Renderer::designToPixelsFor(*eng::Director::getInstance().getOpenGLView()));
    r.clear(eng::Color4B(0, 0, 0, 255));
    r.pushClip(eng::Rect(0, 0, 200, 200));
    // Together the clips leave x and y from 100 to 200, so the full-screen white fill below shows
    // only in that square.
    r.pushClip(eng::Rect(100, 100, 200, 200));
    r.fillRect(eng::Size(480, 320), eng::AffineTransform::identity(), eng::Color4B(255, 255, 255, 255));
    r.popClip();
    // Lies wholly outside the inner clip, so it shows only if the pop brought the outer one back.
    r.fillRect(eng::Size(50, 50), eng::AffineTransform::identity(), eng::Color4B(255, 0, 0, 255));
    r.popClip();
    std::string path = outputPath("clip.png");
    ASSERT_TRUE(r.saveScreenshot(path));
    Picture p = Picture::load(path);
    // The next three points are in both clips, in the inner one alone and in the outer one alone,
    // so ignoring either clip fails a check.
    EXPECT_EQ(p.at(150, 320 - 150), WHITE) << "inside both clips";
    EXPECT_EQ(p.at(250, 320 - 150), BLACK) << "outside the outer clip";
    EXPECT_EQ(p.at(50, 320 - 150), BLACK) << "outside the inner clip";
    EXPECT_EQ(p.at(25, 320 - 25), (Rgb{255, 0, 0})) << "the outer clip alone after the pop";
}

// A window's bars stay black: nothing of the picture, and no scroll view's clip, reaches them.
TEST_F(RendererTest, TheSurfaceClipKeepsEverythingInsideThePicture) {
    GameHarness game(screen());
    eng::Renderer& r = game.runtime().renderer();
    r.setDesignToPixels(eng::Renderer::designToPixelsFor(*eng::Director::getInstance().getOpenGLView()));
    // In pixels, not design units: x 40 to 440 is the picture, which leaves a bar of 40 on each
    // side.
    r.setSurfaceClip(eng::PixelRect{40, 0, 400, 320});
    r.clear(eng::Color4B(0, 0, 0, 255));
    r.fillRect(eng::Size(480, 320), eng::AffineTransform::identity(), eng::Color4B(255, 255, 255, 255));
    // This clip starts at x 0, inside the left bar. It must be cut by the surface clip to x 40 to
    // 100, not replace it, which the checks at x 20 and x 60 in row 300 tell apart.
    r.pushClip(eng::Rect(0, 0, 100, 100));
    r.fillRect(eng::Size(480, 320), eng::AffineTransform::identity(), eng::Color4B(255, 0, 0, 255));
    r.popClip();
    Picture p = shotOf(r, "surface-clip.png");
    EXPECT_EQ(p.at(20, 160), BLACK) << "left bar";
    EXPECT_EQ(p.at(460, 160), BLACK) << "right bar";
    EXPECT_EQ(p.at(240, 160), WHITE);
    EXPECT_EQ(p.at(20, 300), BLACK) << "a clip of its own does not reach into the bar";
    EXPECT_EQ(p.at(60, 300), (Rgb{255, 0, 0}));
}

// A window wider than the picture: a screen's scenery and its full-screen dims reach into the
// margins, while a strip shorter than the screen and what lies off the laid-out picture stay
// out of them.
TEST_F(RendererTest, OnlyScenerySetToDrawInTheMarginsReachesThem) {
    GameHarness game(screen());
    eng::Renderer& r = game.runtime().renderer();
    r.setDesignToPixels(eng::Renderer::designToPixelsFor(*eng::Director::getInstance().getOpenGLView()));
    r.setSurfaceClip(eng::PixelRect{40, 0, 400, 320});
    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
    scene->addChild(eng::ColorLayer::create(eng::Color4B(BLUE.r, BLUE.g, BLUE.b, 255)));
    scene->addChild(eng::ColorLayer::create(eng::Color4B(GREEN.r, GREEN.g, GREEN.b, 255), 480.f, 40.f));
    // Spans x -30 to 70 and rows 95 to 145, so it crosses the left margin, which ends at x 40.
    eng::RefPtr<eng::Sprite> scenery = sprite(scene.get(), "red.png", {20, 200});
    scenery->setDrawsInMargins(true);
    // Placed from the parent's lower left corner at (-30, 175), its centre lands on x 30, row 145,
    // within the margin. The flag is set on the parent alone, so this shows that children follow
    // it.
    sprite(scenery.get(), "yellow.png", {60, 0});
    // Spans x 430 to 490 without the flag: what lies past x 440 must be cut, leaving blue at x
    // 460.
    sprite(scene.get(), "white.png", {460, 200});
    r.clear(eng::Color4B(0, 0, 0, 255));
    scene->visit(r, eng::AffineTransform::identity(), 1.f);
    Picture p = shotOf(r, "margins.png");
    EXPECT_EQ(p.at(460, 100), BLUE) << "the full-screen layer covers the right margin";
    EXPECT_EQ(p.at(5, 60), BLUE) << "and the left";
    EXPECT_EQ(p.at(20, 120), RED) << "the scenery reaches into the margin";
    EXPECT_EQ(p.at(60, 120), RED);
    EXPECT_EQ(p.at(30, 145), YELLOW) << "and its children with it";
    EXPECT_EQ(p.at(460, 120), BLUE) << "a picture off the laid-out area stays hidden";
    EXPECT_EQ(p.at(20, 300), BLUE) << "a strip shorter than the screen stops at the picture";
    EXPECT_EQ(p.at(60, 300), GREEN);
}

// A picture red on its left half and green on its right, turned by quarter turns: the software
// renderer must turn it, not mirror it.
TEST_F(RendererTest, QuarterTurnsRotateThePictureRatherThanMirrorIt) {
    // The picture is made here because it needs two different halves, and saved before any sprite
    // asks for it.
    SDL_Surface* half = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(half, nullptr);
    SDL_FillRect(half, nullptr, SDL_MapRGBA(half->format, RED.r, RED.g, RED.b, 255));
    SDL_Rect right{20, 0, 20, 20};
    SDL_FillRect(half, &right, SDL_MapRGBA(half->format, GREEN.r, GREEN.g, GREEN.b, 255));
    ASSERT_EQ(IMG_SavePNG(half, (art / "halves.png").c_str()), 0);
    SDL_FreeSurface(half);

    GameHarness game(screen());
    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
    scene->addChild(eng::ColorLayer::create(eng::Color4B(BLUE.r, BLUE.g, BLUE.b, 255)));
    // The three stand far enough apart not to touch, each on row 160, and differ only in their
    // turn.
    sprite(scene.get(), "halves.png", {100, 160})->setRotation(90.f);
    sprite(scene.get(), "halves.png", {240, 160})->setRotation(270.f);
    sprite(scene.get(), "halves.png", {380, 160})->setRotation(180.f);
    game.runScene(scene.get());

    Picture p = shoot(game, "quarter-turns.png");
    // Clockwise by 90: the left half ends on top (pixel rows above the centre).
    EXPECT_TRUE(near(p.at(100, 160 - 10), RED, 2)) << "90: left half on top";
    // Each half is 20 long, so 10 from the centre is its middle. A picture mirrored along its
    // length would swap the two colours.
    EXPECT_TRUE(near(p.at(100, 160 + 10), GREEN, 2)) << "90: right half below";
    EXPECT_TRUE(near(p.at(240, 160 - 10), GREEN, 2)) << "270: right half on top";
    EXPECT_TRUE(near(p.at(240, 160 + 10), RED, 2)) << "270: left half below";
    EXPECT_TRUE(near(p.at(380 - 10, 160), GREEN, 2)) << "180: right half on the left";
    EXPECT_TRUE(near(p.at(380 + 10, 160), RED, 2)) << "180: left half on the right";
}

// A big picture drawn a little larger than its size, as popups are: it appears once, whole,
// with its right half on the right (the software triangle path doubled such pictures).
TEST_F(RendererTest, LargePicturesScaledUpAppearOnceAndWhole) {
    SDL_Surface* wide = SDL_CreateRGBSurfaceWithFormat(0, 1000, 620, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(wide, nullptr);
    SDL_FillRect(wide, nullptr, SDL_MapRGBA(wide->format, RED.r, RED.g, RED.b, 255));
    SDL_Rect right{500, 0, 500, 620};
    SDL_FillRect(wide, &right, SDL_MapRGBA(wide->format, GREEN.r, GREEN.g, GREEN.b, 255));
    ASSERT_EQ(IMG_SavePNG(wide, (art / "wide.png").c_str()), 0);
    SDL_FreeSurface(wide);

    HarnessOptions options = screen(1136, 640);
    // screen() sets a 480 x 320 design; matching the design to the screen brings back one pixel
    // per unit.
    options.designWidth = 1136.f;
    options.designHeight = 640.f;
    GameHarness game(options);
    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
    scene->addChild(eng::ColorLayer::create(eng::Color4B(BLUE.r, BLUE.g, BLUE.b, 255)));
    // 1000 * 1.0224 = 1022.4, centred on 568: x 56.8 to 1079.2, with the halves meeting at 568.
    sprite(scene.get(), "wide.png", {568, 320})->setScale(1.0224f);
    game.runScene(scene.get());

    Picture p = shoot(game, "large-scaled.png");
    // 1022 wide on screen: from x 57 to 1079.
    for (int x : {70, 300, 550}) EXPECT_TRUE(near(p.at(x, 320), RED, 2)) << "left half at x " << x;
    // Read from just past the seam to near the right edge, so a second copy starting anywhere
    // between would put red under one of these points or the ones before would turn green.
    for (int x : {590, 800, 1070}) EXPECT_TRUE(near(p.at(x, 320), GREEN, 2)) << "right half at x " << x;
    EXPECT_TRUE(near(p.at(50, 320), BLUE, 2)) << "nothing beyond the left edge";
    // Seven pixels past the edge, as x 50 is on the left, so a picture drawn too wide shows up on
    // either side.
    EXPECT_TRUE(near(p.at(1086, 320), BLUE, 2)) << "nothing beyond the right edge";
}

}  // namespace
