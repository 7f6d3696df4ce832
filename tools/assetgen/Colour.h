#pragma once

#include <cstdint>
#include <string>

namespace assetgen {

// A straight-alpha RGBA colour; the generator's palette arithmetic works on these.
struct Colour {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;

    // Reads "#rrggbb" or "#rrggbbaa"; anything unreadable gives magenta so it shows.
    static Colour fromHex(const std::string& text);
    // Mixes towards white (amount > 0) or black (amount < 0), amount in -1..1.
    Colour shade(float amount) const;
    Colour withAlpha(std::uint8_t alpha) const { return {r, g, b, alpha}; }
    // Linear blend: t = 0 gives this colour, t = 1 the other.
    Colour mix(const Colour& other, float t) const;
    // "rrggbbaa" as the skeleton format writes colours.
    std::string hex() const;
};

}  // namespace assetgen
