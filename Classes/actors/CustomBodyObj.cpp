/*
 * Ties a gore sprite to a Box2D body for its whole life. init places the sprite, then
 * addSpriteWithBody creates the body at that spot, throws it and schedules tick.
 * syncNodesWithBodies copies body positions and angles back to the nodes, while tick removes a
 * piece once its spin has died down. The body's user data points to the node without owning it, so
 * the body has to go before the node does; destroyBody sees to that from tick, onExit and the
 * destructor.
 */
#include "actors/CustomBodyObj.h"

#include <array>
#include <cmath>

#include "common/Common.h"
#include "eng/Director.h"

namespace {
constexpr std::array<const char*, CustomBodyObj::PIECE_COUNT> PIECE_IMAGES = {
    "bandage_01.png", "bandage_02.png", "bandage_03.png", "bandage_04.png", "bandage_05.png",
    "bone.png",       "bone_half.png",  "ear.png",        "eye_ball_01.png", "eye_ball_02.png",
    "hand.png",       "mass_bone.png",  "mass.png",
};
constexpr const char* TICK_KEY = "goreTick";

int randomWhole(int low, int highExclusive) {
    // The cast cuts off the fraction, so 11.7 becomes 11.
    return static_cast<int>(Common::getRandomNumber(static_cast<float>(low),
                                                    static_cast<float>(highExclusive)));
}
}  // namespace

eng::RefPtr<CustomBodyObj> CustomBodyObj::create(int pieceIndex, int shapeKind, b2World* world,
                                                 const eng::Vec2& position) {
    return eng::makeInit<CustomBodyObj>(pieceIndex, shapeKind, world, position);
}

const char* CustomBodyObj::imageForPiece(int index) {
    // Piece numbers start at 1 and the array at 0, so 13 reads the last entry, and 0 or 14 falls
    // back to the first picture.
    if (index < 1 || index > PIECE_COUNT) index = 1;
    return PIECE_IMAGES[static_cast<size_t>(index - 1)];
}

bool CustomBodyObj::init(int index, int shape, b2World* physicsWorld, const eng::Vec2& position) {
    if (!physicsWorld || !initWithFile(imageForPiece(index))) return false;
    world = physicsWorld;
    pieceIndex = index;
    // Any value other than BOX_SHAPE becomes a circle.
    shapeKind = shape == BOX_SHAPE ? BOX_SHAPE : CIRCLE_SHAPE;
    startPosition = position;
    setContentSize(getBoundingBox().size);
    setPosition(startPosition);
    addSpriteWithBody();
    return true;
}

CustomBodyObj::~CustomBodyObj() { destroyBody(); }

// The caller owns both shapes, because the fixture definition only points to the chosen one; they
// must live until CreateFixture has cloned it.
void CustomBodyObj::createShape(b2PolygonShape& box, b2CircleShape& circle,
                                b2FixtureDef& fixture) const {
    if (shapeKind == BOX_SHAPE) {
        const eng::Size visible = eng::Director::getInstance().getVisibleSize();
        // SetAsBox takes half sizes in metres, and 64 is twice PTM_RATIO: a visible width of 960
        // gives 0.75, a box 1.5 metres or 48 points wide.
        box.SetAsBox(0.05f * visible.width / 64.f, 0.05f * visible.height / 64.f);
        fixture.shape = &box;
    } else {
        circle.m_radius = CIRCLE_RADIUS;
        fixture.shape = &circle;
    }
}

void CustomBodyObj::addSpriteWithBody() {
    // A second call does nothing, so a piece cannot gain two bodies and lose track of the first.
    if (body || !world) return;
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef fixture;
    createShape(box, circle, fixture);
    fixture.friction = 0.f;
    fixture.restitution = 0.f;
    fixture.density = static_cast<float>(randomWhole(8, 12));
    fixture.filter.categoryBits = GORE_CATEGORY;
    fixture.filter.maskBits = GORE_MASK;

    b2BodyDef def;
    def.type = b2_dynamicBody;
    // Points to metres: x = 320 becomes 10.
    def.position.Set(getPositionX() / PTM_RATIO, getPositionY() / PTM_RATIO);
    def.awake = true;
    def.enabled = true;
    def.gravityScale = 1.f;
    // Cast to eng::Node first, since nodeForBody reads the pointer back as that type.
    def.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<eng::Node*>(this));
    body = world->CreateBody(&def);
    body->CreateFixture(&fixture);
    body->SetAwake(true);

    throwBody();
    body->SetLinearDamping(DAMPING);
    body->SetAngularDamping(DAMPING);
    schedule([this](float dt) { tick(dt); }, TICK_KEY);
}

void CustomBodyObj::throwBody() {
    const int a = randomWhole(1, 4);
    const int b = randomWhole(5, 8);
    const int s = randomWhole(1, 3);
    const int w = randomWhole(8, 12);
    // Half the pieces fly right spinning clockwise, the others left the other way.
    const float direction = s == 1 ? 1.f : -1.f;
    // With a = 2 and b = 6 the push is 3000 sideways and 9000 upwards; it acts in the next world
    // step only, after which gravity and damping take over.
    body->ApplyForceToCenter(b2Vec2(direction * a * THROW_FORCE_UNIT, b * THROW_FORCE_UNIT), true);
    body->SetAngularVelocity(-direction * 2.f * static_cast<float>(w));
}

void CustomBodyObj::tick(float dt) {
    (void)dt;
    if (!body || std::fabs(body->GetAngularVelocity()) >= MIN_SPIN) return;
    // Leaving the parent may drop the last reference while this method still has the body to
    // destroy.
    eng::RefPtr<CustomBodyObj> keepAlive(this);
    stopAllActions();
    removeFromParent();
    destroyBody();
}

void CustomBodyObj::onExit() {
    // Leaving the scene ends the piece; its body must not outlive it in the world.
    destroyBody();
    eng::Sprite::onExit();
}

// Safe to repeat, as the pointer is cleared after the first call. It must not run inside the
// world's step, when Box2D is locked and refuses to destroy bodies.
void CustomBodyObj::destroyBody() {
    if (body && world) world->DestroyBody(body);
    body = nullptr;
}

eng::Node* CustomBodyObj::nodeForBody(b2Body* physicsBody) {
    if (!physicsBody) return nullptr;
    return reinterpret_cast<eng::Node*>(physicsBody->GetUserData().pointer);
}

void CustomBodyObj::syncNodesWithBodies(b2World* physicsWorld) {
    if (!physicsWorld) return;
    constexpr float DEGREES_PER_RADIAN = 180.f / 3.14159265358979f;
    for (b2Body* current = physicsWorld->GetBodyList(); current;) {
        // Read before the body may be destroyed, because its link would be gone afterwards.
        b2Body* next = current->GetNext();
        if (current->GetType() != b2_staticBody) {
            if (eng::Node* node = nodeForBody(current)) {
                const b2Vec2 p = current->GetPosition();
                node->setPosition(p.x * PTM_RATIO, p.y * PTM_RATIO);
                // Box2D angles are counter-clockwise radians and node rotation is clockwise
                // degrees: an angle of pi / 2 becomes -90.
                node->setRotation(-current->GetAngle() * DEGREES_PER_RADIAN);
            } else {
                physicsWorld->DestroyBody(current);
            }
        }
        current = next;
    }
}
