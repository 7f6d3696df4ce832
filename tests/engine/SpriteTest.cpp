// Sprites take their size from their picture; a missing picture is a placeholder of a known
// size, never a crash or a null.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "GameHarness.h"
#include "LogCapture.h"
#include "Picture.h"
#include "TempFolder.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"
#include "eng/Texture.h"

namespace {

// Gives each test a temporary asset folder with two generated pictures, box.png of 120 by 80 and
// small.png of 16 by 24, on which the test starts its own game harness through options(). Sprites
// are then made by file name, and the checks follow the chain from sprite to texture to decoded
// image, and to the cache that hands out textures. Tests that need more files write them into the
// folder before the harness starts. The folder belongs to the fixture, so it outlives a harness
// made inside a test body.
class SpriteTest : public ::testing::Test {
protected:
    SpriteTest() {
        Picture::writeTestImage(art / "box.png", 120, 80, Rgb{10, 20, 30}, Rgb{200, 0, 0});
        Picture::writeTestImage(art / "small.png", 16, 24, Rgb{10, 20, 30}, Rgb{200, 0, 0});
    }
    HarnessOptions options() {
        HarnessOptions o;
        o.assetRoot = art.path().string();
        return o;
    }
    TempFolder art;
};

TEST_F(SpriteTest, ContentSizeIsThePictureSize) {
    GameHarness game(options());
    eng::RefPtr<eng::Sprite> s = eng::Sprite::create("box.png");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getContentSize(), eng::Size(120.f, 80.f));
    EXPECT_EQ(s->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(s->describeImage(), "box.png");
    s->setScale(0.5f);
    s->setPosition(100.f, 100.f);
    // Half of 120 by 80 is 60 by 40, and the centred anchor puts the corner at 100 - 30 = 70 and
    // 100 - 20 = 80.
    EXPECT_EQ(s->getBoundingBox(), eng::Rect(70.f, 80.f, 60.f, 40.f));
}

TEST_F(SpriteTest, PartOfAPictureIsAsBigAsThePart) {
    GameHarness game(options());
    eng::RefPtr<eng::Sprite> s = eng::Sprite::create("box.png", eng::Rect(10.f, 10.f, 50.f, 30.f));
    EXPECT_EQ(s->getContentSize(), eng::Size(50.f, 30.f));
}

TEST_F(SpriteTest, SwappingThePictureTakesItsSize) {
    GameHarness game(options());
    eng::RefPtr<eng::Sprite> s = eng::Sprite::create("box.png");
    s->setTexture("small.png");
    EXPECT_EQ(s->getContentSize(), eng::Size(16.f, 24.f));
    EXPECT_EQ(s->getFileName(), "small.png");
}

TEST_F(SpriteTest, MissingPictureIsAPlaceholderLoggedOnce) {
    GameHarness game(options());
    LogCapture logs;
    eng::RefPtr<eng::Sprite> a = eng::Sprite::create("sprite_test_missing.png");
    eng::RefPtr<eng::Sprite> b = eng::Sprite::create("sprite_test_missing.png");
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    const float side = static_cast<float>(eng::Texture::PLACEHOLDER_SIZE);
    EXPECT_EQ(a->getContentSize(), eng::Size(side, side));
    EXPECT_TRUE(a->getTexture()->isPlaceholder());
    EXPECT_EQ(a->describeImage(), "sprite_test_missing.png") << "dumps still name what the game asked for";
    // Two sprites asked for the same missing name, yet one line is logged; the capture starts
    // before both, so a second line would be counted.
    EXPECT_EQ(logs.count("sprite_test_missing.png"), 1u);
}

TEST_F(SpriteTest, AnUnreadablePictureIsAPlaceholderToo) {
    art.write("broken.png", "not a png at all");
    GameHarness game(options());
    eng::RefPtr<eng::Sprite> s = eng::Sprite::create("broken.png");
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->getTexture()->isPlaceholder());
}

TEST_F(SpriteTest, APicturesPixelsAreTheFilesWhenFirstAskedFor) {
    GameHarness game(options());
    eng::RefPtr<eng::Sprite> s = eng::Sprite::create("box.png");
    const eng::Image& pixels = s->getTexture()->getImage();
    ASSERT_EQ(pixels.width(), 120);
    ASSERT_EQ(pixels.height(), 80);
    eng::Image fromFile;
    std::string error;
    ASSERT_TRUE(eng::Image::load((art / "box.png"), fromFile, error)) << error;
    // The size checks above must come first: this reads 120 * 80 = 9600 pixels from the texture's
    // image.
    EXPECT_TRUE(std::equal(pixels.data(), pixels.data() + 120 * 80, fromFile.data()));
    EXPECT_FALSE(s->getTexture()->isPlaceholder());
}

// The size is read from the header; a body that cannot be decoded shows the placeholder's
// squares over that size once the pixels are wanted.
TEST_F(SpriteTest, APictureDamagedAfterItsHeaderKeepsItsSizeAndDrawsThePlaceholder) {
    std::ifstream in(art / "box.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A PNG opens with an 8-byte signature and a 25-byte header chunk, so 40 bytes keep the width
    // and height whole and leave only 7 bytes of what follows.
    art.write("cut.png", bytes.substr(0, 40));
    GameHarness game(options());
    LogCapture logs;
    eng::RefPtr<eng::Sprite> s = eng::Sprite::create("cut.png");
    EXPECT_EQ(s->getContentSize(), eng::Size(120.f, 80.f));
    const eng::Image& pixels = s->getTexture()->getImage();
    EXPECT_EQ(pixels.width(), 120);
    EXPECT_EQ(pixels.height(), 80);
    // Asked after getImage(), since it is the decoding that finds the damage; the size alone came
    // from the header.
    EXPECT_TRUE(s->getTexture()->isPlaceholder());
    EXPECT_EQ(pixels.row(0)[0], eng::Image::argb(255, 0, 255, 255));
    EXPECT_EQ(logs.count("cut.png"), 1u);
}

// A screen's pictures are megabytes each: once the screen is gone, those only it showed leave
// memory, while the next screen's, and any still held, stay decoded and are not read again.
TEST_F(SpriteTest, ALeavingScenesOwnPicturesLeaveMemoryWithIt) {
    Picture::writeTestImage(art / "both.png", 40, 30, Rgb{1, 2, 3}, Rgb{4, 5, 6});
    Picture::writeTestImage(art / "kept.png", 20, 10, Rgb{7, 8, 9}, Rgb{9, 8, 7});
    GameHarness game(options());
    auto first = eng::Scene::create();
    for (const char* name : {"box.png", "both.png", "kept.png"}) {
        // This reference ends with each turn of the loop, so afterwards the test itself keeps no
        // sprite alive beside the scene.
        eng::RefPtr<eng::Sprite> sprite = eng::Sprite::create(name);
        sprite->getTexture()->getImage();  // as its first draw does
        first->addChild(sprite);
    }
    game.runScene(first.get());
    game.step();
    // A reference from outside either scene, which must keep kept.png decoded although the second
    // scene does not show it.
    eng::RefPtr<eng::Texture> held = eng::TextureCache::getInstance().addImage("kept.png");
    ASSERT_GT(held->decodedBytes(), 0u);

    auto second = eng::Scene::create();
    second->addChild(eng::Sprite::create("both.png"));
    // The test drops its own reference before the switch; otherwise the first scene would live on
    // here, and its pictures with it.
    first = nullptr;
    game.runScene(second.get());
    game.step();

    eng::TextureCache& cache = eng::TextureCache::getInstance();
    EXPECT_EQ(cache.addImage("box.png")->decodedBytes(), 0u) << "only the first screen showed it";
    EXPECT_EQ(cache.addImage("both.png")->decodedBytes(), 40u * 30u * 4u) << "the second screen shows it too";
    EXPECT_EQ(cache.addImage("kept.png"), held) << "somebody still holds it";
    // Must follow the zero-bytes check on box.png, because asking for the image decodes it again.
    const eng::Image& again = cache.addImage("box.png")->getImage();
    EXPECT_EQ(again.width(), 120) << "a forgotten picture is read from its file again";
}

TEST_F(SpriteTest, EmptySpriteHasNoSize) {
    GameHarness game(options());
    eng::RefPtr<eng::Sprite> s = eng::Sprite::create();
    EXPECT_EQ(s->getContentSize(), eng::Size());
    // A sprite made without a picture has a null texture, not a placeholder, so its texture must
    // be checked before use.
    EXPECT_EQ(s->getTexture(), nullptr);
}

}  // namespace
