// One engine frame of a busy battle: 5,000 nodes, 2,000 running actions and 500 timers,
// no drawing. Goal: a median of at most 1 ms a frame in the release build.
#include <benchmark/benchmark.h>

#include <memory>

#include "eng/Actions.h"
#include "eng/Director.h"
#include "eng/Node.h"
#include "eng/Scene.h"
#include "eng/Scheduler.h"

namespace {
constexpr int kNodes = 5000;
constexpr int kActions = 2000;
constexpr int kTimers = 500;
constexpr int kChildrenPerGroup = 50;

// Builds the scene: groups of nodes under a few parents, the way a battle nests its actors.
void buildScene(int& fired) {
    eng::Director& d = eng::Director::getInstance();
    d.reset();
    auto view = std::make_unique<eng::View>();
    view->setFrameSize(1136.f, 640.f);
    view->setDesignResolutionSize(1136.f, 640.f, eng::ResolutionPolicy::NoBorder);
    d.setOpenGLView(std::move(view));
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
        eng::RefPtr<eng::Node> n = eng::Node::create();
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
