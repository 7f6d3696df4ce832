/*
 * Exercises thrown gore pieces at two levels: single CustomBodyObj pieces in a bare Box2D world,
 * and whole throws made through the battle's addSpriteWithBody. The first fixture builds its own
 * world and ground, and each frame steps the physics, copies bodies onto sprites and then steps
 * the harness. Positions are compared across two units, with 32 points to one metre. Which pieces
 * and spins come up varies between throws, so the tests check sets and ranges of allowed values
 * instead of exact sequences.
 */
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <optional>
#include <set>

#include "BattleFixture.h"
#include "GameHarness.h"
#include "actors/CustomBodyObj.h"
#include "eng/ColorLayer.h"
#include "eng/Director.h"
#include "eng/Scene.h"

namespace {

// Owns a world and a scene side by side. A piece sits in both: its sprite is a child of layer_,
// its body lives in world_, so the two have to be torn down in the right order.
class GorePhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness_.emplace();
        const eng::Size visible = eng::Director::getInstance().getVisibleSize();
        W = visible.width;
        H = visible.height;
        // The battle's world: gravity, no sleeping, a ground edge along the field's bottom.
        world_ = std::make_unique<b2World>(b2Vec2(0.f, -30.f));
        world_->SetAllowSleeping(false);
        world_->SetContinuousPhysics(true);
        b2BodyDef groundDef;
        ground_ = world_->CreateBody(&groundDef);
        b2EdgeShape edge;
        // Box2D works in metres, hence the division by 32. With a field 640 points high the ground
        // is at 128 points, or 4 metres. The edge is two-sided, so it collides from above and
        // below.
        edge.SetTwoSided(b2Vec2(0.f, groundY() / 32.f), b2Vec2(W / 32.f, groundY() / 32.f));
        // The default body definition is static, so the ground needs no density and
        // dynamicBodies() leaves it out.
        ground_->CreateFixture(&edge, 0.f);

        auto scene = eng::Scene::create();
        auto layer = eng::ColorLayer::create(eng::Color4B(0, 0, 0, 0));
        scene->addChild(layer.get());
        // A borrowed pointer: the running scene keeps the layer alive after the local references
        // go.
        layer_ = layer.get();
        harness_->runScene(scene.get());
        harness_->step();
    }
    void TearDown() override {
        // Pieces go with the scene, before the world they live in.
        harness_.reset();
        world_.reset();
    }

    float groundY() const { return 0.2f * H; }

    // Puts a new piece at the given point, in points, and hands it to the layer. The returned
    // pointer is borrowed and is good only while the piece stays in the layer; a test that
    // outlasts that has to hold a RefPtr.
    CustomBodyObj* emit(int index, int shape, const eng::Vec2& at) {
        auto piece = CustomBodyObj::create(index, shape, world_.get(), at);
        piece->setScale(0.65f);
        layer_->addChild(piece.get(), 0);
        return piece.get();
    }
    // One battle frame: the world steps as the battle steps it, bodies carry their sprites.
    void frame() {
        // A single velocity and a single position iteration make a coarse solve, so resting
        // heights are approximate and the tests allow for it. The copy to the sprites follows the
        // step, otherwise they would lag a frame behind.
        world_->Step(1.f / 60.f, 1, 1);
        CustomBodyObj::syncNodesWithBodies(world_.get());
        harness_->step();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    int dynamicBodies() const {
        int n = 0;
        for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
            if (b->GetType() == b2_dynamicBody) ++n;
        return n;
    }
    // Height of the body's lowest point, in points.
    float bottomOf(b2Body* body) const {
        // This box is the one kept for the pair search. It dates from the last step and can cover
        // the motion within it, so it may reach slightly below the shape itself. That is one
        // reason for the 4-point margin, an eighth of a metre.
        b2AABB box = body->GetFixtureList()->GetAABB(0);
        return box.lowerBound.y * 32.f;
    }

    // Declared before world_, so by default it would be destroyed after it. TearDown therefore
    // resets both by hand in the opposite order.
    std::optional<GameHarness> harness_;
    std::unique_ptr<b2World> world_;
    b2Body* ground_ = nullptr;
    eng::Node* layer_ = nullptr;
    float W = 0.f, H = 0.f;
};

// Both shapes are thrown at once so that the shared body settings can be checked in one loop, and
// the shape sizes separately after it.
TEST_F(GorePhysicsTest, PieceIsASpriteOnADynamicBodyWithItsShapeAndFilter) {
    CustomBodyObj* bandage = emit(1, CustomBodyObj::CIRCLE_SHAPE, eng::Vec2(400, 300));
    CustomBodyObj* hand = emit(11, CustomBodyObj::BOX_SHAPE, eng::Vec2(400, 300));
    EXPECT_EQ(bandage->getFileName(), "bandage_01.png");
    EXPECT_EQ(hand->getFileName(), "hand.png");
    for (CustomBodyObj* piece : {bandage, hand}) {
        b2Body* body = piece->getBody();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->GetType(), b2_dynamicBody);
        EXPECT_EQ(CustomBodyObj::nodeForBody(body), piece);
        // 400 points are 12.5 metres and 300 points are 9.375.
        EXPECT_FLOAT_EQ(body->GetPosition().x, 400.f / 32.f);
        EXPECT_FLOAT_EQ(body->GetPosition().y, 300.f / 32.f);
        EXPECT_FLOAT_EQ(body->GetLinearDamping(), 0.8f);
        EXPECT_FLOAT_EQ(body->GetAngularDamping(), 0.8f);
        const b2Fixture* fixture = body->GetFixtureList();
        EXPECT_EQ(fixture->GetFilterData().categoryBits, 64);
        // Category 64 is the pieces' own bit. Leaving it out of the mask is what lets them pass
        // through each other, while bit 1, Box2D's default category, has to stay in or they would
        // miss the ground.
        EXPECT_EQ(fixture->GetFilterData().maskBits & 64, 0);
        EXPECT_EQ(fixture->GetFilterData().maskBits & 1, 1);
        EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.f);
        EXPECT_FLOAT_EQ(fixture->GetRestitution(), 0.f);
        EXPECT_GE(fixture->GetDensity(), 8.f);
        EXPECT_LE(fixture->GetDensity(), 11.f);
        // The density is a whole number, so the allowed values are 8, 9, 10 and 11.
        EXPECT_EQ(fixture->GetDensity(), std::floor(fixture->GetDensity()));
    }
    const b2Shape* circle = bandage->getBody()->GetFixtureList()->GetShape();
    ASSERT_EQ(circle->GetType(), b2Shape::e_circle);
    // In points this is 0.703125 * 32 = 22.5.
    EXPECT_FLOAT_EQ(circle->m_radius, 0.703125f);
    const auto* box = static_cast<const b2PolygonShape*>(hand->getBody()->GetFixtureList()->GetShape());
    ASSERT_EQ(box->GetType(), b2Shape::e_polygon);
    // The vertices lie half a side from the centre, so 64 is 2 * 32. At a width of 960 the side is
    // 48 points, 1.5 metres, and the vertex is at 0.75. The absolute value is taken because the
    // sign depends on which corner comes first.
    EXPECT_NEAR(std::fabs(box->m_vertices[0].x), 0.05f * W / 64.f, 1e-5);
    EXPECT_NEAR(std::fabs(box->m_vertices[0].y), 0.05f * H / 64.f, 1e-5);
}

TEST_F(GorePhysicsTest, ThrowSpinsAgainstItsSidewaysFlight) {
    std::set<float> spins;
    // 24 throws go through all 13 piece numbers and alternate the two shapes.
    for (int i = 0; i < 24; ++i) {
        CustomBodyObj* piece = emit(1 + i % 13, 1 + i % 2, eng::Vec2(600, 400));
        const float w = piece->getBody()->GetAngularVelocity();
        spins.insert(std::fabs(w));
        EXPECT_TRUE(std::fabs(w) == 16.f || std::fabs(w) == 18.f || std::fabs(w) == 20.f || std::fabs(w) == 22.f) << w;
    }
    // At least two different speeds must turn up, so a constant spin fails even if it is one of
    // the four allowed.
    EXPECT_GT(spins.size(), 1u);
    // The spin can be read straight after creation, but the flight is judged only once the world
    // has stepped.
    frame();
    for (const auto& child : layer_->getChildren()) {
        b2Body* body = static_cast<CustomBodyObj*>(child.get())->getBody();
        const b2Vec2 v = body->GetLinearVelocity();
        EXPECT_GT(v.y, 0.f);
        EXPECT_GT(std::fabs(v.x), 0.f);
        // Flying right spins clockwise (negative in the world), left the other way.
        EXPECT_LT(v.x * body->GetAngularVelocity(), 0.f);
    }
}

TEST_F(GorePhysicsTest, PiecesOfOneHitPassThroughEachOtherAndLandOnTheGroundLine) {
    // Both start at the same point, so they overlap fully and would collide at once if the filter
    // let them.
    CustomBodyObj* first = emit(1, CustomBodyObj::CIRCLE_SHAPE, eng::Vec2(500, 350));
    CustomBodyObj* second = emit(2, CustomBodyObj::CIRCLE_SHAPE, eng::Vec2(500, 350));
    for (int i = 0; i < 60; ++i) {
        frame();
        // Box2D creates no contact for a pair its filter rejects, so even an entry for two
        // overlapping pieces that do not yet touch would fail here.
        for (b2Contact* c = world_->GetContactList(); c; c = c->GetNext()) {
            const bool goreA = c->GetFixtureA()->GetFilterData().categoryBits == 64;
            const bool goreB = c->GetFixtureB()->GetFilterData().categoryBits == 64;
            ASSERT_FALSE(goreA && goreB) << "gore touched gore";
        }
    }
    // Together with the loop above this makes 120 frames, two seconds, for the pieces to fall and
    // settle.
    frames(60);
    for (CustomBodyObj* piece : {first, second}) {
        ASSERT_NE(piece->getBody(), nullptr);
        EXPECT_NEAR(bottomOf(piece->getBody()), groundY(), 4.f);
        EXPECT_NEAR(piece->getBody()->GetLinearVelocity().y, 0.f, 1.f);
        // The sprite follows its body.
        EXPECT_FLOAT_EQ(piece->getPositionX(), piece->getBody()->GetPosition().x * 32.f);
        EXPECT_FLOAT_EQ(piece->getPositionY(), piece->getBody()->GetPosition().y * 32.f);
        // Box2D angles are in radians and grow anticlockwise, the sprite's rotation is in degrees
        // and grows clockwise. A body turned by 1 radian shows as about -57.3 degrees.
        EXPECT_NEAR(piece->getRotation(), -piece->getBody()->GetAngle() * 180.f / 3.14159265f, 1e-2);
    }
}

TEST_F(GorePhysicsTest, ACrowdThrownTogetherStillLandsOnTheGroundLine) {
    // Many pieces moving at once take the pair search's shortcut past each other; each must
    // still find the ground.
    // Held here: a piece that stops spinning leaves the layer.
    std::vector<eng::RefPtr<CustomBodyObj>> crowd;
    for (int i = 0; i < 80; ++i)
        crowd.emplace_back(emit(1 + i % 13, 1 + i % 2, eng::Vec2(300.f + static_cast<float>(i % 8) * 60.f, 350)));
    // The height is checked in each of the 120 frames, not just at the end, so the failure names
    // the frame in which a piece first dropped below the line.
    for (int i = 0; i < 120; ++i) {
        frame();
        for (const auto& piece : crowd)
            if (piece->getBody()) {
                ASSERT_GE(bottomOf(piece->getBody()), groundY() - 4.f) << "fell through, frame " << i;
            }
    }
    int resting = 0;
    for (const auto& piece : crowd) {
        // A circle's lowest point is the same however it has turned, so only circles are held to
        // the exact resting height. Pieces that have already lost their body are passed over.
        if (!piece->getBody() || piece->shapeKind != CustomBodyObj::CIRCLE_SHAPE) continue;
        EXPECT_NEAR(bottomOf(piece->getBody()), groundY(), 4.f);
        ++resting;
    }
    // The shapes alternate over 80 pieces, so 40 are circles at most. More than half of those must
    // still be there, or the height check would have proved little.
    EXPECT_GT(resting, 20);
}

TEST_F(GorePhysicsTest, PieceLeavesOnceItSpinsSlowerThanOneRadianPerSecond) {
    // A rolling circle keeps its spin on the frictionless ground; only damping slows it.
    eng::RefPtr<CustomBodyObj> piece(emit(9, CustomBodyObj::CIRCLE_SHAPE, eng::Vec2(300, 300)));
    EXPECT_EQ(dynamicBodies(), 1);
    int framesAlive = 0;
    // Ten seconds of frames cap the loop, so a piece that never leaves fails the bound at the end
    // instead of hanging the run.
    while (piece->getParent() && framesAlive < 600) {
        if (piece->getBody()) {
            // Slightly under the limit of 1, to leave room for the last damping step before the
            // piece is removed.
            ASSERT_GE(std::fabs(piece->getBody()->GetAngularVelocity()), 0.9f);
        }
        frame();
        ++framesAlive;
    }
    EXPECT_EQ(piece->getParent(), nullptr);
    EXPECT_EQ(piece->getBody(), nullptr);
    EXPECT_EQ(dynamicBodies(), 0);
    // 16..22 rad/s damped at 0.8 per second falls below 1 after about four seconds.
    EXPECT_GT(framesAlive, 3 * 60);
    // Each step divides the spin by 1 + 0.8 / 60. From 16 it takes about 209 frames to fall to 1
    // and from 22 about 234, both well inside 180 to 300.
    EXPECT_LT(framesAlive, 5 * 60);
}

TEST_F(GorePhysicsTest, RemovingAPieceDestroysItsBodyAndBodiesWithoutAPieceAreSwept) {
    CustomBodyObj* piece = emit(9, CustomBodyObj::CIRCLE_SHAPE, eng::Vec2(300, 300));
    // The count is read without a step in between, so the body has to go during the removal
    // itself.
    piece->removeFromParent();
    EXPECT_EQ(dynamicBodies(), 0);
    // This body is made directly in the world and has no sprite attached, which is the case the
    // sync must clear away.
    b2BodyDef stray;
    stray.type = b2_dynamicBody;
    world_->CreateBody(&stray);
    EXPECT_EQ(dynamicBodies(), 1);
    CustomBodyObj::syncNodesWithBodies(world_.get());
    EXPECT_EQ(dynamicBodies(), 0);
    EXPECT_EQ(world_->GetBodyCount(), 1);  // the ground stays
}

}  // namespace


namespace {

// Gore as the battle throws it, in the battle's own world.
class BattleGoreTest : public BattleFixture {
protected:
    // Keeps the order of the battle's child list, which the ten-piece test reads as the order of
    // the throw. The pointers are borrowed from the battle.
    std::vector<CustomBodyObj*> pieces() const {
        std::vector<CustomBodyObj*> out;
        for (const auto& child : battle()->getChildren())
            if (auto* piece = dynamic_cast<CustomBodyObj*>(child.get())) out.push_back(piece);
        return out;
    }
};

TEST_F(BattleGoreTest, AHitOfOnePieceIsAlwaysABandageOnACircle) {
    finishTutorial();
    writeScript("");
    startPlaying();
    // One piece per call, repeated so that both bandages come up; the set comparison at the end
    // needs 1 and 2 and nothing else.
    for (int i = 0; i < 30; ++i) battle()->addSpriteWithBody(0, eng::Vec2(0.5f * W(), 0.5f * H()), 1);
    const auto thrown = pieces();
    ASSERT_EQ(thrown.size(), 30u);
    std::set<int> indices;
    for (CustomBodyObj* piece : thrown) {
        indices.insert(piece->pieceIndex);
        EXPECT_EQ(piece->shapeKind, CustomBodyObj::CIRCLE_SHAPE);
        EXPECT_EQ(piece->getLocalZOrder(), 0);
        EXPECT_FLOAT_EQ(piece->getScale(), 0.65f);
    }
    EXPECT_EQ(indices, (std::set<int>{1, 2}));
}

TEST_F(BattleGoreTest, ADeathThrowsTenPiecesOfEveryKind) {
    finishTutorial();
    writeScript("");
    startPlaying();
    battle()->addSpriteWithBody(0, eng::Vec2(0.5f * W(), 0.5f * H()), 10);
    const auto thrown = pieces();
    ASSERT_EQ(thrown.size(), 10u);
    // The allowed numbers go by position in the throw: the first piece is a bandage, the eighth is
    // always 11.
    const std::vector<std::set<int>> expected = {{1, 2},  {6, 7}, {6, 7}, {9, 10}, {9, 10},
                                                 {8},     {8},    {11},   {12, 13}, {12, 13}};
    // Once set it stays set, since the switch to boxes lasts for the rest of the throw. With
    // numbers 1, 7, 6, 9 the first two are circles and the next two boxes. Position eight is
    // always 11, so the last three are boxes in any throw.
    bool box = false;
    for (size_t i = 0; i < thrown.size(); ++i) {
        EXPECT_TRUE(expected[i].count(thrown[i]->pieceIndex)) << i << ": " << thrown[i]->pieceIndex;
        // A whole bone or the hand switches the rest of the throw to boxes.
        box = box || thrown[i]->pieceIndex == 6 || thrown[i]->pieceIndex == 11;
        EXPECT_EQ(thrown[i]->shapeKind, box ? CustomBodyObj::BOX_SHAPE : CustomBodyObj::CIRCLE_SHAPE) << i;
    }
}

TEST_F(BattleGoreTest, PiecesHoldStillWhileTheBattleIsPaused) {
    finishTutorial();
    writeScript("");
    startPlaying();
    battle()->addSpriteWithBody(0, eng::Vec2(0.5f * W(), 0.6f * H()), 2);
    // The short run puts the pieces in motion first; otherwise holding still would prove little.
    harness().advance(0.2);
    battle()->loadGamePauseLayer();
    harness().step();
    std::vector<eng::Vec2> before;
    for (CustomBodyObj* piece : pieces()) before.push_back(piece->getPosition());
    harness().advance(2.0);
    const auto after = pieces();
    // Equal counts show that no piece was removed during the pause, and make the comparison by
    // index valid.
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i]->getPosition(), before[i]);
}

}  // namespace
