// Common's shared helpers as the screens see them: sound under the sound setting, texts,
// geometry, random numbers, animations, the spotlight, and the profile helpers.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

#include "AppFixture.h"
#include "actors/WeaponLayer.h"
#include "actors/ZombieLayer.h"
#include "common/ProfileKeys.h"
#include "eng/Actions.h"
#include "eng/ColorLayer.h"
#include "eng/Label.h"
#include "eng/Sprite.h"

// Calls Common's helpers directly and judges them by what they leave behind: recorded audio and
// analytics calls, values in eng::Settings, log lines, and the state of nodes. The animation tests
// follow one path: run an empty scene, attach nodes, call the helper, then step or advance time
// before reading scale, opacity or position. Sound flags, the profile and the random generator are
// state shared between calls, so a test sets the value it depends on before the helper that reads
// it, and the order of the lines within a test matters.
class CommonTest : public AppFixture {
protected:
    // Flattens every recorded call to "what name", with " loop" added for looping ones, so that
    // one vector comparison checks names, loop flags and order together.
    std::vector<std::string> audioCalls() const {
        std::vector<std::string> out;
        for (const auto& call : audio_->calls()) out.push_back(call.what + " " + call.name + (call.loop ? " loop" : ""));
        return out;
    }
};

// --- sound -------------------------------------------------------------------------------------

TEST_F(CommonTest, SoundOnPlaysEffectsLoopsAndMusic) {
    Common::playEffectSound("button.mp3");
    Common::playLoopEffectSound("helicopter_coming.mp3");
    Common::stopLoopEffectSound("helicopter_coming.mp3");
    Common::playBackGroundSound("menu.mp3", true);
    EXPECT_TRUE(Common::isBackgroundMusic);
    Common::stopBackGroundMusic();
    EXPECT_FALSE(Common::isBackgroundMusic);
    // The comparison is exact, so an extra or reordered call fails too. Stopping a looping effect
    // shows up as an unload, and the music stop carries the track's name although
    // stopBackGroundMusic is given none.
    EXPECT_EQ(audioCalls(), (std::vector<std::string>{"playEffect button.mp3", "playEffect helicopter_coming.mp3 loop",
                                                      "unloadEffect helicopter_coming.mp3", "playMusic menu.mp3 loop",
                                                      "stopMusic menu.mp3"}));
}

TEST_F(CommonTest, SoundOffStartsNothingAndKeepsTheMusicFlag) {
    Common::isSoundOn = 0;
    // Zero is the id handed back when no effect was started.
    EXPECT_EQ(Common::playEffectSound("button.mp3"), 0u);
    Common::playLoopEffectSound("helicopter_coming.mp3");
    Common::stopLoopEffectSound("helicopter_coming.mp3");
    Common::playBackGroundSound("menu.mp3", true);
    // There is nothing to resume here: playBackGroundSound left the flag false because the sound
    // was off.
    Common::resumeBackGroundMusic();
    EXPECT_FALSE(Common::isBackgroundMusic);
    EXPECT_TRUE(audio_->calls().empty());
    // Unloading is not playing: it happens whatever the setting.
    Common::unloadEffectSound("bomb.mp3");
    EXPECT_EQ(audioCalls(), (std::vector<std::string>{"unloadEffect bomb.mp3"}));
}

// A start requested while the sound is off is forgotten, not postponed. Turning the sound on
// afterwards and resuming therefore reaches the audio recorder with no call at all; only the
// second half, which starts the music with sound on, gives resume something to act on.
TEST_F(CommonTest, MusicResumesOnlyIfItHadBeenStarted) {
    Common::isSoundOn = 0;
    Common::playBackGroundSound("menu.mp3", true);
    Common::isSoundOn = 1;
    Common::resumeBackGroundMusic();
    EXPECT_TRUE(audio_->calls().empty());

    Common::playBackGroundSound("menu.mp3", true);
    Common::pauseBackGroundMusic();
    Common::resumeBackGroundMusic();
    EXPECT_EQ(audio_->calls().back().what, "resumeMusic");
}

// --- texts --------------------------------------------------------------------------------------

TEST_F(CommonTest, TimeTexts) {
    // Units above the largest non-zero one are left out, but every smaller unit follows even when
    // it is zero: 3600 gives hours, then 00 minutes and 00 seconds. 3725 is 1 * 3600 + 2 * 60 + 5,
    // and 90061 is 86400 + 3600 + 60 + 1. A negative time reads like zero.
    struct Case { int seconds; const char* text; };
    const Case cases[] = {
        {0, "00 S"}, {59, "59 S"}, {60, "01 M : 00 S"}, {3725, "01 H : 02 M : 05 S"},
        {3600, "01 H : 00 M : 00 S"}, {86400, "01 D : 00 H : 00 M : 00 S"},
        {90061, "01 D : 01 H : 01 M : 01 S"}, {-5, "00 S"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Common::getTimeInStringFormat(c.seconds, "D", "H", "M", "S"), c.text) << c.seconds;
    }
    // The unit names go into the text exactly as passed: 125 is 2 * 60 + 5.
    EXPECT_EQ(Common::getTimeInStringFormat(125, "days", "hours", "min", "sec"), "02 min : 05 sec");
}

// Three digits is a minimum width: shorter numbers are filled with zeros on the left, and longer
// ones such as 1234 are not cut.
TEST_F(CommonTest, TripleDigitTexts) {
    EXPECT_EQ(Common::getTripleDigitStringForValue(7), "007");
    EXPECT_EQ(Common::getTripleDigitStringForValue(0), "000");
    EXPECT_EQ(Common::getTripleDigitStringForValue(5), "005");
    EXPECT_EQ(Common::getTripleDigitStringForValue(100), "100");
    EXPECT_EQ(Common::getTripleDigitStringForValue(1234), "1234");
}

TEST_F(CommonTest, SplitString) {
    using Pieces = std::vector<std::string>;
    // Empty pieces at the start and in the middle are kept, but nothing is added for an empty rest
    // after the last separator. So "1," gives one piece, "," gives one empty piece, and an empty
    // text gives no pieces.
    struct Case { const char* text; Pieces pieces; };
    const Case cases[] = {
        {"1,2,,3", {"1", "2", "", "3"}}, {"", {}}, {"1,", {"1"}}, {",301,302", {"", "301", "302"}},
        {"abc", {"abc"}}, {",", {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(Common::splitString(c.text, ','), c.pieces) << c.text;
    // The separator may also be passed as a string instead of a single character.
    EXPECT_EQ(Common::splitString("a_b_c", "_"), (Pieces{"a", "b", "c"}));
}

// Unlike splitString, the reader keeps the empty rest after a final line break, so "a\nb\n" gives
// three entries and "a\nb" gives two. Code that walks the lines of a file has to expect that empty
// last entry.
TEST_F(CommonTest, FileReaderKeepsTheTextAfterTheLastLineBreak) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zd_common_test";
    std::filesystem::create_directories(dir);
    // Binary mode keeps the bytes as written, since text mode on Windows would turn "\n" into
    // "\r\n" and blur the difference between the cases. The unnamed stream is destroyed at the end
    // of its statement, so the file is flushed and closed before its path is returned for reading.
    auto write = [&](const char* name, const char* text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    };
    EXPECT_EQ(Common::fileReader(write("ab.txt", "a\nb\n")), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(Common::fileReader(write("open.txt", "a\nb")), (std::vector<std::string>{"a", "b"}));
    // The carriage return is dropped with the line break and does not stay at the end of "a" or
    // "b".
    EXPECT_EQ(Common::fileReader(write("crlf.txt", "a\r\nb\r\n")), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_TRUE(Common::fileReader((dir / "missing.txt").string()).empty());
    // A file that cannot be found gives an empty list and exactly one log line naming it.
    EXPECT_EQ(logLinesWith("missing.txt"), 1u);
    std::filesystem::remove_all(dir);
}

// --- geometry ------------------------------------------------------------------------------------

TEST_F(CommonTest, AngleToRotate) {
    // The expected values match the arctangent of the slope, with 180 added when b lies to the
    // left of a: (-1, -1) has slope 1, so 45 + 180 = 225. Results thus run from below zero up past
    // 180, not from 0 to 360. With equal x there is no slope, and both directions give 90.
    struct Case { eng::Vec2 a, b; float degrees; };
    const Case cases[] = {
        {{0, 0}, {0, 5}, 90.f}, {{0, 0}, {0, -5}, 90.f}, {{0, 0}, {-1, 0}, 180.f}, {{0, 0}, {1, 1}, 45.f},
        {{0, 0}, {1, 0}, 0.f}, {{0, 0}, {-1, -1}, 225.f}, {{2, 2}, {3, 1}, -45.f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Common::findAngleToRotate(c.a, c.b), c.degrees, 1e-4f) << c.b.x << "," << c.b.y;
    }
}

TEST_F(CommonTest, BoundingBoxInAnotherNodesSpace) {
    eng::Scene* scene = runEmptyScene();
    eng::RefPtr<eng::Node> parent = eng::Node::create();
    // Parent and target stand at different offsets, so leaving out either conversion would move
    // the expected box.
    parent->setPosition(100.f, 50.f);
    eng::RefPtr<eng::Node> target = eng::Node::create();
    target->setPosition(10.f, 20.f);
    eng::RefPtr<eng::Node> node = eng::Node::create();
    node->setContentSize(eng::Size(40.f, 20.f));
    // With the anchor in the middle the position names the node's centre, so the box's corner lies
    // half the size, (20, 10), away from it.
    node->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    node->setPosition(30.f, 30.f);
    scene->addChild(parent);
    scene->addChild(target);
    parent->addChild(node);
    const eng::Rect box = Common::getBoundingBoxToNodeSpace(parent.get(), node.get(), target.get());
    // Centre at world (130, 80) = target (120, 60); half the size back to the corner.
    EXPECT_EQ(box, eng::Rect(100.f, 50.f, 40.f, 20.f));
}

// --- random numbers -----------------------------------------------------------------------------

TEST_F(CommonTest, RandomNumbersAreWholeNumbersInRangeAndRepeatWithTheSeed) {
    // The upper bound is not reached: 3 to 7 yields 3, 4, 5 or 6. The 200 draws are kept so that
    // they can be compared with a second run.
    std::vector<float> first;
    for (int i = 0; i < 200; ++i) {
        const float r = Common::getRandomNumber(3.f, 7.f);
        EXPECT_GE(r, 3.f);
        EXPECT_LE(r, 6.f);
        EXPECT_EQ(r, std::floor(r));
        first.push_back(r);
    }
    // Seeding with 7 replays the same draws only if the generator stood at that seed when the test
    // began, so this value has to match the starting seed, and no other draw may come before the
    // first loop.
    eng::Random::getInstance().seed(7);
    for (float expected : first) EXPECT_EQ(Common::getRandomNumber(3.f, 7.f), expected);
}

// Where no whole step fits between the bounds, the first argument comes back unchanged. That
// covers equal bounds, 5 to 5.5, and bounds given the wrong way round such as 5 and 1.
TEST_F(CommonTest, RandomNumberWithBoundsLessThanOneApartIsTheLowBound) {
    EXPECT_EQ(Common::getRandomNumber(5.f, 5.f), 5.f);
    EXPECT_EQ(Common::getRandomNumber(5.f, 5.5f), 5.f);
    EXPECT_EQ(Common::getRandomNumber(5.f, 1.f), 5.f);
}

// --- animations -----------------------------------------------------------------------------------

TEST_F(CommonTest, OpenPopupOvershootsAndSettlesAtFullSize) {
    eng::Scene* scene = runEmptyScene();
    eng::RefPtr<eng::Node> popup = eng::Node::create();
    // Starts away from full size, so that ending at 1 is the work of the animation.
    popup->setScale(0.3f);
    scene->addChild(popup);
    Common::openPopupAnimation(popup.get());
    // The first reading falls within the overshoot, above full size; ten steps later the scale is
    // exactly 1 and no action is left. Changing the animation's durations moves both moments, and
    // these step counts with them.
    step(6);
    EXPECT_GT(popup->getScale(), 1.f);
    step(10);
    EXPECT_FLOAT_EQ(popup->getScale(), 1.f);
    EXPECT_EQ(popup->getNumberOfRunningActions(), 0u);
}

TEST_F(CommonTest, ClosingPopupFadesEverythingButColourLayers) {
    eng::Scene* scene = runEmptyScene();
    eng::RefPtr<eng::Node> popup = eng::Node::create();
    eng::RefPtr<eng::ColorLayer> dimmer = eng::ColorLayer::create(eng::Color4B(0, 0, 0, 180));
    eng::RefPtr<eng::Sprite> board = eng::Sprite::create("popup_board.png");
    eng::RefPtr<eng::Sprite> button = eng::Sprite::create("button.png");
    scene->addChild(popup);
    popup->addChild(dimmer);
    popup->addChild(board);
    // The button sits one level deeper than the board, so its fade shows that the helper goes down
    // the tree and does not stop at the popup's direct children.
    board->addChild(button);
    Common::closePopupAnimation(popup.get());
    advance(0.5);
    EXPECT_EQ(board->getOpacity(), 0);
    EXPECT_EQ(button->getOpacity(), 0);
    EXPECT_EQ(popup->getOpacity(), 0);
    // The dimmer keeps the alpha it was created with, 180 from its Color4B, while its siblings
    // reach 0.
    EXPECT_EQ(dimmer->getOpacity(), 180);
    EXPECT_FLOAT_EQ(popup->getScale(), 1.f);
}

TEST_F(CommonTest, ButtonBezierLoopsBackToItsStart) {
    eng::Scene* scene = runEmptyScene();
    eng::RefPtr<eng::Node> button = eng::Node::create();
    button->setPosition(100.f, 100.f);
    scene->addChild(button);
    // After half a second the button is 20 to the right and 10 above its start, and after a full
    // second it is back. The action is still running then. The tolerance of 0.5 absorbs the error
    // of moving in time steps.
    Common::buttonBezierAnimation(0.5f, button.get());
    advance(0.5);
    EXPECT_NEAR(button->getPositionX(), 120.f, 0.5f);
    EXPECT_NEAR(button->getPositionY(), 110.f, 0.5f);
    advance(0.5);
    EXPECT_NEAR(button->getPositionX(), 100.f, 0.5f);
    EXPECT_NEAR(button->getPositionY(), 100.f, 0.5f);
    EXPECT_EQ(button->getNumberOfRunningActions(), 1u);
}

// The RefPtr keeps the node alive after its parent lets go of it, which is what allows its parent
// and actions to be read afterwards. The repeated call and the null call must both return quietly.
TEST_F(CommonTest, RemoveFromParentStopsTheNodesWork) {
    eng::Scene* scene = runEmptyScene();
    eng::RefPtr<eng::Node> node = eng::Node::create();
    scene->addChild(node);
    node->runAction(eng::RepeatForever::create(eng::RotateBy::create(1.f, 90.f).get()));
    Common::removeNodeFromParentWithCleanUp(node.get());
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    Common::removeNodeFromParentWithCleanUp(node.get());  // already detached: nothing happens
    Common::removeNodeFromParentWithCleanUp(nullptr);
}

TEST_F(CommonTest, PauseAndResumeTheWholeTree) {
    eng::Scene* scene = runEmptyScene();
    eng::RefPtr<eng::Node> layer = eng::Node::create();
    eng::RefPtr<eng::Node> child = eng::Node::create();
    eng::RefPtr<eng::Node> grandChild = eng::Node::create();
    scene->addChild(layer);
    layer->addChild(child);
    child->addChild(grandChild);
    // Only the deepest node has an action, so its movement shows whether pause and resume reach
    // through the whole tree.
    grandChild->runAction(eng::MoveBy::create(1.f, eng::Vec2(60.f, 0.f)));
    Common::pauseActionAndScheduler(layer.get());
    EXPECT_TRUE(layer->isPaused() && child->isPaused() && grandChild->isPaused());
    advance(0.5);
    EXPECT_EQ(grandChild->getPositionX(), 0.f);
    Common::resumeActionAndSchedulerForNode(layer.get());
    EXPECT_FALSE(layer->isPaused() || child->isPaused() || grandChild->isPaused());
    advance(0.5);
    // The move covers 60 in one second, so half a second after resuming it should be near 30. The
    // limit of 20 leaves room for the size of the time steps.
    EXPECT_GT(grandChild->getPositionX(), 20.f);
}

namespace {
// A zombie that only counts how often it was asked to resume itself.
class CountingZombie : public ZombieLayer {
public:
    // Does not call the base class, so nothing below the zombie is resumed from here, and a
    // resumed child could only come from Common walking into it.
    void resumeSchedulerAndActions() override { ++resumes; }
    int resumes = 0;
};
}  // namespace

// Resuming treats a zombie differently from a plain node: it calls the zombie's own
// resumeSchedulerAndActions once and leaves its children alone. Pausing does go into the zombie,
// which is why the figure below it is paused at the end.
TEST_F(CommonTest, ZombieResumesItselfAndIsNotDescendedInto) {
    eng::Scene* scene = runEmptyScene();
    eng::RefPtr<eng::Node> field = eng::Node::create();
    eng::RefPtr<CountingZombie> zombie(new CountingZombie());
    ASSERT_TRUE(zombie->initWithColor(eng::Color4B(0, 0, 0, 0), 10.f, 10.f));
    eng::RefPtr<eng::Node> frozenFigure = eng::Node::create();
    scene->addChild(field);
    field->addChild(zombie);
    zombie->addChild(frozenFigure);
    Common::pauseActionAndScheduler(field.get());
    Common::resumeActionAndSchedulerForNode(field.get());
    EXPECT_FALSE(field->isPaused());
    EXPECT_EQ(zombie->resumes, 1);
    // What belongs to the zombie is its own business (a frozen one stays frozen).
    EXPECT_TRUE(frozenFigure->isPaused());
}

// --- spotlight ---------------------------------------------------------------------------------------

TEST_F(CommonTest, BlackCoverDimsAroundTheNodeAndPulsesIt) {
    eng::Scene* scene = runEmptyScene();
    eng::RefPtr<eng::Sprite> target = eng::Sprite::create("gun_button.png");
    // A scale other than 1 shows that the cover undoes its parent's scaling: 1 / 0.5 gives the 2
    // expected below.
    target->setScale(0.5f);
    scene->addChild(target);
    // The second argument switches the pulse on the node: 1 here, 0 in the next test. The cover
    // itself is added in both cases.
    eng::ColorLayer* cover = Common::addBlackCoverForDemo(target.get(), 1);
    ASSERT_NE(cover, nullptr);
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    EXPECT_EQ(cover->getParent(), target.get());
    EXPECT_EQ(cover->getLocalZOrder(), -1);
    EXPECT_EQ(cover->getOpacity(), 150);
    EXPECT_EQ(cover->getColor(), eng::Color3B::BLACK);
    // The cover is three times the visible size and is shifted back by half of that, 1.5 times, so
    // it is centred on the node's origin and reaches past the screen wherever the node stands on
    // it.
    EXPECT_EQ(cover->getContentSize(), eng::Size(visible.width * 3.f, visible.height * 3.f));
    EXPECT_EQ(cover->getPosition(), eng::Vec2(-1.5f * visible.width, -1.5f * visible.height));
    EXPECT_FLOAT_EQ(cover->getScale(), 2.f);
    ASSERT_NE(target->getActionByTag(Common::DEMO_COVER_PULSE_ACTION_TAG), nullptr);
    advance(0.75);
    // The pulse shrinks the node relative to its own scale, down to nine tenths at most: 0.5 * 0.9
    // = 0.45. The small margin allows for float rounding.
    EXPECT_LT(target->getScale(), 0.5f);
    EXPECT_GT(target->getScale(), 0.45f - 1e-4f);
}

TEST_F(CommonTest, BlackCoverWithoutPulseLeavesTheNodeStill) {
    eng::Scene* scene = runEmptyScene();
    eng::RefPtr<eng::Node> target = eng::Node::create();
    scene->addChild(target);
    eng::ColorLayer* cover = Common::addBlackCoverForDemo(target.get(), 0);
    EXPECT_FLOAT_EQ(cover->getScale(), 1.f);
    EXPECT_EQ(target->getActionByTag(Common::DEMO_COVER_PULSE_ACTION_TAG), nullptr);
}

TEST_F(CommonTest, PointingArrowAndDemoMessage) {
    eng::Scene* scene = runEmptyScene();
    // Position and turn are taken over as given; the later pointArrowAt test shows how they change
    // once a target is set.
    eng::Sprite* arrow = Common::animationStartHere(scene, eng::Vec2(200.f, 300.f), 90.f);
    EXPECT_EQ(arrow->getFileName(), "arrow_indicator.png");
    EXPECT_EQ(arrow->getLocalZOrder(), 20001);
    EXPECT_EQ(arrow->getRotation(), 90.f);
    EXPECT_EQ(arrow->getPosition(), eng::Vec2(200.f, 300.f));
    EXPECT_NE(arrow->getActionByTag(Common::DEMO_ARROW_PULSE_ACTION_TAG), nullptr);

    eng::Sprite* popup = Common::getDemoPopUp(scene, eng::Vec2(400.f, 300.f), "Tap the zombie");
    EXPECT_EQ(popup->getFileName(), "demo_start_here.png");
    EXPECT_EQ(popup->getLocalZOrder(), 20001);
    EXPECT_EQ(popup->getPosition(), eng::Vec2(400.f, 300.f));
    // The message is the popup's only child, which makes reading the first child below valid. The
    // cast is checked before the label is used.
    ASSERT_EQ(popup->getChildrenCount(), 1u);
    auto* label = dynamic_cast<eng::Label*>(popup->getChildren()[0].get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Tap the zombie");
    EXPECT_EQ(label->getFontFile(), "GROBOLD.ttf");
    EXPECT_EQ(label->getColor(), eng::Color3B::BLACK);
    EXPECT_EQ(label->getHorizontalAlignment(), eng::TextHAlignment::Left);
    EXPECT_EQ(label->getVerticalAlignment(), eng::TextVAlignment::Center);
}

// The hint's words stand at the screen's hint size and fill their bubble alike at every
// screen height; a two-line hint is set as a block in the bubble's middle.
TEST_F(CommonTest, DemoMessageFillsItsBubbleAlikeAtEverySize) {
    struct Screen {
        float width, height;
    };
    // Zero means that no screen has been measured yet; the first one sets the share that the
    // others are compared with.
    float firstShare = 0.f;
    for (const Screen& screen : {Screen{1136.f, 640.f}, Screen{1024.f, 768.f}, Screen{800.f, 480.f}}) {
        SCOPED_TRACE(std::to_string(screen.height));
        // Frame and design size are set to the same values, so one design unit is one frame unit.
        // Both have to be in place before the popup is made, since its size follows the screen's
        // height.
        setFrame(screen.width, screen.height);
        eng::Director::getInstance().getOpenGLView()->setDesignResolutionSize(screen.width, screen.height,
                                                                            eng::ResolutionPolicy::NoBorder);
        eng::Scene* scene = runEmptyScene();
        eng::Sprite* popup = Common::getDemoPopUp(scene, eng::Vec2(400.f, 200.f),
                                                  "Power ups can help a lot in winning levels");
        auto* label = dynamic_cast<eng::Label*>(popup->getChildren()[0].get());
        ASSERT_NE(label, nullptr);
        // The label inherits the popup's scale, so the size seen on the screen is the product of
        // both. It stays at 22 for a height of 700: about 20.1 at 640, 24.1 at 768 and 15.1 at
        // 480.
        EXPECT_FLOAT_EQ(label->getFontSize() * popup->getScale(), screen.height / 700.f * 22.f);
        const eng::Label::TextLayout layout = label->textLayout();
        EXPECT_EQ(layout.lines, 2);
        // In the bubble's own units.
        const eng::Size bubble = popup->getContentSize();
        // The ink rectangle is measured from the label's own corner, so the label's left edge is
        // added to bring it into the bubble's units. Ink is used instead of the label's box
        // because the box may be wider than the words.
        const float left = label->getBoundingBox().getMinX() + layout.ink.getMinX();
        const float right = left + layout.ink.size.width;
        EXPECT_GT(left, 0.f);
        EXPECT_LT(right, bubble.width);
        EXPECT_NEAR((left + right) / 2.f, bubble.width / 2.f, 0.05f * bubble.width) << "the block is centred";
        // The bounding box includes the popup's scale, unlike the content size used above, so this
        // is the width on the screen divided by the screen's height.
        const float share = popup->getBoundingBox().size.width / screen.height;
        if (firstShare == 0.f) firstShare = share;
        EXPECT_FLOAT_EQ(share, firstShare) << "the bubble keeps its size beside the screen's height";
    }
}

// The arrow's picture points right. Pointed at a node it keeps its turn (clockwise degrees)
// and stands on the line through the node's middle, its tip short of the node, and it goes
// with the node when the node moves.
TEST_F(CommonTest, PointedArrowStandsBesideItsTargetAndFollowsIt) {
    eng::Scene* scene = runEmptyScene();
    eng::RefPtr<eng::Node> target = eng::Node::create();
    target->setContentSize(eng::Size(40.f, 40.f));
    target->setPosition(eng::Vec2(380.f, 280.f));  // middle (400, 300)
    scene->addChild(target);
    // The starting place is arbitrary: pointArrowAt replaces the position and keeps the turn.
    eng::Sprite* arrow = Common::animationStartHere(scene, eng::Vec2(50.f, 50.f), 90.f);  // pointing down
    Common::pointArrowAt(arrow, target.get(), "coin");
    // The unturned picture points right, so its tip is half its width from the centre. Turned by
    // 90 degrees clockwise it points down, and the tip is at the centre's y minus that half.
    const float half = arrow->getContentSize().width / 2.f;
    EXPECT_EQ(arrow->getRotation(), 90.f);
    EXPECT_NEAR(arrow->getPositionX(), 400.f, 0.01f);
    // The node's top is at 300 + 20 = 320, so the tip has to be above it by less than 20.
    EXPECT_GT(arrow->getPositionY() - half, 320.f);  // its tip above the node's top
    EXPECT_LT(arrow->getPositionY() - half, 340.f);
    EXPECT_EQ(target->getName(), "coin");
    // The name given to pointArrowAt is set on the target and also noted on the arrow, so the two
    // can be matched.
    EXPECT_EQ(arrow->getNotes().at("aims"), "coin");

    // pointArrowAt is not called again; the arrow catches up while time advances. The node's top
    // is now at 100 + 20 = 120, with the same gap of less than 20 expected.
    target->setPosition(eng::Vec2(180.f, 80.f));  // middle (200, 100)
    advance(0.1);
    EXPECT_NEAR(arrow->getPositionX(), 200.f, 0.01f);
    EXPECT_GT(arrow->getPositionY() - half, 120.f);
    EXPECT_LT(arrow->getPositionY() - half, 140.f);
}

TEST_F(CommonTest, LabelWithShadow) {
    // The last argument asks for the shadow; the text's own colour, size and position must still
    // be the ones passed in.
    eng::RefPtr<eng::Label> label =
        Common::makeLabel("GOLD", "GROBOLD.ttf", 30.f, eng::Vec2(10.f, 20.f), eng::Color3B{255, 200, 0}, true);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getString(), "GOLD");
    EXPECT_EQ(label->getFontSize(), 30.f);
    EXPECT_EQ(label->getPosition(), eng::Vec2(10.f, 20.f));
    EXPECT_EQ(label->getColor(), (eng::Color3B{255, 200, 0}));
}

TEST_F(CommonTest, LoadingOverlayGoesOnTopWithItsTag) {
    eng::Scene* scene = runEmptyScene();
    Common::showLoadingLayerScreen(scene);
    // The overlay is looked up by its tag, the way other code can find it again without holding a
    // pointer.
    eng::Node* loading = scene->getChildByTag(Common::LOADING_LAYER_TAG);
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getClassName(), "LoadingLayer");
    EXPECT_EQ(loading->getLocalZOrder(), 100);
}

// --- profile helpers -----------------------------------------------------------------------------------

TEST_F(CommonTest, AddingToAnIntegerKeySaturatesAtTheLimits) {
    constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
    constexpr int32_t MIN = std::numeric_limits<int32_t>::min();
    // The amount is 64 bits wide while the stored value has 32, so the sum has to be limited
    // before it is stored. MAX - 10 + 500 stops at MAX and MIN + 5 - 10 stops at MIN; both are
    // logged, while a plain subtraction such as 100 - 300 is not.
    struct Case { int32_t start; int64_t amount; int32_t result; bool logged; };
    const Case cases[] = {
        {3000, 500, 3500, false}, {MAX - 10, 500, MAX, true}, {MAX, 1, MAX, true},
        {100, -300, -200, false}, {MIN + 5, -10, MIN, true}, {0, std::numeric_limits<int64_t>::max(), MAX, true},
        {0, std::numeric_limits<int64_t>::min(), MIN, true},
    };
    for (const Case& c : cases) {
        eng::Settings::getInstance().setIntegerForKey("gold_score", c.start);
        // Cleared in every round, so that the count below belongs to this case alone.
        log_.clear();
        EXPECT_EQ(Common::addToIntegerKeySaturating("gold_score", c.amount), c.result) << c.start << " + " << c.amount;
        // The value returned and the value stored have to agree.
        EXPECT_EQ(eng::Settings::getInstance().getIntegerForKey("gold_score"), c.result);
        EXPECT_EQ(logLinesWith("32-bit limit"), c.logged ? 1u : 0u);
    }
}

// An absent key counts as 0, so the first addition creates it with the amount itself.
TEST_F(CommonTest, AddingToAMissingKeyStartsFromZero) {
    EXPECT_EQ(Common::addToIntegerKeySaturating("gems_score", 25), 25);
    EXPECT_EQ(eng::Settings::getInstance().getIntegerForKey("gems_score"), 25);
}

// Each key holds a type other than the one asked for, and nothing is converted. For is_tutorial_on
// and selected_weapons the default resembles the stored value, so there the log line is what shows
// that the default was used.
TEST_F(CommonTest, ValueOfAnotherTypeReadsAsTheDefaultWithOneLogLine) {
    eng::Settings& profile = eng::Settings::getInstance();
    profile.setStringForKey("gold_score", "lots");
    profile.setIntegerForKey("is_tutorial_on", 1);
    profile.setBoolForKey("last_reward_time", true);
    profile.setDoubleForKey("selected_weapons", 1.0);
    EXPECT_EQ(Common::getProfileInteger("gold_score", 7), 7);
    EXPECT_TRUE(Common::getProfileBool("is_tutorial_on", true));
    EXPECT_EQ(Common::getProfileDouble("last_reward_time", 2.5), 2.5);
    EXPECT_EQ(Common::getProfileString("selected_weapons", "1"), "1");
    for (const char* key : {"gold_score", "is_tutorial_on", "last_reward_time", "selected_weapons"}) {
        EXPECT_EQ(logLinesWith(std::string("\"") + key + "\""), 1u) << key;
    }
    // Saturating additions read the same way: a text is not a number of gold.
    EXPECT_EQ(Common::addToIntegerKeySaturating("gold_score", 10), 10);
}

TEST_F(CommonTest, MatchingOrMissingValuesReadWithoutComplaint) {
    eng::Settings::getInstance().setIntegerForKey("gold_score", 42);
    EXPECT_EQ(Common::getProfileInteger("gold_score"), 42);
    EXPECT_EQ(Common::getProfileInteger("nothing_here", 3), 3);
    EXPECT_EQ(Common::getProfileString("unlocked_heroes"), "");
    // Neither a missing key nor a matching type may be reported; only a value of the wrong type
    // is.
    EXPECT_EQ(logLinesWith("Profile:"), 0u);
}

// --- analytics and remote rewards ----------------------------------------------------------------------------

TEST_F(CommonTest, AnalyticsEventsCarryOneParameter) {
    Common::logFlurryEventWithParameters("Level", "3", "LEVEL_START");
    // A number is accepted as well as a text, and is recorded as the text "2".
    Common::logFlurryEventWithParameters("Weapon", 2, "WEAPON_UNLOCK");
    const auto& records = AnalyticsSink::getInstance().records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].event, "LEVEL_START");
    EXPECT_EQ(records[0].key, "Level");
    EXPECT_EQ(records[0].value, "3");
    EXPECT_EQ(records[1].value, "2");
    EXPECT_TRUE(AnalyticsSink::getInstance().isDebugLogEnabled());
}

TEST_F(CommonTest, GoodieNotificationStoresItsRewardForTheLevelMap) {
    // The text "750" is stored as an integer, beside the name of the profile key it is meant for.
    // The last argument selects this handling.
    Common::callOurMethodAfterGCM("a", "b", "gold_score", "750", "Free gold", "Enjoy!", "GOODIE");
    eng::Settings& profile = eng::Settings::getInstance();
    EXPECT_EQ(profile.getIntegerForKey("RN_VALUE"), 750);
    EXPECT_EQ(profile.getStringForKey("RN_KEY"), "gold_score");
    EXPECT_EQ(profile.getStringForKey("RN_IS_TITLE"), "Free gold");
    EXPECT_EQ(profile.getStringForKey("RN_IS_MESSAGE"), "Enjoy!");
    EXPECT_EQ(profile.getIntegerForKey("RN_IS_ENABLE"), 1);
}

TEST_F(CommonTest, OtherNotificationsAndBadNumbersStoreNothingHarmful) {
    Common::callOurMethodAfterGCM("a", "b", "gold_score", "750", "t", "m", "NEWS");
    EXPECT_TRUE(eng::Settings::getInstance().allEntries().empty());
    // 99999999999 does not fit into 32 bits and is held at the maximum, 2147483647.
    Common::callOurMethodAfterGCM("a", "b", "gold_score", "99999999999", "t", "m", "GOODIE");
    EXPECT_EQ(eng::Settings::getInstance().getIntegerForKey("RN_VALUE"), std::numeric_limits<int32_t>::max());
    Common::callOurMethodAfterGCM("a", "b", "gold_score", "lots", "t", "m", "GOODIE");
    // The previous call left the maximum here, so reading 0 shows that the unreadable number was
    // stored as 0 and the old value did not survive.
    EXPECT_EQ(eng::Settings::getInstance().getIntegerForKey("RN_VALUE"), 0);
}

TEST_F(CommonTest, VideoAdRewardAddsFiveHundredGoldWithoutOverflow) {
    eng::Settings::getInstance().setIntegerForKey("gold_score", 3000);
    Common::giveRewardOnVideoAd();
    EXPECT_EQ(eng::Settings::getInstance().getIntegerForKey("gold_score"), 3500);
    // Only 100 is left below the limit, so adding 500 has to stop at the maximum instead of
    // wrapping to a negative number.
    eng::Settings::getInstance().setIntegerForKey("gold_score", std::numeric_limits<int32_t>::max() - 100);
    Common::giveRewardOnVideoAd();
    EXPECT_EQ(eng::Settings::getInstance().getIntegerForKey("gold_score"), std::numeric_limits<int32_t>::max());
}
