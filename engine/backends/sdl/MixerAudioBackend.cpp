#include "sdl/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "eng/Log.h"

namespace eng {

namespace {
constexpr int CHANNELS = 32;
// About half a minute of a compressed sound; the longest effect, the victory tune, is 16 s.
constexpr std::uintmax_t PRELOAD_LIMIT_BYTES = 512 * 1024;
}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::create() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // The audio subsystem is left up: shutting it down unloads the sound libraries, and
        // the leak checker could no longer tell their allocations from ours.
        logWarning("Audio: no audio device (%s); the game runs silent", Mix_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    // One sound more than this finds no free channel, and playEffect then drops it.
    Mix_AllocateChannels(CHANNELS);
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend());
}

MixerAudioBackend::~MixerAudioBackend() {
    Mix_HaltChannel(-1);
    freeMusic();
    for (auto& entry : chunks_) {
        if (entry.second.chunk) Mix_FreeChunk(entry.second.chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioBackend::chunk(const std::string& name, const std::string& path) {
    if (path.empty()) return nullptr;
    auto found = chunks_.find(path);
    if (found != chunks_.end()) return found->second.chunk;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) logWarning("Audio: cannot read '%s': %s", path.c_str(), Mix_GetError());
    chunks_[path] = {name, c};
    return c;
}

void MixerAudioBackend::playEffect(unsigned id, const std::string& name, const std::string& path, bool loop) {
    Mix_Chunk* c = chunk(name, path);
    if (!c) return;
    // The count here is of repeats after the first pass: 0 plays once, -1 repeats without end.
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel >= 0) playing_[id] = {channel, c};
}

void MixerAudioBackend::stopEffect(unsigned id) {
    auto found = playing_.find(id);
    if (found == playing_.end()) return;
    auto [channel, c] = found->second;
    // The channel may have been handed to another sound since.
    if (Mix_GetChunk(channel) == c) Mix_HaltChannel(channel);
    playing_.erase(found);
}

void MixerAudioBackend::preloadEffect(const std::string& name, const std::string& path) {
    // A mixer chunk is the whole sound decoded: a music-length file preloaded as an effect
    // (the battle preloads its own music track so) would sit in memory as tens of megabytes
    // of samples that never play. Those are decoded on their first play instead.
    std::error_code error;
    const auto bytes = std::filesystem::file_size(path, error);
    if (!error && bytes > PRELOAD_LIMIT_BYTES) return;
    chunk(name, path);
}

void MixerAudioBackend::unloadEffect(const std::string& name) {
    for (auto found = chunks_.begin(); found != chunks_.end();) {
        if (found->second.name != name) {
            ++found;
            continue;
        }
        Mix_Chunk* c = found->second.chunk;
        for (auto it = playing_.begin(); it != playing_.end();) {
            if (it->second.second == c) {
                if (Mix_GetChunk(it->second.first) == c) Mix_HaltChannel(it->second.first);
                it = playing_.erase(it);
            } else {
                ++it;
            }
        }
        // A chunk may still sit on a channel that finished; halt those before freeing.
        for (int ch = 0; ch < CHANNELS; ++ch) {
            if (c && Mix_GetChunk(ch) == c) Mix_HaltChannel(ch);
        }
        if (c) Mix_FreeChunk(c);
        found = chunks_.erase(found);
    }
}

void MixerAudioBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
    playing_.clear();
}

void MixerAudioBackend::freeMusic() {
    if (!music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
}

void MixerAudioBackend::playMusic(const std::string& name, const std::string& path, bool loop) {
    // The same name keeps the loaded stream and starts it again; a load that failed before is
    // tried anew.
    if (name != musicName_ || !music_) {
        freeMusic();
        music_ = path.empty() ? nullptr : Mix_LoadMUS(path.c_str());
        if (!music_ && !path.empty()) logWarning("Audio: cannot read music '%s': %s", path.c_str(), Mix_GetError());
        musicName_ = name;
    }
    musicOn_ = true;
    musicLoops_ = loop;
    // Music counts whole plays, unlike channels: 1 is once.
    if (music_) Mix_PlayMusic(music_, loop ? -1 : 1);
}

void MixerAudioBackend::pauseMusic() {
    musicOn_ = false;
    if (music_) Mix_PauseMusic();
}

void MixerAudioBackend::resumeMusic() {
    if (musicName_.empty()) return;
    musicOn_ = true;
    if (music_) Mix_ResumeMusic();
}

void MixerAudioBackend::stopMusic(bool releaseData) {
    musicOn_ = false;
    if (music_) Mix_HaltMusic();
    // Without the release the stream stays loaded, so playing the same name again reads no file.
    if (releaseData) {
        freeMusic();
        musicName_.clear();
    }
}

// With no stream loaded the answer follows musicOn_ alone, so music whose file is missing counts
// as playing until it is paused or stopped.
bool MixerAudioBackend::isMusicPlaying() const {
    if (!musicOn_) return false;
    // Music played once has ended by itself when the mixer no longer plays it.
    return !music_ || musicLoops_ || Mix_PlayingMusic() != 0;
}

}  // namespace eng
