#pragma once

#include "SkeletonEntry.h"
#include "TextRenderer.h"

#include <string>

namespace assetgen {

// Writes NAME.json, NAME.atlas and the page NAME.png of one skeleton entry into a folder.
class SkeletonWriter {
public:
    explicit SkeletonWriter(const TextRenderer& text) : text_(text) {}

    // False when a file cannot be written or the figure lacks an animation or bone the entry asks for.
    bool write(const SkeletonEntry& entry, const std::string& folder, std::string& error) const;

private:
    const TextRenderer& text_;
};

}  // namespace assetgen
