// What the browser's sound costs on the main thread: decoding the battle music whole (what a
// page would do at the battle's set-up without streaming) against one half-second piece of it
// (what the stream's timer decodes at a time), and a shot decoded whole on its first play.
// Native code here; the page's WebAssembly runs the same decoder somewhat slower.
//   taskset -c 2 build/release/bench_music_decode --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RepetitionStats.h"
#include "web/SoundSamples.h"
#include "web/VorbisStream.h"

namespace {

const std::string kAudios = std::string(ZD_DEFAULT_ASSET_DIR) + "/audios/";

void BM_BattleMusicDecodedWhole(benchmark::State& state) {
    for (auto _ : state) {
        eng::SoundSamples s = eng::SoundSamples::readFile(kAudios + "gameplay.ogg");
        benchmark::DoNotOptimize(s.interleaved.data());
    }
}
BENCHMARK(BM_BattleMusicDecodedWhole)->Unit(benchmark::kMillisecond)->ComputeStatistics("p90", bench::p90OfRuns);

void BM_BattleMusicOneStreamPiece(benchmark::State& state) {
    auto stream = eng::VorbisStream::open(kAudios + "gameplay.ogg", true);
    if (!stream) {
        state.SkipWithError("no gameplay.ogg: build the assets first");
        return;
    }
    const size_t frames = static_cast<size_t>(stream->rate() / 2);
    std::vector<int16_t> piece(frames * static_cast<size_t>(stream->channels()));
    for (auto _ : state) benchmark::DoNotOptimize(stream->read(piece.data(), frames));
}
BENCHMARK(BM_BattleMusicOneStreamPiece)->Unit(benchmark::kMillisecond)->ComputeStatistics("p90", bench::p90OfRuns);

void BM_ShotDecodedWhole(benchmark::State& state) {
    for (auto _ : state) {
        eng::SoundSamples s = eng::SoundSamples::readFile(kAudios + "m15.ogg");
        benchmark::DoNotOptimize(s.interleaved.data());
    }
}
BENCHMARK(BM_ShotDecodedWhole)->Unit(benchmark::kMillisecond)->ComputeStatistics("p90", bench::p90OfRuns);

}  // namespace
