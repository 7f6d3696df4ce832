#pragma once
// A gore piece (bandage, bone, eye, ear, hand, flesh) thrown out of a hit zombie: a sprite
// tied to a dynamic body in the battle's physics world. It flies, spins, lands on the ground
// line and removes itself once it has nearly stopped spinning.
#include <box2d/box2d.h>

#include "eng/Sprite.h"

class CustomBodyObj : public eng::Sprite {
public:
    using eng::Sprite::init;
    // Points per metre of the physics world.
    static constexpr float PTM_RATIO = 32.f;
    static constexpr int CIRCLE_SHAPE = 1;
    static constexpr int BOX_SHAPE = 2;
    static constexpr float CIRCLE_RADIUS = 0.703125f;
    // Gore never collides with gore, but with everything else (the ground is category 1).
    static constexpr uint16_t GORE_CATEGORY = 64;
    static constexpr uint16_t GORE_MASK = static_cast<uint16_t>(0xFFFF & ~GORE_CATEGORY);
    static constexpr float DAMPING = 0.8f;
    static constexpr float THROW_FORCE_UNIT = 1500.f;
    // Below this spin (radians per second) a piece is done.
    static constexpr float MIN_SPIN = 1.f;
    static constexpr int PIECE_COUNT = 13;

    // pieceIndex 1..13 picks the picture, shapeKind CIRCLE_SHAPE or BOX_SHAPE; the world is
    // not owned and must outlive the piece's body. position is in the battle layer's space.
    static eng::RefPtr<CustomBodyObj> create(int pieceIndex, int shapeKind, b2World* world,
                                             const eng::Vec2& position);
    bool init(int pieceIndex, int shapeKind, b2World* world, const eng::Vec2& position);
    ~CustomBodyObj() override;

    // Creates the body and throws it; init does this.
    void addSpriteWithBody();
    // Once a frame: a piece that spins slower than MIN_SPIN removes itself.
    void tick(float dt);
    void onExit() override;

    b2Body* getBody() const { return body; }
    // The picture of a piece index ("bandage_01.png" ... "mass.png"); index 1 for unknown ones.
    static const char* imageForPiece(int pieceIndex);
    // The node a body of the world carries, or null.
    static eng::Node* nodeForBody(b2Body* body);
    // Moves every dynamic body's node to the body (position x 32, rotation from the angle)
    // and destroys bodies that carry no node.
    static void syncNodesWithBodies(b2World* world);

    b2World* world = nullptr;
    b2Body* body = nullptr;
    int pieceIndex = 1;
    int shapeKind = CIRCLE_SHAPE;
    eng::Vec2 startPosition;

private:
    void createShape(b2PolygonShape& box, b2CircleShape& circle, b2FixtureDef& fixture) const;
    void throwBody();
    void destroyBody();
};
