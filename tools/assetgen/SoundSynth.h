#pragma once

#include "SoundEntry.h"

#include <cstdint>
#include <vector>

namespace assetgen {

// Makes the placeholder sounds: shots, blasts, thumps, chimes, clicks and short looping tunes.
class SoundSynth {
public:
    static constexpr int kRate = 22050;

    std::vector<std::int16_t> make(const SoundEntry& entry) const;

private:
    std::vector<float> noiseBurst(float seconds, float decay, float lowPass, std::uint32_t seed) const;
    std::vector<float> tone(float seconds, float hz, float decay) const;
    std::vector<float> music(float seconds, bool major, float tempo) const;
};

}  // namespace assetgen
