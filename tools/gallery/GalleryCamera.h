#pragma once
// Reaches one gallery state in a fresh headless game (the same launch as the program) and
// takes its picture and its scene dump.
#include <string>

#include <nlohmann/json.hpp>

#include "FigurePixels.h"
#include "GalleryState.h"

struct GalleryShot {
    nlohmann::json dump;      // the scene dump at the end of the steps
    std::string picturePath;  // the PNG written
    std::string error;        // empty when every step could be taken
    // Every figure on the field (zombies, the girl, the hero), each isolated in the same frame.
    std::vector<FigurePixels> figures;
};

class GalleryCamera {
public:
    explicit GalleryCamera(std::string assetRoot) : assetRoot_(std::move(assetRoot)) {}

    GalleryShot shoot(const GalleryState& state, ScreenSize size, const std::string& picturePath) const;

private:
    std::string assetRoot_;
};
