// The browser's sound decoder, on the files the build ships: OGG Vorbis as the renderer writes
// it, PCM WAV as older trees had, and bytes that are neither.

#include "web/SoundSamples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kAudios = std::filesystem::path(ZD_TEST_ASSET_DIR) / "audios";

TEST(SoundSamples, TheVictoryLoopDecodesToItsWholeLengthInStereo) {
    const eng::SoundSamples s = eng::SoundSamples::readFile((kAudios / "game_win.ogg").string());
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.channels, 2);
    EXPECT_EQ(s.rate, 44100);
    // 8 bars at 120 beats a minute: exactly 16 s, so the loop is not cut or padded.
    EXPECT_EQ(s.interleaved.size(), 16u * 44100u * 2u);
}

TEST(SoundSamples, AnEffectDecodesInMonoAndIsNotSilent) {
    const eng::SoundSamples s = eng::SoundSamples::readFile((kAudios / "m15-2.ogg").string());
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.channels, 1);
    int peak = 0;
    for (int16_t v : s.interleaved) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_GT(peak, 8000);
    EXPECT_LT(peak, 32767);
}

TEST(SoundSamples, PcmWavIsReadAsItIs) {
    std::vector<unsigned char> f = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E',
                                    'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0, 0x22, 0x56, 0, 0,
                                    0x44, 0xAC, 0, 0, 2, 0, 16, 0, 'd', 'a', 't', 'a', 4, 0, 0, 0,
                                    0x01, 0x00, 0xFF, 0xFF};
    const eng::SoundSamples s = eng::SoundSamples::decode(f);
    EXPECT_EQ(s.channels, 1);
    EXPECT_EQ(s.rate, 22050);
    EXPECT_EQ(s.interleaved, (std::vector<int16_t>{1, -1}));
}

TEST(SoundSamples, OtherBytesAndABrokenOggGiveNothing) {
    EXPECT_TRUE(eng::SoundSamples::decode({}).empty());
    EXPECT_TRUE(eng::SoundSamples::decode({'I', 'D', '3', 4, 0}).empty());
    std::vector<unsigned char> broken = {'O', 'g', 'g', 'S'};
    broken.resize(200, 0x5A);
    EXPECT_TRUE(eng::SoundSamples::decode(broken).empty());
    EXPECT_TRUE(eng::SoundSamples::readFile((kAudios / "no-such-sound.ogg").string()).empty());
}

}  // namespace
