/*
 * Sorts box indices into equal slices of the x axis, so that a range query reads only the slices
 * it crosses. build() must run anew whenever the boxes change; candidates() can then be asked
 * repeatedly. Its answer may include boxes that do not overlap, so the caller still compares the
 * boxes.
 */
#include "battle/ZombieHitIndex.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr size_t MAX_BUCKETS = 256;
}

void ZombieHitIndex::build(const std::vector<eng::Rect>& boxes, float bucketWidth) {
    buckets_.clear();
    seenStamp_.assign(boxes.size(), 0);
    stamp_ = 0;
    if (boxes.empty()) return;
    float lo = boxes.front().getMinX(), hi = boxes.front().getMaxX();
    for (const eng::Rect& box : boxes) {
        lo = std::min(lo, box.getMinX());
        hi = std::max(hi, box.getMaxX());
    }
    minX_ = lo;
    const float span = std::max(hi - lo, 1.f);
    // A span of 950 and a width of 100 give 10 buckets, each then 95 wide.
    const size_t count = std::clamp<size_t>(static_cast<size_t>(span / std::max(bucketWidth, 1.f)) + 1, 1, MAX_BUCKETS);
    bucketWidth_ = span / static_cast<float>(count);
    buckets_.resize(count);
    for (size_t i = 0; i < boxes.size(); ++i) {
        const size_t first = bucketOf(boxes[i].getMinX()), last = bucketOf(boxes[i].getMaxX());
        for (size_t b = first; b <= last; ++b) buckets_[b].push_back(i);
    }
}

size_t ZombieHitIndex::bucketOf(float x) const {
    const float at = std::floor((x - minX_) / bucketWidth_);
    // Written this way round so that a NaN also lands in the first bucket.
    if (!(at > 0.f)) return 0;
    return std::min(static_cast<size_t>(at), buckets_.size() - 1);
}

void ZombieHitIndex::candidates(float minX, float maxX, std::vector<size_t>& out) const {
    out.clear();
    if (buckets_.empty()) return;
    // Touching edges count as overlapping, so the range is taken inclusive at both ends.
    if (maxX < minX_ || minX > minX_ + bucketWidth_ * static_cast<float>(buckets_.size())) return;
    // A new stamp marks all boxes unseen without clearing the list, so a box lying in several
    // buckets is reported once.
    ++stamp_;
    const size_t first = bucketOf(minX), last = bucketOf(maxX);
    for (size_t b = first; b <= last; ++b)
        for (size_t i : buckets_[b])
            if (seenStamp_[i] != stamp_) {
                seenStamp_[i] = stamp_;
                out.push_back(i);
            }
    std::sort(out.begin(), out.end());
}
