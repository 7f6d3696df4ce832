/*
 * Tells the time either from the system clock plus an offset or from a fixed start that advance
 * moves on, which makes timed runs repeatable.
 */
#include "eng/Clock.h"

#include <chrono>
#include <cmath>

namespace eng {
namespace {
double systemNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

Clock& Clock::getInstance() {
    static Clock instance;
    return instance;
}

void Clock::useRealTime() {
    fixed_ = false;
    realOffset_ = 0.0;
}

void Clock::useFixedStart(int64_t unixSeconds) {
    fixed_ = true;
    fixedNow_ = static_cast<double>(unixSeconds);
    fixedElapsed_ = 0.0;
}

void Clock::advance(double seconds) {
    // Real time passes by itself, so frame deltas count only in fixed mode.
    if (fixed_) fixedElapsed_ += seconds;
}

void Clock::setNow(double unixSeconds) {
    if (fixed_) {
        fixedNow_ = unixSeconds;
        fixedElapsed_ = 0.0;
    } else {
        // Kept as a difference, so the clock runs on from the time set.
        realOffset_ = unixSeconds - systemNow();
    }
}

double Clock::now() const { return fixed_ ? fixedNow_ + fixedElapsed_ : systemNow() + realOffset_; }

// The same tolerance as the timers: 60 frames of 1/60 s make a whole second.
int64_t Clock::time() const {
    if (!fixed_) return static_cast<int64_t>(std::floor(now()));
    // Whole seconds are split off first: from 1000.5 with 0.4999999 elapsed, the rest plus the
    // tolerance floors to 1 and gives 1001.
    const double base = std::floor(fixedNow_);
    return static_cast<int64_t>(base) +
           static_cast<int64_t>(std::floor(fixedNow_ - base + fixedElapsed_ + 1e-6));
}

std::tm Clock::localTime() const {
    std::time_t t = static_cast<std::time_t>(time());
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

}  // namespace eng
