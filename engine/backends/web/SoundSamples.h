#pragma once
// A sound file's samples as 16-bit PCM, for the browser's OpenAL, which takes no compressed
// data: OGG Vorbis (what the game ships) through stb_vorbis, PCM WAV read directly.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct SoundSamples {
    int channels = 0;
    int rate = 0;
    std::vector<int16_t> interleaved;

    // Empty (channels 0) when the bytes are neither OGG Vorbis nor 8/16-bit PCM WAV.
    static SoundSamples decode(const std::vector<unsigned char>& bytes);
    static SoundSamples readFile(const std::string& path);
    bool empty() const { return channels == 0 || interleaved.empty(); }
};

}  // namespace eng
