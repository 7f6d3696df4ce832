#pragma once
// Screens are laid out for one picture; a window of another shape shows it between margins.
// A screen's background reaches into them: mirrored copies of the picture on every side
// continue its scenery (a road stays a road, a wall a wall) up to the window's edges, while
// buttons and the battle's field keep to the laid-out picture.
namespace eng {
class Sprite;
}

class MarginFill {
public:
    // Puts the eight mirrored neighbours under the picture and lets it draw in the margins.
    // Children added to the picture later (a night sky laid on it, a head-up display) draw
    // in the margins too.
    static void mirrorAround(eng::Sprite* picture);
};
