// One engine frame of a busy battle: 5,000 nodes (small pictures under a hundred group
// nodes), 2,000 running actions and 500 timers; once without drawing (goal: a median of at
// most 1 ms a frame in the release build) and once drawn into the offscreen software
// renderer, the picture finished, as the screen would show it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <iterator>
#include <memory>

#include "BenchBattles.h"
#include "BenchBoot.h"
#include "eng/Actions.h"
#include "eng/Director.h"
#include "eng/HeadlessRuntime.h"
#include "eng/Node.h"
#include "eng/Scene.h"
#include "eng/Scheduler.h"
#include "eng/Sprite.h"

namespace {
constexpr int kNodes = 5000;
constexpr int kActions = 2000;
constexpr int kTimers = 500;
constexpr int kChildrenPerGroup = 50;
constexpr const char* kPictures[] = {"bandage_01.png", "bone.png", "ear.png", "eye_ball_01.png", "hand.png"};

// Builds the scene: groups of nodes under a few parents, the way a battle nests its actors.
void buildScene(int& fired) {
    bootBenchEngine(1);
    eng::Director& d = eng::Director::getInstance();
    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
    d.runWithScene(scene);

    std::vector<eng::Node*> all;
    eng::RefPtr<eng::Node> group;
    for (int i = 0; i < kNodes; ++i) {
        if (i % kChildrenPerGroup == 0) {
            group = eng::Node::create();
            scene->addChild(group);
            all.push_back(group.get());
            continue;
        }
        // Pictures of the size of gore pieces and small parts, spread over the screen.
        eng::RefPtr<eng::Node> n = eng::Sprite::create(kPictures[static_cast<size_t>(i) % std::size(kPictures)]);
        n->setPosition(static_cast<float>(i % 1136), static_cast<float>(i % 640));
        group->addChild(n, i % 3);
        all.push_back(n.get());
    }
    for (int i = 0; i < kActions; ++i) {
        eng::Node* n = all[static_cast<size_t>(i * 2 + 1) % all.size()];
        eng::RefPtr<eng::MoveBy> there = eng::MoveBy::create(0.5f + 0.001f * static_cast<float>(i % 100),
                                                              eng::Vec2(30.f, 10.f));
        if (i % 2 == 0) {
            n->runAction(eng::RepeatForever::create(
                eng::Sequence::create({there.get(), there->reverse().get()}).get()));
        } else {
            n->runAction(eng::RepeatForever::create(eng::RotateBy::create(1.f, 90.f).get()));
        }
    }
    for (int i = 0; i < kTimers; ++i) {
        eng::Node* n = all[static_cast<size_t>(i * 7 + 3) % all.size()];
        n->schedule([&fired](float) { ++fired; }, 0.1f * static_cast<float>(1 + i % 10), "bench");
    }
}
}  // namespace

static void BM_EngineFrame(benchmark::State& state) {
    int fired = 0;
    buildScene(fired);
    eng::Director& d = eng::Director::getInstance();
    for (auto _ : state) {
        d.mainLoop(1.f / 60.f);
    }
    benchmark::DoNotOptimize(fired);
    state.counters["actions"] = static_cast<double>(d.getActionManager().totalRunningActions());
    state.counters["timers"] = static_cast<double>(d.getScheduler().timerCount());
    d.reset();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same frame, then the scene drawn and the picture finished; the counters time the
// drawing alone.
static void BM_EngineFrameDrawn(benchmark::State& state) {
    int fired = 0;
    buildScene(fired);
    eng::Director& d = eng::Director::getInstance();
    eng::HeadlessRuntime screen(1136, 640);
    bench::FrameTimes drawn;
    for (auto _ : state) {
        d.mainLoop(1.f / 60.f);
        const auto t0 = std::chrono::steady_clock::now();
        screen.drawFrame();
        screen.renderer().present();
        drawn.add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    benchmark::DoNotOptimize(fired);
    state.counters["draw_median_ms"] = drawn.at(0.5);
    state.counters["draw_p90_ms"] = drawn.at(0.9);
#if __has_include("eng/DrawList.h")
    state.counters["draw_calls"] = screen.renderer().stats().drawCalls;
#endif
    d.reset();
}
BENCHMARK(BM_EngineFrameDrawn)->Unit(benchmark::kMillisecond)->MinTime(2.0);
