#include "eng/Audio.h"

#include <gtest/gtest.h>

#include <set>

#include "TempFolder.h"
#include "eng/Files.h"
#include "eng/Log.h"
#include "eng/Random.h"

namespace {

using eng::Audio;
using eng::RecordingAudioBackend;
using Names = std::vector<std::string>;

// Remembers the resolved paths as well as the calls.
class PathRecorder : public RecordingAudioBackend {
public:
    // Notes the path and then hands on to the base class, whose calls() and loopingEffects() the
    // tests also read.
    void playEffect(unsigned id, const std::string& name, const std::string& path, bool loop) override {
        paths.push_back(path);
        RecordingAudioBackend::playEffect(id, name, path, loop);
    }
    void playMusic(const std::string& name, const std::string& path, bool loop) override {
        paths.push_back(path);
        RecordingAudioBackend::playMusic(name, path, loop);
    }
    // Effects and music share this list in call order; a sound that was not found leaves an empty
    // string.
    Names paths;
};

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only names and paths are checked, so the files need not hold playable sound.
        folder.write("audios/button.wav", "RIFF");
        folder.write("audios/theme.ogg", "OggS");
        files.setAssetRoot(folder.path().string());
        files.setSearchPaths({"audios"});
        auto backend = std::make_unique<PathRecorder>();
        // Taken before the move, which leaves backend empty. The pointer is good only until
        // setBackend replaces the recorder in TearDown.
        recorder = backend.get();
        audio.setBackend(std::move(backend));
        eng::setLogSink([this](const std::string& line) { logs.push_back(line); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to go before the fixture does.
        eng::resetLogSink();
        audio.setBackend(std::make_unique<RecordingAudioBackend>());
        files.setAssetRoot(savedRoot);
        files.setSearchPaths(savedPaths);
    }

    TempFolder folder;
    eng::Files& files = eng::Files::getInstance();
    // Members are initialised in the order they are declared and before SetUp runs, so these two
    // hold the settings from before the test. They must stay below files.
    std::string savedRoot = files.getAssetRoot();
    std::vector<std::string> savedPaths = files.getSearchPaths();
    Audio& audio = Audio::getInstance();
    PathRecorder* recorder = nullptr;
    Names logs;
};

TEST_F(AudioTest, EveryEffectGetsItsOwnIdAndLoopsAreTracked) {
    unsigned once = audio.playEffect("button.mp3");
    unsigned loop = audio.playEffect("button.mp3", true);
    EXPECT_NE(once, 0u);
    EXPECT_NE(loop, 0u);
    EXPECT_NE(once, loop);
    // The recorder keeps the name as the caller gave it, although the folder holds only
    // button.wav.
    EXPECT_EQ(recorder->loopingEffects(), Names{"button.mp3"});

    ASSERT_EQ(recorder->calls().size(), 2u);
    EXPECT_EQ(recorder->calls()[0].what, "playEffect");
    EXPECT_FALSE(recorder->calls()[0].loop);
    EXPECT_TRUE(recorder->calls()[1].loop);
    EXPECT_EQ(recorder->calls()[1].id, loop);

    audio.stopEffect(loop);
    EXPECT_TRUE(recorder->loopingEffects().empty());
    EXPECT_EQ(recorder->calls().back().what, "stopEffect");
    EXPECT_EQ(recorder->calls().back().id, loop);
}

// Unloading goes by name and ends both loops of that sound. No file exists for the helicopter, yet
// its loops are tracked like the others.
TEST_F(AudioTest, UnloadStopsEveryLoopOfThatSoundOnly) {
    audio.playEffect("helicopter_coming.mp3", true);
    audio.playEffect("helicopter_coming.mp3", true);
    audio.playEffect("button.mp3", true);
    audio.unloadEffect("helicopter_coming.mp3");
    EXPECT_EQ(recorder->loopingEffects(), Names{"button.mp3"});
    audio.stopAllEffects();
    EXPECT_TRUE(recorder->loopingEffects().empty());
}

TEST_F(AudioTest, NamesAreResolvedThroughTheSearchPathsWithTheOtherFormats) {
    audio.playEffect("button.mp3");
    audio.playBackgroundMusic("theme.mp3");
    ASSERT_EQ(recorder->paths.size(), 2u);
    // Both sounds are asked for as .mp3, while the folder has a .wav and an .ogg.
    EXPECT_EQ(recorder->paths[0], folder / "audios/button.wav");
    EXPECT_EQ(recorder->paths[1], folder / "audios/theme.ogg");
}

TEST_F(AudioTest, AMissingSoundIsLoggedOnceAndPlaysSilence) {
    unsigned first = audio.playEffect("nothing.mp3");
    unsigned second = audio.playEffect("nothing.mp3", true);
    audio.preloadEffect("nothing.mp3");
    EXPECT_NE(first, second);
    // Both plays reach the backend with an empty path and with ids of their own, so a caller can
    // stop a missing loop like a real one. The preload adds no path.
    EXPECT_EQ(recorder->paths, (Names{"", ""}));
    // One line for three uses of the same missing name.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("nothing.mp3"), std::string::npos);
    audio.stopEffect(second);
    EXPECT_TRUE(recorder->loopingEffects().empty());
}

TEST_F(AudioTest, MusicPlaysPausesResumesAndStops) {
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("theme.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(recorder->currentMusic(), "theme.mp3");
    EXPECT_TRUE(recorder->calls().back().loop);

    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());

    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(recorder->currentMusic(), "");
    // Stopped music does not come back on resume.
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    Names what;
    for (const auto& call : recorder->calls()) what.push_back(call.what);
    // The second resumeMusic does reach the backend but starts nothing after the stop. The
    // questions whether music is playing do not show up among the calls.
    EXPECT_EQ(what, (Names{"playMusic", "pauseMusic", "resumeMusic", "stopMusic", "resumeMusic"}));
}

// A shot with takes beside it: each play picks one; a seeded run picks the same ones; the
// game's own random numbers are not touched by it; a loop and a sound without takes keep
// their one file.
TEST_F(AudioTest, TakesArePickedFromTheSeedWithoutDrawingOnTheGamesNumbers) {
    folder.write("audios/shot.ogg", "OggS");
    folder.write("audios/shot-2.ogg", "OggS");
    folder.write("audios/shot-3.ogg", "OggS");
    folder.write("audios/shot-5.ogg", "OggS");  // past a gap: not a take
    eng::Random& random = eng::Random::getInstance();
    const uint64_t saved = random.getSeed();

    auto run = [&](uint64_t seed) {
        random.seed(seed);
        recorder->paths.clear();
        for (int i = 0; i < 24; ++i) audio.playEffect("shot.mp3");
        const int32_t next = random.next31();
        random.seed(seed);
        EXPECT_EQ(next, random.next31()) << "playing sounds drew on the game's numbers";
        return recorder->paths;
    };
    const Names first = run(7);
    std::set<std::string> heard(first.begin(), first.end());
    EXPECT_EQ(heard, (std::set<std::string>{folder / "audios/shot.ogg", folder / "audios/shot-2.ogg",
                                            folder / "audios/shot-3.ogg"}));
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
    for (const auto& call : recorder->calls()) {
        if (call.what == "playEffect") {
            EXPECT_EQ(call.name, "shot.mp3");
        }
    }

    recorder->paths.clear();
    audio.playEffect("shot.mp3", true);
    audio.playEffect("button.mp3");
    EXPECT_EQ(recorder->paths, (Names{folder / "audios/shot.ogg", folder / "audios/button.wav"}));
    random.seed(saved);
}

}  // namespace
