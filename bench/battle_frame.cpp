// One frame of the real battle under stress, no drawing: zombies walking in and dying, the
// hero's projectiles in flight hitting them, gore thrown by every hit and topped up to 500
// pieces, all inside the timed frame (physics step, bodies carrying their sprites, hero
// contact, promotion, the projectile pass, the zombies' actions and skeletons). Arguments:
// zombies, projectiles, so the scaling shows.
#include <benchmark/benchmark.h>

#include <chrono>

#include "BenchBattles.h"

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
