// One frame of the real battle under stress, no drawing: zombies walking in and dying, the
// hero's projectiles in flight hitting them, gore thrown by every hit and topped up to 500
// pieces, all inside the timed frame (physics step, bodies carrying their sprites, hero
// contact, promotion, the projectile pass, the zombies' actions and skeletons). Arguments:
// zombies, projectiles, so the scaling shows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "BenchBattles.h"
#include "BenchBoot.h"
#include "eng/Actions.h"

namespace {
constexpr int kGore = 500;

void BM_BattleStressFrame(benchmark::State& state) {
    bench::StressBattle battle(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), kGore);
    bench::FrameTimes times;
    const int killsBefore = battle.kills();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        battle.frame();
        const auto t1 = std::chrono::steady_clock::now();
        times.add(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    const double frames = static_cast<double>(times.ms.size());
    state.counters["median_ms"] = times.at(0.5);
    state.counters["p90_ms"] = times.at(0.9);
    state.counters["kills_per_frame"] = static_cast<double>(battle.kills() - killsBefore) / frames;
    state.counters["zombies"] = static_cast<double>(battle.zombieCount());
    state.counters["projectiles"] = static_cast<double>(battle.projectileCount());
    state.counters["gore"] = battle.goreCount();
}
BENCHMARK(BM_BattleStressFrame)
    ->ArgNames({"zombies", "projectiles"})
    ->ArgsProduct({{300, 1000}, {0, 1000, 5000}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

namespace {

// The battle with nothing but gore, kept at the argument's count: how the physics scales.
void BM_GoreFrame(benchmark::State& state) {
    bench::StressBattle battle(0, 0, static_cast<int>(state.range(0)));
    bench::FrameTimes times;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        battle.frame();
        const auto t1 = std::chrono::steady_clock::now();
        times.add(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    state.counters["median_ms"] = times.at(0.5);
    state.counters["p90_ms"] = times.at(0.9);
    state.counters["gore"] = battle.goreCount();
}
BENCHMARK(BM_GoreFrame)->ArgName("gore")->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

namespace {

// What one shot landing costs the engine's stores with the argument's count of shots in flight
// under one layer: the spent shot leaves (its actions stopped, itself removed) and a fresh one
// takes its place, as the battle tops its volley up; oldest first, so the spent one is never
// near the end of the lists. A cost that grows with the crowd shows as time growing with
// the argument.
constexpr std::size_t LANDINGS_A_FRAME = 16;

void BM_ShotLandsAmongShots(benchmark::State& state) {
    bootBenchEngine(1);
    eng::Director& d = eng::Director::getInstance();
    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
    d.runWithScene(scene);
    eng::RefPtr<eng::Node> field = eng::Node::create();
    scene->addChild(field);
    d.mainLoop(bench::kFrame);
    const auto shots = static_cast<std::size_t>(state.range(0));
    std::vector<eng::RefPtr<eng::Node>> flying;
    std::size_t oldest = 0;
    auto fire = [&] {
        eng::RefPtr<eng::Node> shot = eng::Node::create();
        field->addChild(shot, 4);
        shot->runAction(eng::MoveBy::create(3.f, eng::Vec2(1136.f, 0.f)));
        return shot;
    };
    for (std::size_t i = 0; i < shots; ++i) flying.push_back(fire());
    std::size_t landed = 0;
    for (auto _ : state) {
        eng::RefPtr<eng::Node>& spent = flying[oldest];
        spent->stopAllActions();
        spent->removeFromParentAndCleanup(true);
        spent = fire();
        oldest = (oldest + 1) % shots;
        // A frame now and then, untimed, as the battle has between its landings: it steps the
        // moves and lets the stores tidy up what the landings left.
        if (++landed % LANDINGS_A_FRAME == 0) {
            state.PauseTiming();
            d.mainLoop(bench::kFrame);
            state.ResumeTiming();
        }
    }
    d.reset();
}
BENCHMARK(BM_ShotLandsAmongShots)->ArgName("shots")->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kNanosecond);

}  // namespace
