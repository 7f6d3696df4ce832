// A minute of level 1 from its first zombie in a real 1136x640 window (under Xvfb on a
// machine without a display), played by the thumb: each frame's update, drawing and present,
// without the pacing sleep. Argument, the window's path:
//   2  software straight into the window's own framebuffer (shared memory under X), what the
//      game takes where OpenGL runs on the processor;
//   1  SDL's software renderer with SDL's default window framebuffer (a texture OpenGL shows);
//   0  the default accelerated renderer (OpenGL, on a software rasteriser here).
// Counters: medians and p90 of the whole frame, the drawing, the present (wall time) and the
// processor time of drawing and present together; the physical limit of a present (a copy of
// the frame and one round trip to the X server); and the peak memory of the process so far.
// Run one path a process (--benchmark_filter=path:N): SDL settles once a process how it shows
// a window's surface, so a second path in the same process would take the first one's way.
// BM_WindowChoice says which path the game picks on this machine and why (in the log line).
// Prints the frame-time histogram (1 ms buckets) after the counters.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "BenchBattles.h"
#include "eng/Renderer.h"
#include "eng/SdlRenderBackend.h"
#include "eng/WindowRuntime.h"

// Last: X's headers define names (None, Bool) that the game's headers use.
#include <SDL_syswm.h>
#if defined(ZD_BENCH_X11)
#include <X11/Xlib.h>
#endif

namespace {
constexpr double kSeconds = 60.0;
constexpr int kBuckets = 25;
constexpr int kWidth = 1136, kHeight = 640;

double since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A copy of one frame's pixels and one round trip to the X server: what any present costs
// at the least. Milliseconds, the median of 200.
double presentLimitMs(SDL_Window* window) {
    std::vector<std::uint32_t> from(static_cast<std::size_t>(kWidth) * kHeight, 0x00808080u), to(from.size());
    bench::FrameTimes times;
#if defined(ZD_BENCH_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    Display* display = SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 ? info.info.x11.display : nullptr;
#else
    (void)window;
#endif
    for (int i = 0; i < 200; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(to.data());
#if defined(ZD_BENCH_X11)
        if (display) XSync(display, False);
#endif
        times.add(since(t0));
        from[static_cast<std::size_t>(i)] ^= 1u;
    }
    return times.at(0.5);
}

void BM_WindowLevelOne(benchmark::State& state) {
    const int path = static_cast<int>(state.range(0));
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display");
        return;
    }
    // Read when the software renderer first asks for the window's surface.
    if (path == 2) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    else SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_SHOWN);
    SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, path == 0 ? 0 : SDL_RENDERER_SOFTWARE) : nullptr;
    if (!sdl) {
        state.SkipWithError("no window");
        return;
    }
    bench::FrameTimes total, draw, present, cpu;
    int histogram[kBuckets] = {};
    for (auto _ : state) {
        eng::Renderer renderer(std::make_unique<eng::SdlRenderBackend>(sdl));
        bench::LevelOneRun run;
        renderer.setDesignToPixels(eng::Renderer::designToPixelsFor(*eng::Director::getInstance().getOpenGLView()));
        double played = 0.0;
        while (played < kSeconds) {
            SDL_PumpEvents();
            const auto t0 = std::chrono::steady_clock::now();
            if (!run.frame()) break;
            const auto t1 = std::chrono::steady_clock::now();
            const double cpu0 = threadCpuMs();
            eng::Director::getInstance().drawScene(renderer);
            renderer.flush();
            // SDL holds its commands until told: the drawing is done here, the present after.
            SDL_RenderFlush(sdl);
            const auto t2 = std::chrono::steady_clock::now();
            renderer.present();
            const double cpuMs = threadCpuMs() - cpu0;
            const double all = since(t0);
            if (!run.sawZombie()) continue;
            played += bench::kFrame;
            total.add(all);
            draw.add(std::chrono::duration<double, std::milli>(t2 - t1).count());
            present.add(since(t2));
            cpu.add(cpuMs);
            ++histogram[std::min(kBuckets - 1, static_cast<int>(all))];
        }
    }
    state.counters["median_ms"] = total.at(0.5);
    state.counters["p90_ms"] = total.at(0.9);
    state.counters["max_ms"] = total.at(1.0);
    state.counters["draw_median_ms"] = draw.at(0.5);
    state.counters["present_median_ms"] = present.at(0.5);
    state.counters["present_p90_ms"] = present.at(0.9);
    state.counters["draw_present_cpu_median_ms"] = cpu.at(0.5);
    state.counters["draw_present_cpu_p90_ms"] = cpu.at(0.9);
    state.counters["present_limit_ms"] = presentLimitMs(window);
    state.counters["peak_mb"] = peakMegabytes();
    int over = 0;
    for (double ms : total.ms) over += ms > 1000.0 / 60.0 ? 1 : 0;
    state.counters["frames_over_16_7ms"] = over;
    state.counters["frames"] = static_cast<double>(total.ms.size());
    static const char* const NAMES[] = {"accelerated (OpenGL)", "SDL software, SDL's framebuffer",
                                        "software into the window's own framebuffer"};
    std::fprintf(stderr, "frame-time histogram (%s), ms: frames\n", NAMES[path]);
    for (int i = 0; i < kBuckets; ++i)
        if (histogram[i]) std::fprintf(stderr, "  %2d-%2d%s: %d\n", i, i + 1, i == kBuckets - 1 ? "+" : "", histogram[i]);
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    eng::resetLogSink();
}
BENCHMARK(BM_WindowLevelOne)->ArgName("path")->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->Iterations(1);

// The path the game's window takes on this machine when left to choose: software = 1 when it
// draws in software. The reason is in the log line printed here.
void BM_WindowChoice(benchmark::State& state) {
    eng::setLogSink([](const std::string& line) {
        if (line.find("Window:") != std::string::npos) std::fprintf(stderr, "%s\n", line.c_str());
    });
    bool software = false;
    for (auto _ : state) {
        std::string error;
        std::unique_ptr<eng::WindowRuntime> window = eng::WindowRuntime::create(kWidth, kHeight, error);
        if (!window) {
            state.SkipWithError(error.c_str());
            break;
        }
        software = window->drawsInSoftware();
    }
    state.counters["software"] = software ? 1 : 0;
    eng::resetLogSink();
}
BENCHMARK(BM_WindowChoice)->Iterations(1);

}  // namespace
