#pragma once

#include "Canvas.h"

#include <string>
#include <vector>

namespace assetgen {

// The seven guns of the armoury in side view, muzzle to the right: each built from its own
// pieces (slide, receiver, barrel, stock, grip, magazine, scope, drum or tube) in metal,
// wood, polymer or gold, each piece shaded top to bottom and edged in ink so the gun reads on
// a dark card and at a slot's size. The dearer the gun, the bigger and busier it is drawn.
class GunPainter {
public:
    // How many times as long as tall the weapon is drawn best.
    static float aspect(const std::string& weapon);
    // 1 for the free pistol up to 7 for the rocket launcher: the order of their prices.
    static int rank(const std::string& weapon);
    // Paints the weapon into the box; an unknown name gets the pistol.
    void paint(Canvas& c, const std::string& weapon, float x, float y, float w, float h) const;

private:
    struct Pen;
    void pistol(Pen& p) const;
    void goldRevolver(Pen& p) const;
    void rifle(Pen& p) const;
    void shotgun(Pen& p) const;
    void launcher(Pen& p) const;
    void sniper(Pen& p) const;
    void bazooka(Pen& p) const;
};

}  // namespace assetgen
