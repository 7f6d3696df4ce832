#pragma once
// The one clock of the game: Unix seconds for the platform's elapsed time and the wall clock
// that unlock timers read, and the local time of day (following TZ). It either follows the
// real clock or starts at a fixed time and advances with game time, so headless runs repeat.
#include <cstdint>
#include <ctime>

namespace eng {

class Clock {
public:
    static Clock& getInstance();
    // Follow the system clock (the default).
    void useRealTime();
    // Start at the given Unix time and advance only with advance() (the director calls it
    // with every frame's delta).
    void useFixedStart(int64_t unixSeconds);
    bool isFixed() const { return fixed_; }
    void advance(double seconds);
    // Jump the clock (tests: the player sets the device clock back or forward).
    void setNow(double unixSeconds);

    // Seconds since the epoch, with fractions.
    double now() const;
    // Whole seconds, as time(nullptr) would give.
    int64_t time() const;
    // Local broken-down time of now().
    std::tm localTime() const;

private:
    bool fixed_ = false;
    double fixedNow_ = 0.0;
    // Game time since fixedNow_, summed apart so that small frame steps are not rounded away
    // against a large Unix time.
    double fixedElapsed_ = 0.0;
    // setNow() on the real clock keeps following it, shifted by this much.
    double realOffset_ = 0.0;
};

}  // namespace eng
