#pragma once
// Whether the battle about to start is fought by day or by night. Night runs from 20:01 to
// 06:01 local time, counted from a stored reference ("pre_night", the next 20:01:00 at the
// first start); the very first battle after installation is always fought by day.
#include <cstdint>
#include <ctime>

class DayNightClock {
public:
    // Decides the mode for a start at `now` (Unix seconds) whose local time is `local`, and
    // keeps the profile's reference up to date. Returns true for day.
    static bool decide(int64_t now, const std::tm& local);

private:
    static bool decideFirstStart(int64_t now, const std::tm& local);
    static bool decideLaterStart(int64_t now);
};
