#pragma once
// A broad phase for the projectile pass: the zombies' boxes bucketed into a grid of cells by
// x and by y, so that each projectile is tested only against the zombies that stand where it
// is (a shot flying over the crowd meets empty cells, not the whole column).
#include <cstddef>
#include <vector>

#include "eng/Geometry.h"

class ZombieHitIndex {
public:
    // Cells of about the given size between the boxes' extremes.
    void build(const std::vector<eng::Rect>& boxes, float cellSize);
    // Indices of the boxes that may overlap the box, ascending, each once.
    void candidates(const eng::Rect& box, std::vector<size_t>& out) const;
    // The same for an x range at any height.
    void candidates(float minX, float maxX, std::vector<size_t>& out) const;

private:
    // One direction of the grid: where it starts, the cell size and how many cells.
    struct Axis {
        float min = 0.f, cell = 1.f;
        size_t count = 0;
        void fit(float lo, float hi, float cellSize, size_t maxCells);
        size_t of(float v) const;
        bool misses(float lo, float hi) const { return hi < min || lo > min + cell * static_cast<float>(count); }
    };
    void gather(float minX, float maxX, float minY, float maxY, std::vector<size_t>& out) const;

    Axis x_, y_;
    // The cells row by row: cell c holds items_[start_[c] .. start_[c + 1]).
    std::vector<size_t> start_;
    std::vector<size_t> items_;
    mutable std::vector<size_t> seenStamp_;
    mutable size_t stamp_ = 0;
};
