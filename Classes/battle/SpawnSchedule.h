#pragma once
// The level script as the battle runs it: which kind enters which row at which second, and the
// battle's clock against it. Plain data: no node and no engine, so it is tested on its own.
#include <cstddef>
#include <string>
#include <vector>

class SpawnSchedule {
public:
    // Row bands of the battle field, counted from 0 at the bottom.
    static constexpr int ROW_COUNT = 10;

    // Reads the script's lines, "kind_row_second" each; the piece after the last line feed is
    // never an entry. Returns the numbers (from 1) of the lines skipped for too few fields or
    // a row outside the field.
    std::vector<std::size_t> read(const std::vector<std::string>& lines);

    // One more second of battle: the entries (indices) due at it, in script order.
    std::vector<std::size_t> advance();
    // The progress bar starts now: the time of the last release becomes the seconds left
    // until it (never below 0).
    int startCountdown();

    const std::vector<std::string>& kindNames() const { return kindNames_; }
    const std::vector<int>& rows() const { return rows_; }
    const std::vector<int>& times() const { return times_; }
    int entryCount() const { return static_cast<int>(kindNames_.size()); }
    int lastReleaseTime() const { return lastReleaseTime_; }
    int elapsedSeconds() const { return elapsedSeconds_; }

private:
    std::vector<std::string> kindNames_;
    std::vector<int> rows_;
    std::vector<int> times_;
    int lastReleaseTime_ = 0;
    int elapsedSeconds_ = 0;
};
