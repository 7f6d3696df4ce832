#pragma once
// Sound through SDL2_mixer: effects on mixer channels, one music stream.
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "eng/Audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

class MixerAudioBackend : public AudioBackend {
public:
    // Null, with one log line, when no audio device can be opened.
    static std::unique_ptr<MixerAudioBackend> create();
    ~MixerAudioBackend() override;

    void playEffect(unsigned id, const std::string& name, const std::string& path, bool loop) override;
    void stopEffect(unsigned id) override;
    void preloadEffect(const std::string& name, const std::string& path) override;
    void unloadEffect(const std::string& name) override;
    void stopAllEffects() override;
    void playMusic(const std::string& name, const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic(bool releaseData) override;
    bool isMusicPlaying() const override;

private:
    MixerAudioBackend() = default;
    Mix_Chunk* chunk(const std::string& name, const std::string& path);
    void freeMusic();

    // By file (a sound's takes are files of their own), with the name that loaded it; a file
    // that could not be read is kept as null so it is not tried again.
    struct Loaded { std::string name; Mix_Chunk* chunk; };
    std::map<std::string, Loaded> chunks_;
    std::map<unsigned, std::pair<int, Mix_Chunk*>> playing_;  // effect id -> channel, sound
    Mix_Music* music_ = nullptr;
    std::string musicName_;
    bool musicOn_ = false;  // started and neither paused nor stopped
    bool musicLoops_ = false;
};

}  // namespace eng
