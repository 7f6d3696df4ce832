#include "battle/SpawnSchedule.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// Pieces between the underscores; a trailing underscore adds no empty piece.
std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start < line.size()) {
        const std::size_t at = line.find('_', start);
        if (at == std::string::npos) {
            pieces.push_back(line.substr(start));
            break;
        }
        pieces.push_back(line.substr(start, at - start));
        start = at + 1;
    }
    return pieces;
}

// The C library's text-to-integer reading, without its undefined overflow.
int toInt(const std::string& text) {
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

}  // namespace

std::vector<std::size_t> SpawnSchedule::read(const std::vector<std::string>& lines) {
    kindNames_.clear();
    rows_.clear();
    times_.clear();
    elapsedSeconds_ = 0;
    std::vector<std::size_t> skipped;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::vector<std::string> fields = splitFields(lines[i]);
        if (fields.size() < 3) {
            skipped.push_back(i + 1);
            continue;
        }
        // The field has ROW_COUNT row bands; a row beyond them is a broken script, and one
        // near the integer's limit would overflow the zombie's draw order.
        const int row = toInt(fields[1]);
        if (row < 0 || row >= ROW_COUNT) {
            skipped.push_back(i + 1);
            continue;
        }
        kindNames_.push_back(fields[0]);
        rows_.push_back(row);
        times_.push_back(toInt(fields[2]));
    }
    lastReleaseTime_ = times_.empty() ? 0 : times_.back();
    return skipped;
}

std::vector<std::size_t> SpawnSchedule::advance() {
    ++elapsedSeconds_;
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < times_.size(); ++i)
        if (times_[i] == elapsedSeconds_) due.push_back(i);
    return due;
}

int SpawnSchedule::startCountdown() {
    lastReleaseTime_ -= elapsedSeconds_;
    return std::max(0, lastReleaseTime_);
}
