// A whole battle of level 1 run headless, played by the thumb (it taps the nearest zombie every
// 0.3 s and collects the coin bag), no drawing, timed from the first zombie to the result
// popup: game seconds per wall second ("times_real_time"). Cold starts with every cache of
// pictures, paths and skeletons emptied; warm runs again on what the previous run loaded.
#include <benchmark/benchmark.h>

#include <chrono>

#include "BenchBattles.h"

// Trees from before the folder listings and the kept skeletons have only the picture cache.
#if __has_include("eng/DrawList.h")
#define ZD_ASSET_CACHES 1
#endif

namespace {
constexpr double kMaxGameSeconds = 600.0;

void emptyCaches() {
    eng::TextureCache::getInstance().removeAll();
#ifdef ZD_ASSET_CACHES
    eng::Files::getInstance().forgetListings();
    eng::SkeletonAnimation::forgetReadFiles();
#endif
}

struct Timed {
    double game = 0.0, wall = 0.0;
    bool won = false;
};

Timed runLevelOne() {
    bench::LevelOneRun run;
    Timed out;
    std::chrono::steady_clock::time_point start;
    bool counting = false;
    while (run.gameSeconds() < kMaxGameSeconds && run.frame()) {
        if (!counting && run.sawZombie()) {
            counting = true;
            start = std::chrono::steady_clock::now();
            out.game = -run.gameSeconds();
        }
    }
    out.wall = counting ? std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() : 0.0;
    out.game += run.gameSeconds();
    out.won = run.won();
    return out;
}

void BM_BattleRunLevelOne(benchmark::State& state) {
    const bool cold = state.range(0) == 0;
    if (!cold) {
        emptyCaches();
        runLevelOne();  // what the warm runs find loaded
    }
    double game = 0.0, wall = 0.0;
    Timed last;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            emptyCaches();
            state.ResumeTiming();
        }
        last = runLevelOne();
        game += last.game;
        wall += last.wall;
    }
    state.counters["game_seconds"] = last.game;
    state.counters["won"] = last.won ? 1 : 0;
    state.counters["times_real_time"] = wall > 0.0 ? game / wall : 0.0;
    eng::resetLogSink();
}
BENCHMARK(BM_BattleRunLevelOne)->ArgName("warm")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
