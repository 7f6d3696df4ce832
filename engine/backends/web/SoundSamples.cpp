/*
 * Turns the bytes of a sound file into interleaved 16-bit samples. readFile loads the whole file
 * and decode picks a decoder by the leading signature, not by the file's extension. Both decoders
 * fill the result only after their checks pass, so a failure comes back as an empty object.
 */
#include "web/SoundSamples.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

// The decoder's implementation lives in this one file; its header is C and is kept out of the
// rest of the engine.
#include <stb/stb_vorbis.h>

namespace eng {

namespace {

// The top byte is widened first: shifted by 24 as an int, a value of 0x80 or more would reach the
// sign bit.
uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24); }
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

SoundSamples vorbis(const std::vector<unsigned char>& f) {
    SoundSamples s;
    short* out = nullptr;
    int channels = 0, rate = 0;
    const int frames = stb_vorbis_decode_memory(f.data(), static_cast<int>(f.size()), &channels, &rate, &out);
    // Only mono and stereo pass, the two layouts the OpenAL formats in use can take.
    if (frames > 0 && out && (channels == 1 || channels == 2) && rate > 0) {
        s.channels = channels;
        s.rate = rate;
        s.interleaved.assign(out, out + static_cast<size_t>(frames) * static_cast<size_t>(channels));
    }
    // The decoder allocates out with malloc; on failure it may still be null, which free accepts.
    std::free(out);
    return s;
}

SoundSamples wav(const std::vector<unsigned char>& f) {
    SoundSamples s;
    int channels = 0, bits = 0, rate = 0;
    const unsigned char* samples = nullptr;
    uint32_t bytes = 0;
    // Chunks start after the 12-byte RIFF/WAVE header, each with a 4-byte tag and a 4-byte size.
    for (size_t at = 12; at + 8 <= f.size();) {
        uint32_t size = le32(f.data() + at + 4);
        const unsigned char* body = f.data() + at + 8;
        // A size running past the end is cut to what is there, so a truncated file keeps its
        // remaining samples.
        if (size > f.size() - at - 8) size = static_cast<uint32_t>(f.size() - at - 8);
        if (std::memcmp(f.data() + at, "fmt ", 4) == 0 && size >= 16) {
            if (le16(body) != 1) return s;  // PCM only
            channels = le16(body + 2);
            rate = static_cast<int>(le32(body + 4));
            bits = le16(body + 14);
        } else if (std::memcmp(f.data() + at, "data", 4) == 0) {
            samples = body;
            bytes = size;
        }
        // Chunks are padded to even length: a size of 5 advances 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    if (!samples || rate <= 0 || (channels != 1 && channels != 2) || (bits != 8 && bits != 16)) return s;
    s.channels = channels;
    s.rate = rate;
    if (bits == 16) {
        s.interleaved.resize(bytes / 2);
        for (size_t i = 0; i < s.interleaved.size(); ++i)
            s.interleaved[i] = static_cast<int16_t>(le16(samples + 2 * i));
    } else {
        s.interleaved.resize(bytes);
        // 8-bit WAV is unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
        for (size_t i = 0; i < bytes; ++i) s.interleaved[i] = static_cast<int16_t>((samples[i] - 128) << 8);
    }
    return s;
}

}  // namespace

SoundSamples SoundSamples::decode(const std::vector<unsigned char>& f) {
    if (f.size() >= 4 && std::memcmp(f.data(), "OggS", 4) == 0) return vorbis(f);
    if (f.size() >= 12 && std::memcmp(f.data(), "RIFF", 4) == 0 && std::memcmp(f.data() + 8, "WAVE", 4) == 0)
        return wav(f);
    return {};
}

SoundSamples SoundSamples::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decode(bytes);
}

}  // namespace eng
