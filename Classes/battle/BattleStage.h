#pragma once
// What the rooms draw into and act on, without the battle layer's other duties: the layer
// itself (children, actions, timers), the field, the hero and the physics world. Handles only:
// the battle layer owns all four and clears a handle when its node goes.
class ArjunLayer;
class GamePlayGridLayer;
class b2World;
namespace eng {
class Node;
}

struct BattleStage {
    eng::Node* layer = nullptr;
    GamePlayGridLayer* grid = nullptr;
    ArjunLayer* hero = nullptr;
    b2World* world = nullptr;
};
