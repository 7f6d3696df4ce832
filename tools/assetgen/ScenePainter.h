#pragma once

#include "Canvas.h"

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

// Paints the full-screen scenes: battle grounds of each theme, the home and armoury backdrops, the map.
class ScenePainter {
public:
    // Returns false for an unknown scene name.
    bool paint(Canvas& c, const std::string& scene, Colour base) const;
    // The dark laid over a battle scene by night: half-transparent, with the moon, the stars and
    // whatever gives light in that scene shining through.
    void night(Canvas& c, const std::string& scene) const;

private:
    void sky(Canvas& c, Colour top, Colour bottom, float horizon) const;
    void city(Canvas& c) const;
    // The city's towers and lit windows, and its street lamps, in the picture's pixels: the day
    // scene and its night both place them.
    static void cityTowers(float w, float h, const std::function<void(float, float, float, float, int)>& tower,
                           const std::function<void(float, float)>& window);
    static std::vector<Point> cityLamps(float w, float h);
    void desert(Canvas& c) const;
    void snow(Canvas& c) const;
    void forest(Canvas& c) const;
    void home(Canvas& c) const;
    void armoury(Canvas& c) const;
    void map(Canvas& c) const;
    void ground(Canvas& c, float top, Colour near, Colour far) const;
};

}  // namespace assetgen
