/*
 * Plays effects and music through OpenAL. Decoded files are cached in buffers_ by path, and a
 * playing effect has an entry in playing_ that ties its id to a source. Music has one source of
 * its own, fed from a stream cut into queued pieces or, where no stream opens, from one whole
 * buffer out of the same cache. A repeating timer drives pump, which refills the queue; musicOn_
 * tells it whether a source that fell silent may be restarted. OpenAL refuses to delete a buffer
 * that a source still holds, so sources must let go first.
 */
#include "web/OpenAlAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten/eventloop.h>

#include <cstdint>
#include <vector>

#include "eng/Log.h"
#include "web/SoundSamples.h"
#include "web/VorbisStream.h"

namespace eng {

namespace {

// The file's samples in a new OpenAL buffer; 0 when it cannot be read.
ALuint loadBuffer(const std::string& path) {
    const SoundSamples s = SoundSamples::readFile(path);
    if (s.empty()) return 0;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // The size is in bytes: a second of 44100 Hz stereo is 88200 values, so 176400. OpenAL copies
    // the data, so s can go at return.
    alBufferData(buffer, s.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, s.interleaved.data(),
                 static_cast<ALsizei>(s.interleaved.size() * sizeof(int16_t)), static_cast<ALsizei>(s.rate));
    return buffer;
}

}  // namespace

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::create() {
    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    // Either step can fail, so whatever was opened is closed here. On success the backend takes
    // over both handles and closes them in its destructor.
    if (!context || !alcMakeContextCurrent(context)) {
        logWarning("Audio: no sound output in this browser; the game runs silent");
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(device, context));
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
    // The timer goes first because it calls back into this object. Sources go before the buffers
    // they hold, and the context last, since the OpenAL calls need a current one.
    if (pumpTimer_) emscripten_clear_interval(pumpTimer_);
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
    // A failed read is stored too, as 0, so the file is tried and logged once. The stored name is
    // the first caller's; a later hit under another name leaves it unchanged.
    buffers_[path] = {name, b};
    return b;
}

void OpenAlAudioBackend::reapFinished() {
    for (auto it = playing_.begin(); it != playing_.end();) {
        ALint state = AL_STOPPED;
        alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
        // A looping source does not stop by itself, so it stays until freeSource takes it.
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
    // An effect that was already reaped has no entry left, so stopping it does nothing.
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

void OpenAlAudioBackend::preloadEffect(const std::string& name, const std::string& path) {
    // The battle preloads its music under the effect's name; music streams when it plays, so
    // a file that long is not decoded whole here.
    if (!path.empty()) {
        const std::unique_ptr<VorbisStream> s = VorbisStream::open(path, false);
        if (s && s->seconds() > LONGEST_PRELOAD_SECONDS) return;
    }
    buffer(name, path);
}

void OpenAlAudioBackend::unloadEffect(const std::string& name) {
    // freeSource erases from playing_, which would invalidate the loop's iterator, so the ids are
    // gathered first.
    std::vector<unsigned> ids;
    for (const auto& entry : playing_) {
        if (entry.second.name == name) ids.push_back(entry.first);
    }
    for (unsigned id : ids) freeSource(id);
    for (auto found = buffers_.begin(); found != buffers_.end();) {
        // The music source may hold this buffer whole; it is left for stopMusic to release.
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

void OpenAlAudioBackend::pumpThunk(void* self) { static_cast<OpenAlAudioBackend*>(self)->pump(); }

bool OpenAlAudioBackend::queuePiece(unsigned buffer) {
    // At 44100 Hz a piece is 22050 frames, or 44100 values in stereo. A read may return fewer, so
    // the upload below counts got, not frames.
    const auto frames = static_cast<size_t>(stream_->rate() * STREAM_PIECE_SECONDS);
    scratch_.resize(frames * static_cast<size_t>(stream_->channels()));
    const size_t got = stream_->read(scratch_.data(), frames);
    if (got == 0) return false;
    alBufferData(buffer, stream_->channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, scratch_.data(),
                 static_cast<ALsizei>(got * static_cast<size_t>(stream_->channels()) * sizeof(int16_t)),
                 static_cast<ALsizei>(stream_->rate()));
    ALuint b = buffer;
    alSourceQueueBuffers(musicSource_, 1, &b);
    return true;
}

void OpenAlAudioBackend::pump() {
    if (!stream_ || !musicSource_) return;
    ALint processed = 0;
    alGetSourcei(musicSource_, AL_BUFFERS_PROCESSED, &processed);
    // Refills while paused as well. At the end of the stream queuePiece leaves the buffer off the
    // queue, which shrinks until nothing is left to restart.
    for (; processed > 0; --processed) {
        ALuint b = 0;
        alSourceUnqueueBuffers(musicSource_, 1, &b);
        queuePiece(b);
    }
    if (!musicOn_) return;
    ALint state = AL_STOPPED, queued = 0;
    alGetSourcei(musicSource_, AL_SOURCE_STATE, &state);
    alGetSourcei(musicSource_, AL_BUFFERS_QUEUED, &queued);
    // Starved (a browser slows timers in a tab behind others): go on from what is queued.
    if (state != AL_PLAYING && queued > 0) alSourcePlay(musicSource_);
}

void OpenAlAudioBackend::playMusic(const std::string& name, const std::string& path, bool loop) {
    // Must come before the fields change: it takes the old pieces off the source and deletes them,
    // and streamBuffers_ is about to receive new ids.
    stopMusic(false);
    musicName_ = name;
    musicPath_ = path;
    stream_ = path.empty() ? nullptr : VorbisStream::open(path, loop);
    if (!musicSource_ && (stream_ || !path.empty())) alGenSources(1, &musicSource_);
    // Repeating is left to the stream, which was opened with loop. A looping source would replay
    // its queue and never report a piece as processed, so pump could not refill it.
    if (stream_) {
        // A few pieces queued ahead; the timer refills each one as it is played.
        alSourcei(musicSource_, AL_LOOPING, AL_FALSE);
        streamBuffers_.resize(STREAM_BUFFERS);
        alGenBuffers(STREAM_BUFFERS, streamBuffers_.data());
        // A short file can run out before all the buffers are filled. The unused ones stay in
        // streamBuffers_ and are deleted with the rest by stopMusic.
        for (unsigned b : streamBuffers_) {
            if (!queuePiece(b)) break;
        }
        alSourcePlay(musicSource_);
        musicOn_ = true;
        // Set once and kept between tracks; pump returns at once when there is no stream.
        if (!pumpTimer_) pumpTimer_ = emscripten_set_interval(&pumpThunk, PUMP_MILLISECONDS, this);
        return;
    }
    // Not OGG Vorbis (a WAV): the whole file in one buffer.
    musicBuffer_ = buffer(name, path);
    if (!musicBuffer_) return;
    alSourcei(musicSource_, AL_BUFFER, static_cast<ALint>(musicBuffer_));
    alSourcei(musicSource_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(musicSource_);
    musicOn_ = true;
}

void OpenAlAudioBackend::pauseMusic() {
    if (!musicOn_) return;
    alSourcePause(musicSource_);
    // Without this, pump would find pieces queued on a source that is not playing and start it
    // again.
    musicOn_ = false;
}

void OpenAlAudioBackend::resumeMusic() {
    if (musicOn_ || !musicSource_ || (!musicBuffer_ && !stream_)) return;
    alSourcePlay(musicSource_);
    musicOn_ = true;
}

void OpenAlAudioBackend::stopMusic(bool releaseData) {
    if (musicSource_) {
        alSourceStop(musicSource_);
        // Stopped, every queued piece counts as played and can be taken off.
        ALint queued = 0;
        alGetSourcei(musicSource_, AL_BUFFERS_QUEUED, &queued);
        // With streamBuffers_ empty the source holds at most one whole buffer, which is detached
        // by the AL_BUFFER reset below, not unqueued.
        for (; queued > 0 && !streamBuffers_.empty(); --queued) {
            ALuint b = 0;
            alSourceUnqueueBuffers(musicSource_, 1, &b);
        }
        alSourcei(musicSource_, AL_BUFFER, 0);
    }
    if (!streamBuffers_.empty()) {
        alDeleteBuffers(static_cast<ALsizei>(streamBuffers_.size()), streamBuffers_.data());
        streamBuffers_.clear();
    }
    stream_.reset();
    musicOn_ = false;
    // The source has let go of the cached buffer by now, so it can be deleted. Without releaseData
    // it stays cached and the track's next start skips the decoding.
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
