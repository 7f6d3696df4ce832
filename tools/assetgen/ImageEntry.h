#pragma once

#include <string>

namespace assetgen {

// One picture of the manifest: where it goes, how big, and what it shows.
struct ImageEntry {
    std::string name;
    std::string folder;
    int width = 64;
    int height = 64;
    std::string kind;
    std::string colour;
    std::string label;
    std::string shape;
    std::string scene;
    std::string gun;
    std::string hero;
    int packs = 0;
    int day = 0;
    bool pressed = false;
    bool glow = false;
    bool opaque = false;
    bool dim = false;
    bool filled = false;
    bool caption = false;
    bool slots = false;
    // A light panel on a card where a dark label (a description) is written.
    bool textPanel = false;
    // Fractions of the height left clear at the top and the bottom of a board, where the
    // game tucks plates, tabs and dots half behind it.
    float insetTop = 0.f;
    float insetBottom = 0.f;
    // Transparent margins round what is painted (left and right, top and bottom, and more on
    // the left), so that a picture the game places or scales as it must still shows its
    // drawing where it belongs: a highlight placed off its card's middle, a badge scaled up.
    int padX = 0;
    int padY = 0;
    int padLeft = 0;
    // A frame's line in pixels (0: in proportion to its size); a highlight laid over a card's
    // edge keeps thin so the card's own words show through.
    int border = 0;
    // A picture the game turns towards something to show the player where to tap; each
    // node showing it must say what it aims at, so the layout check can measure the aim.
    bool pointer = false;
};

}  // namespace assetgen
