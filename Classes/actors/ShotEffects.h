#pragma once
// The battle's short-lived flashes: fire at the muzzle of every shot, a spark where a shot
// hits, ice round a frozen zombie. Each is a picture that pops up and goes by itself.
#include <string>

#include "eng/Node.h"
#include "eng/Sprite.h"

class ShotEffects {
public:
    // At the muzzle, turned as the shot flies (rotation in the node's degrees), `size` wide.
    static void muzzleFlash(eng::Node* layer, const eng::Vec2& at, float rotation, float size);
    // A spark on what was hit (at, in its space), `size` across, drawn on its parent over the
    // hit flash when it has one.
    static void hitSpark(eng::Node* target, const eng::Vec2& at, float size);
    // A shell of ice over a figure standing at `foot`, as big as `box`; the caller removes it.
    static eng::Sprite* iceCrust(eng::Node* target, const eng::Vec2& foot, const eng::Size& box);
    // The width and height a skeleton file declares for its figure, in its own units (read
    // once per file); zero when it cannot be read.
    static eng::Size figureSize(const std::string& skeleton);

    static constexpr float FLASH_SECONDS = 0.08f;
    // The field draws the hit's red flash at z 12, over every walking figure.
    static constexpr int OVER_HIT_FLASH_Z = 13;
    // Long enough to be seen at a glance (nine frames went by unseen).
    static constexpr float SPARK_SECONDS = 0.25f;
};
