/*
 * Sorts boxes into a grid by counting and looks up which of them share cells with a queried range.
 * A build must come before the lookups and again whenever the boxes change, since the indices
 * handed out are places in the list given to it. Lookups mark what they have seen in shared
 * mutable fields, so two must not run at once on one index.
 */
#include "battle/ZombieHitIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// With these caps the grid stays within 256 x 64 = 16384 cells however far apart the boxes lie;
// fit widens the cells instead.
constexpr size_t MAX_COLUMNS = 256;
constexpr size_t MAX_ROWS = 64;
}  // namespace

// Rounds the number of cells up, so they come out no wider than asked unless the cap or the
// minimum of 1 steps in: a span of 100 with cells of 30 gives 4 cells of 25. The span is at least
// 1, which keeps the cell size that of() divides by above zero.
void ZombieHitIndex::Axis::fit(float lo, float hi, float cellSize, size_t maxCells) {
    min = lo;
    const float span = std::max(hi - lo, 1.f);
    count = std::clamp<size_t>(static_cast<size_t>(span / std::max(cellSize, 1.f)) + 1, 1, maxCells);
    cell = span / static_cast<float>(count);
}

size_t ZombieHitIndex::Axis::of(float v) const {
    const float at = std::floor((v - min) / cell);
    // Written as a negation so that NaN lands in cell 0 too; infinities are also caught before the
    // cast, which could not hold them.
    if (!(at > 0.f)) return 0;
    if (at >= static_cast<float>(count)) return count - 1;
    return static_cast<size_t>(at);
}

// Counted, then filled: the cells share one array, so a frame's build allocates nothing once
// the arrays have grown to the crowd.
void ZombieHitIndex::build(const std::vector<eng::Rect>& boxes, float cellSize) {
    start_.clear();
    items_.clear();
    seenStamp_.assign(boxes.size(), 0);
    stamp_ = 0;
    // A zero count marks the empty index, and gather returns on it before touching start_.
    x_.count = y_.count = 0;
    if (boxes.empty()) return;
    float x0 = boxes.front().getMinX(), x1 = boxes.front().getMaxX();
    float y0 = boxes.front().getMinY(), y1 = boxes.front().getMaxY();
    for (const eng::Rect& box : boxes) {
        x0 = std::min(x0, box.getMinX());
        x1 = std::max(x1, box.getMaxX());
        y0 = std::min(y0, box.getMinY());
        y1 = std::max(y1, box.getMaxY());
    }
    x_.fit(x0, x1, cellSize, MAX_COLUMNS);
    y_.fit(y0, y1, cellSize, MAX_ROWS);
    const size_t cells = x_.count * y_.count;
    start_.assign(cells + 1, 0);
    auto eachCell = [&](const eng::Rect& box, auto&& visit) {
        const size_t c0 = x_.of(box.getMinX()), c1 = x_.of(box.getMaxX());
        const size_t r0 = y_.of(box.getMinY()), r1 = y_.of(box.getMaxY());
        for (size_t r = r0; r <= r1; ++r)
            for (size_t c = c0; c <= c1; ++c) visit(r * x_.count + c);
    };
    // Counts go one place up so that the running sum turns them into starts: counts 2, 0, 3 give
    // 0, 2, 2, 5.
    for (const eng::Rect& box : boxes) eachCell(box, [&](size_t cell) { ++start_[cell + 1]; });
    for (size_t c = 0; c < cells; ++c) start_[c + 1] += start_[c];
    items_.resize(start_[cells]);
    std::vector<size_t>& fill = seenStamp_;  // borrowed as the cells' fill marks, reset below
    fill.assign(cells, 0);
    for (size_t i = 0; i < boxes.size(); ++i)
        eachCell(boxes[i], [&](size_t cell) { items_[start_[cell] + fill[cell]++] = i; });
    // Back to one mark per box, all zero; the first lookup raises stamp_ to 1, so no box looks
    // seen.
    seenStamp_.assign(boxes.size(), 0);
}

void ZombieHitIndex::candidates(const eng::Rect& box, std::vector<size_t>& out) const {
    gather(box.getMinX(), box.getMaxX(), box.getMinY(), box.getMaxY(), out);
}

void ZombieHitIndex::candidates(float minX, float maxX, std::vector<size_t>& out) const {
    gather(minX, maxX, -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(), out);
}

void ZombieHitIndex::gather(float minX, float maxX, float minY, float maxY, std::vector<size_t>& out) const {
    out.clear();
    if (x_.count == 0) return;
    // Touching edges count as overlapping, so the ranges are taken inclusive at both ends.
    if (x_.misses(minX, maxX) || y_.misses(minY, maxY)) return;
    // A new stamp makes the marks of earlier lookups stale without clearing them.
    ++stamp_;
    const size_t c0 = x_.of(minX), c1 = x_.of(maxX);
    const size_t r0 = y_.of(minY), r1 = y_.of(maxY);
    for (size_t r = r0; r <= r1; ++r)
        for (size_t c = c0; c <= c1; ++c) {
            const size_t cell = r * x_.count + c;
            for (size_t k = start_[cell]; k < start_[cell + 1]; ++k) {
                const size_t i = items_[k];
                if (seenStamp_[i] == stamp_) continue;
                seenStamp_[i] = stamp_;
                out.push_back(i);
            }
        }
    // The walk goes cell by cell, so a low index may turn up late; sorting restores the order of
    // the list.
    std::sort(out.begin(), out.end());
}
