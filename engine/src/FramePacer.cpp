/*
 * Paces a loop with a clock and a sleep that can be passed in; the first wait only starts the
 * schedule.
 */
#include "eng/FramePacer.h"

#include <chrono>
#include <thread>

namespace eng {

namespace {
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
void sleepSeconds(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }
}  // namespace

FramePacer::FramePacer() : FramePacer(steadySeconds, sleepSeconds) {}

FramePacer::FramePacer(Now now, Sleep sleep) : now_(std::move(now)), sleep_(std::move(sleep)) {}

void FramePacer::wait(double interval) {
    const double now = now_();
    if (!started_) {
        started_ = true;
        due_ = now;
        return;
    }
    // Counted from the last due time, not from now, so a late frame shortens the next sleep
    // instead of moving the schedule.
    due_ += interval;
    if (now - due_ > interval * MAX_FRAMES_BEHIND) {
        due_ = now;
        return;
    }
    if (due_ > now) sleep_(due_ - now);
}

}  // namespace eng
