// The soak: level 1 played again and again, headless on the real battle layer, for a number of
// game hours, with the process's resident memory sampled every game hour. Memory must stay
// flat: after the first game hour it may not grow by more than the allowance.
//
//   zd_soak [GAME_HOURS (default 50)] [ALLOWANCE_MB (default 5)]
//
// Prints one line per sample and a summary; exits 1 when memory grew beyond the allowance.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "BenchBattles.h"
#include "platform/DesktopPlatform.h"

namespace {

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    const double hours = argc > 1 ? std::atof(argv[1]) : 50.0;
    const double allowance = argc > 2 ? std::atof(argv[2]) : 5.0;
    if (!(hours > 1.0) || !(allowance > 0.0)) {
        std::fprintf(stderr, "usage: zd_soak [GAME_HOURS > 1] [ALLOWANCE_MB > 0]\n");
        return 2;
    }
    // As the headless program runs: sound calls recorded, the desktop platform side keeping its
    // calls and the analytics records (the records a long run must keep bounded).
    eng::Audio::getInstance().setBackend(std::make_unique<eng::RecordingAudioBackend>());
    DesktopPlatform::configure("", "");
    const double total = hours * 3600.0;
    double played = 0.0, nextSample = 3600.0, afterFirstHour = 0.0, peak = 0.0;
    int battles = 0, won = 0;
    const double atStart = residentMegabytes();
    std::printf("soak: %.0f game hours, start %.1f MB\n", hours, atStart);
    while (played < total) {
        bench::LevelOneRun run;
        while (run.frame() && played + run.gameSeconds() < total) {
            if (played + run.gameSeconds() >= nextSample) {
                const double now = residentMegabytes();
                if (nextSample == 3600.0) afterFirstHour = now;
                if (now > peak) peak = now;
                std::printf("  game hour %3.0f: %.1f MB (%d battles)\n", nextSample / 3600.0, now, battles);
                std::fflush(stdout);
                nextSample += 3600.0;
            }
        }
        played += run.gameSeconds();
        ++battles;
        if (run.won()) ++won;
    }
    const double atEnd = residentMegabytes();
    const double growth = (atEnd > peak ? atEnd : peak) - afterFirstHour;
    std::printf("soak: %d battles (%d won) in %.0f game hours; memory %.1f MB at start, %.1f MB after the first "
                "game hour, %.1f MB at the end, growth %.1f MB (allowed %.1f)\n",
                battles, won, played / 3600.0, atStart, afterFirstHour, atEnd, growth, allowance);
    return growth > allowance ? 1 : 0;
}
