#pragma once
// What the rooms report up to the battle layer, which decides what follows from each (the
// order of a kill's consequences, the win, the loss). A report is handled at once, inside the
// call that made it: a kill changes the field the rest of the same projectile pass or blast
// sees, and the random draws of its gold and gore come before the next hit's.
#include "eng/Geometry.h"

class PowerUpMenuItem;
class ZombieLayer;

// A zombie died: which one, its tag and kind, and where it stood in the field.
struct ZombieKill {
    ZombieLayer* zombie = nullptr;
    int tag = 0;
    int kind = 0;
    eng::Vec2 place;
    eng::Size size;  // of its bounding box

    static ZombieKill of(ZombieLayer* zombie);
};

class BattleFacts {
public:
    virtual void onKill(const ZombieKill& kill) = 0;
    // A zombie's blow or shot reached the hero.
    virtual void onHeroHurt(int damage) = 0;
    // Too many innocents died.
    virtual void onInnocentsLost() = 0;
    // The bonus coin landed and may be tapped.
    virtual void onCoinLanded() = 0;
    // The player tapped a coin for the first time ever.
    virtual void onFirstCoinCollected() = 0;
    // The victory bag landed and may be tapped.
    virtual void onBagLanded() = 0;
    virtual void onBagCollected() = 0;
    virtual void onPowerUpTapped(PowerUpMenuItem* button) = 0;

protected:
    ~BattleFacts() = default;
};
