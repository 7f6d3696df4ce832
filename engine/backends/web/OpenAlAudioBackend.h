#pragma once
// Sound in the browser through OpenAL, which emscripten plays on Web Audio: effects on their
// own sources, decoded whole when first played (SoundSamples); one music source, streamed from
// its OGG Vorbis file in half-second pieces that a timer refills (VorbisStream). A file that
// cannot be read plays as silence.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "eng/Audio.h"
#include "web/VorbisStream.h"

namespace eng {

class OpenAlAudioBackend : public AudioBackend {
public:
    // Null, with one log line, when no audio output can be opened.
    static std::unique_ptr<OpenAlAudioBackend> create();
    ~OpenAlAudioBackend() override;
    OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
    OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

    void playEffect(unsigned id, const std::string& name, const std::string& path, bool loop) override;
    void stopEffect(unsigned id) override;
    void preloadEffect(const std::string& name, const std::string& path) override;
    void unloadEffect(const std::string& name) override;
    void stopAllEffects() override;
    void playMusic(const std::string& name, const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic(bool releaseData) override;
    bool isMusicPlaying() const override { return musicOn_; }

private:
    OpenAlAudioBackend(void* device, void* context) : device_(device), context_(context) {}
    // The sound's buffer, read on first use; 0 when the file cannot be read.
    unsigned buffer(const std::string& name, const std::string& path);
    // Frees the sources of effects that have finished playing.
    void reapFinished();
    void freeSource(unsigned id);
    // Music: decodes the next piece into the buffer and queues it; false at the end.
    bool queuePiece(unsigned buffer);
    // Takes off the pieces played, queues new ones, restarts a starved source.
    void pump();
    static void pumpThunk(void* self);

    static constexpr int STREAM_BUFFERS = 4;
    static constexpr double STREAM_PIECE_SECONDS = 0.5;
    static constexpr double PUMP_MILLISECONDS = 100;
    static constexpr double LONGEST_PRELOAD_SECONDS = 10;

    void* device_;
    void* context_;
    // By file (a sound's takes are files of their own), with the name that loaded it.
    struct Loaded { std::string name; unsigned buffer; };
    std::map<std::string, Loaded> buffers_;
    struct Playing { unsigned source; std::string name; };
    std::map<unsigned, Playing> playing_;  // effect id -> its source
    unsigned musicSource_ = 0, musicBuffer_ = 0;
    std::string musicName_, musicPath_;
    std::unique_ptr<VorbisStream> stream_;
    std::vector<unsigned> streamBuffers_;
    std::vector<int16_t> scratch_;
    long pumpTimer_ = 0;
    bool musicOn_ = false;
};

}  // namespace eng
