#pragma once
// Sound effects and background music by file name. The sound itself goes to a backend: the
// window build's mixer, or a recorder that keeps every call (headless runs and tests). With
// no audio device the game runs silent.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "eng/History.h"
#include "eng/Random.h"

namespace eng {

// What the audio engine asks of a backend.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Paths are resolved already (empty when the file is missing: play silence). One name
    // may come with a different path from play to play (its variants, see Audio::playEffect);
    // unloading the name frees all of them.
    virtual void playEffect(unsigned id, const std::string& name, const std::string& path, bool loop) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void preloadEffect(const std::string& name, const std::string& path) = 0;
    // Stops every instance of the effect and frees it.
    virtual void unloadEffect(const std::string& name) = 0;
    virtual void stopAllEffects() = 0;
    virtual void playMusic(const std::string& name, const std::string& path, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic(bool releaseData) = 0;
    virtual bool isMusicPlaying() const = 0;
};

// Keeps every call as a line such as "playEffect button.mp3 loop=0"; music state is tracked.
class RecordingAudioBackend : public AudioBackend {
public:
    struct Call {
        std::string what;  // playEffect, stopEffect, preloadEffect, unloadEffect, stopAllEffects,
                           // playMusic, pauseMusic, resumeMusic, stopMusic
        std::string name;
        bool loop = false;
        unsigned id = 0;
    };
    void playEffect(unsigned id, const std::string& name, const std::string& path, bool loop) override;
    void stopEffect(unsigned id) override;
    void preloadEffect(const std::string& name, const std::string& path) override;
    void unloadEffect(const std::string& name) override;
    void stopAllEffects() override;
    void playMusic(const std::string& name, const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic(bool releaseData) override;
    bool isMusicPlaying() const override { return musicPlaying_; }

    const std::vector<Call>& calls() const { return calls_.entries(); }
    void clear() { calls_.clear(); }
    // Names of effects that are playing looped now (started and not stopped or unloaded).
    std::vector<std::string> loopingEffects() const;
    const std::string& currentMusic() const { return music_; }

private:
    History<Call> calls_;
    struct Playing { unsigned id; std::string name; bool loop; };
    std::vector<Playing> playing_;
    std::string music_;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
};

class Audio {
public:
    static Audio& getInstance();
    // Replaces the backend (the engine starts with a recording one).
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }

    // Returns an id for stopEffect. A sound played once may have takes of its own beside it,
    // "NAME-2" to "NAME-4" (as "shot.mp3" has "shot-2.ogg"); each play picks one of them or the
    // sound itself, from a generator seeded with the game's seed, so a seeded run hears the
    // same takes without drawing on the game's own random numbers. Loops keep the sound itself.
    unsigned playEffect(const std::string& name, bool loop = false);
    static constexpr int MAX_VARIANTS = 4;
    void stopEffect(unsigned id);
    void preloadEffect(const std::string& name);
    void unloadEffect(const std::string& name);
    void stopAllEffects();
    void playBackgroundMusic(const std::string& name, bool loop = true);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic(bool releaseData = false);
    bool isBackgroundMusicPlaying() const;

private:
    Audio();
    // The sound's path; empty (logged once per name) when it is missing.
    std::string resolve(const std::string& name);
    // The path of one take of the sound, picked as playEffect says.
    std::string resolveTake(const std::string& name);
    Random takes_;
    uint64_t takesSeeding_ = ~uint64_t{0};
    std::unique_ptr<AudioBackend> backend_;
    unsigned nextId_ = 1;
    std::set<std::string> reportedMissing_;
};

}  // namespace eng
