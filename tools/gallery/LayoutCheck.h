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
// What a rule needs to know beyond the dump comes from the pictures' notes that the art
// generator writes (baked words, arrow directions, opacity) and from notes the game leaves on
// its nodes ("aims", "frame"). docs/gallery.md says more.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Picture.h"

struct LayoutFinding {
    std::string rule;
    std::string node;    // where in the tree, and the text or picture it shows
    std::string detail;  // what is wrong, with the numbers
};

class LayoutCheck {
public:
    // artNotes: the generator's art_notes.json (picture name -> texts, points, pointer, opaque,
    // size).
    explicit LayoutCheck(nlohmann::json artNotes) : artNotes_(std::move(artNotes)) {}
    static LayoutCheck fromAssetRoot(const std::string& assetRoot);

    // frame may be empty: the contrast rule is then skipped.
    std::vector<LayoutFinding> check(const nlohmann::json& dump, const Picture& frame) const;

    static constexpr double MAX_POINTER_MISS_DEGREES = 20.0;
    static constexpr double MIN_CONTRAST = 3.0;
    // A pointer may stand this many of its own sizes from what it aims at.
    static constexpr double MAX_POINTER_GAP = 1.0;
    static constexpr double MIN_LETTER_PIXELS = 12.0;
    static constexpr double MIN_TOUCH_PIXELS = 40.0;
    // Of a label's letters, the share a picture over them may hide.
    static constexpr double MAX_COVERED_SHARE = 0.25;

private:
    nlohmann::json artNotes_;
};

std::string describe(const LayoutFinding& finding);
