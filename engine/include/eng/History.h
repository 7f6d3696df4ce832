#pragma once
// The newest entries of a record kept for tests and the harness (audio calls, message boxes,
// notices, analytics records, platform calls): bounded, so that a long run stays flat.
#include <cstddef>
#include <utility>
#include <vector>

namespace eng {

template <typename T>
class History {
public:
    // Enough for any test's look back; a soak of days only ever holds this many or twice it.
    static constexpr size_t DEFAULT_KEEP = 4096;

    explicit History(size_t keep = DEFAULT_KEEP) : keep_(keep > 0 ? keep : 1) {}

    // Drops the oldest `keep` entries at once when twice as many are held, so a push stays
    // cheap on average.
    void push(T entry) {
        if (entries_.size() >= 2 * keep_) entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(keep_));
        entries_.push_back(std::move(entry));
    }
    // Oldest first; always at least the newest `keep` entries pushed since the last clear.
    const std::vector<T>& entries() const { return entries_; }
    void clear() { entries_.clear(); }

private:
    size_t keep_;
    std::vector<T> entries_;
};

}  // namespace eng
