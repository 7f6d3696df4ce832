#pragma once
// The armoury's timed unlock: a purchase stores its start time (wall-clock seconds) and a
// running flag in the profile, and the item becomes available a fixed number of seconds
// later, whether or not the screen or the program stayed open in between.
#include <cstdint>
#include <string>

class UnlockTimer {
public:
    enum class Kind { Weapon, Defence, Hero };

    // What one tick of the countdown shows.
    struct Tick {
        int targetPercent;  // where the bar heads over the next second
        int remaining;      // seconds left, 0 when finished
        bool finished;
    };

    UnlockTimer(Kind kind, int identifier, int durationSeconds);

    bool isUnlocked() const;
    bool isRunning() const;
    int getDuration() const { return duration_; }
    // Stores the start time and the running flag.
    void start(int64_t now) const;
    // The bar's share when it is (re)built: full when the clock is outside the window.
    int startPercent(int64_t now) const;
    // The once-a-second step; a clock set back before the start counts as finished.
    Tick tick(int64_t now) const;
    // Appends the identifier to the kind's unlocked list and clears the running flag.
    void complete() const;

    // The kind's unlocked list as stored (commandos read it with "101" when missing).
    static std::string unlockedList(Kind kind);
    static bool isInUnlockedList(Kind kind, int identifier);
    // The wall clock, in whole seconds.
    static int64_t now();

private:
    std::string startKey() const;
    std::string runningKey() const;
    int64_t startTime() const;
    bool outsideWindow(int64_t now) const;

    Kind kind_;
    int id_;
    int duration_;
};
