/*
 * Drives timed actions on scene nodes frame by frame and checks where each node stands and how
 * many actions are still running. The fixture puts one node in a scene; a test starts actions on
 * it, advances whole frames with step() and reads the node back, so an action moves nothing until
 * a step follows. Sixty frames make a second, and many cases move 60 units in one second, so a
 * position reads as the number of frames the action has run. The later tests use groups of nodes
 * whose actions share one ActionManager, and check that ending, stopping or pausing some of them
 * leaves the others' timing and the manager's total right.
 */
#include <cmath>
#include <functional>
#include <utility>

#include "FrameFixture.h"
#include "eng/Actions.h"
#include "eng/Node.h"

using namespace eng;

namespace {
class ActionTest : public FrameFixture {
protected:
    // A reference of the test's own, so the node can still be read after a test has taken it out
    // of the scene.
    RefPtr<Node> node;
    void SetUp() override {
        // The base goes first, since the scene used below has to exist by then.
        FrameFixture::SetUp();
        node = Node::create();
        scene->addChild(node);
    }
    void TearDown() override {
        // Let go before the base tears down; otherwise the fixture would hold the node until its
        // own destruction, which comes after TearDown.
        node = nullptr;
        FrameFixture::TearDown();
    }
};
}  // namespace

// The move takes frames 1 to 30 and the delay 31 to 60. The callback has no length, so it runs in
// the frame that ends the delay: not yet called after 59 frames, called at 60. The whole sequence
// counts as one running action.
TEST_F(ActionTest, SequenceOfMoveDelayAndCallbackEndsOnTheRightFrame) {
    unsigned calledAt = 0;
    node->runAction(Sequence::create({MoveBy::create(0.5f, Vec2(100.f, 0.f)).get(),
                                      DelayTime::create(0.5f).get(),
                                      CallFunc::create([&] { calledAt = frame(); }).get()}));
    step(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.f);
    step(29);
    EXPECT_EQ(calledAt, 0u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(1);
    EXPECT_EQ(calledAt, 60u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Starting at frame 10 shows that time is counted from the action's own start. At one unit a frame
// it stands at 59 after 59 steps and lands on 60 with the next.
TEST_F(ActionTest, ActionStartedMidGameEndsWhenItsDurationHasPassed) {
    step(10);
    node->runAction(MoveTo::create(1.f, Vec2(60.f, 0.f)));
    step(59);
    EXPECT_LT(node->getPositionX(), 60.f);
    EXPECT_NEAR(node->getPositionX(), 59.f, 1e-3);
    step(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The callback runs in frame 1 and starts the move there. Were the move stepped in that same frame
// too, x would already be 1 after the first step instead of 0.
TEST_F(ActionTest, ActionStartedInsideAFrameIsFirstSteppedNextFrame) {
    node->runAction(CallFunc::create([&] { node->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f))); }));
    step(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0.f);
    step(1);
    EXPECT_NEAR(node->getPositionX(), 1.f, 1e-4);
}

struct EaseCase {
    const char* name;
    // Wraps the given move in the ease under test. It is a plain function pointer, so the lambdas
    // below capture nothing and spell out this exact return type.
    RefPtr<FiniteTimeAction> (*make)(FiniteTimeAction*);
    int frames;  // of a 60-frame move from 0 to 100
    // The x expected after that many frames, out of 100.
    float expected;
};

// Takes the node and scene from ActionTest and adds the parameter, so each ease starts with a
// fresh node at 0.
class EaseTest : public ActionTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(EaseTest, ReshapesProgress) {
    const EaseCase& c = GetParam();
    RefPtr<MoveTo> move = MoveTo::create(1.f, Vec2(100.f, 0.f));
    node->runAction(c.make(move.get()));
    step(c.frames);
    EXPECT_NEAR(node->getPositionX(), c.expected, 0.01f) << c.name;
}

// With rate 2, half time gives 0.5 squared = 0.25 for in, and the square root of 0.5 = 0.7071 for
// out. In-out eases each half by itself: at a quarter, (2 * 0.25) squared / 2 = 0.125, and three
// quarters mirrors it at 0.875. The last case checks that full time still reaches the full
// distance. The names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Eases, EaseTest,
    ::testing::Values(
        EaseCase{"in_half", [](FiniteTimeAction* a) -> RefPtr<FiniteTimeAction> { return EaseIn::create(a, 2.f); }, 30, 25.f},
        EaseCase{"out_half", [](FiniteTimeAction* a) -> RefPtr<FiniteTimeAction> { return EaseOut::create(a, 2.f); }, 30, 70.7107f},
        EaseCase{"inout_quarter", [](FiniteTimeAction* a) -> RefPtr<FiniteTimeAction> { return EaseInOut::create(a, 2.f); }, 15, 12.5f},
        EaseCase{"inout_three_quarters", [](FiniteTimeAction* a) -> RefPtr<FiniteTimeAction> { return EaseInOut::create(a, 2.f); }, 45, 87.5f},
        EaseCase{"in_end", [](FiniteTimeAction* a) -> RefPtr<FiniteTimeAction> { return EaseIn::create(a, 3.f); }, 60, 100.f}),
    [](const ::testing::TestParamInfo<EaseCase>& info) { return std::string(info.param.name); });

// 150 frames are 2.5 loops of 90 degrees, so 225: each loop goes on from where the last one ended
// instead of starting again at 0.
TEST_F(ActionTest, RepeatForeverKeepsGoingAcrossLoops) {
    node->runAction(RepeatForever::create(RotateBy::create(1.f, 90.f).get()));
    step(150);
    EXPECT_NEAR(node->getRotation(), 225.f, 1e-2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

// A loop lasts 0.25 s, or 15 frames, and its callback falls in the loop's last frame. Three loops
// therefore end at frame 45 exactly, with two calls counted at 44; a frame lost between loops
// would push the third call later.
TEST_F(ActionTest, RepeatRunsTheInnerActionTheGivenNumberOfTimes) {
    int calls = 0;
    node->runAction(Repeat::create(
        Sequence::create({MoveBy::create(0.25f, Vec2(10.f, 0.f)).get(), CallFunc::create([&] { ++calls; }).get()}).get(), 3));
    step(44);
    EXPECT_EQ(calls, 2);
    step(1);
    EXPECT_EQ(calls, 3);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The move is stopped halfway and stays at 30, while the untagged turn runs its full 60 frames.
TEST_F(ActionTest, StopByTagLeavesTheOthersRunning) {
    RefPtr<Action> a = MoveBy::create(1.f, Vec2(60.f, 0.f));
    a->setTag(7);
    node->runAction(a);
    node->runAction(RotateBy::create(1.f, 60.f));
    EXPECT_EQ(node->getActionByTag(7), a.get());
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    step(30);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(30);
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3);
    EXPECT_NEAR(node->getRotation(), 60.f, 1e-3);
}

// Removing the node drops its actions at once, before any further step, and x stays where the move
// had brought it.
TEST_F(ActionTest, ActionOfARemovedNodeStops) {
    node->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    step(30);
    node->removeFromParent();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    step(30);
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3);
}

// Without cleanup the action is kept but held while the node is out of the scene. The 30 frames
// spent outside do not count, so the second half of the move is still to run once the node is
// back.
TEST_F(ActionTest, RemovedWithoutCleanupResumesWhenAddedAgain) {
    node->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    step(30);
    node->removeFromParentAndCleanup(false);
    step(30);
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3);
    scene->addChild(node);
    step(30);
    EXPECT_NEAR(node->getPositionX(), 60.f, 1e-3);
}

// RemoveSelf takes away the parent's reference to the child in the middle of the child's own
// sequence. The sequence must still reach the callback after it, and must then leave nothing
// behind in the manager. The delay ends at frame 6, within the ten steps. The raw child pointer
// may dangle after that, so only the parent is looked at.
TEST_F(ActionTest, RemoveSelfInASequenceIsSafe) {
    RefPtr<Node> parent = Node::create();
    scene->addChild(parent);
    Node* child = nullptr;
    {
        RefPtr<Node> made = Node::create();
        parent->addChild(made);
        child = made.get();  // the parent holds the only reference now
    }
    bool after = false;
    child->runAction(Sequence::create({DelayTime::create(0.1f).get(), RemoveSelf::create().get(),
                                       CallFunc::create([&] { after = true; }).get()}));
    step(10);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_TRUE(after);
    EXPECT_EQ(director().getActionManager().totalRunningActions(), 0u);
}

// The move is over at frame 30, but the spawn still counts as one running action until the
// one-second fade ends at frame 60.
TEST_F(ActionTest, SpawnLastsAsLongAsItsLongestPart) {
    node->runAction(Spawn::create({MoveBy::create(0.5f, Vec2(50.f, 0.f)).get(),
                                   FadeTo::create(1.f, 0).get()}));
    step(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(30);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The way there lasts 0.75 s, or 45 frames, and ends at x 10, y 20 and scale 2. The reverse takes
// as long again, so 90 frames cover both.
TEST_F(ActionTest, ReversedSequenceReturnsToTheStart) {
    RefPtr<Sequence> there = Sequence::create({MoveBy::create(0.25f, Vec2(10.f, 0.f)).get(),
                                               JumpBy::create(0.25f, Vec2(0.f, 20.f), 30.f, 2).get(),
                                               ScaleBy::create(0.25f, 2.f).get()});
    node->runAction(Sequence::create({there.get(), there->reverse().get()}));
    step(90);
    EXPECT_NEAR(node->getPositionX(), 0.f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 0.f, 1e-3);
    EXPECT_NEAR(node->getScale(), 1.f, 1e-4);
}

// Visibility is looked at after every frame, because a check at the end alone would also pass if
// the node had never been hidden.
TEST_F(ActionTest, BlinkRestoresVisibilityAtTheEnd) {
    node->runAction(Blink::create(1.f, 4));
    bool everHidden = false;
    for (int i = 0; i < 60; ++i) {
        step(1);
        everHidden = everHidden || !node->isVisible();
    }
    EXPECT_TRUE(everHidden);
    EXPECT_TRUE(node->isVisible());
}

// Paused frames are not made up for later: after 30 held and 30 running frames the move is only
// half done.
TEST_F(ActionTest, PausedNodeActionDoesNotAdvance) {
    node->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    node->pause();
    step(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0.f);
    node->resume();
    step(30);
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3);
}

// The first point in the braces is the end of the curve; the other two only shape the way there.
TEST_F(ActionTest, BezierToEndsOnItsEndPoint) {
    node->setPosition(10.f, 10.f);
    node->runAction(BezierTo::create(0.5f, {Vec2(200.f, 50.f), Vec2(50.f, 300.f), Vec2(150.f, 300.f)}));
    step(30);
    EXPECT_NEAR(node->getPositionX(), 200.f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 50.f, 1e-3);
}

// From 350 to 10 the short way is 20 degrees forward, so halfway stands at 360. The long way back
// would stand at 180. The remainder lets both 360 and 0 count as upright.
TEST_F(ActionTest, RotateToTurnsTheShortWay) {
    node->setRotation(350.f);
    node->runAction(RotateTo::create(0.5f, 10.f));
    step(15);
    EXPECT_NEAR(std::fmod(node->getRotation(), 360.f), 0.f, 1e-3);
}

// An action holds its own target, so a second node needs a clone rather than the same object.
TEST_F(ActionTest, CloneRunsIndependently) {
    RefPtr<MoveBy> move = MoveBy::create(0.5f, Vec2(10.f, 0.f));
    RefPtr<Node> other = Node::create();
    scene->addChild(other);
    node->runAction(move);
    other->runAction(move->clone());
    step(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.f);
    EXPECT_FLOAT_EQ(other->getPositionX(), 10.f);
}

namespace {
// Nodes whose moves were started in turns, so that each one's actions lie among the others'.
struct Crowd {
    // Holds a reference to each node, so one taken out of the scene can still be checked.
    std::vector<RefPtr<Node>> nodes;
    Crowd(Scene& scene, int count) {
        for (int i = 0; i < count; ++i) {
            nodes.push_back(Node::create());
            scene.addChild(nodes.back());
        }
        // All the moves are started first and all the turns after them. Both go at one unit or
        // degree a frame, but the move ends at frame 60 and the turn at 120, so an undisturbed
        // node has exactly one action left after 60 frames.
        for (auto& n : nodes) n->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
        for (auto& n : nodes) n->runAction(RotateBy::create(2.f, 120.f));
    }
};
}  // namespace

// The three stopped nodes keep the 30 degrees they had turned by frame 30. Node 0 then goes back
// from 30 to 0 with its new move, which also ends at frame 60. The 47 other nodes each have their
// turn left, which gives the total.
TEST_F(ActionTest, StoppingOneNodesActionsLeavesEveryOtherNodesOnTime) {
    Crowd crowd(*scene, 50);
    step(30);
    crowd.nodes[20]->removeFromParent();
    crowd.nodes[49]->stopAllActions();
    crowd.nodes[0]->stopAllActions();
    // Started after the stops, behind everything else in the list.
    crowd.nodes[0]->runAction(MoveBy::create(0.5f, Vec2(-30.f, 0.f)));
    step(30);
    for (size_t i = 0; i < crowd.nodes.size(); ++i) {
        const Node& n = *crowd.nodes[i];
        const bool stopped = i == 0 || i == 20 || i == 49;
        EXPECT_NEAR(n.getPositionX(), i == 0 ? 0.f : stopped ? 30.f : 60.f, 1e-3) << "node " << i;
        EXPECT_NEAR(n.getRotation(), stopped ? 30.f : 60.f, 1e-3) << "node " << i;
        EXPECT_EQ(n.getNumberOfRunningActions(), stopped ? 0u : 1u) << "node " << i;
    }
    EXPECT_EQ(director().getActionManager().totalRunningActions(), 47u);
}

// The callback comes after 0.25 s, in frame 15, so the removed node's x and the caller's rotation
// both stay at 15. At frame 60 only the turns of nodes 0 and 2 are left, hence the total of 2.
TEST_F(ActionTest, ActionsOfANodeRemovedByAnotherNodesActionStopAndTheRestRunOn) {
    Crowd crowd(*scene, 4);
    // Node 3's callback, stepped between node 1's move and its turn, removes node 1 and stops
    // its own move (ahead of it in the list) while it is being stepped itself.
    Node* victim = crowd.nodes[1].get();
    Node* self = crowd.nodes[3].get();
    self->runAction(Sequence::create({DelayTime::create(0.25f).get(), CallFunc::create([victim, self] {
                                          victim->removeFromParent();
                                          self->stopAllActions();
                                      }).get()}));
    step(60);
    EXPECT_NEAR(crowd.nodes[0]->getPositionX(), 60.f, 1e-3);
    EXPECT_NEAR(crowd.nodes[2]->getRotation(), 60.f, 1e-3);
    EXPECT_NEAR(victim->getPositionX(), 15.f, 1e-3);
    EXPECT_NEAR(self->getRotation(), 15.f, 1e-3);
    EXPECT_EQ(victim->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(self->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(director().getActionManager().totalRunningActions(), 2u);
}

// Node 4 loses the first 30 frames to its pause and node 5 the last 30 before it is added again,
// so both stand at 30 when node 6 has reached 60. After 90 frames each of the two has run for 60.
TEST_F(ActionTest, PausingOneNodeAmongManyHoldsOnlyItsActions) {
    Crowd crowd(*scene, 10);
    crowd.nodes[4]->pause();
    step(30);
    crowd.nodes[4]->resume();
    crowd.nodes[5]->removeFromParentAndCleanup(false);
    step(30);
    EXPECT_NEAR(crowd.nodes[4]->getPositionX(), 30.f, 1e-3);
    EXPECT_NEAR(crowd.nodes[5]->getPositionX(), 30.f, 1e-3);
    EXPECT_NEAR(crowd.nodes[6]->getPositionX(), 60.f, 1e-3);
    scene->addChild(crowd.nodes[5]);
    step(30);
    EXPECT_NEAR(crowd.nodes[5]->getPositionX(), 60.f, 1e-3);
    EXPECT_NEAR(crowd.nodes[4]->getRotation(), 60.f, 1e-3);
}

// Two actions of one node may share a tag. Stopping by tag ends just one of them, the earlier, and
// the next lookup then finds the other.
TEST_F(ActionTest, ByTagTheActionStartedFirstIsFoundAndStopped) {
    RefPtr<Action> first = MoveBy::create(1.f, Vec2(60.f, 0.f)), second = RotateBy::create(1.f, 60.f);
    first->setTag(7);
    second->setTag(7);
    node->runAction(first);
    node->runAction(second);
    EXPECT_EQ(node->getActionByTag(7), first.get());
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), second.get());
    node->stopAction(second.get());
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    // An action that ended is no longer the node's to stop: nothing happens.
    node->stopAction(first.get());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ANodesActionsAreFoundAfterOthersBeforeThemHaveEnded) {
    // Short actions of every node end first, moving the long ones up the list; then each
    // node's own are still the ones found, counted and stopped.
    std::vector<RefPtr<Node>> nodes;
    for (int i = 0; i < 8; ++i) {
        nodes.push_back(Node::create());
        scene->addChild(nodes.back());
        // The delays last 3, 6, 9 and so on up to 24 frames, so they drop out one after another
        // while the moves are running.
        nodes.back()->runAction(DelayTime::create(0.05f * static_cast<float>(i + 1)));
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
        RefPtr<Action> move = MoveBy::create(1.f, Vec2(60.f, 0.f));
        move->setTag(static_cast<int>(i));
        nodes[i]->runAction(move);
    }
    step(15);
    // Started at frame 15, while some delays are still running, so node 7's actions lie apart from
    // one another. It has turned 15 degrees when it is stopped at frame 30.
    nodes[7]->runAction(RotateBy::create(1.f, 60.f));
    step(15);
    for (size_t i = 0; i < nodes.size(); ++i) {
        Action* move = nodes[i]->getActionByTag(static_cast<int>(i));
        ASSERT_NE(move, nullptr) << "node " << i;
        EXPECT_EQ(move->getTarget(), nodes[i].get());
        // The neighbour's tag must not be found here: a lookup that strayed into another node's
        // actions would return that node's move.
        EXPECT_EQ(nodes[i]->getActionByTag(static_cast<int>((i + 1) % nodes.size())), nullptr);
    }
    nodes[2]->stopActionByTag(2);
    nodes[7]->stopAllActions();
    step(30);
    EXPECT_NEAR(nodes[2]->getPositionX(), 30.f, 1e-3);
    EXPECT_NEAR(nodes[7]->getPositionX(), 30.f, 1e-3);
    EXPECT_NEAR(nodes[7]->getRotation(), 15.f, 1e-3);
    EXPECT_NEAR(nodes[3]->getPositionX(), 60.f, 1e-3);
    EXPECT_EQ(director().getActionManager().totalRunningActions(), 0u);
}

TEST_F(ActionTest, StoppingEachNodeInTurnAfterSomeActionsEndedStopsExactlyItsOwn) {
    std::vector<RefPtr<Node>> nodes;
    for (int i = 0; i < 12; ++i) {
        nodes.push_back(Node::create());
        scene->addChild(nodes.back());
    }
    // Every node gets actions that end at different frames, in turns with the others.
    for (int round = 0; round < 3; ++round) {
        // The lengths run from 0.02 to 0.26 s. For node 0 the three rounds give 0.02, 0.12 and
        // 0.22 s, and within a round no two nodes get the same length. After ten frames, about
        // 0.167 s, the shorter ones have ended and the longer ones still run.
        for (size_t i = 0; i < nodes.size(); ++i)
            nodes[i]->runAction(DelayTime::create(0.02f * static_cast<float>((i * 7 + static_cast<size_t>(round) * 5) % 13 + 1)));
    }
    ActionManager& actions = director().getActionManager();
    for (int frames = 0; frames < 10; ++frames) {
        step(1);
        size_t total = 0;
        for (const auto& n : nodes) total += n->getNumberOfRunningActions();
        // Nothing else in the scene runs actions, so the nodes' own counts must add up to the
        // manager's total in every frame, also in those where some have just ended.
        ASSERT_EQ(total, actions.totalRunningActions()) << "frame " << frames;
    }
    for (size_t i = 0; i < nodes.size(); i += 2) {
        // Both counts are taken before the stop, so the total must fall by exactly what this node
        // had: neither a neighbour's action lost nor one of its own left.
        const size_t before = actions.totalRunningActions();
        const size_t own = nodes[i]->getNumberOfRunningActions();
        nodes[i]->stopAllActions();
        EXPECT_EQ(actions.totalRunningActions(), before - own) << "node " << i;
        EXPECT_EQ(nodes[i]->getNumberOfRunningActions(), 0u);
    }
    step(1);
    // One more frame has passed, so some of the remaining actions may have ended by themselves.
    // Stopping the odd nodes must clear whatever is left.
    for (size_t i = 1; i < nodes.size(); i += 2) nodes[i]->stopAllActions();
    EXPECT_EQ(actions.totalRunningActions(), 0u);
}

namespace {
// Runs until stopped; being stopped calls the test back.
class Endless : public Action {
public:
    static RefPtr<Endless> create(std::function<void()> onStop = nullptr) {
        RefPtr<Endless> a(new Endless());
        a->onStop_ = std::move(onStop);
        return a;
    }
    void step(float) override {}
    bool isDone() const override { return false; }
    // Copies the callback as it is now, so a clone made after the stop has none.
    RefPtr<Action> clone() const override { return create(onStop_); }
    void stop() override {
        Action::stop();
        // The callback is moved out before it is called, so it runs once at most, even if it leads
        // to another stop of this action, and the function stays alive in the local while it runs.
        if (auto call = std::exchange(onStop_, nullptr)) call();
    }

private:
    std::function<void()> onStop_;
};
}  // namespace

// The stop of the first action starts a move on the same node while stopAllActions is still at
// work, and that move must be gone as well when the call returns. It ends there, since the move's
// own stop starts nothing more. The other node's endless action keeps the manager busy throughout
// and must be left running.
TEST_F(ActionTest, StoppingANodesActionsAlsoStopsTheOnesTheirStopsStart) {
    RefPtr<Node> other = Node::create();
    scene->addChild(other);
    other->runAction(Endless::create());
    step(1);
    // Once as the node's only action (what its stop starts begins the node's list afresh),
    // once with another action of the node after it.
    for (bool alone : {true, false}) {
        Node* n = node.get();
        n->runAction(Endless::create([n] { n->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f))); }));
        if (!alone) n->runAction(Endless::create());
        n->stopAllActions();
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << (alone ? "alone" : "with another");
        // A step shows that the late move is really gone and not just uncounted: had it survived,
        // x would now be 1.
        step(1);
        EXPECT_FLOAT_EQ(n->getPositionX(), 0.f);
    }
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);
}
