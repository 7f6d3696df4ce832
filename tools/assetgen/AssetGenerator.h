#pragma once

#include "Manifest.h"

#include <string>

namespace assetgen {

// Generates every asset of the manifest into an output folder and reports what failed.
class AssetGenerator {
public:
    AssetGenerator(std::string outDir, std::string fontPath) : outDir_(std::move(outDir)), fontPath_(std::move(fontPath)) {}

    // Beside the pictures: per picture name, its baked words, arrow direction and opacity.
    static constexpr const char* ART_NOTES_FILE = "art_notes.json";

    // Returns the number of assets that could not be made (0 on success).
    int run(const Manifest& manifest) const;

    // Where a picture's name lands: its folder, its stem and PNG. (The sounds are rendered
    // by tools/sound from the same manifest.)
    static std::string imagePath(const std::string& root, const ImageEntry& entry);

private:
    std::string outDir_;
    std::string fontPath_;
};

}  // namespace assetgen
