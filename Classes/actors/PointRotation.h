#pragma once
// Turning a point about another, counter-clockwise for positive degrees (the maths sense, as
// aiming angles are measured).
#include <cmath>

#include "eng/Geometry.h"

inline eng::Vec2 rotatePointAbout(const eng::Vec2& point, const eng::Vec2& pivot, float degrees) {
    const float radians = degrees * 3.14159265358979f / 180.f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const eng::Vec2 d = point - pivot;
    return eng::Vec2(pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c);
}
