#include "web/OpenAlAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "eng/Files.h"
#include "eng/Log.h"

namespace eng {

namespace {

uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24); }
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Reads a PCM WAV file (8 or 16 bits, mono or stereo) into a new OpenAL buffer; 0 when the
// file is not one.
ALuint loadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (f.size() < 12 || std::memcmp(f.data(), "RIFF", 4) != 0 || std::memcmp(f.data() + 8, "WAVE", 4) != 0) return 0;
    int channels = 0, bits = 0;
    uint32_t rate = 0;
    const unsigned char* samples = nullptr;
    uint32_t bytes = 0;
    for (size_t at = 12; at + 8 <= f.size();) {
        uint32_t size = le32(f.data() + at + 4);
        const unsigned char* body = f.data() + at + 8;
        if (size > f.size() - at - 8) size = static_cast<uint32_t>(f.size() - at - 8);
        if (std::memcmp(f.data() + at, "fmt ", 4) == 0 && size >= 16) {
            if (le16(body) != 1) return 0;  // PCM only
            channels = le16(body + 2);
            rate = le32(body + 4);
            bits = le16(body + 14);
        } else if (std::memcmp(f.data() + at, "data", 4) == 0) {
            samples = body;
            bytes = size;
        }
        at += 8 + size + (size & 1);
    }
    ALenum format = channels == 1 ? (bits == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16)
                                  : (bits == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16);
    if (!samples || rate == 0 || (channels != 1 && channels != 2) || (bits != 8 && bits != 16)) return 0;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, format, samples, static_cast<ALsizei>(bytes), static_cast<ALsizei>(rate));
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
        if (entry.second) alDeleteBuffers(1, &entry.second);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

unsigned OpenAlAudioBackend::buffer(const std::string& name, const std::string& path) {
    auto found = buffers_.find(name);
    if (found != buffers_.end()) return found->second;
    ALuint b = path.empty() ? 0 : loadWav(path);
    if (!b && !path.empty()) logWarning("Audio: cannot read '%s'", path.c_str());
    buffers_[name] = b;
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
    auto found = buffers_.find(name);
    if (found == buffers_.end()) return;
    if (found->second && found->second != musicBuffer_) alDeleteBuffers(1, &found->second);
    buffers_.erase(found);
}

void OpenAlAudioBackend::stopAllEffects() {
    while (!playing_.empty()) freeSource(playing_.begin()->first);
}

void OpenAlAudioBackend::playMusic(const std::string& name, const std::string& path, bool loop) {
    stopMusic(false);
    musicBuffer_ = buffer(name, path);
    musicName_ = name;
    musicWanted_ = true;
    musicLoops_ = loop;
    musicPaused_ = false;
    if (!musicBuffer_) return;
    if (!musicSource_) alGenSources(1, &musicSource_);
    alSourcei(musicSource_, AL_BUFFER, static_cast<ALint>(musicBuffer_));
    alSourcei(musicSource_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(musicSource_);
    musicOn_ = true;
}

void OpenAlAudioBackend::pauseMusic() {
    musicPaused_ = true;
    if (!musicOn_) return;
    alSourcePause(musicSource_);
    musicOn_ = false;
}

void OpenAlAudioBackend::resumeMusic() {
    musicPaused_ = false;
    if (musicOn_ || !musicSource_ || !musicBuffer_) return;
    alSourcePlay(musicSource_);
    musicOn_ = true;
}

void OpenAlAudioBackend::stopMusic(bool releaseData) {
    musicWanted_ = false;
    if (musicSource_) {
        alSourceStop(musicSource_);
        alSourcei(musicSource_, AL_BUFFER, 0);
    }
    musicOn_ = false;
    if (releaseData && !musicName_.empty()) {
        auto found = buffers_.find(musicName_);
        if (found != buffers_.end()) {
            if (found->second) alDeleteBuffers(1, &found->second);
            buffers_.erase(found);
        }
        musicBuffer_ = 0;
    }
    if (releaseData && musicSource_) {
        alDeleteSources(1, &musicSource_);
        musicSource_ = 0;
    }
}

void OpenAlAudioBackend::retryMissing() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (it->second) ++it;
        else it = buffers_.erase(it);
    }
    if (!musicWanted_ || musicBuffer_) return;
    bool paused = musicPaused_;
    playMusic(musicName_, Files::getInstance().fullPathForFilename(musicName_), musicLoops_);
    if (paused) pauseMusic();
}

}  // namespace eng
