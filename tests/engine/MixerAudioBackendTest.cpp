#include "sdl/MixerAudioBackend.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <string>

namespace {

struct PreloadCase {
    const char* name;
    const char* file;
};

class MixerPreloadTest : public ::testing::TestWithParam<PreloadCase> {};

// Preloading must never cost a sound its first play: a short effect is decoded at once, a
// music-length file only when it is first played, and both then sound on a channel.
TEST_P(MixerPreloadTest, APreloadedSoundPlaysAtItsFirstCall) {
    auto backend = eng::MixerAudioBackend::create();
    if (!backend) GTEST_SKIP() << "no audio driver, not even the dummy one";
    const std::string path = std::string(ZD_TEST_ASSET_DIR) + "/audios/" + GetParam().file;
    backend->preloadEffect(GetParam().name, path);
    EXPECT_EQ(Mix_Playing(-1), 0);
    backend->playEffect(1, GetParam().name, path, false);
    EXPECT_EQ(Mix_Playing(-1), 1);
    backend->stopEffect(1);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

INSTANTIATE_TEST_SUITE_P(Sounds, MixerPreloadTest,
                         ::testing::Values(PreloadCase{"ShortVictoryTune", "game_win.ogg"},
                                           PreloadCase{"MusicLengthTrack", "gameplay.ogg"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
