#pragma once
// Reads a scene dump, and the picture of the same frame where pixels are needed, and names
// the nodes that a player would see as broken:
//   text-overlap    visible texts over each other or over words baked into a picture
//   text-cut        text running out of its frame, a scrolling view or the screen
//   text-wrap       text wrapped though one line fits its frame, or a word split in two
//   touch-overlap   buttons whose touch areas overlap
//   pointer-miss    a pointer aimed more than 20 degrees away from the node it points at, or
//                   a pointer that does not say what it aims at
//   contrast        text against the pixels under it below 3:1
//   pointer-far     a pointer standing further from its target than its own size
//   text-small      letters under 12 pixels tall on the picture
//   touch-small     a button under 40 pixels across on the picture
//   text-covered    a picture drawn over a label's letters
//   figure-contrast by night, a figure on the field below 3:1 against what lies behind it
// What a rule needs to know beyond the dump comes from the pictures' notes that the art
// generator writes (baked words, arrow directions, opacity) and from notes the game leaves on
// its nodes ("aims", "frame"). docs/gallery.md says more.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FigurePixels.h"
#include "Picture.h"

struct LayoutFinding {
    std::string rule;
    std::string node;    // where in the tree, and the text or picture it shows
    std::string detail;  // what is wrong, with the numbers
};

// How one figure of a frame stands out: the median luminance of its own pixels against the
// median of the same pixels with no figure there.
struct FigureContrast {
    std::string node;    // where in the tree
    std::string figure;  // its skeleton, or "hero"
    double ratio = 0;
    size_t pixels = 0;
};

class LayoutCheck {
public:
    // artNotes: the generator's art_notes.json (picture name -> texts, points, pointer, opaque,
    // size).
    explicit LayoutCheck(nlohmann::json artNotes) : artNotes_(std::move(artNotes)) {}
    static LayoutCheck fromAssetRoot(const std::string& assetRoot);

    // frame may be empty: the contrast rule is then skipped. figures: the frame's figures as
    // the camera isolated them (none: the figure rule has nothing to judge).
    std::vector<LayoutFinding> check(const nlohmann::json& dump, const Picture& frame,
                                     const std::vector<FigurePixels>& figures = {}) const;
    // The contrast of every figure a player must pick out now: shown, on the top sheet (not
    // under a dimming cover), with enough of it on the screen to judge.
    std::vector<FigureContrast> figureContrasts(const nlohmann::json& dump, const std::vector<FigurePixels>& figures) const;

    static constexpr double MAX_POINTER_MISS_DEGREES = 20.0;
    static constexpr double MIN_CONTRAST = 3.0;
    // A pointer may stand this many of its own sizes from what it aims at.
    static constexpr double MAX_POINTER_GAP = 1.0;
    static constexpr double MIN_LETTER_PIXELS = 12.0;
    static constexpr double MIN_TOUCH_PIXELS = 40.0;
    // Of a label's letters, the share a picture over them may hide.
    static constexpr double MAX_COVERED_SHARE = 0.25;
    // Fewer pixels than this of a figure show (it walks in at the edge): nothing to judge yet.
    static constexpr size_t MIN_FIGURE_PIXELS = 60;

private:
    nlohmann::json artNotes_;
};

std::string describe(const LayoutFinding& finding);
