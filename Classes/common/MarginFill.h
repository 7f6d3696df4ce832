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
    // Zombies walk in from beyond the picture's right edge; where the scenery goes on past it
    // that edge would cut them in two. A shade falls over it instead: clear inside, darkening
    // to the edge and dimming the margin beyond, so they come out of the dark. Added to the
    // layer at z, over what walks in and under the buttons.
    static void shadeRightEdge(eng::Node* layer, int z);
};
