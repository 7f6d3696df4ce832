#pragma once
// Screens are laid out for one picture; a window of another shape shows it between margins.
// A screen's background reaches into them: mirrored copies of the picture beside it continue
// its scenery (a road stays a road, a wall a wall), its top and bottom rows drawn out above
// and below it, up to the window's edges, while buttons and the battle's field keep to the
// laid-out picture.
namespace eng {
class Node;
class Sprite;
}

class MarginFill {
public:
    // Puts the eight neighbours under the picture and lets it draw in the margins.
    // Children added to the picture later (a night sky laid on it, a head-up display) draw
    // in the margins too.
    static void mirrorAround(eng::Sprite* picture);
    // The battle's field is lit and its margins lie in shadow: zombies walk in from beyond
    // the picture's edge, and against scenery that went on as bright they would seem cut in
    // two there. Added to the layer at z, over its background and under everything else.
    static void shadeMargins(eng::Node* layer, int z);
};
