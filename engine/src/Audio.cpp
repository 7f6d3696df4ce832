/*
 * Turns sound names into file paths and hands every request to a replaceable backend, which does
 * the playing. The engine numbers the effects and chooses between recorded takes of the same
 * sound, while the backend keeps what is playing. The recording backend makes no sound: it logs
 * each call and tracks loops and music, so a run without audio can still be asked what would be
 * heard. It is also the default, so requests made before another backend is set are logged rather
 * than lost.
 */
#include "eng/Audio.h"

#include <algorithm>
#include <filesystem>

#include "eng/Files.h"
#include "eng/Log.h"

namespace eng {

// --- recording backend ---------------------------------------------------------------------

void RecordingAudioBackend::playEffect(unsigned id, const std::string& name, const std::string&,
                                       bool loop) {
    calls_.push({"playEffect", name, loop, id});
    // Effects played once end by themselves; only loops stay "playing" until stopped.
    if (loop) playing_.push_back({id, name, loop});
}

// An effect played once was never put in the list, so stopping its id is logged and changes
// nothing else.
void RecordingAudioBackend::stopEffect(unsigned id) {
    calls_.push({"stopEffect", "", false, id});
    std::erase_if(playing_, [id](const Playing& p) { return p.id == id; });
}

void RecordingAudioBackend::preloadEffect(const std::string& name, const std::string&) {
    calls_.push({"preloadEffect", name, false, 0});
}

void RecordingAudioBackend::unloadEffect(const std::string& name) {
    calls_.push({"unloadEffect", name, false, 0});
    // Matched by name, not id: two loops of the same sound both end here.
    std::erase_if(playing_, [&name](const Playing& p) { return p.name == name; });
}

void RecordingAudioBackend::stopAllEffects() {
    calls_.push({"stopAllEffects", "", false, 0});
    playing_.clear();
}

void RecordingAudioBackend::playMusic(const std::string& name, const std::string&, bool loop) {
    calls_.push({"playMusic", name, loop, 0});
    music_ = name;
    musicPlaying_ = true;
    musicPaused_ = false;
}

void RecordingAudioBackend::pauseMusic() {
    calls_.push({"pauseMusic", music_, false, 0});
    // With nothing playing the paused flag stays as it was, so a pause after a stop cannot let a
    // later resume bring the music back.
    if (!musicPlaying_) return;
    musicPlaying_ = false;
    musicPaused_ = true;
}

void RecordingAudioBackend::resumeMusic() {
    calls_.push({"resumeMusic", music_, false, 0});
    // Only paused music comes back; stopped music stays stopped.
    if (!musicPaused_) return;
    musicPlaying_ = true;
    musicPaused_ = false;
}

void RecordingAudioBackend::stopMusic(bool) {
    // Logged before the name is cleared, so the record says which music was stopped.
    calls_.push({"stopMusic", music_, false, 0});
    music_.clear();
    musicPlaying_ = false;
    musicPaused_ = false;
}

std::vector<std::string> RecordingAudioBackend::loopingEffects() const {
    std::vector<std::string> names;
    for (const Playing& p : playing_) names.push_back(p.name);
    return names;
}

// --- audio engine --------------------------------------------------------------------------

Audio& Audio::getInstance() {
    static Audio instance;
    return instance;
}

Audio::Audio() : backend_(std::make_unique<RecordingAudioBackend>()) {}

void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
    // Null puts the recording backend back, so the calls below can use backend_ without a check.
    if (!backend) backend = std::make_unique<RecordingAudioBackend>();
    backend_ = std::move(backend);
}

std::string Audio::resolve(const std::string& name) {
    std::string path = Files::getInstance().fullPathForFilename(name);
    // The name is inserted only when the path is empty, and insert reports true only the first
    // time, so each missing sound is logged once however often it is played.
    if (path.empty() && reportedMissing_.insert(name).second)
        logWarning("Audio: sound \"%s\" not found; playing silence", name.c_str());
    return path;
}

// For "sfx/hit.wav" this tries "sfx/hit-2.wav", "sfx/hit-3.wav" and so on up to MAX_VARIANTS. The
// first gap ends the search: with -2 and -4 but no -3, only the plain file and -2 can be chosen.
std::string Audio::resolveTake(const std::string& name) {
    std::string path = resolve(name);
    if (path.empty()) return path;
    std::vector<std::string> takes{path};
    const std::filesystem::path named(name);
    const std::string stem = (named.parent_path() / named.stem()).string();
    for (int k = 2; k <= MAX_VARIANTS; ++k) {
        std::string take = Files::getInstance().fullPathForFilename(stem + "-" + std::to_string(k) + named.extension().string());
        if (take.empty()) break;
        takes.push_back(std::move(take));
    }
    // A sound with a single take leaves before the draw and does not advance the sequence.
    if (takes.size() == 1) return path;
    // Follows the game's seed: each seeding starts the takes' sequence anew from it.
    const Random& game = Random::getInstance();
    if (game.seedings() != takesSeeding_) {
        // The takes have their own generator and only read the game's seed, so playing sounds
        // never uses up the game's random numbers.
        takes_.seed(game.getSeed() ^ 0x9e3779b97f4a7c15ull);
        takesSeeding_ = game.seedings();
    }
    // With three takes a draw of 7 gives index 1, the "-2" file.
    return takes[static_cast<size_t>(takes_.next31()) % takes.size()];
}

unsigned Audio::playEffect(const std::string& name, bool loop) {
    unsigned id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;  // 0 never names a playing effect
    // A loop keeps to the plain file; only effects played once vary. A missing sound still gets an
    // id and reaches the backend, with an empty path.
    backend_->playEffect(id, name, loop ? resolve(name) : resolveTake(name), loop);
    return id;
}

void Audio::stopEffect(unsigned id) { backend_->stopEffect(id); }

void Audio::preloadEffect(const std::string& name) { backend_->preloadEffect(name, resolve(name)); }

void Audio::unloadEffect(const std::string& name) { backend_->unloadEffect(name); }

void Audio::stopAllEffects() { backend_->stopAllEffects(); }

void Audio::playBackgroundMusic(const std::string& name, bool loop) {
    backend_->playMusic(name, resolve(name), loop);
}

void Audio::pauseBackgroundMusic() { backend_->pauseMusic(); }

void Audio::resumeBackgroundMusic() { backend_->resumeMusic(); }

void Audio::stopBackgroundMusic(bool releaseData) { backend_->stopMusic(releaseData); }

bool Audio::isBackgroundMusicPlaying() const { return backend_->isMusicPlaying(); }

}  // namespace eng
