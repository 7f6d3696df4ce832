#include <box2d/box2d.h>
#include <gtest/gtest.h>

// The world's step timers are ours and read no clock: a busy step reports no time at all.
TEST(PhysicsStepTimerTest, AStepOfManyBodiesReportsNoTime) {
    b2World world(b2Vec2(0.f, -30.f));
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    for (int i = 0; i < 200; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(static_cast<float>(i % 20), static_cast<float>(i / 20));
        world.CreateBody(&def)->CreateFixture(&circle, 1.f);
    }
    for (int i = 0; i < 10; ++i) world.Step(1.f / 60.f, 1, 1);
    const b2Profile& profile = world.GetProfile();
    EXPECT_EQ(profile.step, 0.f);
    EXPECT_EQ(profile.solve, 0.f);
    EXPECT_EQ(profile.collide, 0.f);
}
