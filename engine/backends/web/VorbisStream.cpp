/*
 * Keeps a whole compressed file in memory and decodes it to interleaved 16-bit samples on request.
 * Opening accepts mono or stereo only, and each read moves the one decoder position that
 * successive reads share.
 */
#include "web/VorbisStream.h"

#include <fstream>
#include <iterator>

// The decoder itself is compiled once, in SoundSamples.cpp.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace eng {

std::unique_ptr<VorbisStream> VorbisStream::open(const std::string& path, bool loop) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::unique_ptr<VorbisStream> s(new VorbisStream());
    s->bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    int error = 0;
    // The decoder reads straight from bytes_ and keeps no copy, so that vector must stay unchanged
    // until the destructor closes the decoder.
    s->vorbis_ = stb_vorbis_open_memory(s->bytes_.data(), static_cast<int>(s->bytes_.size()), &error, nullptr);
    if (!s->vorbis_) return nullptr;
    const stb_vorbis_info info = stb_vorbis_get_info(s->vorbis_);
    if ((info.channels != 1 && info.channels != 2) || info.sample_rate == 0) return nullptr;
    s->channels_ = info.channels;
    s->rate_ = static_cast<int>(info.sample_rate);
    s->loop_ = loop;
    return s;
}

VorbisStream::~VorbisStream() {
    if (vorbis_) stb_vorbis_close(vorbis_);
}

double VorbisStream::seconds() const {
    return static_cast<double>(stb_vorbis_stream_length_in_samples(vorbis_)) / rate_;
}

size_t VorbisStream::read(int16_t* out, size_t frames) {
    size_t done = 0;
    bool restarted = false;
    while (done < frames) {
        // The size argument counts samples but the result counts frames: in stereo, with 400 of
        // 1000 frames done, it writes from out + 800 with room for 1200.
        const int got = stb_vorbis_get_samples_short_interleaved(
            vorbis_, channels_, out + done * channels_, static_cast<int>((frames - done) * channels_));
        if (got > 0) {
            done += static_cast<size_t>(got);
            restarted = false;
            continue;
        }
        // At the end: round again, unless this is not a loop or the file gives nothing at all.
        if (!loop_ || restarted || !stb_vorbis_seek_start(vorbis_)) break;
        // Two empty reads with only a rewind between them end the loop, which would otherwise spin
        // forever.
        restarted = true;
    }
    return done;
}

}  // namespace eng
