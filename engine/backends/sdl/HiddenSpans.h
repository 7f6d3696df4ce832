#pragma once
// For the software frame: which pixels of a draw's kept parts a later part paints over with
// solid pixels. A crowd covers the street many times over, most of it the zombies' solid
// bodies painted over the zombies and shadows behind them; a pixel that a later solid pixel
// replaces ends the same whatever was blended there first, so it need not be blended at all.
// The draw's parts are looked at from the last to the first: of each row, the pixels no later
// part covers are the ones to blend, and the row's run of solid pixels then covers them for
// the parts before it; a part wholly covered is not even made. Only untinted parts cover: a
// tinted solid pixel does not simply replace the frame's.
#include <SDL.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "sdl/FrameBlitter.h"

namespace eng {

class HiddenSpans {
public:
    // Pixels [x0, x1) of frame row y to blend.
    struct Run {
        std::int16_t y, x0, x1;
    };
    // False draws every part whole: for the tests, which compare both.
    static bool skipCovered;

    // A new draw into a frame of this size, of about `parts` parts. They are then looked at
    // from the last drawn to the first.
    void begin(int frameWidth, int frameHeight, std::size_t parts);
    // Whether the parts looked at so far cover every pixel of the box within the clip (a part
    // there need not be made at all).
    bool covered(const SDL_Rect& box, const SDL_Rect& clip);
    // The next part back (with its row spans and solid runs), to blend untinted with its top
    // left corner at (x, y) inside the clip: what of it shows is worked out, and its solid
    // runs cover what is under them (unless `covers` is false: nothing drawn before it is
    // asked about, as of the frame's background). Its number for whole() and runs().
    int show(const PixelView& part, int x, int y, const SDL_Rect& clip, bool covers = true);
    // Nothing or little of the part is covered: it blends as it always would.
    bool whole(int part) const { return entries_[static_cast<std::size_t>(part)].whole; }
    // Otherwise the runs of it to blend (none when it is hidden entirely), top row first.
    std::pair<const Run*, std::size_t> runs(int part) const;

private:
    struct Entry {
        std::uint32_t first = 0, count = 0;
        bool whole = true;
    };
    // The box within the clip and the frame; false when nothing is left of it.
    bool within(const SDL_Rect& box, const SDL_Rect& clip, SDL_Rect& inside) const;
    // Every pixel of the box (frame pixels, within the frame) covered.
    bool hidden(const SDL_Rect& box);
    // Whether every pixel of the block (tile row t, word w) is covered, noting it when so.
    bool tileFull(int t, int w);
    enum class Cover { None, Some, All };
    // How much of pixels [x0, x1) of the row the parts looked at so far cover.
    Cover coverOf(int row, int x0, int x1) const;
    // Pixels [x0, x1) of the row that no part looked at so far covers, appended to `out`.
    void uncovered(int row, int x0, int x1, std::vector<Run>& out) const;
    void cover(int row, int x0, int x1);
    void uncover(int firstTileRow, int endTileRow);
    // The first pixel from x (before x1) whose bit is `set`; x1 when there is none.
    int next(const std::uint64_t* row, int x, int x1, bool set) const;

    std::vector<Entry> entries_;
    // A bit a frame pixel, set where a part looked at so far covers it: rows of `words_`
    // words (the bits past the frame's right edge set).
    std::vector<std::uint64_t> covered_;
    int words_ = 0;
    // Blocks of one word across and TILE_ROWS down found wholly covered, so that a part deep
    // in the crowd is found hidden without going through its rows again and again (only
    // parts drawn earlier are looked at later, and covered pixels stay covered).
    static constexpr int TILE_ROWS = 16;
    std::vector<std::uint8_t> tiles_;
    std::vector<Run> runs_;
    int width_ = -1, height_ = -1;
    int dirtyTop_ = 0, dirtyBottom_ = 0;  // the rows covered since begin()
};

}  // namespace eng
