#pragma once
// Paces frames to absolute deadlines: frame n is due at start + n * interval, so whatever a
// sleep overshoots is taken off the next wait rather than added to every frame (a loop that
// sleeps "interval minus the time spent" runs slow by the average overshoot). After a stall of
// more than a few frames the deadlines start again from now: the game does not race to catch
// up frames it never showed. Time comes from a source given at construction, so the pacing can
// be run against a fake clock.
#include <functional>

namespace eng {

class FramePacer {
public:
    // Seconds on a steady clock, and a sleep of the given seconds.
    using Now = std::function<double()>;
    using Sleep = std::function<void(double)>;
    // Deadlines further behind than this many frames are given up.
    static constexpr int MAX_FRAMES_BEHIND = 4;

    // The steady clock of the process and a real sleep.
    FramePacer();
    FramePacer(Now now, Sleep sleep);

    // Waits until the next frame is due (the first call returns at once and starts the count).
    void wait(double interval);
    double now() const { return now_(); }

private:
    Now now_;
    Sleep sleep_;
    bool started_ = false;
    double due_ = 0.0;
};

}  // namespace eng
