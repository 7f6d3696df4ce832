#pragma once

#include "FigurePoser.h"
#include "SkeletonEntry.h"
#include "TextRenderer.h"

#include <string>

namespace assetgen {

// Writes NAME.json, NAME.atlas and the page NAME.png of one skeleton entry into a folder.
class SkeletonWriter {
public:
    // The poser lends already written figures to the title pictures; it may be null.
    SkeletonWriter(const TextRenderer& text, const FigurePoser* poser) : text_(text), poser_(poser) {}

    // False when a file cannot be written or the figure lacks an animation or bone the entry asks for.
    bool write(const SkeletonEntry& entry, const std::string& folder, std::string& error) const;

private:
    const TextRenderer& text_;
    const FigurePoser* poser_;
};

}  // namespace assetgen
