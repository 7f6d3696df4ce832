/*
 * Finds which pixels of each part still show once the parts drawn after it are known. begin()
 * clears a bitmap of one bit per frame pixel; show() then takes the parts from the last drawn to
 * the first, records a part's open pixels as runs and marks its solid ones in the bitmap.
 * covered() asks the same bitmap about a box, and whole() and runs() give the results by the
 * number show() returned.
 */
#include "sdl/HiddenSpans.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace eng {

bool HiddenSpans::skipCovered = true;

void HiddenSpans::begin(int frameWidth, int frameHeight, std::size_t parts) {
    entries_.clear();
    entries_.reserve(parts);
    runs_.clear();
    // Runs keep frame pixels in 16 bits; a frame past that is drawn whole.
    const bool fits = frameWidth > 0 && frameHeight > 0 && frameWidth <= std::numeric_limits<std::int16_t>::max() &&
                      frameHeight <= std::numeric_limits<std::int16_t>::max();
    const int width = fits ? frameWidth : 0, height = fits ? frameHeight : 0;
    const int tileRows = (height + TILE_ROWS - 1) / TILE_ROWS;
    // width_ starts at -1, so the first call takes this branch. A frame that does not fit counts
    // as 0 by 0, for which covered() says no and show() leaves parts whole.
    if (width != width_ || height != height_) {
        width_ = width;
        height_ = height;
        words_ = (width_ + 63) / 64;
        covered_.assign(static_cast<std::size_t>(words_) * static_cast<std::size_t>(height_), 0);
        tiles_.assign(static_cast<std::size_t>(words_) * static_cast<std::size_t>(tileRows), std::uint8_t{0});
        uncover(0, tileRows);
    } else if (dirtyBottom_ > dirtyTop_) {
        // Only the rows the last draw covered pixels of.
        uncover(dirtyTop_ / TILE_ROWS, (dirtyBottom_ - 1) / TILE_ROWS + 1);
    }
    dirtyTop_ = dirtyBottom_ = 0;
}

// The tile rows [first, end) back to nothing covered but what is past the frame's right edge.
void HiddenSpans::uncover(int first, int end) {
    // A width of 650 takes 11 words, 704 bits, so past = 54 and edge has bits 10 to 63 set; they
    // let the last word reach the all ones tileFull() tests for. past = 0 is split off because
    // shifting 64 bits by 64 is undefined.
    const int past = words_ * 64 - width_;
    const std::uint64_t edge = past > 0 ? ~std::uint64_t{0} << (64 - past) : 0;
    for (int y = first * TILE_ROWS; y < std::min(end * TILE_ROWS, height_); ++y) {
        std::uint64_t* row = covered_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(words_);
        std::fill(row, row + words_, std::uint64_t{0});
        row[words_ - 1] = edge;
    }
    // The block notes must go with the bits, or tileFull() would still report the last draw's
    // blocks as full.
    std::fill(tiles_.begin() + first * words_, tiles_.begin() + end * words_, std::uint8_t{0});
}

bool HiddenSpans::within(const SDL_Rect& box, const SDL_Rect& clip, SDL_Rect& inside) const {
    const SDL_Rect frame{0, 0, width_, height_};
    SDL_Rect area;
    return SDL_IntersectRect(&clip, &frame, &area) && SDL_IntersectRect(&box, &area, &inside);
}

// A box with nothing inside the clip and the frame counts as covered, as none of it would be
// drawn.
bool HiddenSpans::covered(const SDL_Rect& box, const SDL_Rect& clip) {
    if (!skipCovered || width_ == 0) return false;
    SDL_Rect inside;
    return !within(box, clip, inside) || hidden(inside);
}

int HiddenSpans::show(const PixelView& part, int x, int y, const SDL_Rect& clip, bool covers) {
    // Added before any early return, so numbers follow the order of the calls; a fresh entry is
    // already marked whole.
    entries_.emplace_back();
    const int number = static_cast<int>(entries_.size() - 1);
    SDL_Rect box;
    if (!skipCovered || !part.rowSpans || !within(SDL_Rect{x, y, part.width, part.height}, clip, box)) return number;
    Entry& e = entries_.back();
    e.whole = false;
    e.first = static_cast<std::uint32_t>(runs_.size());
    bool whole = true;
    std::int64_t pixels = 0;
    for (int row = box.y; row < box.y + box.h; ++row) {
        const auto r = static_cast<std::size_t>(row - y);
        const int x0 = std::max(box.x, x + part.rowSpans[2 * r]);
        const int x1 = std::min(box.x + box.w, x + part.rowSpans[2 * r + 1]);
        if (x1 <= x0) continue;
        pixels += x1 - x0;
        // Most rows are wholly open or wholly covered: only a row that is neither is walked.
        const Cover seen = coverOf(row, x0, x1);
        if (seen == Cover::All) {
            whole = false;
            continue;
        }
        if (seen == Cover::None) {
            runs_.push_back(Run{static_cast<std::int16_t>(row), static_cast<std::int16_t>(x0), static_cast<std::int16_t>(x1)});
        } else {
            whole = false;
            uncovered(row, x0, x1, runs_);
        }
        // Marking comes after this row's runs are taken, otherwise the part would hide its own
        // solid pixels. Wholly covered rows skip it, having no bit left to set.
        if (!part.solidRuns || !covers) continue;
        const int s0 = std::max(x0, x + part.solidRuns[2 * r]), s1 = std::min(x1, x + part.solidRuns[2 * r + 1]);
        if (s1 > s0) cover(row, s0, s1);
    }
    e.count = static_cast<std::uint32_t>(runs_.size() - e.first);
    std::int64_t shown = 0;
    for (std::size_t i = e.first; !whole && i < runs_.size(); ++i) shown += runs_[i].x1 - runs_[i].x0;
    // Runs are kept when less than three quarters shows: of 1000 pixels, 749 keep them and 750 do
    // not. A wholly hidden part keeps an empty list.
    if (!whole && shown * 4 < pixels * 3) return number;
    // Nothing or little covered: the part blends whole (its solid runs copied rather than
    // blended, which costs less than going round the few pixels covered), and its runs are
    // not kept.
    runs_.resize(e.first);
    // This sets e.first back to 0, so the runs had to be cut off before it.
    e = Entry{};
    return number;
}

// The box must not be empty. Blocks may reach beyond it, so one that is not full proves nothing,
// and the rows are then searched for an uncovered pixel.
bool HiddenSpans::hidden(const SDL_Rect& box) {
    const int x1 = box.x + box.w, y1 = box.y + box.h;
    bool tilesFull = true;
    for (int t = box.y / TILE_ROWS; tilesFull && t <= (y1 - 1) / TILE_ROWS; ++t)
        for (int w = box.x >> 6; tilesFull && w <= (x1 - 1) >> 6; ++w) tilesFull = tileFull(t, w);
    if (tilesFull) return true;
    for (int row = box.y; row < y1; ++row) {
        const std::uint64_t* bits = covered_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(words_);
        if (next(bits, box.x, x1, false) < x1) return false;
    }
    return true;
}

// Only a full block is noted; any other is looked through again next time, as cover() may have
// filled it since.
bool HiddenSpans::tileFull(int t, int w) {
    std::uint8_t& full = tiles_[static_cast<std::size_t>(t * words_ + w)];
    if (full) return true;
    for (int y = t * TILE_ROWS; y < std::min((t + 1) * TILE_ROWS, height_); ++y)
        if (covered_[static_cast<std::size_t>(y * words_ + w)] != ~std::uint64_t{0}) return false;
    full = 1;
    return true;
}

// The pointer goes into runs_, which show() may move and begin() empties, so take it after the
// last show(). A whole part also gives a count of 0: ask whole() first.
std::pair<const HiddenSpans::Run*, std::size_t> HiddenSpans::runs(int part) const {
    const Entry& e = entries_[static_cast<std::size_t>(part)];
    return {runs_.data() + e.first, e.count};
}

HiddenSpans::Cover HiddenSpans::coverOf(int row, int x0, int x1) const {
    const std::uint64_t* bits = covered_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(words_);
    const int first = x0 >> 6, last = (x1 - 1) >> 6;
    // Pixels [70, 75) lie in word 1: `from` has bits 6 and up, `to` bits 0 to 10, together bits 6
    // to 10. x1 must be greater than x0.
    const std::uint64_t from = ~std::uint64_t{0} << (x0 & 63);
    const std::uint64_t to = ~std::uint64_t{0} >> (63 - ((x1 - 1) & 63));
    if (first == last) {
        const std::uint64_t mask = from & to, seen = bits[first] & mask;
        return seen == 0 ? Cover::None : seen == mask ? Cover::All : Cover::Some;
    }
    std::uint64_t any = bits[first] & from, all = bits[first] | ~from;
    for (int w = first + 1; w < last; ++w) any |= bits[w], all &= bits[w];
    any |= bits[last] & to;
    all &= bits[last] | ~to;
    return any == 0 ? Cover::None : all == ~std::uint64_t{0} ? Cover::All : Cover::Some;
}

int HiddenSpans::next(const std::uint64_t* row, int x, int x1, bool set) const {
    if (x >= x1) return x1;
    auto w = static_cast<std::size_t>(x >> 6);
    std::uint64_t bits = (set ? row[w] : ~row[w]) & (~std::uint64_t{0} << (x & 63));
    const auto last = static_cast<std::size_t>((x1 - 1) >> 6);
    while (bits == 0) {
        if (++w > last) return x1;
        bits = set ? row[w] : ~row[w];
    }
    // bits is not zero here, so a lowest set bit exists; in the last word it may lie beyond x1,
    // hence the min.
    return std::min(x1, static_cast<int>(w * 64) + std::countr_zero(bits));
}

void HiddenSpans::uncovered(int row, int x0, int x1, std::vector<Run>& out) const {
    const std::uint64_t* bits = covered_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(words_);
    const auto y = static_cast<std::int16_t>(row);
    // Goes from each open stretch to the covered one after it: with [10, 20) covered, pixels [0,
    // 30) give the runs [0, 10) and [20, 30).
    for (int at = next(bits, x0, x1, false); at < x1;) {
        const int end = next(bits, at, x1, true);
        out.push_back(Run{y, static_cast<std::int16_t>(at), static_cast<std::int16_t>(end)});
        at = next(bits, end, x1, false);
    }
}

void HiddenSpans::cover(int row, int x0, int x1) {
    // The first row since begin() sets both bounds; otherwise the min below would hold the top at
    // 0 and the next begin() would clear more rows than needed.
    if (dirtyBottom_ <= dirtyTop_) dirtyTop_ = row, dirtyBottom_ = row + 1;
    dirtyTop_ = std::min(dirtyTop_, row);
    dirtyBottom_ = std::max(dirtyBottom_, row + 1);
    std::uint64_t* bits = covered_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(words_);
    const int first = x0 >> 6, last = (x1 - 1) >> 6;
    const std::uint64_t from = ~std::uint64_t{0} << (x0 & 63);
    const std::uint64_t to = ~std::uint64_t{0} >> (63 - ((x1 - 1) & 63));
    if (first == last) {
        bits[first] |= from & to;
        return;
    }
    bits[first] |= from;
    std::fill(bits + first + 1, bits + last, ~std::uint64_t{0});
    bits[last] |= to;
}

}  // namespace eng
