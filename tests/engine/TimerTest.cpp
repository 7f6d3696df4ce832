/*
 * Pins down the exact frames in which node timers and per-frame updates run. A test schedules
 * callbacks on a node, advances the game with step() and compares the recorded frame numbers with
 * a full list, so a late, early or extra firing fails. Frames last 1/60 s and are counted from 1,
 * which is how the expected numbers follow from the intervals: half a second is frame 30. Timers
 * only advance while their node is in the running scene and not paused.
 */
#include <string>
#include <vector>

#include "FrameFixture.h"
#include "eng/Node.h"
#include "eng/Scheduler.h"

using eng::Node;
using eng::RefPtr;

namespace {
class TimerTest : public FrameFixture {
protected:
    RefPtr<Node> addNode() {
        RefPtr<Node> n = Node::create();
        scene->addChild(n);
        return n;
    }
    // Shared by the callbacks of a test, so it shows firings in the order they happened, whichever
    // node they came from.
    std::vector<unsigned> fired;
    void recordFrame(Node* n, float interval, const std::string& key = "t") {
        n->schedule([this](float) { fired.push_back(frame()); }, interval, key);
    }
};

// Counts per-frame updates with the frame number they happen in.
class Ticker : public Node {
public:
    static RefPtr<Ticker> create() { return eng::makeInit<Ticker>(); }
    std::vector<unsigned> frames;
    // Borrowed from the test and must outlive the stepping; while it is null only the frame
    // numbers are kept.
    std::vector<std::string>* order = nullptr;
    void update(float) override {
        frames.push_back(eng::Director::getInstance().getTotalFrames());
        if (order) order->push_back("update");
    }
};
}  // namespace

TEST_F(TimerTest, OneSecondTimerFiresOnWholeSecondsWithoutDrift) {
    RefPtr<Node> n = addNode();
    recordFrame(n.get(), 1.f);
    step(600);
    std::vector<unsigned> expected;
    // 600 frames are ten seconds, so the firings belong on 60, 120 and so on to 600; a rounding
    // error that built up would move a later one by a frame.
    for (unsigned s = 1; s <= 10; ++s) expected.push_back(s * 60);
    EXPECT_EQ(fired, expected);
}

TEST_F(TimerTest, FiresAtMostOnceAFrameAndKeepsTheRemainder) {
    RefPtr<Node> fast = addNode();
    recordFrame(fast.get(), 0.01f);  // shorter than a frame: once a frame, never twice
    RefPtr<Node> odd = addNode();
    std::vector<unsigned> oddFired;
    // 0.025 s against frames of 1/60 s: with the remainder carried over it fires on frames
    // 2, 3, 5 and 6; a timer that dropped it would fire on 2, 4 and 6 only.
    odd->schedule([&oddFired](float) { oddFired.push_back(frame()); }, 0.025f, "odd");
    // Counted in frames the odd interval is 1.5: frame 2 fires with 0.5 over, frame 3 brings that
    // to 1.5 and fires with nothing over, and frames 5 and 6 repeat the pattern.
    step(6);
    EXPECT_EQ(fired, (std::vector<unsigned>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(oddFired, (std::vector<unsigned>{2, 3, 5, 6}));
}

TEST_F(TimerTest, PausedNodeDoesNotAdvanceItsTimer) {
    RefPtr<Node> n = addNode();
    recordFrame(n.get(), 1.f);
    step(30);
    n->pause();
    step(60);
    EXPECT_TRUE(fired.empty());
    n->resume();
    // The 30 frames from before the pause still count and the 60 paused ones do not, so the second
    // is full at frame 30 + 60 + 30 = 120.
    step(30);
    EXPECT_EQ(fired, (std::vector<unsigned>{120}));
}

TEST_F(TimerTest, TimerScheduledDuringAFrameStartsInTheNextFrame) {
    RefPtr<Node> n = addNode();
    // The starter fires in frame 10. The timer it adds has interval 0, which means every frame,
    // and must wait for frame 11, so twelve steps give firings in 11 and 12.
    n->scheduleOnce([&](float) { recordFrame(n.get(), 0.f, "every"); }, 10.f / 60.f, "starter");
    step(12);
    ASSERT_FALSE(fired.empty());
    EXPECT_EQ(fired.front(), 11u);
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(TimerTest, ScheduleOnceFiresOnceAfterItsDelay) {
    RefPtr<Node> n = addNode();
    n->scheduleOnce([this](float) { fired.push_back(frame()); }, 0.5f, "once");
    step(120);
    EXPECT_EQ(fired, (std::vector<unsigned>{30}));
    EXPECT_FALSE(n->isScheduled("once"));
}

TEST_F(TimerTest, RepeatCountsExtraFiringsAfterTheDelay) {
    RefPtr<Node> n = addNode();
    // The arguments after the callback are interval, repeats and delay: first at 30 frames, then
    // two more 15 frames apart, three firings in all.
    n->schedule([this](float) { fired.push_back(frame()); }, 0.25f, 2, 0.5f, "r");
    step(120);
    EXPECT_EQ(fired, (std::vector<unsigned>{30, 45, 60}));
}

TEST_F(TimerTest, SchedulingAnExistingKeyOnlyChangesTheInterval) {
    RefPtr<Node> n = addNode();
    recordFrame(n.get(), 1.f, "k");
    // The key is taken, so this callback is dropped and 1000 must not show up; the first callback
    // stays and now fires every 30 frames.
    n->schedule([this](float) { fired.push_back(1000); }, 0.5f, "k");
    step(60);
    EXPECT_EQ(fired, (std::vector<unsigned>{30, 60}));
}

TEST_F(TimerTest, UpdatesRunBeforeTimersEachInTheOrderScheduled) {
    std::vector<std::string> order;
    RefPtr<Ticker> a = Ticker::create();
    scene->addChild(a);
    a->schedule([&](float) { order.push_back("timer1"); }, "t1");
    a->order = &order;
    // The update is scheduled after timer1 yet runs before it, so the order between updates and
    // timers does not depend on which was scheduled first.
    a->scheduleUpdate();
    a->schedule([&](float) { order.push_back("timer2"); }, "t2");
    step(1);
    EXPECT_EQ(order, (std::vector<std::string>{"update", "timer1", "timer2"}));
}

TEST_F(TimerTest, NodeOutsideTheRunningSceneWaitsUntilItEnters) {
    RefPtr<Node> n = Node::create();
    recordFrame(n.get(), 0.5f);
    step(60);
    EXPECT_TRUE(fired.empty());
    scene->addChild(n);
    // The 60 frames spent outside the scene count for nothing, so the half second starts at frame
    // 60 and ends at 90.
    step(30);
    EXPECT_EQ(fired, (std::vector<unsigned>{90}));
}

TEST_F(TimerTest, ExplicitlyPausedNodeStaysPausedWhenAdded) {
    RefPtr<Node> n = Node::create();
    recordFrame(n.get(), 0.f);
    // An explicit pause differs from merely waiting outside the scene: entering the scene does not
    // lift it.
    n->pause();
    scene->addChild(n);
    step(5);
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(n->isPaused());
}

TEST_F(TimerTest, CallbackMayRemoveItsOwnNode) {
    RefPtr<Node> parent = addNode();
    Node* child = nullptr;
    {
        RefPtr<Node> made = Node::create();
        parent->addChild(made);
        child = made.get();  // the parent holds the only reference now
    }
    int calls = 0;
    // The capture is a raw pointer because a RefPtr here would keep the node alive, and the last
    // reference would never go during the callback.
    child->schedule([&calls, child](float) {
        ++calls;
        child->removeFromParent();  // the last reference goes
    }, 0.f, "bye");
    step(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(TimerTest, UpdateOfAPausedNodeStopsAndRemovalUnschedules) {
    RefPtr<Ticker> t = Ticker::create();
    scene->addChild(t);
    t->scheduleUpdate();
    step(2);
    t->removeFromParent();
    step(2);
    // t still holds the node, so the updates stopped because it left the scene and not because it
    // was destroyed.
    EXPECT_EQ(t->frames, (std::vector<unsigned>{1, 2}));
    EXPECT_EQ(director().getScheduler().timerCount(), 0u);
}
