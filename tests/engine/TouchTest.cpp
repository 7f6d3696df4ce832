/*
 * Checks which handlers hear a touch, in what order and until when. Recorders append "name:event"
 * to one shared log, and comparing the whole log catches calls that should not have happened as
 * well as missing ones. Targeted handlers are asked first, lowest priority number first; one that
 * claims the touch in onTouchBegan gets its later events, and if it was added as swallowing,
 * nobody after it hears the touch. Standard handlers get what is left. The later tests use a layer
 * that registers itself and counts its touches.
 */
#include <functional>
#include <string>
#include <vector>

#include "FrameFixture.h"
#include "eng/Layer.h"

using namespace eng;

namespace {
using Log = std::vector<std::string>;

// A single-touch handler that writes what it hears into a shared log.
class Recorder : public TargetedTouchHandler {
public:
    // The log is held by reference and must outlive the handler; claims is the answer given to
    // every onTouchBegan.
    Recorder(std::string name, Log& log, bool claims) : name_(std::move(name)), log_(log), claims_(claims) {}
    // Lets a test change the dispatcher in the middle of a dispatch; left empty, it is skipped.
    std::function<void()> onBegan;
    bool onTouchBegan(Touch*) override {
        log_.push_back(name_ + ":began");
        if (onBegan) onBegan();
        return claims_;
    }
    void onTouchMoved(Touch*) override { log_.push_back(name_ + ":moved"); }
    void onTouchEnded(Touch*) override { log_.push_back(name_ + ":ended"); }
    void onTouchCancelled(Touch*) override { log_.push_back(name_ + ":cancelled"); }

private:
    std::string name_;
    Log& log_;
    bool claims_;
};

// Standard handlers receive touches in groups and return nothing, so they cannot claim. One entry
// is logged per call, however many touches it carries.
class StandardRecorder : public StandardTouchHandler {
public:
    StandardRecorder(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
    void onTouchesBegan(const std::vector<Touch*>&) override { log_.push_back(name_ + ":began"); }
    void onTouchesMoved(const std::vector<Touch*>&) override { log_.push_back(name_ + ":moved"); }
    void onTouchesEnded(const std::vector<Touch*>&) override { log_.push_back(name_ + ":ended"); }

private:
    std::string name_;
    Log& log_;
};

class TouchTest : public FrameFixture {
protected:
    Log log;
};
}  // namespace

struct OrderCase {
    const char* name;
    std::vector<int> priorities;      // registered in this order, named h0, h1, ...
    std::vector<std::string> asked;   // expected order of onTouchBegan
};

// TouchTest already brings in the test base class, so the parameter comes through
// WithParamInterface; TestWithParam would add that base a second time.
class TouchOrderTest : public TouchTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(TouchOrderTest, AsksHandlersInAscendingPriorityLaterFirstOnTies) {
    const OrderCase& c = GetParam();
    // Held by pointer so that the addresses given to the dispatcher stay valid when the vector
    // grows.
    std::vector<std::unique_ptr<Recorder>> handlers;
    for (size_t i = 0; i < c.priorities.size(); ++i) {
        // Every handler refuses, so the touch travels the whole list and each one is asked.
        handlers.push_back(std::make_unique<Recorder>("h" + std::to_string(i), log, false));
        touches().addTargetedHandler(handlers.back().get(), c.priorities[i], true);
    }
    touches().touchBegan(1, {10.f, 10.f});
    Log began;
    // Keeps the part before the colon, so "h1:began" becomes "h1".
    for (const auto& entry : log) began.push_back(entry.substr(0, entry.find(':')));
    EXPECT_EQ(began, c.asked);
}

// In "mixed" the two handlers at -1 come first, the later one leading, which gives h3, h1, and
// then the two at 1 give h2, h0. "menu_before_layer" holds only while MENU_PRIORITY lies between
// -129 and 0.
INSTANTIATE_TEST_SUITE_P(
    Priorities, TouchOrderTest,
    ::testing::Values(OrderCase{"ascending", {0, -10, 5}, {"h1", "h0", "h2"}},
                      OrderCase{"ties_later_first", {0, 0, 0}, {"h2", "h1", "h0"}},
                      OrderCase{"menu_before_layer", {0, TouchDispatcher::MENU_PRIORITY, -129},
                                {"h2", "h1", "h0"}},
                      OrderCase{"mixed", {1, -1, 1, -1}, {"h3", "h1", "h2", "h0"}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST_F(TouchTest, SwallowingClaimStopsTheRest) {
    Recorder first("first", log, true), second("second", log, true);
    StandardRecorder standard("std", log);
    touches().addTargetedHandler(&second, 0, true);
    // Added after second but asked before it, because -1 is lower than 0.
    touches().addTargetedHandler(&first, -1, true);
    touches().addStandardHandler(&standard, 0);
    tap(5.f, 5.f);
    EXPECT_EQ(log, (Log{"first:began", "first:ended"}));
}

TEST_F(TouchTest, NonSwallowingClaimShares) {
    Recorder first("first", log, true), second("second", log, true);
    StandardRecorder standard("std", log);
    touches().addTargetedHandler(&second, 0, true);
    // Added without swallowing, so its claim lets the touch go on to second. That one swallows,
    // which is why the standard handler stays silent.
    touches().addTargetedHandler(&first, -1, false);
    touches().addStandardHandler(&standard, 0);
    touches().touchBegan(1, {5.f, 5.f});
    touches().touchMoved(1, {6.f, 5.f});
    touches().touchEnded(1, {6.f, 5.f});
    EXPECT_EQ(log, (Log{"first:began", "second:began", "first:moved", "second:moved", "first:ended",
                        "second:ended"}));
}

TEST_F(TouchTest, StandardHandlersGetWhatNobodySwallowed) {
    Recorder refuses("t", log, false);
    StandardRecorder standard("std", log);
    // The swallow flag takes effect only with a claim; this handler refuses, so the touch passes
    // on.
    touches().addTargetedHandler(&refuses, 0, true);
    touches().addStandardHandler(&standard, 0);
    touches().touchBegan(1, {5.f, 5.f});
    touches().touchMoved(1, {7.f, 5.f});
    touches().touchEnded(1, {7.f, 5.f});
    EXPECT_EQ(log, (Log{"t:began", "std:began", "std:moved", "std:ended"}));
}

TEST_F(TouchTest, MovesAndEndsGoOnlyToTheClaimer) {
    Recorder refuses("no", log, false), claims("yes", log, true);
    touches().addTargetedHandler(&claims, 0, true);
    // Asked first and hears the beginning, but having refused it gets neither the move nor the
    // cancel.
    touches().addTargetedHandler(&refuses, -1, true);
    touches().touchBegan(1, {5.f, 5.f});
    touches().touchMoved(1, {8.f, 5.f});
    touches().touchCancelled(1, {8.f, 5.f});
    EXPECT_EQ(log, (Log{"no:began", "yes:began", "yes:moved", "yes:cancelled"}));
}

TEST_F(TouchTest, HandlerRemovedDuringDispatchIsSkipped) {
    Recorder first("first", log, false), second("second", log, true);
    // The first handler refuses the touch, so only the removal can explain why second is not
    // asked. The dispatcher must notice it within the same touch.
    first.onBegan = [&] { touches().removeHandler(&second); };
    touches().addTargetedHandler(&second, 0, true);
    touches().addTargetedHandler(&first, -1, true);
    tap(5.f, 5.f);
    EXPECT_EQ(log, (Log{"first:began"}));
}

TEST_F(TouchTest, ClaimerRemovedBeforeTheEndHearsNoMore) {
    Recorder claims("yes", log, true);
    touches().addTargetedHandler(&claims, 0, true);
    touches().touchBegan(1, {5.f, 5.f});
    // The touch is already claimed here, so removal must also take the handler off a touch in
    // progress and not just off the list for new ones.
    touches().removeHandler(&claims);
    touches().touchEnded(1, {5.f, 5.f});
    EXPECT_EQ(log, (Log{"yes:began"}));
}

namespace {
// A layer that claims every touch and counts them.
class TapLayer : public Layer {
public:
    static RefPtr<TapLayer> create() { return makeInit<TapLayer>(); }
    bool init() override {
        // The base has to be initialised before the touch settings are applied; if it fails, the
        // layer reports failure untouched.
        if (!Layer::init()) return false;
        setTouchMode(TouchMode::OneByOne);
        setTouchEnabled(true);
        return true;
    }
    int began = 0;
    bool removeSelfOnTouch = false;
    bool onTouchBegan(Touch*) override {
        ++began;
        // This may drop the last reference to the layer, so nothing after it reads a member.
        if (removeSelfOnTouch) removeFromParent();
        return true;
    }
};
}  // namespace

TEST_F(TouchTest, LayerHearsTouchesOnlyWhileRunning) {
    // Of the three taps only the middle one falls while the layer is in the scene. This reference
    // keeps the layer alive so its count can be read at the end.
    RefPtr<TapLayer> layer = TapLayer::create();
    tap(1.f, 1.f);
    scene->addChild(layer);
    tap(1.f, 1.f);
    layer->removeFromParent();
    tap(1.f, 1.f);
    EXPECT_EQ(layer->began, 1);
}

TEST_F(TouchTest, TouchEnabledWhileRunningRegistersAtOnce) {
    RefPtr<TapLayer> layer = TapLayer::create();
    // Undoes what init() switched on, so the layer enters the scene unregistered and misses the
    // first tap.
    layer->setTouchEnabled(false);
    scene->addChild(layer);
    tap(1.f, 1.f);
    layer->setTouchEnabled(true);
    tap(1.f, 1.f);
    EXPECT_EQ(layer->began, 1);
}

TEST_F(TouchTest, ChildLayerOfEqualPriorityIsAskedBeforeItsParent) {
    RefPtr<TapLayer> parent = TapLayer::create();
    RefPtr<TapLayer> child = TapLayer::create();
    // Both layers enter the scene together. The child is asked first, and its claim keeps the
    // touch from the parent.
    parent->addChild(child);
    scene->addChild(parent);
    tap(1.f, 1.f);
    EXPECT_EQ(child->began, 1);
    EXPECT_EQ(parent->began, 0);
}

TEST_F(TouchTest, LayerMayRemoveItselfInsideItsHandler) {
    RefPtr<TapLayer> below = TapLayer::create();
    scene->addChild(below);
    {
        RefPtr<TapLayer> top = TapLayer::create();
        top->removeSelfOnTouch = true;
        scene->addChild(top);  // the scene holds the only reference after this block
    }
    // The first tap goes to top, which was added later; it claims the touch and leaves the scene
    // while its handler is still running. The second tap finds only below, whose count is
    // therefore 1.
    tap(1.f, 1.f);
    tap(1.f, 1.f);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(below->began, 1);
}
