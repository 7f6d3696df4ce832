/*
 * Drives the shared on-screen controls through a running game harness: image buttons, ranged
 * progress bars, stacked error messages and the touch blocker. The base fixture starts a scene,
 * and tests add a control to it, feed in touches and move the clock by fixed amounts before
 * looking at the result. Clicks are gathered in a counter on the fixture, so a test can tell a
 * touch that was taken from an action that has really run. The bar and message fixtures build on
 * the same base.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "GameHarness.h"
#include "common/Common.h"
#include "common/CustomMenuItemImage.h"
#include "common/CustomProgressTimer.h"
#include "common/ErrorMessageLayer.h"
#include "common/TouchDisableLayer.h"
#include "eng/Director.h"
#include "eng/Layer.h"
#include "eng/Menu.h"
#include "eng/Scene.h"
#include "eng/SceneDump.h"
#include "eng/Touch.h"

namespace {

class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The harness must exist before the scene is created and run. It is rebuilt for each test,
        // so no clock, touch or scene state carries over.
        harness_.emplace();
        auto scene = eng::Scene::create();
        scene_ = scene.get();
        harness_->runScene(scene.get());
        harness_->step();
    }
    void TearDown() override { harness_.reset(); }

    // A button in a menu at the given point; clicks are counted.
    CustomMenuItemImage* addButton(bool autoSelection, const eng::Vec2& at = eng::Vec2(500, 300)) {
        // The callback captures the fixture, so a click updates the members below. The button is
        // returned as a plain pointer and lives on through the menu, which the scene holds.
        auto item = CustomMenuItemImage::create("back_btn.png", "back_btn_pressed.png", autoSelection,
                                                scene_, [this](eng::Ref* sender) {
                                                    ++clicks_;
                                                    lastSender_ = sender;
                                                });
        item->setPosition(at);
        auto menu = eng::Menu::create({item.get()});
        scene_->addChild(menu.get());
        harness_->step();
        return item.get();
    }
    eng::TouchDispatcher& touches() { return eng::Director::getInstance().getTouchDispatcher(); }
    // Both helpers use touch id 1, so a release is matched to the press before it.
    void fingerDown(const eng::Vec2& at) { touches().touchBegan(1, at); }
    void fingerUp(const eng::Vec2& at) { touches().touchEnded(1, at); }
    void advance(double s) { harness_->advance(s); }
    bool showsSelected(CustomMenuItemImage* item) const {
        // Both halves matter: a button drawing its two images at once does not count as showing
        // the selected one.
        return item->getSelectedImage()->isVisible() && !item->getNormalImage()->isVisible();
    }

    std::optional<GameHarness> harness_;
    eng::Scene* scene_ = nullptr;
    int clicks_ = 0;
    eng::Ref* lastSender_ = nullptr;
};

TEST_F(WidgetsTest, PressedButtonDipsAndComesBackBeforeItsActionRuns) {
    CustomMenuItemImage* button = addButton(true);
    // A scale other than 1 shows that the dip is relative: 0.9 of 1.5 gives the 1.35 expected
    // below, and the button must return to 1.5 rather than to 1.
    button->setScale(1.5f);
    fingerDown(button->getPosition());
    EXPECT_TRUE(button->isAnimationRunning);
    advance(0.12);
    EXPECT_EQ(button->getOpacity(), 180);
    EXPECT_NEAR(button->getScaleX(), 1.35f, 1e-4);
    EXPECT_NEAR(button->getScaleY(), 1.35f, 1e-4);
    fingerUp(button->getPosition());
    // Letting go does not click at once. The action is still pending 0.05 s after release and has
    // run by 0.12 s, when scale and opacity are back to their resting values.
    EXPECT_EQ(clicks_, 0);
    advance(0.05);
    EXPECT_EQ(clicks_, 0);
    advance(0.07);
    EXPECT_EQ(clicks_, 1);
    EXPECT_EQ(lastSender_, button);
    EXPECT_EQ(button->getOpacity(), 255);
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.5f);
    EXPECT_FALSE(button->isAnimationRunning);
}

TEST_F(WidgetsTest, AutoSelectionShowsTheSelectedImageOnlyWhileTheFingerIsDown) {
    CustomMenuItemImage* button = addButton(true);
    button->setSelected(true);  // ignored with auto selection
    EXPECT_FALSE(showsSelected(button));
    fingerDown(button->getPosition());
    EXPECT_TRUE(showsSelected(button));
    fingerUp(button->getPosition());
    EXPECT_FALSE(showsSelected(button));
}

TEST_F(WidgetsTest, WithoutAutoSelectionOnlySetSelectedSwitchesImages) {
    CustomMenuItemImage* button = addButton(false);
    fingerDown(button->getPosition());
    EXPECT_FALSE(showsSelected(button));
    fingerUp(button->getPosition());
    button->setSelected(true);
    EXPECT_TRUE(showsSelected(button));
    fingerDown(button->getPosition());
    fingerUp(button->getPosition());
    // A full press and release leaves a selection made in code untouched, which is what lets such
    // a button act as a toggle.
    EXPECT_TRUE(showsSelected(button));
    button->setSelected(false);
    EXPECT_FALSE(showsSelected(button));
}

TEST_F(WidgetsTest, TheSceneDumpNamesThePictureAButtonChosenInCodeDraws) {
    CustomMenuItemImage* button = addButton(false);
    button->setSelected(true);
    // The dump has to follow the image now showing, so it is asked once in each state.
    EXPECT_EQ(eng::SceneDump::node(button)["image"], button->getSelectedImage()->getFileName());
    button->setSelected(false);
    EXPECT_EQ(eng::SceneDump::node(button)["image"], button->getNormalImage()->getFileName());
}

TEST_F(WidgetsTest, WithoutPressAnimationTheButtonStillSwapsImagesAndDelaysItsClick) {
    CustomMenuItemImage* button = addButton(true);
    button->setPressAnimationEnabled(false);
    fingerDown(button->getPosition());
    EXPECT_TRUE(showsSelected(button));
    advance(0.12);
    EXPECT_FLOAT_EQ(button->getScale(), 1.f);
    EXPECT_EQ(button->getOpacity(), 255);
    fingerUp(button->getPosition());
    // The click delay does not depend on the animation: nothing has happened 0.08 s after release,
    // and the click has arrived by 0.12 s.
    advance(0.08);
    EXPECT_EQ(clicks_, 0);
    advance(0.04);
    EXPECT_EQ(clicks_, 1);
}

TEST_F(WidgetsTest, ASecondPressDuringTheAnimationKeepsTheFirstScale) {
    CustomMenuItemImage* button = addButton(true);
    fingerDown(button->getPosition());
    advance(0.05);
    fingerUp(button->getPosition());
    advance(0.02);
    // This press lands 0.02 s after the first release, while the button is still off its resting
    // scale. If that passing scale were taken as the new base, the button would end up smaller
    // than 1.
    fingerDown(button->getPosition());
    advance(0.02);
    fingerUp(button->getPosition());
    advance(0.3);
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.f);
    EXPECT_FLOAT_EQ(button->getScaleY(), 1.f);
    EXPECT_EQ(button->getOpacity(), 255);
    // The second press does not cancel the first click; both are delivered.
    EXPECT_EQ(clicks_, 2);
}

// The shown value is minPercent + percent * (maxPercent - minPercent) / 100. For 20, 60 and 25
// that is 20 + 25 * 40 / 100 = 30.
struct RangeCase {
    float minPercent, maxPercent, percent, shown;
};

class ProgressRangeTest : public WidgetsTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(ProgressRangeTest, PercentMapsIntoTheRange) {
    const RangeCase c = GetParam();
    auto bar = CustomProgressTimer::create("progress_bar_empty.png", "progress_bar_filled.png",
                                           c.minPercent, c.maxPercent);
    ASSERT_TRUE(bar);
    bar->setPercentage(c.percent);
    EXPECT_FLOAT_EQ(bar->getPercentage(), c.shown);
    // Reading back undoes the mapping: a shown 30 in the range 20 to 60 is (30 - 20) / 40, or 25
    // percent again.
    EXPECT_NEAR(bar->getRangePercentage(), c.percent, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Ranges, ProgressRangeTest,
                         ::testing::Values(RangeCase{10, 90, 50, 50}, RangeCase{10, 90, 0, 10},
                                           RangeCase{10, 90, 100, 90}, RangeCase{0, 100, 37, 37},
                                           RangeCase{20, 60, 25, 30}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(WidgetsTest, ProgressBarHasItsBackgroundCentredBehindIt) {
    auto bar = CustomProgressTimer::create("healthbar_bg.png", "zombie_healthbar.png", 0, 100);
    eng::Sprite* bg = bar->getBackground();
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getParent(), bar.get());
    // A negative order draws the background behind its parent, the bar itself, although it is the
    // bar's child.
    EXPECT_EQ(bg->getLocalZOrder(), -1);
    EXPECT_EQ(bg->getFileName(), "healthbar_bg.png");
    EXPECT_FLOAT_EQ(bg->getPositionX(), bar->getContentSize().width / 2.f);
    EXPECT_FLOAT_EQ(bg->getPositionY(), bar->getContentSize().height / 2.f);
}

TEST_F(WidgetsTest, RunProgressAnimatesWithinTheRange) {
    auto bar = CustomProgressTimer::create("progress_bar_empty.png", "progress_bar_filled.png", 10, 90);
    scene_->addChild(bar.get());
    bar->runProgressFromTo(1.f, 0.f, 100.f);
    advance(0.5);
    // The end points are given in range percent, so halfway from 0 to 100 shows 10 + 0.5 * 80 =
    // 50. The tolerance of 2 allows for the clock moving in frames.
    EXPECT_NEAR(bar->getPercentage(), 50.f, 2.f);
    advance(0.6);
    // After 1.1 s the one-second run is over, and the bar rests on the top of its range, 90, not
    // on 100.
    EXPECT_FLOAT_EQ(bar->getPercentage(), 90.f);
}

class ErrorMessageLayerTest : public WidgetsTest {
protected:
    ErrorMessageLayer* addLayer() {
        auto layer = ErrorMessageLayer::create();
        scene_->addChild(layer.get(), 3);
        return layer.get();
    }
    void show(ErrorMessageLayer* layer, const std::string& text) {
        const float h = eng::Director::getInstance().getVisibleSize().height;
        // The font size grows with the screen: 40 at a height of 700, and in proportion elsewhere.
        layer->makeErrorMessageLabel(text, 0.8f * h, "GROBOLD.ttf", h / 700.f * 40.f, eng::Color3B(255, 0, 0));
    }
};

TEST_F(ErrorMessageLayerTest, MessageIsAnOutlinedLabelWithTheColouredFaceOnTop) {
    ErrorMessageLayer* layer = addLayer();
    EXPECT_EQ(layer->getOpacity(), 0);
    show(layer, "Reloading gun");
    ASSERT_EQ(layer->messages.size(), 1u);
    eng::Label* label = layer->messages[0].get();
    EXPECT_EQ(label->getString(), "Reloading gun");
    EXPECT_EQ(label->getColor(), eng::Color3B::BLACK);
    ASSERT_EQ(label->getChildrenCount(), 4u);
    const auto& copies = label->getChildren();
    // The first three children are the black outline. The red face is the fourth and so is drawn
    // over them, which is why the order of the children matters here.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(copies[i]->getColor(), eng::Color3B::BLACK);
    EXPECT_EQ(copies[3]->getColor(), eng::Color3B(255, 0, 0));
    EXPECT_EQ(label->getParent(), layer);
    EXPECT_EQ(label->getLocalZOrder(), 5);
    EXPECT_FLOAT_EQ(label->getPositionX(), eng::Director::getInstance().getVisibleSize().width / 2.f);
}

TEST_F(ErrorMessageLayerTest, AFourthMessageDropsTheOldestAndTheRestStackUpwards) {
    ErrorMessageLayer* layer = addLayer();
    const float y = 0.8f * eng::Director::getInstance().getVisibleSize().height;
    show(layer, "one");
    show(layer, "two");
    show(layer, "three");
    // Keeps the oldest label alive, so its missing parent can be checked once the layer has
    // dropped it.
    eng::RefPtr<eng::Label> first = layer->messages[0];
    show(layer, "four");
    ASSERT_EQ(layer->messages.size(), 3u);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(layer->messages[0]->getString(), "two");
    EXPECT_EQ(layer->messages[2]->getString(), "four");
    const float newestY = layer->messages[2]->getPositionY();
    EXPECT_FLOAT_EQ(newestY, y);
    // Each older message sits 1.1 label heights above the next newer one, so "three" is one step
    // above the newest and "two" is two steps above.
    const float step = 1.1f * layer->messages[2]->getContentSize().height;
    EXPECT_NEAR(layer->messages[1]->getPositionY(), y + step, 1e-3);
    EXPECT_NEAR(layer->messages[0]->getPositionY(), y + 2.f * step, 1e-3);
}

TEST_F(ErrorMessageLayerTest, EveryTwoSecondsTheOldestFadesAway) {
    ErrorMessageLayer* layer = addLayer();
    show(layer, "Out of ammo");
    show(layer, "Out of ammo Purchase ammo");
    eng::RefPtr<eng::Label> oldest = layer->messages[0];
    advance(1.95);
    EXPECT_EQ(layer->messages.size(), 2u);
    advance(0.1);
    // At 2.05 s the oldest has left the list but is still a child of the layer, because it is only
    // starting to fade. The list therefore holds the messages waiting their turn, not all those
    // still visible.
    ASSERT_EQ(layer->messages.size(), 1u);
    EXPECT_EQ(layer->messages[0]->getString(), "Out of ammo Purchase ammo");
    advance(0.5);
    // About half a second into the fade the label must be part way down, which rules out both a
    // sudden disappearance and a fade that has not begun.
    EXPECT_LT(oldest->getOpacity(), 200);
    EXPECT_GT(oldest->getOpacity(), 50);
    EXPECT_EQ(oldest->getParent(), layer);
    advance(0.55);
    EXPECT_EQ(oldest->getOpacity(), 0);
    // The coloured face is a child with an opacity of its own, so the fade has to reach it as well
    // as the label.
    EXPECT_EQ(oldest->getChildren()[3]->getOpacity(), 0);
    EXPECT_EQ(oldest->getParent(), nullptr);  // faded away for good
    advance(1.0);
    EXPECT_TRUE(layer->messages.empty());
    advance(2.0);
    // A new message starts its own two seconds.
    show(layer, "Commando Health Already full");
    advance(1.5);
    EXPECT_EQ(layer->messages.size(), 1u);
    advance(0.6);
    EXPECT_TRUE(layer->messages.empty());
}

// Counts the touches it is offered and claims them.
class TouchCounter : public eng::Layer {
public:
    static eng::RefPtr<TouchCounter> create(int priority) {
        auto layer = eng::makeInit<TouchCounter>();
        layer->setTouchMode(TouchMode::OneByOne);
        layer->setTouchPriority(priority);
        layer->setTouchEnabled(true);
        return layer;
    }
    bool onTouchBegan(eng::Touch*) override {
        ++began;
        // Returning true claims the touch.
        return true;
    }
    int began = 0;
};

TEST_F(WidgetsTest, TouchBlockerSwallowsEveryTouchButALaterHandlerOfItsPriorityComesFirst) {
    CustomMenuItemImage* button = addButton(true);
    auto blocker = TouchDisableLayer::create();
    EXPECT_EQ(blocker->getOpacity(), 0);
    scene_->addChild(blocker.get(), 100);
    harness_->step();
    harness_->tap(button->getPositionX(), button->getPositionY());
    // Waits longer than a button's click delay, so a click that slipped past the blocker would
    // have been counted by now.
    advance(0.2);
    EXPECT_EQ(clicks_, 0);

    // The popup shares the blocker's priority and is added after it. It must be offered the touch
    // first, or nothing opened above a blocker could be used.
    auto popup = TouchCounter::create(eng::TouchDispatcher::HIGHEST_PRIORITY);
    scene_->addChild(popup.get(), 200);
    harness_->step();
    harness_->tap(10, 10);
    EXPECT_EQ(popup->began, 1);

    blocker->removeFromParent();
    popup->removeFromParent();
    harness_->step();
    // The same tap clicks once both layers are gone, so the earlier zero was the blocker's doing
    // and not a tap that missed.
    harness_->tap(button->getPositionX(), button->getPositionY());
    advance(0.2);
    EXPECT_EQ(clicks_, 1);
}

}  // namespace
