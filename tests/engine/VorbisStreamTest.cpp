// The browser's music stream, on the generated victory loop: read in pieces it gives exactly
// the samples of the whole file, goes round without a gap when looping, and ends when not.

#include "web/VorbisStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "web/SoundSamples.h"

namespace {

const std::string kLoop = (std::filesystem::path(ZD_TEST_ASSET_DIR) / "audios" / "game_win.ogg").string();

std::vector<int16_t> readAll(eng::VorbisStream& s, size_t frames, size_t piece) {
    std::vector<int16_t> out(frames * s.channels());
    size_t done = 0;
    while (done < frames) {
        const size_t got = s.read(out.data() + done * s.channels(), std::min(piece, frames - done));
        if (got == 0) break;
        done += got;
    }
    out.resize(done * s.channels());
    return out;
}

TEST(VorbisStream, ALoopGoesRoundWithoutAGapAndRepeatsItsSamples) {
    const eng::SoundSamples whole = eng::SoundSamples::readFile(kLoop);
    auto s = eng::VorbisStream::open(kLoop, true);
    ASSERT_TRUE(s);
    ASSERT_FALSE(whole.empty());
    EXPECT_EQ(s->channels(), whole.channels);
    EXPECT_EQ(s->rate(), whole.rate);
    EXPECT_NEAR(s->seconds(), 16.0, 1e-6);
    const size_t frames = whole.interleaved.size() / whole.channels;
    // Pieces that do not divide the length, so the wrap falls inside a piece.
    const std::vector<int16_t> twice = readAll(*s, 2 * frames, 22050 + 7);
    ASSERT_EQ(twice.size(), 2 * whole.interleaved.size());
    EXPECT_TRUE(std::equal(whole.interleaved.begin(), whole.interleaved.end(), twice.begin()));
    EXPECT_TRUE(std::equal(whole.interleaved.begin(), whole.interleaved.end(), twice.begin() + whole.interleaved.size()));
}

TEST(VorbisStream, OncePlayedItEndsAfterItsLength) {
    auto s = eng::VorbisStream::open(kLoop, false);
    ASSERT_TRUE(s);
    const std::vector<int16_t> all = readAll(*s, 40 * 44100, 4096);
    EXPECT_EQ(all.size(), 16u * 44100u * 2u);
    int16_t spare[64];
    EXPECT_EQ(s->read(spare, 32), 0u);
}

TEST(VorbisStream, WhatIsNotVorbisDoesNotOpen) {
    EXPECT_FALSE(eng::VorbisStream::open(kLoop + ".missing", true));
    EXPECT_FALSE(eng::VorbisStream::open(ZD_SOURCE_DIR "/assets/manifest.json", true));
}

}  // namespace
