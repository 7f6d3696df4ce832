#pragma once

#include "Canvas.h"
#include "TextRenderer.h"

#include <string>

namespace assetgen {

// Draws the game's small symbols (guns, bombs, coins, arrows, gore...) into a box of a canvas.
class ShapePainter {
public:
    explicit ShapePainter(const TextRenderer& text) : text_(text) {}

    // Returns false when the shape name is unknown (nothing is drawn then).
    bool draw(Canvas& c, const std::string& shape, float x, float y, float w, float h, Colour colour,
              const std::string& label = {}) const;
    // How many times as long as tall the named weapon is drawn best.
    static float gunAspect(const std::string& weapon);
    // A side view of the named weapon, muzzle to the right.
    void gun(Canvas& c, const std::string& weapon, float x, float y, float w, float h, Colour colour) const;
    // A commando's face: skin, helmet or hair in the commando's colour.
    void face(Canvas& c, const std::string& hero, float x, float y, float w, float h, Colour colour) const;

private:
    void bomb(Canvas& c, float x, float y, float w, float h, Colour colour) const;
    void flask(Canvas& c, float x, float y, float w, float h, Colour colour) const;
    void rocket(Canvas& c, float x, float y, float w, float h, Colour colour) const;
    void coin(Canvas& c, float x, float y, float w, float h, Colour colour) const;
    void gem(Canvas& c, float x, float y, float w, float h, Colour colour) const;
    void star(Canvas& c, float x, float y, float w, float h, Colour colour) const;
    void arrow(Canvas& c, float x, float y, float w, float h, Colour colour, int direction) const;
    void speaker(Canvas& c, float x, float y, float w, float h, Colour colour, bool on) const;
    void lock(Canvas& c, float x, float y, float w, float h, Colour colour) const;
    void gore(Canvas& c, const std::string& shape, float x, float y, float w, float h, Colour colour) const;

    const TextRenderer& text_;
};

}  // namespace assetgen
