/*
 * Checks the engine's geometry conventions against numbers worked out by hand: closed rectangle
 * edges, the direction and unit of rotation, anchors, the cropped view, a repeatable random stream
 * and the visible part of a progress bar. Tables of named cases feed the parameterized tests, and
 * each name becomes part of the test's name. Tests that need a running scene derive from
 * FrameFixture, while the others build their objects directly.
 */
#include <cmath>

#include "FrameFixture.h"
#include "eng/Geometry.h"
#include "eng/Layer.h"
#include "eng/Node.h"
#include "eng/ProgressTimer.h"
#include "eng/Random.h"

using namespace eng;

struct RectCase {
    const char* name;
    Rect a, b;
    bool intersects;
};

class RectIntersectTest : public ::testing::TestWithParam<RectCase> {};

TEST_P(RectIntersectTest, TouchingEdgesCount) {
    const RectCase& c = GetParam();
    // Asked both ways round, since the answer may not depend on which rectangle is the receiver.
    EXPECT_EQ(c.a.intersectsRect(c.b), c.intersects);
    EXPECT_EQ(c.b.intersectsRect(c.a), c.intersects);
}

// The corner case shares just the point (10, 10) and still counts. In apart_y the second rectangle
// spans y from -5 to -0.1, so a gap of 0.1 is enough to separate them.
INSTANTIATE_TEST_SUITE_P(
    Rects, RectIntersectTest,
    ::testing::Values(RectCase{"overlap", {0, 0, 10, 10}, {5, 5, 10, 10}, true},
                      RectCase{"touching_side", {0, 0, 10, 10}, {10, 0, 10, 10}, true},
                      RectCase{"touching_corner", {0, 0, 10, 10}, {10, 10, 5, 5}, true},
                      RectCase{"inside", {0, 0, 10, 10}, {2, 2, 1, 1}, true},
                      RectCase{"apart_x", {0, 0, 10, 10}, {10.5f, 0, 10, 10}, false},
                      RectCase{"apart_y", {0, 0, 10, 10}, {0, -5, 10, 4.9f}, false}),
    [](const ::testing::TestParamInfo<RectCase>& info) { return std::string(info.param.name); });

TEST(RectTest, ContainsPointIncludesEdgesAndUnionHoldsBoth) {
    Rect r(0, 0, 10, 20);
    EXPECT_TRUE(r.containsPoint({0, 0}));
    EXPECT_TRUE(r.containsPoint({10, 20}));
    EXPECT_FALSE(r.containsPoint({10.01f, 5}));
    // The union spans x from -5 to 10 and y from 0 to 35, which gives the width 15 and the height
    // 35.
    EXPECT_EQ(r.unionWithRect(Rect(-5, 5, 2, 30)), Rect(-5, 0, 15, 35));
}

TEST(TransformTest, InverseAndCompositionRoundTrip) {
    // The round trip holds whichever factor is applied first, so this test does not fix the order
    // of multiplication. Both scale factors must be non-zero, or there would be no inverse.
    AffineTransform t = AffineTransform::translation(5, -3) * AffineTransform::rotation(0.7f) *
                        AffineTransform::scaling(2, 0.5f);
    Vec2 p(3, 4);
    Vec2 back = t.inverse().apply(t.apply(p));
    EXPECT_NEAR(back.x, 3.f, 1e-4);
    EXPECT_NEAR(back.y, 4.f, 1e-4);
    // Angles are in radians here: acos(-1) is pi, so this is a quarter turn.
    Vec2 q = AffineTransform::rotation(std::acos(-1.f) / 2.f).apply({1, 0});
    EXPECT_NEAR(q.x, 0.f, 1e-6);
    EXPECT_NEAR(q.y, 1.f, 1e-6);  // counter-clockwise
}

class NodeSpaceTest : public FrameFixture {};

TEST_F(NodeSpaceTest, ConvertToNodeSpaceUndoesConvertToWorldSpace) {
    RefPtr<Node> outer = Node::create();
    outer->setContentSize(Size(200, 100));
    outer->setAnchorPoint(Vec2(0.5f, 0.5f));
    outer->setPosition(300, 200);
    outer->setRotation(30);
    outer->setScale(1.5f);
    RefPtr<Node> inner = Node::create();
    inner->setContentSize(Size(40, 40));
    inner->setAnchorPoint(Vec2(0.25f, 0.75f));
    inner->setPosition(20, 30);
    // The negative, uneven scale mirrors the inner node, so the conversion has to invert a full
    // matrix and not just a turn and a uniform scale.
    inner->setScaleY(-2.f);
    outer->addChild(inner);
    scene->addChild(outer);
    // Two of the points lie outside the 40x40 content, because conversion is not limited to a
    // node's own area.
    for (Vec2 p : {Vec2(0, 0), Vec2(10, -7), Vec2(400, 300)}) {
        Vec2 back = inner->convertToNodeSpace(inner->convertToWorldSpace(p));
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
        // The AR pair measures from the anchor point instead of the lower-left corner. For the
        // inner node that is (10, 30), from 0.25 * 40 and 0.75 * 40.
        Vec2 ar = inner->convertToNodeSpaceAR(inner->convertToWorldSpaceAR(p));
        EXPECT_NEAR(ar.x, p.x, 1e-3);
        EXPECT_NEAR(ar.y, p.y, 1e-3);
    }
    // The anchor point is where the position puts it.
    Vec2 anchorWorld = outer->convertToWorldSpaceAR(Vec2());
    EXPECT_NEAR(anchorWorld.x, 300.f, 1e-3);
    EXPECT_NEAR(anchorWorld.y, 200.f, 1e-3);
}

TEST_F(NodeSpaceTest, RotationIsClockwiseInDegrees) {
    RefPtr<Node> n = Node::create();
    n->setPosition(100, 100);
    // Nodes turn the opposite way to AffineTransform::rotation and take degrees. A clockwise
    // quarter turn takes the local (10, 0) to (0, -10), which the position moves to (100, 90).
    n->setRotation(90);
    Vec2 right = n->convertToWorldSpace(Vec2(10, 0));
    EXPECT_NEAR(right.x, 100.f, 1e-4);
    EXPECT_NEAR(right.y, 90.f, 1e-4);  // its right side points down
}

struct BoxCase {
    const char* name;
    float rotation, scaleX, scaleY;
    // The expected box is axis-aligned and already includes position, anchor, turn and scale.
    Rect box;
};

class BoundingBoxTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(BoundingBoxTest, CoversTheTransformedContent) {
    const BoxCase& c = GetParam();
    RefPtr<Node> n = Node::create();
    n->setContentSize(Size(40, 20));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(100, 50);
    n->setRotation(c.rotation);
    n->setScaleX(c.scaleX);
    n->setScaleY(c.scaleY);
    Rect b = n->getBoundingBox();
    EXPECT_NEAR(b.origin.x, c.box.origin.x, 1e-3);
    EXPECT_NEAR(b.origin.y, c.box.origin.y, 1e-3);
    EXPECT_NEAR(b.size.width, c.box.size.width, 1e-3);
    EXPECT_NEAR(b.size.height, c.box.size.height, 1e-3);
}

// Scaling is applied before the turn: in rotated_and_scaled the content becomes 80x20, then stands
// upright as 20x80 around (100, 50), so its corner is (90, 10). A flipped node must still report a
// positive width, measured from its leftmost edge at 80.
INSTANTIATE_TEST_SUITE_P(
    Boxes, BoundingBoxTest,
    ::testing::Values(BoxCase{"plain", 0, 1, 1, {80, 40, 40, 20}},
                      BoxCase{"scaled", 0, 2, 0.5f, {60, 45, 80, 10}},
                      BoxCase{"rotated_90", 90, 1, 1, {90, 30, 20, 40}},
                      BoxCase{"rotated_and_scaled", 90, 2, 1, {90, 10, 20, 80}},
                      BoxCase{"flipped", 0, -1, 1, {80, 40, 40, 20}}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

TEST_F(NodeSpaceTest, LayersIgnoreTheAnchorForPosition) {
    RefPtr<Layer> layer = Layer::create();
    // A new layer takes the size of the fixture's view, so this test needs the running director.
    EXPECT_EQ(layer->getContentSize(), Size(1136, 640));
    layer->setContentSize(Size(100, 100));
    layer->setPosition(10, 20);
    Rect b = layer->getBoundingBox();
    // The position is the layer's lower-left corner. A centre anchor taken into account would put
    // the box of this 100x100 layer at (-40, -30).
    EXPECT_FLOAT_EQ(b.origin.x, 10.f);
    EXPECT_FLOAT_EQ(b.origin.y, 20.f);
    EXPECT_EQ(scene->getContentSize(), Size(1136, 640));
}

TEST(ViewTest, NoBorderCoversTheScreenAndCutsOneAxis) {
    View view;
    view.setFrameSize(1024, 768);
    view.setDesignResolutionSize(1136, 640, ResolutionPolicy::NoBorder);
    // NoBorder takes the larger of the two ratios, 1024 / 1136 = 0.90 and 768 / 640 = 1.2. The
    // height then fits exactly, and only about 853.3 of the 1136 units of width stay visible, with
    // about 141.3 cut from each side.
    EXPECT_FLOAT_EQ(view.getScaleX(), 1.2f);
    EXPECT_NEAR(view.getVisibleSize().width, 1024.f / 1.2f, 1e-3);
    EXPECT_FLOAT_EQ(view.getVisibleSize().height, 640.f);
    EXPECT_NEAR(view.getVisibleOrigin().x, (1136.f - 1024.f / 1.2f) / 2.f, 1e-3);
    // The screen's top-left pixel is the visible area's top-left corner.
    Vec2 topLeft = view.screenToDesign({0, 0});
    EXPECT_NEAR(topLeft.x, view.getVisibleOrigin().x, 1e-3);
    // Screen y grows downwards and design y upwards, so screen row 0 maps to the full design
    // height.
    EXPECT_NEAR(topLeft.y, 640.f, 1e-3);
}

TEST(RandomTest, SameSeedSameStreamInRange) {
    Random& r = Random::getInstance();
    // The generator is a shared instance. Seeding it here makes the stream independent of numbers
    // drawn by earlier tests.
    r.seed(42);
    std::vector<int32_t> first;
    for (int i = 0; i < 100; ++i) first.push_back(r.next31());
    r.seed(42);
    for (int i = 0; i < 100; ++i) {
        int32_t v = r.next31();
        EXPECT_EQ(v, first[static_cast<size_t>(i)]);
        EXPECT_GE(v, 0);
    }
    double d = r.nextDouble();
    EXPECT_GE(d, 0.0);
    // The upper end is exclusive, so a value scaled by n stays below n before rounding.
    EXPECT_LT(d, 1.0);
}

struct BarCase {
    const char* name;
    Vec2 midpoint, rate;
    float percentage;
    Rect visible;  // of a 200x20 picture
};

// WithParamInterface adds the parameter without a second testing::Test base, which TestWithParam
// would bring in beside the one from FrameFixture.
class ProgressBarTest : public FrameFixture, public ::testing::WithParamInterface<BarCase> {};

TEST_P(ProgressBarTest, ShowsTheShareOfThePicture) {
    const BarCase& c = GetParam();
    RefPtr<Sprite> picture = Sprite::create();
    picture->setContentSize(Size(200, 20));
    RefPtr<ProgressTimer> bar = ProgressTimer::create(picture.get());
    ASSERT_TRUE(bar);
    bar->setType(ProgressTimer::Type::Bar);
    bar->setMidpoint(c.midpoint);
    bar->setBarChangeRate(c.rate);
    bar->setPercentage(c.percentage);
    EXPECT_EQ(bar->visibleRect(), c.visible);
}

// The midpoint is the side the bar grows from, and the rate picks the axis that shrinks. At 50
// percent from the right, 100 of the 200 units are shown, starting at x = 100. An axis with rate 0
// keeps its full extent, so the empty bar has width 0 but height 20. A percentage of 150 is held
// at 100.
INSTANTIATE_TEST_SUITE_P(
    Bars, ProgressBarTest,
    ::testing::Values(BarCase{"from_left_quarter", {0, 0.5f}, {1, 0}, 25, {0, 0, 50, 20}},
                      BarCase{"from_right_half", {1, 0.5f}, {1, 0}, 50, {100, 0, 100, 20}},
                      BarCase{"from_bottom", {0.5f, 0}, {0, 1}, 50, {0, 0, 200, 10}},
                      BarCase{"full", {0, 0.5f}, {1, 0}, 100, {0, 0, 200, 20}},
                      BarCase{"empty", {0, 0.5f}, {1, 0}, 0, {0, 0, 0, 20}},
                      BarCase{"over_the_top_clamps", {0, 0.5f}, {1, 0}, 150, {0, 0, 200, 20}}),
    [](const ::testing::TestParamInfo<BarCase>& info) { return std::string(info.param.name); });
