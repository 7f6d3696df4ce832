// Drawing, as the software renderer does it into the offscreen picture: the stressed battle
// (zombies, 1,000 projectiles, 500 gore pieces) at 100, 300 and 1,000 zombies, and a level 1
// battle played by the thumb. The timed part is the scene drawn and the picture finished;
// the frame before it is not. The renderer's draw calls a frame are a counter, and so is the
// process's peak memory so far (run one case a process, --benchmark_filter, to read it for
// that case alone).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>

#include "BenchBattles.h"
#include "eng/HeadlessRuntime.h"

#if __has_include("eng/DrawList.h")
#define ZD_RENDER_STATS 1
#endif

namespace {
constexpr int kProjectiles = 1000;
constexpr int kGore = 500;
constexpr double kLevelSeconds = 60.0;

// Draws the running scene once; milliseconds.
double drawOnce(eng::HeadlessRuntime& screen) {
    const auto t0 = std::chrono::steady_clock::now();
    screen.drawFrame();
    screen.renderer().present();
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void countDrawing(benchmark::State& state, eng::HeadlessRuntime& screen) {
    state.counters["peak_mb"] = peakMegabytes();
#ifdef ZD_RENDER_STATS
    const eng::Renderer::Stats& stats = screen.renderer().stats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["quads"] = stats.quads;
#else
    (void)state;
    (void)screen;
#endif
}

void BM_DrawStressFrame(benchmark::State& state) {
    bench::StressBattle battle(static_cast<int>(state.range(0)), kProjectiles, kGore);
    eng::HeadlessRuntime screen(1136, 640);
    bench::FrameTimes times;
    for (auto _ : state) {
        state.PauseTiming();
        battle.frame();
        state.ResumeTiming();
        times.add(drawOnce(screen));
    }
    state.counters["median_ms"] = times.at(0.5);
    state.counters["p90_ms"] = times.at(0.9);
    countDrawing(state, screen);
}
BENCHMARK(BM_DrawStressFrame)->ArgName("zombies")->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A minute of level 1 from its first zombie, every frame drawn.
void BM_DrawLevelOne(benchmark::State& state) {
    bench::FrameTimes times, update;
    for (auto _ : state) {
        bench::LevelOneRun run;
        eng::HeadlessRuntime screen(1136, 640);
        double drawn = 0.0;
        while (drawn < kLevelSeconds) {
            const auto t0 = std::chrono::steady_clock::now();
            const bool going = run.frame();
            update.add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            if (!going) break;
            if (!run.sawZombie()) continue;
            times.add(drawOnce(screen));
            drawn += bench::kFrame;
        }
        countDrawing(state, screen);
    }
    state.counters["median_ms"] = times.at(0.5);
    state.counters["p90_ms"] = times.at(0.9);
    state.counters["max_ms"] = times.at(1.0);
    state.counters["update_median_ms"] = update.at(0.5);
    eng::resetLogSink();
}
BENCHMARK(BM_DrawLevelOne)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace
