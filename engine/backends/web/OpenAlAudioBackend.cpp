#include "web/OpenAlAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <vector>

#include "eng/Log.h"
#include "web/SoundSamples.h"

namespace eng {

namespace {

// The file's samples in a new OpenAL buffer; 0 when it cannot be read.
ALuint loadBuffer(const std::string& path) {
    const SoundSamples s = SoundSamples::readFile(path);
    if (s.empty()) return 0;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, s.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, s.interleaved.data(),
                 static_cast<ALsizei>(s.interleaved.size() * sizeof(int16_t)), static_cast<ALsizei>(s.rate));
    return buffer;
}

}  // namespace

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::create() {
    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    if (!context || !alcMakeContextCurrent(context)) {
        logWarning("Audio: no sound output in this browser; the game runs silent");
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(device, context));
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
    stopAllEffects();
    stopMusic(true);
    for (auto& entry : buffers_) {
        if (entry.second.buffer) alDeleteBuffers(1, &entry.second.buffer);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

unsigned OpenAlAudioBackend::buffer(const std::string& name, const std::string& path) {
    if (path.empty()) return 0;
    auto found = buffers_.find(path);
    if (found != buffers_.end()) return found->second.buffer;
    ALuint b = loadBuffer(path);
    if (!b) logWarning("Audio: cannot read '%s'", path.c_str());
    buffers_[path] = {name, b};
    return b;
}

void OpenAlAudioBackend::reapFinished() {
    for (auto it = playing_.begin(); it != playing_.end();) {
        ALint state = AL_STOPPED;
        alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) {
            alDeleteSources(1, &it->second.source);
            it = playing_.erase(it);
        } else {
            ++it;
        }
    }
}

void OpenAlAudioBackend::freeSource(unsigned id) {
    auto found = playing_.find(id);
    if (found == playing_.end()) return;
    alSourceStop(found->second.source);
    alDeleteSources(1, &found->second.source);
    playing_.erase(found);
}

void OpenAlAudioBackend::playEffect(unsigned id, const std::string& name, const std::string& path, bool loop) {
    reapFinished();
    ALuint b = buffer(name, path);
    if (!b) return;
    ALuint source = 0;
    alGenSources(1, &source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(b));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
    playing_[id] = Playing{source, name};
}

void OpenAlAudioBackend::stopEffect(unsigned id) { freeSource(id); }

void OpenAlAudioBackend::preloadEffect(const std::string& name, const std::string& path) { buffer(name, path); }

void OpenAlAudioBackend::unloadEffect(const std::string& name) {
    std::vector<unsigned> ids;
    for (const auto& entry : playing_) {
        if (entry.second.name == name) ids.push_back(entry.first);
    }
    for (unsigned id : ids) freeSource(id);
    for (auto found = buffers_.begin(); found != buffers_.end();) {
        if (found->second.name != name || found->second.buffer == musicBuffer_) {
            ++found;
            continue;
        }
        if (found->second.buffer) alDeleteBuffers(1, &found->second.buffer);
        found = buffers_.erase(found);
    }
}

void OpenAlAudioBackend::stopAllEffects() {
    while (!playing_.empty()) freeSource(playing_.begin()->first);
}

void OpenAlAudioBackend::playMusic(const std::string& name, const std::string& path, bool loop) {
    stopMusic(false);
    musicBuffer_ = buffer(name, path);
    musicName_ = name;
    musicPath_ = path;
    if (!musicBuffer_) return;
    if (!musicSource_) alGenSources(1, &musicSource_);
    alSourcei(musicSource_, AL_BUFFER, static_cast<ALint>(musicBuffer_));
    alSourcei(musicSource_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(musicSource_);
    musicOn_ = true;
}

void OpenAlAudioBackend::pauseMusic() {
    if (!musicOn_) return;
    alSourcePause(musicSource_);
    musicOn_ = false;
}

void OpenAlAudioBackend::resumeMusic() {
    if (musicOn_ || !musicSource_ || !musicBuffer_) return;
    alSourcePlay(musicSource_);
    musicOn_ = true;
}

void OpenAlAudioBackend::stopMusic(bool releaseData) {
    if (musicSource_) {
        alSourceStop(musicSource_);
        alSourcei(musicSource_, AL_BUFFER, 0);
    }
    musicOn_ = false;
    if (releaseData && !musicPath_.empty()) {
        auto found = buffers_.find(musicPath_);
        if (found != buffers_.end()) {
            if (found->second.buffer) alDeleteBuffers(1, &found->second.buffer);
            buffers_.erase(found);
        }
        musicBuffer_ = 0;
        musicPath_.clear();
    }
    if (releaseData && musicSource_) {
        alDeleteSources(1, &musicSource_);
        musicSource_ = 0;
    }
}

}  // namespace eng
