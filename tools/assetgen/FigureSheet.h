#pragma once

#include "Manifest.h"
#include "TextRenderer.h"

#include <string>

namespace assetgen {

// Lays every zombie kind, the commando and the girl side by side in their idle pose at one
// height: a figure sheet in colour and a silhouette sheet in black on white, so a reader can
// judge whether the kinds are told apart by shape alone. Prints the silhouettes' pairwise
// overlap (intersection over union), highest first.
class FigureSheet {
public:
    // Reads the written skeletons from skeletonDir; writes figures.png and silhouettes.png
    // into outDir. Returns the number of zombie pairs whose overlap is above the limit.
    static int write(const Manifest& manifest, const std::string& skeletonDir, const std::string& outDir,
                     const TextRenderer& text, float limit);
};

}  // namespace assetgen
