#pragma once

#include "Colour.h"

#include <string>
#include <vector>

namespace assetgen {

// A bone of a generated figure; the role tells the animation builder how it moves.
struct FigureBone {
    std::string name;
    std::string parent;
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    std::string role;
    float scale = 1.0f;  // both ways; a big flat picture painted small and shown large
};

// One picture hung on a bone: a slot with one attachment (several parts may share a slot).
struct FigurePart {
    std::string slot;
    std::string attachment;
    std::string bone;
    float x = 0.0f;  // centre of the picture in the bone's space
    float y = 0.0f;
    float width = 10.0f;
    float height = 10.0f;
    std::string shape;  // rect, round, ellipse, star, ring, text, or a symbol the shape painter knows
    Colour fill;
    std::string label;
    bool setup = true;  // the slot shows this attachment in the set-up pose
    float rotation = 0.0f;  // degrees counter-clockwise in the bone's space
};

// Everything the skeleton writer needs about one animated figure.
struct Figure {
    float width = 100.0f;
    float height = 100.0f;
    bool facesLeft = true;
    std::vector<FigureBone> bones;
    std::vector<FigurePart> parts;  // in draw order of their slots
};

}  // namespace assetgen
