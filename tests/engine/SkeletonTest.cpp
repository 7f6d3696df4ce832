/*
 * Checks eng::SkeletonAnimation from loading through posing to drawn pixels, using a three-bone
 * figure whose JSON, atlas and page image are generated into a temporary folder. The JSON is
 * joined from fragments, so the same bones and animations can be paired with either skin layout,
 * and the drawing cases add several atlas layouts of one page. Pose tests call update()
 * themselves, which fixes the elapsed time exactly; frame-loop tests go through the scene and
 * step(); drawing tests visit the figure with a software renderer and read the pixels back. The
 * expected numbers are worked out from the constants at the top, so changing a key, a length or a
 * colour there affects tests throughout.
 */
#include "eng/Skeleton.h"

#include <SDL.h>
#include <SDL_image.h>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>

#include "FrameFixture.h"
#include "LogCapture.h"
#include "TempFolder.h"
#include "eng/Files.h"
#include "eng/Renderer.h"
#include "eng/SdlRenderBackend.h"

namespace {

using eng::RefPtr;
using eng::SkeletonAnimation;

// A body bone turned upright with an arm at its tip. "walk" keys the body (old style: "angle",
// every "time" written); "attack" keys the arm (new style: "value", first "time" left out,
// stepped); "swing" has a numeric Bézier curve, an attachment key and an event later than
// every bone key.
const char* const BONES = R"(
  "skeleton": { "width": 20, "height": 40, "hash": "f00d", "images": "./" },
  "bones": [
    { "name": "root" },
    { "name": "body", "parent": "root", "length": 20, "rotation": 90 },
    { "name": "arm", "parent": "body", "x": 10, "y": 0, "futureField": [1, 2] }
  ],
  "slots": [
    { "name": "body", "bone": "body", "attachment": "body", "color": "ffffffff" },
    { "name": "arm", "bone": "arm", "attachment": "arm" }
  ],
  "ik": [],
)";

const char* const ANIMATIONS = R"(
  "animations": {
    "walk": { "bones": { "body": {
      "rotate": [ { "time": 0, "angle": 0 }, { "time": 0.5, "angle": 10 }, { "time": 1.0, "angle": 0 } ],
      "translate": [ { "time": 0, "x": 0, "y": 0 }, { "time": 0.5, "x": 0, "y": 4 } ] } } },
    "attack": { "bones": { "arm": {
      "rotate": [ { "value": 30, "curve": "stepped" }, { "time": 0.4, "value": 60 } ] } } },
    "swing": {
      "bones": { "arm": { "rotate": [ { "time": 0, "angle": 0, "curve": [0.25, 0, 0.75, 1] },
                                      { "time": 1, "angle": 90 } ] } },
      "slots": { "arm": { "attachment": [ { "time": 0.5, "name": null } ] } },
      "events": [ { "time": 1.5, "name": "hit" } ] }
  }
)";

// The body's attachment is turned by -90 to cancel its bone's 90, so the picture stands upright.
// Its 8 x 16 size is twice the packed 4 x 8, so each texel covers 2 x 2 units. No atlas here has a
// region for "arm_mesh", and no slot names it.
const char* const SKINS_OBJECT = R"(
  "skins": { "default": {
    "body": { "body": { "x": 0, "y": 0, "rotation": -90, "width": 8, "height": 16 } },
    "arm": { "arm": { "width": 4, "height": 4 }, "arm_mesh": { "type": "mesh", "uvs": [] } }
  } },
)";

// The same body and arm placements in the list layout, where the skin's name is a field instead of
// a key.
const char* const SKINS_ARRAY = R"(
  "skins": [ { "name": "default", "attachments": {
    "body": { "body": { "x": 0, "y": 0, "rotation": -90, "width": 8, "height": 16 } },
    "arm": { "arm": { "width": 4, "height": 4 } }
  } } ],
)";

// The fragments carry their own commas: BONES and both skin texts end in one and ANIMATIONS does
// not, so ANIMATIONS has to stay last for the result to be valid JSON.
std::string skeletonJson(const char* skins) {
    return std::string("{") + BONES + skins + ANIMATIONS + "}";
}

// The page: "body" upright at (0,0), 4x8 (top half green, bottom half red); the same picture
// a quarter turn counter-clockwise at (8,0), 8x4; "arm" solid blue at (0,12), 2x2.
const SDL_Color GREEN{0, 255, 0, 255}, RED{255, 0, 0, 255}, BLUE{0, 0, 255, 255};

// SDL_FillRect stores the colour without blending, so a fill with alpha 0 really leaves
// transparent pixels.
void fill(SDL_Surface* s, int x, int y, int w, int h, SDL_Color c) {
    SDL_Rect r{x, y, w, h};
    SDL_FillRect(s, &r, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
}

void writePage(const std::string& path) {
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    fill(page, 0, 0, 16, 16, SDL_Color{0, 0, 0, 0});
    fill(page, 0, 0, 4, 4, GREEN);
    fill(page, 0, 4, 4, 4, RED);
    fill(page, 8, 0, 4, 4, GREEN);
    fill(page, 12, 0, 4, 4, RED);
    fill(page, 0, 12, 2, 2, BLUE);
    IMG_SavePNG(page, path.c_str());
    SDL_FreeSurface(page);
}

const char* const ATLAS_XY = R"(
hero.png
size: 16,16
format: RGBA8888
filter: Nearest,Nearest
repeat: none
body
  rotate: false
  xy: 0, 0
  size: 4, 8
  orig: 4, 8
  offset: 0, 0
  index: -1
arm
  rotate: false
  xy: 0, 12
  size: 2, 2
  orig: 2, 2
  offset: 0, 0
  index: -1
)";

// Here one "bounds" entry of x, y, width and height replaces "xy" and "size", and the lines are
// indented by tabs. The "pma" flag cannot change the expected colours, because the page's pixels
// are either fully opaque or all zero, and both are the same with or without premultiplied alpha.
const char* const ATLAS_BOUNDS = "\nhero.png\n\tsize: 16, 16\n\tfilter: Linear, Linear\n\tpma: true\n"
                                 "body\n\tbounds: 0, 0, 4, 8\narm\n\tbounds: 0, 12, 2, 2\n";

// "size" gives the upright 4 x 8 although the region covers 8 x 4 on the page from (8,0). After
// the counter-clockwise quarter turn the picture's top is on the left, so green fills x 8 to 11
// and red x 12 to 15.
const char* const ATLAS_ROTATED = "hero.png\nsize: 16,16\nbody\n  rotate: true\n  xy: 8, 0\n"
                                  "  size: 4, 8\n  orig: 4, 8\n  offset: 0, 0\n"
                                  "arm\n  xy: 0, 12\n  size: 2, 2\n";

// Only the red lower half was packed; the green upper half was transparent whitespace.
const char* const ATLAS_STRIPPED = "hero.png\nsize: 16,16\nbody\n  xy: 0, 4\n  size: 4, 4\n"
                                   "  orig: 4, 8\n  offset: 0, 0\narm\n  xy: 0, 12\n  size: 2, 2\n";

class SkeletonTest : public ::testing::Test {
protected:
    // Each test starts with a complete, loadable set of files. A test that needs other contents
    // calls write() again before load(), which replaces the JSON and the atlas but keeps the page.
    void SetUp() override {
        writePage(folder / "hero.png");
        write(skeletonJson(SKINS_OBJECT), ATLAS_XY);
    }

    void write(const std::string& json, const std::string& atlas) {
        folder.write("hero.json", json);
        folder.write("hero.atlas", atlas);
    }

    RefPtr<SkeletonAnimation> load(float scale = 1.f) {
        return SkeletonAnimation::createWithFile(folder / "hero.json", folder / "hero.atlas", scale);
    }

    TempFolder folder;
};

// The longest time may sit in any kind of timeline: walk's translation stops at 0.5 but its
// rotation runs to 1.0, and swing's bone keys stop at 1 while its event is at 1.5. An unknown name
// gives 0 rather than an error.
TEST_F(SkeletonTest, DurationIsTheLargestKeyframeTimeOfAnyTimeline) {
    RefPtr<SkeletonAnimation> figure = load();
    ASSERT_TRUE(figure->isLoaded());
    EXPECT_FLOAT_EQ(figure->getAnimationDuration("walk"), 1.0f);
    EXPECT_FLOAT_EQ(figure->getAnimationDuration("attack"), 0.4f);
    EXPECT_FLOAT_EQ(figure->getAnimationDuration("swing"), 1.5f);
    EXPECT_TRUE(figure->hasAnimation("swing"));
    EXPECT_FALSE(figure->hasAnimation("fly"));
    EXPECT_EQ(figure->getAnimationDuration("fly"), 0.f);
}

// World positions are read straight after loading, with no update() in between, so loading must
// already leave the bones posed.
TEST_F(SkeletonTest, SetUpPoseComposesBoneTransforms) {
    RefPtr<SkeletonAnimation> figure = load();
    eng::Bone* arm = figure->findBone("arm");
    ASSERT_NE(arm, nullptr);
    // The body points up, so the arm 10 along it sits 10 above the origin.
    EXPECT_NEAR(arm->worldX(), 0.f, 1e-4);
    EXPECT_NEAR(arm->worldY(), 10.f, 1e-4);
    EXPECT_EQ(figure->findBone("tail"), nullptr);
}

// With a factor of 2 the arm's offset of 10 becomes 20, and walk's key of y 4 at 0.5 s becomes 8,
// so keyed translations are scaled as well as set-up positions. The rotation stays 90 + 10 = 100.
TEST_F(SkeletonTest, TheScaleFactorAppliesToLengthsAndPositions) {
    RefPtr<SkeletonAnimation> figure = load(2.f);
    EXPECT_NEAR(figure->findBone("arm")->worldY(), 20.f, 1e-4);
    figure->setAnimation(0, "walk", false);
    figure->update(0.5f);
    EXPECT_NEAR(figure->findBone("body")->y, 8.f, 1e-4);
    EXPECT_NEAR(figure->findBone("body")->rotation, 100.f, 1e-4);  // angles are not scaled
}

// One sample: play the animation from its start, advance by time in a single update, and expect
// this local rotation on the bone.
struct PoseAt {
    const char* animation;
    bool loop;
    float time;
    const char* bone;
    float rotation;
};

// GoogleTest finds this overload through the parameter's namespace and uses it to describe a case;
// without it a failure would show the struct as raw bytes.
void PrintTo(const PoseAt& p, std::ostream* out) { *out << p.animation << "@" << p.time; }

// Rotations are offsets on the set-up pose (body 90, arm 0).
const PoseAt POSES[] = {
    {"walk", false, 0.25f, "body", 95.f},    // linear between keys
    {"walk", false, 0.75f, "body", 95.f},
    {"walk", false, 5.f, "body", 90.f},      // held at the end
    {"walk", true, 1.25f, "body", 95.f},     // wrapped
    {"attack", false, 0.f, "arm", 30.f},     // "time" left out means 0, "value" for "angle"
    {"attack", false, 0.39f, "arm", 30.f},   // stepped: no blend toward the next key
    {"attack", false, 0.4f, "arm", 60.f},
    {"swing", false, 0.5f, "arm", 45.f},     // a numeric curve reads as linear
};

class SkeletonPoseTest : public SkeletonTest, public ::testing::WithParamInterface<PoseAt> {};

// The whole time is passed in one step, so a large jump has to land on the right pose by itself.
// For example, walk looped to 1.25 s wraps to 0.25 s, halfway from 0 to 10 degrees, which gives 90
// + 5 = 95.
TEST_P(SkeletonPoseTest, BoneRotationFollowsTheKeys) {
    RefPtr<SkeletonAnimation> figure = load();
    figure->setAnimation(0, GetParam().animation, GetParam().loop);
    figure->update(GetParam().time);
    EXPECT_NEAR(figure->findBone(GetParam().bone)->rotation, GetParam().rotation, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Keys, SkeletonPoseTest, ::testing::ValuesIn(POSES));

// 0.125 s at double speed is 0.25 s of walk, halfway to the key of 10 degrees, hence 95.
TEST_F(SkeletonTest, TimeScaleSpeedsTheAnimationUp) {
    RefPtr<SkeletonAnimation> figure = load();
    figure->setTimeScale(2.f);
    figure->setAnimation(0, "walk", true);
    figure->update(0.125f);
    EXPECT_NEAR(figure->findBone("body")->rotation, 95.f, 1e-3);
}

// What was read is kept for the next figure, but a file rewritten since (here to the same size)
// is read again.
TEST_F(SkeletonTest, AFigureLoadedAgainSeesItsRewrittenFile) {
    // Backdates both files by the given span. Setting the times explicitly makes the rewritten
    // files differ from the first ones without waiting for the file system's clock to move on.
    auto age = [&](std::chrono::minutes ago) {
        for (const char* name : {"hero.json", "hero.atlas"})
            std::filesystem::last_write_time(folder / name, std::filesystem::file_time_type::clock::now() - ago);
    };
    age(std::chrono::minutes(60));
    EXPECT_TRUE(load()->hasAnimation("walk"));
    EXPECT_TRUE(load()->hasAnimation("walk"));
    std::string renamed = skeletonJson(SKINS_OBJECT);
    // Both strings are six characters long, so the file keeps its size and only its modification
    // time can show that it changed.
    renamed.replace(renamed.find("\"walk\""), 6, "\"wal2\"");
    write(renamed, ATLAS_XY);
    age(std::chrono::minutes(30));
    RefPtr<SkeletonAnimation> figure = load();
    EXPECT_TRUE(figure->hasAnimation("wal2"));
    EXPECT_FALSE(figure->hasAnimation("walk"));
}

// A hidden figure skips its posing but keeps time: shown again, it is where it would have been.
TEST_F(SkeletonTest, AFigureUnderAHiddenParentKeepsTimeAndShowsTheRightPoseLater) {
    RefPtr<eng::Node> parent = eng::Node::create();
    RefPtr<SkeletonAnimation> figure = load();
    parent->addChild(figure.get());
    figure->setAnimation(0, "walk", true);
    parent->setVisible(false);
    // The two hidden updates add up to 0.25 s, where walk stands at 95. No update follows
    // setVisible(true), so the pose has to be caught up by the time findBone() hands out the bone.
    figure->update(0.125f);
    figure->update(0.125f);
    parent->setVisible(true);
    EXPECT_NEAR(figure->findBone("body")->rotation, 95.f, 1e-3);
}

TEST_F(SkeletonTest, ARotationSetByCodeHoldsUntilAnAnimationKeysThatBone) {
    RefPtr<SkeletonAnimation> figure = load();
    figure->setAnimation(0, "walk", true);
    figure->findBone("arm")->rotation = 45.f;
    // Ten steps of 0.1 s play about one whole loop of walk, which has no arm keys, so nothing may
    // overwrite the 45 set above.
    for (int i = 0; i < 10; ++i) figure->update(0.1f);
    EXPECT_FLOAT_EQ(figure->findBone("arm")->rotation, 45.f);
    figure->findBone("body")->rotation = 0.f;  // walk keys the body: it wins next update
    // An update of zero seconds applies the pose without moving the clock. Walk is at the seam of
    // its loop here, and since its first and last keys are both 0, the body reads 90 on either
    // side of it.
    figure->update(0.f);
    EXPECT_NEAR(figure->findBone("body")->rotation, 90.f, 1e-3);

    // No update follows: setAnimation() itself applies the first pose, so attack's key of 30 at
    // time 0 replaces the 45 at once.
    figure->setAnimation(0, "attack", false);
    EXPECT_FLOAT_EQ(figure->findBone("arm")->rotation, 30.f);
}

TEST_F(SkeletonTest, AMixCrossFadesFromTheOldPoseToTheNew) {
    RefPtr<SkeletonAnimation> figure = load();
    // The mix is registered for this ordered pair and has to be in place before the switch to
    // attack below.
    figure->setMix("walk", "attack", 0.5f);
    figure->setAnimation(0, "walk", true);
    figure->update(0.25f);
    figure->setAnimation(0, "attack", false);
    // Walk goes on during the fade (at 0.5 s it says body +10); attack keys no body, so the
    // body fades to its set-up pose; the arm fades from set-up to attack's 30.
    figure->update(0.25f);
    // Half of the 0.5 s fade has passed, so each side counts for half: the body is 90 + 10 / 2 =
    // 95 and the arm 30 / 2 = 15.
    EXPECT_NEAR(figure->findBone("body")->rotation, 95.f, 1e-3);
    EXPECT_NEAR(figure->findBone("arm")->rotation, 15.f, 1e-3);
    // This completes the fade. Attack has now run 0.5 s, past its stepped key at 0.4, so the arm
    // shows the full 60 and nothing of walk is left on the body.
    figure->update(0.25f);
    EXPECT_NEAR(figure->findBone("body")->rotation, 90.f, 1e-3);
    EXPECT_NEAR(figure->findBone("arm")->rotation, 60.f, 1e-3);
    EXPECT_EQ(figure->getCurrentAnimation(), "attack");
}

TEST_F(SkeletonTest, WithoutAMixWhatOnlyTheOldAnimationKeyedReturnsToSetUp) {
    RefPtr<SkeletonAnimation> figure = load();
    figure->setAnimation(0, "walk", true);
    figure->update(0.5f);
    // Walk had the body at rotation 100 and y 4. With no mix set for this pair, both values must
    // drop back within this call, before another update.
    figure->setAnimation(0, "attack", false);
    EXPECT_NEAR(figure->findBone("body")->rotation, 90.f, 1e-3);
    EXPECT_NEAR(figure->findBone("body")->y, 0.f, 1e-3);
}

TEST_F(SkeletonTest, CompletionIsReportedOnceForOnceAndAtEveryLoopEnd) {
    RefPtr<SkeletonAnimation> figure = load();
    std::vector<std::string> done;
    figure->setCompleteListener([&](const std::string& name) { done.push_back(name); });
    figure->setAnimation(0, "attack", false);
    // Attack lasts 0.4 s. The totals are 0.3, then 0.5, which passes the end and reports it, then
    // 0.7, which must not report it a second time.
    figure->update(0.3f);
    EXPECT_FALSE(figure->isAnimationComplete());
    figure->update(0.2f);
    figure->update(0.2f);
    EXPECT_TRUE(figure->isAnimationComplete());
    EXPECT_EQ(done, std::vector<std::string>{"attack"});

    done.clear();
    figure->setAnimation(0, "walk", true);
    // 25 steps of 0.1 s reach about 2.5 s, well clear of the loop ends at 1 and 2, so rounding in
    // the sum cannot alter the count of two. A looping animation never counts as complete.
    for (int i = 0; i < 25; ++i) figure->update(0.1f);
    EXPECT_EQ(done.size(), 2u);
    EXPECT_FALSE(figure->isAnimationComplete());
}

TEST_F(SkeletonTest, AQueuedAnimationStartsWhenTheCurrentOneEnds) {
    RefPtr<SkeletonAnimation> figure = load();
    figure->setAnimation(0, "attack", false);
    figure->addAnimation(0, "walk", true);
    figure->update(0.3f);
    EXPECT_EQ(figure->getCurrentAnimation(), "attack");
    figure->update(0.2f);  // attack ended at 0.4; walk has run 0.1 of its own
    EXPECT_EQ(figure->getCurrentAnimation(), "walk");
    // The 0.1 s left over after attack's end is carried into walk: 10 degrees over 0.5 s gives 2
    // degrees, so the body is at 92. The arm, which walk does not key, goes back to its set-up 0.
    EXPECT_NEAR(figure->findBone("body")->rotation, 92.f, 1e-3);
    EXPECT_NEAR(figure->findBone("arm")->rotation, 0.f, 1e-3);
}

TEST_F(SkeletonTest, AListenerMayStartTheNextAnimation) {
    RefPtr<SkeletonAnimation> figure = load();
    // The listener runs inside update() and replaces the track being advanced, so update() must
    // cope with that change on return. The figure is captured by reference: a RefPtr copied into
    // the figure's own listener would make the figure keep itself alive.
    figure->setCompleteListener([&](const std::string& name) {
        if (name == "attack") figure->setAnimation(0, "walk", true);
    });
    figure->setAnimation(0, "attack", false);
    figure->update(0.5f);
    EXPECT_EQ(figure->getCurrentAnimation(), "walk");
}

TEST_F(SkeletonTest, SetUpPoseUndoesAnimationAndCode) {
    RefPtr<SkeletonAnimation> figure = load();
    figure->setAnimation(0, "walk", true);
    figure->update(0.5f);
    figure->findBone("arm")->scaleX = 3.f;
    // The track is cleared before the pose is reset, so no animation is left to key the bones
    // again. The arm's scale was set by code and walk does not key it, so the reset has to cover
    // every bone, not just the animated ones.
    figure->clearTracks();
    figure->setToSetupPose();
    EXPECT_EQ(figure->getCurrentAnimation(), "");
    EXPECT_FLOAT_EQ(figure->findBone("body")->rotation, 90.f);
    EXPECT_FLOAT_EQ(figure->findBone("body")->y, 0.f);
    EXPECT_FLOAT_EQ(figure->findBone("arm")->scaleX, 1.f);
}

TEST_F(SkeletonTest, AnUnknownAnimationIsLoggedAndChangesNothing) {
    RefPtr<SkeletonAnimation> figure = load();
    figure->setAnimation(0, "walk", true);
    figure->update(0.25f);
    // Capturing starts after the valid calls, so a match for "fly" can only come from the failed
    // request below.
    LogCapture logs;
    figure->setAnimation(0, "fly", true);
    EXPECT_TRUE(logs.contains("fly"));
    EXPECT_EQ(figure->getCurrentAnimation(), "walk");
    EXPECT_NEAR(figure->findBone("body")->rotation, 95.f, 1e-3);
}

TEST_F(SkeletonTest, AnAttachmentMissingFromTheAtlasIsLoggedAndTheFigureStillLoads) {
    // This atlas has no arm, and its body entry also leaves out "rotate", "orig" and "offset",
    // which must be optional.
    write(skeletonJson(SKINS_OBJECT), "hero.png\nsize: 16,16\nbody\n  xy: 0, 0\n  size: 4, 8\n");
    LogCapture logs;
    RefPtr<SkeletonAnimation> figure = load();
    EXPECT_TRUE(figure->isLoaded());
    // The quotes are part of the search text, so a message about "arm_mesh" would not be counted
    // as one about "arm".
    EXPECT_EQ(logs.count("\"arm\""), 1u);
    EXPECT_FALSE(logs.contains("\"body\""));
}

TEST_F(SkeletonTest, FilesAreFoundThroughTheSearchPaths) {
    // The asset root and the search paths belong to a shared instance, so they are saved here and
    // put back right after loading, before the checks, to keep them from leaking into other tests.
    eng::Files& files = eng::Files::getInstance();
    std::string savedRoot = files.getAssetRoot();
    std::vector<std::string> savedPaths = files.getSearchPaths();
    folder.write("skeleton/z.json", skeletonJson(SKINS_ARRAY));
    folder.write("skeleton/z.atlas", ATLAS_XY);
    files.setAssetRoot(folder.path().string());
    // The files exist under "skeleton" only, so the search has to go on past "fonts", which finds
    // nothing.
    files.setSearchPaths({"fonts", "skeleton"});
    RefPtr<SkeletonAnimation> figure = SkeletonAnimation::createWithFile("z.json", "z.atlas");
    files.setAssetRoot(savedRoot);
    files.setSearchPaths(savedPaths);
    EXPECT_TRUE(figure->isLoaded());
    EXPECT_TRUE(figure->hasAnimation("walk"));
}

// --- files that cannot be read -------------------------------------------------------------

struct BadFiles {
    // Also used as the test's name suffix, so it must be unique and made of letters, digits and
    // underscores, as GoogleTest requires.
    const char* what;
    const char* json;   // null: no file
    const char* atlas;  // null: no file
};

void PrintTo(const BadFiles& b, std::ostream* out) { *out << b.what; }

const BadFiles BAD_FILES[] = {
    {"MissingJson", nullptr, ATLAS_XY},
    {"MissingAtlas", "{\"bones\": [{\"name\": \"root\"}]}", nullptr},
    {"NotJson", "{ \"bones\": [ { \"name\": ", ATLAS_XY},
    {"NotAnObject", "[1, 2, 3]", ATLAS_XY},
    {"NoBones", "{\"slots\": []}", ATLAS_XY},
    {"UnknownParent", "{\"bones\": [{\"name\": \"a\", \"parent\": \"ghost\"}]}", ATLAS_XY},
    {"SlotOnUnknownBone", "{\"bones\": [{\"name\": \"a\"}], \"slots\": [{\"name\": \"s\", \"bone\": \"b\"}]}", ATLAS_XY},
    {"KeysNotAList", "{\"bones\": [{\"name\": \"a\"}], \"animations\": {\"x\": {\"bones\": {\"a\": {\"rotate\": 5}}}}}", ATLAS_XY},
    {"AtlasWithBadNumbers", "{\"bones\": [{\"name\": \"a\"}]}", "p.png\nsize: 16,16\nr\n  xy: a, b\n"},
    {"EmptyAtlas", "{\"bones\": [{\"name\": \"a\"}]}", ""},
};

class SkeletonBadFilesTest : public FrameFixture, public ::testing::WithParamInterface<BadFiles> {};

TEST_P(SkeletonBadFilesTest, GiveAPlaceholderThatStillRunsItsTimers) {
    TempFolder folder;
    // A null entry leaves the file unwritten, which is how the missing-file cases come about.
    if (GetParam().json) folder.write("bad.json", GetParam().json);
    if (GetParam().atlas) folder.write("bad.atlas", GetParam().atlas);
    LogCapture logs;
    RefPtr<SkeletonAnimation> figure = SkeletonAnimation::createWithFile(folder / "bad.json", folder / "bad.atlas");
    ASSERT_TRUE(figure);
    EXPECT_FALSE(figure->isLoaded());
    // Exactly one line may be logged for a failed load, whichever file was at fault. The count is
    // taken before the calls below, so anything they log does not matter here.
    EXPECT_EQ(logs.count("placeholder"), 1u);
    EXPECT_EQ(logs.lines().size(), 1u);
    EXPECT_FALSE(figure->hasAnimation("walk"));
    EXPECT_EQ(figure->getAnimationDuration("walk"), 0.f);
    EXPECT_EQ(figure->findBone("root"), nullptr);
    // Game code may use the figure without asking isLoaded() first, so these calls have to be
    // harmless on a placeholder with no bones.
    figure->setAnimation(0, "walk", true);
    figure->setToSetupPose();

    step();
    scene->addChild(figure);
    int fired = 0;
    figure->schedule([&](float) { ++fired; }, 0.5f, "tick");
    // The first frame after entering starts the clock and the other 60 make one second, so a timer
    // of 0.5 s fires twice.
    step(61);
    EXPECT_EQ(fired, 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, SkeletonBadFilesTest, ::testing::ValuesIn(BAD_FILES),
                         [](const auto& info) { return std::string(info.param.what); });

// A file nested fifty thousand deep (100 KB) is read without running out of stack; a time at
// the bottom still counts towards the animation's length.
TEST_F(FrameFixture, ADeeplyNestedAnimationIsReadWithoutRunningOutOfStack) {
    TempFolder folder;
    const int depth = 50000;
    // The brackets open and close 50000 arrays around one object, so a reader that used a call per
    // level would need as many stack frames. The event time must be found at any depth, not just
    // directly in the list.
    folder.write("deep.json", "{\"bones\": [{\"name\": \"root\"}], \"animations\": {\"deep\": {\"events\": " +
                                  std::string(depth, '[') + "{\"time\": 2.5}" + std::string(depth, ']') + "}}}");
    folder.write("deep.atlas", ATLAS_XY);
    RefPtr<SkeletonAnimation> figure = SkeletonAnimation::createWithFile(folder / "deep.json", folder / "deep.atlas");
    ASSERT_TRUE(figure);
    // No hero.png is written in this test. A placeholder would report 0, so 2.5 also shows that
    // the skeleton was really read.
    EXPECT_FLOAT_EQ(figure->getAnimationDuration("deep"), 2.5f);
}

// --- in the frame loop ---------------------------------------------------------------------

class SkeletonFrameTest : public FrameFixture {
protected:
    void SetUp() override {
        // This override replaces the base version, so the base has to be called for the scene and
        // step() to work.
        FrameFixture::SetUp();
        writePage(folder / "hero.png");
        folder.write("hero.json", skeletonJson(SKINS_OBJECT));
        folder.write("hero.atlas", ATLAS_XY);
    }
    TempFolder folder;
};

TEST_F(SkeletonFrameTest, AdvancesOnlyWhileInTheRunningSceneAndNotPaused) {
    RefPtr<SkeletonAnimation> figure = SkeletonAnimation::createWithFile(folder / "hero.json", folder / "hero.atlas");
    figure->setAnimation(0, "walk", true);
    // The figure is not in the scene yet, so these 15 frames must leave it at walk's first pose of
    // 90.
    step(15);
    EXPECT_NEAR(figure->findBone("body")->rotation, 90.f, 1e-3);

    scene->addChild(figure);
    step(16);  // the frame it enters starts the clock; 15 frames of 1/60 s follow
    // Walk turns 20 degrees per second between these keys, or about 0.33 per frame, so the
    // tolerance allows for one frame more or less.
    EXPECT_NEAR(figure->findBone("body")->rotation, 95.f, 0.35f);
    float before = figure->findBone("body")->rotation;
    figure->pause();
    step(10);
    EXPECT_FLOAT_EQ(figure->findBone("body")->rotation, before);
}

// --- drawing -------------------------------------------------------------------------------

struct DrawCase {
    // Becomes the test's name suffix, under the same naming rule as in BadFiles.
    const char* what;
    const char* skins;
    const char* atlas;
    SDL_Color upper, lower;  // the body's upper and lower halves as drawn
};

void PrintTo(const DrawCase& d, std::ostream* out) { *out << d.what; }

// The opaque black the target is cleared to: the colour seen wherever nothing was drawn.
const SDL_Color NONE{0, 0, 0, 255};

const DrawCase DRAW_CASES[] = {
    {"OldSkinsXyAndSize", SKINS_OBJECT, ATLAS_XY, GREEN, RED},
    {"NewSkinsArray", SKINS_ARRAY, ATLAS_XY, GREEN, RED},
    {"Bounds", SKINS_OBJECT, ATLAS_BOUNDS, GREEN, RED},
    {"RotatedRegion", SKINS_OBJECT, ATLAS_ROTATED, GREEN, RED},
    {"StrippedWhitespace", SKINS_OBJECT, ATLAS_STRIPPED, NONE, RED},
};

class SkeletonDrawTest : public ::testing::TestWithParam<DrawCase> {
protected:
    void SetUp() override {
        // The software renderer draws into this surface, so the tests can read the result from its
        // memory without a window.
        target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        sdl = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(sdl, nullptr);
        renderer = std::make_unique<eng::Renderer>(std::make_unique<eng::SdlRenderBackend>(sdl));
        // Maps a design point (x, y) to the pixel position (x, 64 - y), which turns the upward y
        // axis into the surface's downward one.
        renderer->setDesignToPixels({1.f, 0.f, 0.f, -1.f, 0.f, 64.f});  // y up
    }
    void TearDown() override {
        // The order matters: the backend inside the renderer holds the SDL renderer, which in turn
        // draws into the surface, so each one goes before what it depends on.
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(target);
    }

    // Colour at a point of the design space (y up).
    SDL_Color at(int x, int y) const {
        // The design row from y to y + 1 is pixel row 63 - y, so y 0 is the bottom row. RGBA32
        // means the bytes lie in the order r, g, b, a on any machine. There is no range check: x
        // and y must be from 0 to 63.
        const auto* row = static_cast<const uint8_t*>(target->pixels) + (63 - y) * target->pitch;
        const uint8_t* p = row + x * 4;
        return SDL_Color{p[0], p[1], p[2], p[3]};
    }

    SDL_Surface* target = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<eng::Renderer> renderer;
};

::testing::AssertionResult sameColour(SDL_Color got, SDL_Color want) {
    // Alpha is left out of the comparison, and a mismatch reports both colours.
    if (got.r == want.r && got.g == want.g && got.b == want.b) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << ","
                                         << int(got.b) << "), want (" << int(want.r) << ","
                                         << int(want.g) << "," << int(want.b) << ")";
}

TEST_P(SkeletonDrawTest, SlotsDrawTheirRegionsAtTheirBones) {
    TempFolder folder;
    writePage(folder / "hero.png");
    folder.write("hero.json", skeletonJson(GetParam().skins));
    folder.write("hero.atlas", GetParam().atlas);
    RefPtr<SkeletonAnimation> figure =
        SkeletonAnimation::createWithFile(folder / "hero.json", folder / "hero.atlas");
    ASSERT_TRUE(figure->isLoaded());
    // Puts the figure's origin in the middle of the 64 x 64 target.
    figure->setPosition(32.f, 32.f);
    // Turned an eighth clockwise, so the check also covers the node's own transform (and
    // no quad is axis-aligned).
    figure->setRotation(45.f);

    renderer->clear(eng::Color4B(0, 0, 0, 255));
    figure->visit(*renderer, eng::AffineTransform::identity(), 1.f);
    // Both flushes are needed before reading pixels: the first passes the renderer's collected
    // drawing on to SDL, the second makes SDL carry out its own queued commands.
    renderer->flush();
    SDL_RenderFlush(sdl);

    // The body is 8 x 16 centred on the figure's origin, the arm 4 x 4 centred 10 up it:
    // points 4.2 up and down the body, 9.9 up (the arm), 8.5 across and 14 up (nothing).
    EXPECT_TRUE(sameColour(at(35, 35), GetParam().upper));
    EXPECT_TRUE(sameColour(at(29, 29), GetParam().lower));
    // (39, 39) is (7, 7) from the origin, about 9.9 along the turned body. The body ends at 8 and
    // the arm covers 8 to 12, so only the arm can give blue here.
    EXPECT_TRUE(sameColour(at(39, 39), BLUE));
    // These two guard against pictures drawn too large: 8.5 across is beyond the body's half width
    // of 4, and 14 up is beyond the arm's end at 12.
    EXPECT_TRUE(sameColour(at(38, 26), NONE));
    EXPECT_TRUE(sameColour(at(42, 42), NONE));
}

INSTANTIATE_TEST_SUITE_P(Cases, SkeletonDrawTest, ::testing::ValuesIn(DRAW_CASES),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(SkeletonDrawTest, AnAttachmentKeyHidesTheSlotAndOpacityTints) {
    TempFolder folder;
    writePage(folder / "hero.png");
    folder.write("hero.json", skeletonJson(SKINS_OBJECT));
    folder.write("hero.atlas", ATLAS_XY);
    RefPtr<SkeletonAnimation> figure =
        SkeletonAnimation::createWithFile(folder / "hero.json", folder / "hero.atlas");
    figure->setPosition(32.f, 32.f);
    figure->setAnimation(0, "swing", false);
    figure->update(0.6f);  // the arm's attachment is keyed off at 0.5
    // The tint multiplies each channel, so pure red keeps the red half as it is and takes
    // everything from the green half.
    figure->setColor(eng::Color3B{255, 0, 0});

    renderer->clear(eng::Color4B(0, 0, 0, 255));
    figure->visit(*renderer, eng::AffineTransform::identity(), 1.f);
    renderer->flush();
    SDL_RenderFlush(sdl);
    // The figure is not turned here, so the arm would be centred at (32, 42), 10 above the origin,
    // had its slot not been emptied.
    EXPECT_TRUE(sameColour(at(32, 42), NONE));
    EXPECT_TRUE(sameColour(at(32, 36), NONE));  // green tinted red is black
    // A body that was not drawn at all would also give black in the check above; the red half
    // proves that it is there.
    EXPECT_TRUE(sameColour(at(32, 28), RED));
}

}  // namespace
