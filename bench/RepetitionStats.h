#pragma once
// Statistics over a benchmark's repetitions, beside the library's own mean, median and spread:
// the frame budget cares about the slow tail, so the reports carry the 90th percentile too.
//   BENCHMARK(...)->ComputeStatistics("p90", bench::p90OfRuns);
#include <algorithm>
#include <vector>

namespace bench {

inline double p90OfRuns(const std::vector<double>& runs) {
    std::vector<double> sorted = runs;
    std::sort(sorted.begin(), sorted.end());
    return sorted.empty() ? 0.0 : sorted[(sorted.size() - 1) * 9 / 10];
}

}  // namespace bench
