#pragma once
// What the defeat and victory pictures share: the full-height background and the two amount
// labels placed in its own coordinates.
#include <string>

#include "eng/Label.h"
#include "eng/Sprite.h"

class ResultPictureLayout {
public:
    // The picture scaled to the visible height, its board centred on the screen.
    static eng::RefPtr<eng::Sprite> makeBackground(const std::string& image);
    // Where the board's middle lies right of the picture's, as a share of its width.
    static constexpr float BOARD_OFFSET = 0.1f;
    // "%d" of the amount at (1.85 x H, heightFraction x H) of the background.
    static eng::Label* addAmountLabel(eng::Sprite* background, int amount, float heightFraction);
    // What an amount is, right-aligned just left of it.
    static eng::Label* addCaption(eng::Sprite* background, const std::string& caption, float heightFraction);
};
