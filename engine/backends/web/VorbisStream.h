#pragma once
// An OGG Vorbis file decoded a piece at a time, for music: a 96 s track decoded whole would
// hold 17 MB of samples (twice that once Web Audio has it as floats) and stall the frame it
// is read in; streamed, a few half-second pieces are in memory at once.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct stb_vorbis;

namespace eng {

class VorbisStream {
public:
    // Null when the file cannot be read or is not OGG Vorbis.
    static std::unique_ptr<VorbisStream> open(const std::string& path, bool loop);
    ~VorbisStream();
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    int channels() const { return channels_; }
    int rate() const { return rate_; }
    double seconds() const;
    // Decodes up to `frames` frames into `out` (interleaved), going on from the start after
    // the end when looping, without a gap. Returns the frames written; 0 once a stream that
    // does not loop has ended.
    size_t read(int16_t* out, size_t frames);

private:
    VorbisStream() = default;
    std::vector<unsigned char> bytes_;
    stb_vorbis* vorbis_ = nullptr;
    int channels_ = 0, rate_ = 0;
    bool loop_ = false;
};

}  // namespace eng
