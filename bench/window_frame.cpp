// A minute of level 1 from its first zombie in a real 1136x640 window (under Xvfb on a
// machine without a display), played by the thumb: each frame's update, drawing and present,
// without the pacing sleep. Argument: 1 for SDL's software renderer, 0 for the default one.
// Prints the frame-time histogram (1 ms buckets) after the counters.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "BenchBattles.h"
#include "eng/Renderer.h"

#if __has_include("eng/SdlRenderBackend.h")
#include "eng/SdlRenderBackend.h"
#define ZD_RENDER_BACKEND 1
#endif

namespace {
constexpr double kSeconds = 60.0;
constexpr int kBuckets = 25;

double since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

void BM_WindowLevelOne(benchmark::State& state) {
    const bool software = state.range(0) == 1;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display");
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 1136, 640, SDL_WINDOW_SHOWN);
    SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, software ? SDL_RENDERER_SOFTWARE : 0) : nullptr;
    if (!sdl) {
        state.SkipWithError("no window");
        return;
    }
    bench::FrameTimes total, draw, present;
    int histogram[kBuckets] = {};
    for (auto _ : state) {
#ifdef ZD_RENDER_BACKEND
        eng::Renderer renderer(std::make_unique<eng::SdlRenderBackend>(sdl));
#else
        eng::Renderer renderer(sdl);
#endif
        bench::LevelOneRun run;
        renderer.setDesignToPixels(eng::Renderer::designToPixelsFor(*eng::Director::getInstance().getOpenGLView()));
        double played = 0.0;
        while (played < kSeconds) {
            SDL_PumpEvents();
            const auto t0 = std::chrono::steady_clock::now();
            if (!run.frame()) break;
            const auto t1 = std::chrono::steady_clock::now();
            eng::Director::getInstance().drawScene(renderer);
#ifdef ZD_RENDER_BACKEND
            renderer.flush();
#endif
            // SDL holds its commands until told: the drawing is done here, the present after.
            SDL_RenderFlush(sdl);
            const auto t2 = std::chrono::steady_clock::now();
            renderer.present();
            const double all = since(t0);
            if (!run.sawZombie()) continue;
            played += bench::kFrame;
            total.add(all);
            draw.add(std::chrono::duration<double, std::milli>(t2 - t1).count());
            present.add(since(t2));
            ++histogram[std::min(kBuckets - 1, static_cast<int>(all))];
        }
    }
    state.counters["median_ms"] = total.at(0.5);
    state.counters["p90_ms"] = total.at(0.9);
    state.counters["max_ms"] = total.at(1.0);
    state.counters["draw_median_ms"] = draw.at(0.5);
    state.counters["present_median_ms"] = present.at(0.5);
    int over = 0;
    for (double ms : total.ms) over += ms > 1000.0 / 60.0 ? 1 : 0;
    state.counters["frames_over_16_7ms"] = over;
    state.counters["frames"] = static_cast<double>(total.ms.size());
    std::fprintf(stderr, "frame-time histogram (%s renderer), ms: frames\n", software ? "software" : "default");
    for (int i = 0; i < kBuckets; ++i)
        if (histogram[i]) std::fprintf(stderr, "  %2d-%2d%s: %d\n", i, i + 1, i == kBuckets - 1 ? "+" : "", histogram[i]);
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    eng::resetLogSink();
}
BENCHMARK(BM_WindowLevelOne)->ArgName("software")->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
