// One frame of a crowded battle as the actors see it: 300 zombies walking with their
// skeletons, health bars and shadows, and 500 gore pieces flying in one physics world.
// The frame is the physics step, bodies carrying their sprites, then the engine frame
// (actions, timers, skeleton updates); no drawing. Goal: a median of at most 1 ms.
// Refilling the crowd between frames is left out of the timing.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <chrono>
#include <memory>
#include <vector>

#include "BenchBoot.h"
#include "actors/CustomBodyObj.h"
#include "actors/ZombieLayer.h"
#include "common/Common.h"
#include "eng/ColorLayer.h"
#include "eng/Director.h"
#include "eng/Files.h"
#include "eng/Log.h"
#include "eng/Random.h"
#include "eng/Scene.h"

namespace {
constexpr int kZombies = 300;
constexpr int kGore = 500;
constexpr float kFrame = 1.f / 60.f;

class Battle {
public:
    Battle() {
        bootBenchEngine(3);
        eng::Director& d = eng::Director::getInstance();
        Common::arrayOfWeapon.emplace();
        W_ = d.getVisibleSize().width;
        H_ = d.getVisibleSize().height;

        world_ = std::make_unique<b2World>(b2Vec2(0.f, -30.f));
        world_->SetAllowSleeping(false);
        world_->SetContinuousPhysics(true);
        b2BodyDef groundDef;
        b2Body* ground = world_->CreateBody(&groundDef);
        b2EdgeShape edge;
        edge.SetTwoSided(b2Vec2(0.f, 0.2f * H_ / 32.f), b2Vec2(W_ / 32.f, 0.2f * H_ / 32.f));
        ground->CreateFixture(&edge, 0.f);

        scene_ = eng::Scene::create();
        battle_ = eng::ColorLayer::create(eng::Color4B(255, 255, 255, 255));
        scene_->addChild(battle_.get());
        grid_ = eng::ColorLayer::create(eng::Color4B(255, 0, 0, 0), 0.8f * W_, 0.6f * H_);
        grid_->setPosition(0.2f * W_, 0.2f * H_);
        battle_->addChild(grid_.get(), 3);
        d.runWithScene(scene_.get());

        for (int i = 0; i < kZombies; ++i) {
            auto zombie = ZombieLayer::create(1 + i % 23, i % 10);
            zombie->setPositionX(zombie->getPositionX() - static_cast<float>(i % 30) * 0.02f * W_);
            grid_->addChild(zombie.get(), 10 - i % 10);
            zombie->moveZombieTowardsDestination();
            zombies_.push_back(zombie.get());
        }
        topUpGore();
        d.mainLoop(kFrame);
    }
    ~Battle() {
        eng::Director::getInstance().reset();
        scene_.reset();
        battle_.reset();
        grid_.reset();
        world_.reset();
        Common::arrayOfWeapon.reset();
        eng::resetLogSink();
    }

    // The battle's part of the frame: the world steps and the bodies carry their sprites.
    void physics() {
        world_->Step(kFrame, 1, 1);
        CustomBodyObj::syncNodesWithBodies(world_.get());
    }
    // The engine's part: actions, per-frame updates (skeletons, gore ticks) and timers.
    void engineFrame() { eng::Director::getInstance().mainLoop(kFrame); }

    // Keeps the crowd as it was: pieces that stopped spinning are thrown again and zombies
    // that arrived walk in once more.
    void topUpGore() {
        int alive = 0;
        for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
            if (b->GetType() == b2_dynamicBody) ++alive;
        // Thrown where zombies get hit: all over the field's rows and columns.
        for (int i = alive; i < kGore; ++i) {
            const eng::Vec2 at(0.2f * W_ + static_cast<float>((i * 37) % 80) * 0.01f * W_,
                              0.25f * H_ + static_cast<float>((i * 53) % 10) * 0.06f * H_);
            auto piece = CustomBodyObj::create(1 + i % 13, 1 + i % 2, world_.get(), at);
            piece->setScale(0.65f);
            battle_->addChild(piece.get(), 0);
        }
    }
    void restartArrivedZombies() {
        for (ZombieLayer* z : zombies_) {
            if (!z->hasReachedDestination) continue;
            z->hasReachedDestination = false;
            z->setPositionX(0.8f * W_);
            z->moveZombieTowardsDestination();
        }
    }
    int goreCount() const { return world_->GetBodyCount() - 1; }

private:
    float W_ = 0.f, H_ = 0.f;
    std::unique_ptr<b2World> world_;
    eng::RefPtr<eng::Scene> scene_;
    eng::RefPtr<eng::ColorLayer> battle_;
    eng::RefPtr<eng::ColorLayer> grid_;
    std::vector<ZombieLayer*> zombies_;
};
}  // namespace

static void BM_ActorsFrame(benchmark::State& state) {
    Battle battle;
    using Clock = std::chrono::steady_clock;
    double physicsSeconds = 0.0, totalSeconds = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        battle.physics();
        const auto afterPhysics = Clock::now();
        battle.engineFrame();
        const auto end = Clock::now();
        const double frame = std::chrono::duration<double>(end - start).count();
        physicsSeconds += std::chrono::duration<double>(afterPhysics - start).count();
        totalSeconds += frame;
        state.SetIterationTime(frame);
        // Untimed: keep the crowd as it was.
        battle.topUpGore();
        battle.restartArrivedZombies();
    }
    state.counters["zombies"] = kZombies;
    state.counters["gore"] = battle.goreCount();
    state.counters["physics_share"] = totalSeconds > 0.0 ? physicsSeconds / totalSeconds : 0.0;
}
BENCHMARK(BM_ActorsFrame)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
