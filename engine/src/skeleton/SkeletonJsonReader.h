#pragma once
// Reads the skeleton JSON format (bones, slots, region attachments of the skin in use,
// bone and slot timelines). Fields it does not know are ignored.
#include <memory>
#include <string>

#include "skeleton/SkeletonData.h"

namespace eng::skeleton {

class SkeletonJsonReader {
public:
    // Null when the text is no skeleton; `error` then says why.
    static std::shared_ptr<const SkeletonData> read(const std::string& text, float scale,
                                                    std::string& error);
};

}  // namespace eng::skeleton
