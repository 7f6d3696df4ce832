/*
 * Converts colours between hex text and bytes and does the arithmetic for lightening, darkening
 * and mixing. Results of that arithmetic pass through one rounding helper, which clamps before
 * adding a half so that 255 cannot wrap to 0.
 */
#include "Colour.h"

#include <algorithm>
#include <cstdio>

namespace assetgen {

namespace {
std::uint8_t channel(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }
}  // namespace

Colour Colour::fromHex(const std::string& text) {
    std::string digits = text.starts_with('#') ? text.substr(1) : text;
    if (digits.size() != 6 && digits.size() != 8) return {255, 0, 255, 255};
    unsigned value = 0;
    try {
        value = static_cast<unsigned>(std::stoul(digits, nullptr, 16));
    } catch (...) {
        return {255, 0, 255, 255};
    }
    // Six digits are moved up to make room for an opaque alpha: ff8000 becomes ff8000ff, which
    // splits into 255, 128, 0, 255.
    if (digits.size() == 6) value = (value << 8) | 0xffu;
    return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
            static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

Colour Colour::shade(float amount) const {
    const float target = amount > 0 ? 255.0f : 0.0f;
    // Alpha is left alone. For example, -0.25 takes a channel of 200 to 150.
    const float t = std::clamp(amount < 0 ? -amount : amount, 0.0f, 1.0f);
    return {channel(r + (target - r) * t), channel(g + (target - g) * t), channel(b + (target - b) * t), a};
}

Colour Colour::mix(const Colour& other, float t) const {
    return {channel(r + (other.r - r) * t), channel(g + (other.g - g) * t), channel(b + (other.b - b) * t),
            channel(a + (other.a - a) * t)};
}

std::string Colour::hex() const {
    // Eight digits and the closing zero.
    char buffer[9];
    std::snprintf(buffer, sizeof buffer, "%02x%02x%02x%02x", r, g, b, a);
    return buffer;
}

}  // namespace assetgen
