#pragma once

#include "Canvas.h"

#include <string>

namespace assetgen {

// Paints the full-screen scenes: battle grounds of each theme, the home and armoury backdrops, the map.
class ScenePainter {
public:
    // Returns false for an unknown scene name.
    bool paint(Canvas& c, const std::string& scene, Colour base) const;

private:
    void sky(Canvas& c, Colour top, Colour bottom, float horizon) const;
    void city(Canvas& c) const;
    void desert(Canvas& c) const;
    void snow(Canvas& c) const;
    void forest(Canvas& c) const;
    void home(Canvas& c) const;
    void armoury(Canvas& c) const;
    void map(Canvas& c) const;
    void ground(Canvas& c, float top, Colour near, Colour far) const;
};

}  // namespace assetgen
