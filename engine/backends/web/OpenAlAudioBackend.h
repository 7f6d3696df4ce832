#pragma once
// Sound in the browser through OpenAL, which emscripten plays on Web Audio: effects on their
// own sources, one music source. The generated sounds are PCM WAV files; a file that cannot
// be read plays as silence. The page fetches the music after the game starts, so a piece
// asked for before it arrived starts playing once retryMissing() is called.
#include <map>
#include <memory>
#include <string>

#include "eng/Audio.h"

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
    // Files that were not there now may be: forgets the sounds that could not be read and
    // starts the music that was asked for and not heard (paused, if it was paused since).
    void retryMissing();

private:
    OpenAlAudioBackend(void* device, void* context) : device_(device), context_(context) {}
    // The sound's buffer, read on first use; 0 when the file cannot be read.
    unsigned buffer(const std::string& name, const std::string& path);
    // Frees the sources of effects that have finished playing.
    void reapFinished();
    void freeSource(unsigned id);

    void* device_;
    void* context_;
    std::map<std::string, unsigned> buffers_;
    struct Playing { unsigned source; std::string name; };
    std::map<unsigned, Playing> playing_;  // effect id -> its source
    unsigned musicSource_ = 0, musicBuffer_ = 0;
    std::string musicName_;
    bool musicOn_ = false;
    // The music asked for and not stopped since, and whether it is to play (not paused).
    bool musicWanted_ = false, musicLoops_ = false, musicPaused_ = false;
};

}  // namespace eng
