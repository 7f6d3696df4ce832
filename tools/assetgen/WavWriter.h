#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// Writes 16-bit PCM mono WAV files.
class WavWriter {
public:
    static bool save(const std::vector<std::int16_t>& samples, int rate, const std::string& path);
};

}  // namespace assetgen
