#pragma once
// One figure of a battle frame as the camera isolated it: the pixels it covers, as drawn and as
// the same frame shows them with no figure on the field. The layout check judges the two.
#include <string>
#include <vector>

#include "Picture.h"

struct FigurePixels {
    // The value of the "sample" note the camera left on the figure's node, so the check finds
    // it in the dump (its path, its sheet, whether it shows).
    std::string sample;
    std::string figure;        // the figure's own note: its skeleton, or "hero"
    std::vector<Rgb> own;      // the figure's pixels, drawn alone on the field
    std::vector<Rgb> behind;   // the same pixels with no figure there
};
