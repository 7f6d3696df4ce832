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
    width_ = fits ? frameWidth : 0;
    height_ = fits ? frameHeight : 0;
    words_ = (width_ + 63) / 64;
    covered_.assign(static_cast<std::size_t>(words_) * static_cast<std::size_t>(height_), 0);
    const int tileRows = (height_ + TILE_ROWS - 1) / TILE_ROWS;
    tiles_.assign(static_cast<std::size_t>(words_) * static_cast<std::size_t>(tileRows), 0);
    if (!fits) return;
    // What is past the frame's right edge and bottom counts as covered.
    const int past = words_ * 64 - width_;
    const std::uint64_t edge = past > 0 ? ~std::uint64_t{0} << (64 - past) : 0;
    for (int y = 0; y < height_; ++y) covered_[static_cast<std::size_t>(y * words_ + words_ - 1)] = edge;
    for (int t = 0; t < tileRows; ++t) {
        const int rowsIn = std::min(TILE_ROWS, height_ - t * TILE_ROWS);
        for (int w = 0; w < words_; ++w)
            tiles_[static_cast<std::size_t>(t * words_ + w)] =
                static_cast<std::uint16_t>((TILE_ROWS - rowsIn) * 64 + (w == words_ - 1 ? past * rowsIn : 0));
    }
}

bool HiddenSpans::within(const SDL_Rect& box, const SDL_Rect& clip, SDL_Rect& inside) const {
    const SDL_Rect frame{0, 0, width_, height_};
    SDL_Rect area;
    return SDL_IntersectRect(&clip, &frame, &area) && SDL_IntersectRect(&box, &area, &inside);
}

bool HiddenSpans::covered(const SDL_Rect& box, const SDL_Rect& clip) const {
    if (!skipCovered || width_ == 0) return false;
    SDL_Rect inside;
    return !within(box, clip, inside) || hidden(inside);
}

int HiddenSpans::show(const PixelView& part, int x, int y, const SDL_Rect& clip) {
    entries_.emplace_back();
    const int number = static_cast<int>(entries_.size() - 1);
    SDL_Rect box;
    if (!skipCovered || !part.rowSpans || !within(SDL_Rect{x, y, part.width, part.height}, clip, box)) return number;
    Entry& e = entries_.back();
    e.whole = false;
    e.first = static_cast<std::uint32_t>(runs_.size());
    bool whole = true;
    for (int row = box.y; row < box.y + box.h; ++row) {
        const auto r = static_cast<std::size_t>(row - y);
        const int x0 = std::max(box.x, x + part.rowSpans[2 * r]);
        const int x1 = std::min(box.x + box.w, x + part.rowSpans[2 * r + 1]);
        if (x1 <= x0) continue;
        const std::size_t before = runs_.size();
        uncovered(row, x0, x1, runs_);
        if (runs_.size() == before) {
            whole = false;
            continue;
        }
        if (runs_.size() != before + 1 || runs_.back().x0 != x0 || runs_.back().x1 != x1) whole = false;
        if (!part.solidRuns) continue;
        const int s0 = std::max(x0, x + part.solidRuns[2 * r]), s1 = std::min(x1, x + part.solidRuns[2 * r + 1]);
        if (s1 > s0) cover(row, s0, s1);
    }
    e.count = static_cast<std::uint32_t>(runs_.size() - e.first);
    if (!whole) return number;
    // Nothing covered: the part blends whole, and its runs are not kept.
    runs_.resize(e.first);
    e = Entry{};
    return number;
}

bool HiddenSpans::hidden(const SDL_Rect& box) const {
    const int x1 = box.x + box.w, y1 = box.y + box.h;
    bool tilesFull = true;
    for (int t = box.y / TILE_ROWS; tilesFull && t <= (y1 - 1) / TILE_ROWS; ++t)
        for (int w = box.x >> 6; tilesFull && w <= (x1 - 1) >> 6; ++w)
            tilesFull = tiles_[static_cast<std::size_t>(t * words_ + w)] == TILE_PIXELS;
    if (tilesFull) return true;
    for (int row = box.y; row < y1; ++row) {
        const std::uint64_t* bits = covered_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(words_);
        if (next(bits, box.x, x1, false) < x1) return false;
    }
    return true;
}

std::pair<const HiddenSpans::Run*, std::size_t> HiddenSpans::runs(int part) const {
    const Entry& e = entries_[static_cast<std::size_t>(part)];
    return {runs_.data() + e.first, e.count};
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
    return std::min(x1, static_cast<int>(w * 64) + std::countr_zero(bits));
}

void HiddenSpans::uncovered(int row, int x0, int x1, std::vector<Run>& out) const {
    const std::uint64_t* bits = covered_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(words_);
    const auto y = static_cast<std::int16_t>(row);
    for (int at = next(bits, x0, x1, false); at < x1;) {
        const int end = next(bits, at, x1, true);
        out.push_back(Run{y, static_cast<std::int16_t>(at), static_cast<std::int16_t>(end)});
        at = next(bits, end, x1, false);
    }
}

void HiddenSpans::cover(int row, int x0, int x1) {
    std::uint64_t* bits = covered_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(words_);
    std::uint16_t* tiles = tiles_.data() + static_cast<std::size_t>(row / TILE_ROWS) * static_cast<std::size_t>(words_);
    const int first = x0 >> 6, last = (x1 - 1) >> 6;
    for (int w = first; w <= last; ++w) {
        std::uint64_t mask = ~std::uint64_t{0};
        if (w == first) mask &= ~std::uint64_t{0} << (x0 & 63);
        if (w == last) mask &= ~std::uint64_t{0} >> (63 - ((x1 - 1) & 63));
        const std::uint64_t fresh = mask & ~bits[w];
        bits[w] |= fresh;
        tiles[w] = static_cast<std::uint16_t>(tiles[w] + std::popcount(fresh));
    }
}

}  // namespace eng
