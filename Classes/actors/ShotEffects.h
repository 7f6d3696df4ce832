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
    // A spark on what was hit, `size` across.
    static void hitSpark(eng::Node* target, const eng::Vec2& at, float size);
    // A shell of ice over a figure standing at `foot`, as big as `box`; the caller removes it.
    static eng::Sprite* iceCrust(eng::Node* target, const eng::Vec2& foot, const eng::Size& box);
    // The width and height a skeleton file declares for its figure, in its own units (read
    // once per file); zero when it cannot be read.
    static eng::Size figureSize(const std::string& skeleton);

    static constexpr float FLASH_SECONDS = 0.08f;
    static constexpr float SPARK_SECONDS = 0.15f;
};
