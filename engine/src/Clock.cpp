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
}

void Clock::advance(double seconds) {
    if (fixed_) fixedNow_ += seconds;
}

void Clock::setNow(double unixSeconds) {
    if (fixed_) {
        fixedNow_ = unixSeconds;
    } else {
        realOffset_ = unixSeconds - systemNow();
    }
}

double Clock::now() const { return fixed_ ? fixedNow_ : systemNow() + realOffset_; }

int64_t Clock::time() const { return static_cast<int64_t>(std::floor(now())); }

std::tm Clock::localTime() const {
    std::time_t t = static_cast<std::time_t>(time());
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

}  // namespace eng
