/*
 * Keeps timed unlocks entirely in the profile: an object holds just a kind, an id and a duration,
 * so any copy sees the same state. start records the moment and the running flag, startPercent and
 * tick turn the wall clock into a bar position, and complete adds the id to the kind's unlocked
 * list. Because progress is computed from the stored start time, it survives a restart.
 */
#include "armoury/UnlockTimer.h"

#include <algorithm>

#include "common/ProfileKeys.h"
#include "eng/Clock.h"
#include "eng/Settings.h"

namespace {

struct KindKeys {
    const char* startFormat;
    const char* runningFormat;
    const char* listKey;
    const char* listDefault;
};

// Indexed by the numeric value of Kind, so the rows must stay in the enum's order: weapon,
// defence, hero.
constexpr KindKeys KEYS[] = {
    {ProfileKeys::WEAPON_UNLOCK_INITIATED_TIME_FORMAT, ProfileKeys::IS_WEAPON_UNLOCK_PROCESS_STARTED_FORMAT,
     ProfileKeys::UNLOCKED_WEAPONS, ""},
    {ProfileKeys::DEFENCE_UNLOCK_INITIATED_TIME_FORMAT, ProfileKeys::IS_DEFENCE_UNLOCK_PROCESS_STARTED_FORMAT,
     ProfileKeys::UNLOCKED_DEFENCE, ""},
    {ProfileKeys::HERO_UNLOCK_INITIATED_TIME_FORMAT, ProfileKeys::IS_HERO_UNLOCK_PROCESS_STARTED_FORMAT,
     ProfileKeys::UNLOCKED_HEROES, "101"},
};

const KindKeys& keysOf(UnlockTimer::Kind kind) { return KEYS[static_cast<int>(kind)]; }

eng::Settings& profile() { return eng::Settings::getInstance(); }

}  // namespace

UnlockTimer::UnlockTimer(Kind kind, int identifier, int durationSeconds)
    : kind_(kind), id_(identifier), duration_(std::max(durationSeconds, 1)) {}

std::string UnlockTimer::startKey() const { return ProfileKeys::format(keysOf(kind_).startFormat, id_); }

std::string UnlockTimer::runningKey() const { return ProfileKeys::format(keysOf(kind_).runningFormat, id_); }

bool UnlockTimer::isUnlocked() const { return isInUnlockedList(kind_, id_); }

bool UnlockTimer::isRunning() const { return profile().getBoolForKey(runningKey(), false); }

void UnlockTimer::start(int64_t now) const {
    // The start-time key is a 32-bit integer; clamp rather than wrap.
    const int64_t clamped = std::clamp<int64_t>(now, INT32_MIN, INT32_MAX);
    // Two separate writes; the armoury entries call this inside a transaction together with the
    // price.
    profile().setIntegerForKey(startKey(), static_cast<int32_t>(clamped));
    profile().setBoolForKey(runningKey(), true);
}

int64_t UnlockTimer::startTime() const { return profile().getIntegerForKey(startKey(), 0); }

bool UnlockTimer::outsideWindow(int64_t now) const {
    const int64_t s = startTime();
    // Both ends belong to the window, so the exact end second still takes the normal path in tick.
    // The sum is 64-bit and cannot overflow.
    return now < s || now > s + duration_;
}

int UnlockTimer::startPercent(int64_t now) const {
    if (outsideWindow(now)) return 100;
    return static_cast<int>((now - startTime()) * 100 / duration_);
}

UnlockTimer::Tick UnlockTimer::tick(int64_t now) const {
    if (outsideWindow(now)) {
        profile().setBoolForKey(runningKey(), false);
        return {100, 0, true};
    }
    const int64_t s = startTime();
    // The bar aims one second ahead. With a duration of 5, the first tick heads for 20 percent
    // with 5 seconds left, the fifth for 100 with 1 left, and the sixth is capped at 100 with 0
    // left and finishes.
    const int target = static_cast<int>(std::min<int64_t>((now - s + 1) * 100 / duration_, 100));
    const int remaining = static_cast<int>(s + duration_ - now);
    return {target, remaining, remaining == 0};
}

void UnlockTimer::complete() const {
    const KindKeys& keys = keysOf(kind_);
    // The test keeps an id from being listed twice if completion runs again.
    if (!isUnlocked()) {
        profile().setStringForKey(keys.listKey, ProfileKeys::appendToList(unlockedList(kind_), id_));
    }
    profile().setBoolForKey(runningKey(), false);
}

std::string UnlockTimer::unlockedList(Kind kind) {
    const KindKeys& keys = keysOf(kind);
    return profile().getStringForKey(keys.listKey, keys.listDefault);
}

bool UnlockTimer::isInUnlockedList(Kind kind, int identifier) {
    return ProfileKeys::listContains(unlockedList(kind), identifier);
}

int64_t UnlockTimer::now() { return eng::Clock::getInstance().time(); }
