/*
 * Checks when scenes and nodes enter, exit, are cleaned up and tick as frames are stepped by hand.
 * Probe nodes write their life-cycle calls into a log shared through the fixture, and the tests
 * compare that log with the expected order. A scene replacement is only requested by replaceScene
 * and takes effect at the start of a later step, so the tests look both before and after stepping.
 * The remaining tests cover removal during an update, the frame clock, back key dispatch and child
 * order.
 */
#include <string>
#include <vector>

#include "FrameFixture.h"
#include "eng/Actions.h"
#include "eng/Clock.h"
#include "eng/Layer.h"
#include "eng/Node.h"

using namespace eng;

namespace {
using Log = std::vector<std::string>;

// Logs its life-cycle calls under a name.
class Probe : public Node {
public:
    // The log is kept as a raw pointer, so it must outlive the probe. It is set before the node
    // can be added to a tree, which is when onEnter first uses it.
    static RefPtr<Probe> create(const std::string& name, Log& log) {
        RefPtr<Probe> p(new Probe());
        p->name_ = name;
        p->log_ = &log;
        return p;
    }
    int enters = 0, exits = 0, cleanups = 0;
    // Logs before calling the base, which enters the children, so a parent appears ahead of its
    // children in the log.
    void onEnter() override {
        ++enters;
        log_->push_back(name_ + ":enter");
        Node::onEnter();
    }
    // Logs after the base call, so children that exit with this node come first in the log;
    // cleanup() keeps the same order.
    void onExit() override {
        Node::onExit();
        ++exits;
        log_->push_back(name_ + ":exit");
    }
    void cleanup() override {
        Node::cleanup();
        ++cleanups;
        log_->push_back(name_ + ":cleanup");
    }

private:
    std::string name_;
    Log* log_ = nullptr;
};

// Starts a one-second move of 60 points as it enters, as a screen's opening animation does.
class MovesOnEnter : public Node {
public:
    static RefPtr<MovesOnEnter> create() { return RefPtr<MovesOnEnter>(new MovesOnEnter()); }
    // The action starts while the scene is being entered. At 60 frames a second it moves one point
    // per frame, so one frame too early or too late shows up as a whole point.
    void onEnter() override {
        Node::onEnter();
        runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    }
};

class BackLayer : public Layer {
public:
    // Turns the keypad on at creation; a test that wants a deaf layer has to switch it off again.
    static RefPtr<BackLayer> create(const std::string& name, Log& log) {
        RefPtr<BackLayer> l = makeInit<BackLayer>();
        l->name_ = name;
        l->log_ = &log;
        l->setKeypadEnabled(true);
        return l;
    }
    void onKeyBackClicked() override { log_->push_back(name_); }

private:
    std::string name_;
    Log* log_ = nullptr;
};

class SceneTest : public FrameFixture {
protected:
    Log log;
    // A scene whose only child is a probe with a per-frame timer that logs "<name>:tick".
    RefPtr<Scene> makeScene(const std::string& name) {
        RefPtr<Scene> s = Scene::create();
        RefPtr<Probe> p = Probe::create(name, log);
        // Scheduled before the scene runs, so the timer has to wait until the probe enters. The
        // callback holds the fixture's address and its own copy of the name.
        p->schedule([this, name](float) { log.push_back(name + ":tick"); }, "tick");
        s->addChild(p);
        return s;
    }
};
}  // namespace

TEST_F(SceneTest, ReplacementWaitsForTheNextFrameAndOldSceneGoesFirst) {
    director().replaceScene(makeScene("a"));
    // The request alone changes nothing: the fixture's scene keeps running until the next step.
    EXPECT_EQ(director().getRunningScene(), scene.get());
    step(1);
    // Drops what scene "a" logged so far, leaving only the swap to compare.
    log.clear();
    RefPtr<Scene> b = makeScene("b");
    // One move given before the scene runs, one started as it enters in the swap.
    RefPtr<Node> early = Node::create();
    early->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    b->addChild(early);
    RefPtr<MovesOnEnter> entering = MovesOnEnter::create();
    b->addChild(entering);
    director().replaceScene(b);
    EXPECT_TRUE(log.empty());
    step(1);
    EXPECT_EQ(director().getRunningScene(), b.get());
    // The old timer does not fire in the swap frame, the new one waits for the next frame,
    // and so do the new scene's actions.
    EXPECT_EQ(log, (Log{"a:exit", "a:cleanup", "b:enter"}));
    EXPECT_FLOAT_EQ(early->getPositionX(), 0.f);
    EXPECT_FLOAT_EQ(entering->getPositionX(), 0.f);
    step(1);
    EXPECT_EQ(log.back(), "b:tick");
    // A move of 60 points in 1 s advances by 60 / 60 = 1 point in a frame, so exactly one frame
    // has been applied to both nodes.
    EXPECT_NEAR(early->getPositionX(), 1.f, 1e-4);
    EXPECT_NEAR(entering->getPositionX(), 1.f, 1e-4);
}

TEST_F(SceneTest, ReplaceInsideACallbackSwapsNextFrame) {
    RefPtr<Scene> b = makeScene("b");
    RefPtr<Node> n = Node::create();
    scene->addChild(n);
    // The action runs inside a frame whose swap point has already passed, so the first step leaves
    // the old scene running and the second one swaps.
    n->runAction(CallFunc::create([&] { director().replaceScene(b); }));
    step(1);
    EXPECT_EQ(director().getRunningScene(), scene.get());
    step(1);
    EXPECT_EQ(director().getRunningScene(), b.get());
    EXPECT_FALSE(scene->isRunning());
}

TEST_F(SceneTest, LatestReplacementWins) {
    RefPtr<Scene> b = makeScene("b"), c = makeScene("c");
    director().replaceScene(b);
    director().replaceScene(c);
    step(1);
    EXPECT_EQ(director().getRunningScene(), c.get());
    // Scene "b" was displaced before any frame, so it never enters and has no exit to log either.
    // The fixture's own scene has no probe and logs nothing.
    EXPECT_EQ(log, (Log{"c:enter"}));
}

TEST_F(SceneTest, EnterAndExitFollowTheRunningTree) {
    RefPtr<Probe> parent = Probe::create("p", log);
    RefPtr<Probe> child = Probe::create("c", log);
    parent->addChild(child);
    // Joining a parent that is not running does not enter the child; that happens when the parent
    // joins the running scene.
    EXPECT_EQ(child->enters, 0);
    scene->addChild(parent);
    EXPECT_EQ(log, (Log{"p:enter", "c:enter"}));
    EXPECT_TRUE(child->isRunning());
    // False means exit without cleanup, as for a node that will be added again. The later
    // removeFromParent() does clean up, which is why the child ends with two exits but one
    // cleanup.
    parent->removeFromParentAndCleanup(false);
    EXPECT_EQ(child->exits, 1);
    EXPECT_EQ(child->cleanups, 0);
    scene->addChild(parent);
    parent->removeFromParent();
    EXPECT_EQ(child->enters, 2);
    EXPECT_EQ(child->exits, 2);
    EXPECT_EQ(child->cleanups, 1);
    EXPECT_FALSE(child->isRunning());
}

TEST_F(SceneTest, SiblingRemovedInsideAnUpdateIsSafe) {
    RefPtr<Node> parent = Node::create();
    scene->addChild(parent);
    // Raw pointers, since the parent alone owns the children after this loop. They are not used
    // once the frames start.
    std::vector<Node*> kids;
    for (int i = 0; i < 4; ++i) {
        RefPtr<Node> k = Node::create();
        parent->addChild(k);
        kids.push_back(k.get());
    }
    int ticks = 0;
    // The first child's timer clears all its siblings and itself; the others never tick.
    for (Node* k : kids) {
        // Removing the children drops the last references to them, including the node whose timer
        // is running. The count is therefore raised first, and nothing is touched after the
        // removal.
        k->schedule([&, parentPtr = parent.get()](float) {
            ++ticks;
            parentPtr->removeAllChildren();
        }, "t");
    }
    step(3);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(SceneTest, FirstFrameAfterARestartHasNoDelta) {
    step(10);
    director().stopAnimation();
    step(10);
    // Steps taken while stopped do not count as frames.
    EXPECT_EQ(frame(), 10u);
    director().startAnimation();
    step(1);
    // The first frame after the restart adds no time, so the total is still ten frames' worth; the
    // next one adds 1 / 60 s as usual.
    EXPECT_NEAR(director().getTotalTime(), 10.0 / 60.0, 1e-6);
    step(1);
    EXPECT_NEAR(director().getTotalTime(), 11.0 / 60.0, 1e-6);
}

TEST_F(SceneTest, FixedClockAdvancesWithGameTime) {
    Clock& clock = Clock::getInstance();
    clock.useFixedStart(1700000000);
    step(120);
    // 120 frames at 60 a second are 2 s of game time.
    EXPECT_EQ(clock.time(), 1700000002);
    // The clock is shared by the whole process, so real time has to be restored for the tests that
    // follow.
    clock.useRealTime();
}

TEST_F(SceneTest, BackKeyReachesRunningKeypadLayersInTreeOrder) {
    RefPtr<BackLayer> outer = BackLayer::create("outer", log);
    RefPtr<BackLayer> inner = BackLayer::create("inner", log);
    RefPtr<BackLayer> off = BackLayer::create("off", log);
    off->setKeypadEnabled(false);
    outer->addChild(inner);
    scene->addChild(outer);
    scene->addChild(off);
    RefPtr<BackLayer> detached = BackLayer::create("detached", log);
    director().dispatchBackKey();
    // The outer layer does not swallow the key, so its child hears it too. "off" is in the tree
    // with its keypad disabled, and "detached" has it enabled but was never added, so neither
    // logs.
    EXPECT_EQ(log, (Log{"outer", "inner"}));
}

TEST_F(SceneTest, ChildrenKeepArrivalOrderWithinAZ) {
    std::vector<RefPtr<Node>> nodes;
    const int zs[] = {1, 0, 1, -1, 0};
    for (int z : zs) {
        nodes.push_back(Node::create());
        scene->addChild(nodes.back(), z);
    }
    std::vector<Node*> order;
    for (const auto& c : scene->getChildren()) order.push_back(c.get());
    // Sorted by z, indices 0 to 4 become 3 (z -1), then 1 and 4 (z 0), then 0 and 2 (z 1); equal
    // values keep the order in which they were added.
    EXPECT_EQ(order, (std::vector<Node*>{nodes[3].get(), nodes[1].get(), nodes[4].get(), nodes[0].get(),
                                         nodes[2].get()}));
}
