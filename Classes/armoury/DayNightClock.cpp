/*
 * Tells day (true) from night (false) by the minutes elapsed since a stored 20:01 reference. The
 * first start sets that reference and reports day at any hour; later starts compare with it and,
 * once a night is over, move it to the coming evening.
 */
#include "armoury/DayNightClock.h"

#include <cmath>

#include "common/ProfileKeys.h"
#include "eng/Settings.h"

namespace {
constexpr int LAST_DAY_HOUR = 19;
constexpr int FIRST_DAY_HOUR = 6;
constexpr double SECONDS_PER_DAY = 86400.0;
constexpr int64_t MINUTES_PER_DAY = 1440;
// Minutes after 20:01 that still count as night (up to 06:00 the next morning).
constexpr int64_t LAST_NIGHT_MINUTE = 599;
}  // namespace

bool DayNightClock::decide(int64_t now, const std::tm& local) {
    auto& profile = eng::Settings::getInstance();
    if (profile.getIntegerForKey(ProfileKeys::FIRST_TIME) == 1) return decideFirstStart(now, local);
    return decideLaterStart(now);
}

bool DayNightClock::decideFirstStart(int64_t now, const std::tm& local) {
    auto& profile = eng::Settings::getInstance();
    profile.setIntegerForKey(ProfileKeys::FIRST_TIME, 0);
    const int hour = local.tm_hour;
    // Hour 19 is still day, so this marks starts from 20:00 to 05:59.
    if (hour < FIRST_DAY_HOUR || hour > LAST_DAY_HOUR) profile.setBoolForKey(ProfileKeys::IS_FIRST_TIME_NIGHT, true);
    // 19 + 1 h 1 min lands on 20:01 today; 43 + 1 h 1 min on 20:01 tomorrow.
    const int anchor = hour <= LAST_DAY_HOUR ? 19 : 43;
    // At 14:20:30 this adds 18000 - 1200 - 30 + 3660 = 20430 s, which gives 20:01:00.
    const double preNight = static_cast<double>(now) + (anchor - hour) * 3600.0 - local.tm_min * 60.0 -
                            local.tm_sec + 3660.0;
    profile.setDoubleForKey(ProfileKeys::PRE_NIGHT, preNight);
    return true;
}

bool DayNightClock::decideLaterStart(int64_t now) {
    auto& profile = eng::Settings::getInstance();
    const double preNight = profile.getDoubleForKey(ProfileKeys::PRE_NIGHT);
    const double minutesDouble = std::trunc((static_cast<double>(now) - preNight) / 60.0);
    // Far-off values (a corrupt reference) must not overflow the integer arithmetic below.
    const int64_t minutes = static_cast<int64_t>(std::fmax(std::fmin(minutesDouble, 1e15), -1e15));
    if (minutes < 1) return true;
    if (minutes % MINUTES_PER_DAY <= LAST_NIGHT_MINUTE) return false;
    // After 3500 minutes, two whole days and 620 minutes, the reference moves three days on.
    // During a night it stays, so later calls measure from the same evening.
    profile.setDoubleForKey(ProfileKeys::PRE_NIGHT,
                            preNight + static_cast<double>(minutes / MINUTES_PER_DAY) * SECONDS_PER_DAY +
                                SECONDS_PER_DAY);
    return true;
}
