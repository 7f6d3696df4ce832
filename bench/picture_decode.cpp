// What reading a picture file costs the frame that first draws it: the largest backdrop (the
// victory screen's, 2272x1280, read while the battle is still in memory), a screen's backdrop
// and a figure's atlas page, each decoded whole into the engine's pixels.
//   taskset -c 12 build/release/bench_picture_decode --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RepetitionStats.h"
#include "eng/Image.h"

namespace {

const std::string kAssets = std::string(ZD_DEFAULT_ASSET_DIR) + "/";

void BM_PictureDecode(benchmark::State& state, const char* file) {
    std::string error;
    for (auto _ : state) {
        eng::Image image;
        if (!eng::Image::load(kAssets + file, image, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK_CAPTURE(BM_PictureDecode, victory_backdrop, "game_win_bg.png")
    ->Unit(benchmark::kMillisecond)->ComputeStatistics("p90", bench::p90OfRuns);
BENCHMARK_CAPTURE(BM_PictureDecode, home_backdrop, "home_bg.png")
    ->Unit(benchmark::kMillisecond)->ComputeStatistics("p90", bench::p90OfRuns);
BENCHMARK_CAPTURE(BM_PictureDecode, atlas_page, "skeleton/zombie_bulldozer.png")
    ->Unit(benchmark::kMillisecond)->ComputeStatistics("p90", bench::p90OfRuns);

}  // namespace
