/*
 * Synthesises sound effects and looping music from noise bursts and decaying tones. The kind picks
 * a recipe, which layers these pieces into one float buffer, and the result is then scaled to a
 * common peak and converted to 16-bit samples. Noise is seeded from the entry's name, so the same
 * entry gives the same noise on every run while different names vary.
 */
#include "SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// An FNV-1a hash of the name. Zero is replaced by 1 because the xorshift generator in noiseBurst
// would stay at zero for ever.
std::uint32_t seedOf(const std::string& name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h ? h : 1u;
}

// Mixes one sound into another from sample `at`, lengthening the target with silence when needed.
// A layer can therefore make the sound longer than its first piece.
void addInto(std::vector<float>& out, const std::vector<float>& in, std::size_t at, float gain) {
    if (out.size() < at + in.size()) out.resize(at + in.size(), 0.0f);
    for (std::size_t i = 0; i < in.size(); ++i) out[at + i] += in[i] * gain;
}

}  // namespace

// A lowPass of 1 leaves the noise unfiltered, and smaller values make it duller. A decay of 0
// keeps it at a steady level.
std::vector<float> SoundSynth::noiseBurst(float seconds, float decay, float lowPass, std::uint32_t seed) const {
    const auto n = static_cast<std::size_t>(seconds * kRate);
    std::vector<float> out(n);
    std::uint32_t s = seed;
    float smooth = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // Maps the remainder 0 to 20000 onto -1 to 1.
        const float white = static_cast<float>(s % 20001u) / 10000.0f - 1.0f;
        smooth += (white - smooth) * lowPass;
        out[i] = smooth * std::exp(-decay * static_cast<float>(i) / kRate);
    }
    return out;
}

std::vector<float> SoundSynth::tone(float seconds, float hz, float decay) const {
    const auto n = static_cast<std::size_t>(seconds * kRate);
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Ramps the volume up over the first 5 ms (0.005 * 200 = 1) so the tone does not start
        // with a click.
        const float attack = std::min(1.0f, t * 200.0f);
        out[i] = std::sin(kTwoPi * hz * t) * std::exp(-decay * t) * attack;
    }
    return out;
}

std::vector<float> SoundSynth::music(float seconds, bool major, float tempo) const {
    // Four chords, arpeggiated, ending where they began so the loop is seamless.
    const float roots[4] = {220.0f, 174.61f, 261.63f, 196.0f};
    const float third = major ? 1.26f : 1.189f;
    std::vector<float> out(static_cast<std::size_t>(seconds * kRate), 0.0f);
    // One step is half a beat: at tempo 120 it lasts 0.25 s. A chord holds for 8 steps, or 2 s, so
    // all four take 8 s.
    const float beat = 60.0f / tempo / 2.0f;
    const int steps = static_cast<int>(seconds / beat);
    for (int i = 0; i < steps; ++i) {
        const float root = roots[(i / 8) % 4];
        // Frequency ratios to the root: a major chord on 220 Hz plays 220, 277.2, 329.6 and 440.
        const float ratios[4] = {1.0f, third, 1.498f, 2.0f};
        const auto at = static_cast<std::size_t>(i * beat * kRate);
        // Each note lasts one and a half steps, so it rings into the next one.
        addInto(out, tone(beat * 1.5f, root * ratios[i % 4], 6.0f), at, 0.25f);
        // A bass note an octave below the root sounds under the whole chord.
        if (i % 8 == 0) addInto(out, tone(beat * 8, root / 2, 0.6f), at, 0.2f);
    }
    // Notes near the end ring past it and lengthen the buffer, so it is cut back to the requested
    // length.
    out.resize(static_cast<std::size_t>(seconds * kRate));
    // Fade the last few milliseconds so the loop point does not click.
    for (std::size_t i = 0; i < 200 && i < out.size(); ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / 200.0f;
    return out;
}

std::vector<std::int16_t> SoundSynth::make(const SoundEntry& entry) const {
    const float d = std::max(0.02f, entry.duration);
    const std::uint32_t seed = seedOf(entry.name);
    const std::string& k = entry.kind;
    std::vector<float> wave;
    if (k == "shot") {
        wave = noiseBurst(d, 18.0f, 0.6f, seed);
        addInto(wave, tone(d * 0.5f, 110.0f, 20.0f), 0, 0.5f);
    } else if (k == "blast") {
        wave = noiseBurst(d, 4.0f, 0.08f, seed);
        addInto(wave, tone(d, 55.0f, 4.0f), 0, 0.6f);
    } else if (k == "thump" || k == "hit") {
        wave = tone(d, k == "hit" ? 90.0f : 70.0f, 18.0f);
        addInto(wave, noiseBurst(d * 0.4f, 30.0f, 0.3f, seed), 0, 0.5f);
    } else if (k == "reload") {
        wave = noiseBurst(0.05f, 60.0f, 0.7f, seed);
        // The second click starts at 60% of the duration and uses another seed so that the two
        // differ. Both clicks have fixed lengths, so with d = 1 the sound ends at 0.66 s.
        addInto(wave, noiseBurst(0.06f, 60.0f, 0.7f, seed + 1), static_cast<std::size_t>(d * 0.6f * kRate), 1.0f);
    } else if (k == "coin") {
        wave = tone(d, 1318.5f, 8.0f);
        addInto(wave, tone(d * 0.7f, 1760.0f, 8.0f), static_cast<std::size_t>(0.08f * kRate), 1.0f);
    } else if (k == "click") {
        wave = tone(d, 2000.0f, 80.0f);
    } else if (k == "rotor") {
        wave = noiseBurst(d, 0.0f, 0.15f, seed);
        // Swells the steady noise between silence and full volume 12 times a second.
        for (std::size_t i = 0; i < wave.size(); ++i)
            wave[i] *= 0.5f + 0.5f * std::sin(kTwoPi * 12.0f * static_cast<float>(i) / kRate);
    } else if (k == "fanfare" || k == "dirge") {
        const bool up = k == "fanfare";
        // Rising notes for the fanfare, falling ones for the dirge. They start 0.18 * d apart and
        // overlap; the last starts at 0.54 * d and lasts 0.5 * d, so the sound ends slightly after
        // d.
        const float notes[4] = {up ? 523.25f : 392.0f, up ? 659.25f : 349.23f, up ? 783.99f : 311.13f, up ? 1046.5f : 261.63f};
        for (int i = 0; i < 4; ++i)
            addInto(wave, tone(i == 3 ? d * 0.5f : d * 0.25f, notes[i], 2.0f), static_cast<std::size_t>(i * d * 0.18f * kRate), 0.5f);
    } else {
        // Any other kind lands here too, and only "music" itself is played in major.
        wave = music(d, k == "music", 120.0f);
    }
    float peak = 0.0f;
    for (float v : wave) peak = std::max(peak, std::fabs(v));
    // Brings the loudest sample to 0.8, which becomes 25600 after the conversion below. A silent
    // wave gets gain 0 instead of a division by zero.
    const float gain = peak > 0.0f ? 0.8f / peak : 0.0f;
    std::vector<std::int16_t> out(wave.size());
    for (std::size_t i = 0; i < wave.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(wave[i] * gain, -1.0f, 1.0f) * 32000.0f));
    return out;
}

}  // namespace assetgen
