#include "AssetGenerator.h"

#include "ImagePainter.h"
#include "PngWriter.h"
#include "SkeletonWriter.h"
#include "SoundSynth.h"
#include "TextRenderer.h"
#include "WavWriter.h"

#include <cstdio>
#include <filesystem>

namespace assetgen {

namespace {

std::string stem(const std::string& name) { return std::filesystem::path(name).stem().string(); }

std::string joined(const std::string& root, const std::string& folder, const std::string& file) {
    return folder.empty() ? root + "/" + file : root + "/" + folder + "/" + file;
}

}  // namespace

std::string AssetGenerator::imagePath(const std::string& root, const ImageEntry& entry) {
    return joined(root, entry.folder, stem(entry.name) + ".png");
}

std::string AssetGenerator::soundPath(const std::string& root, const SoundEntry& entry) {
    return joined(root, entry.folder.empty() ? "audios" : entry.folder, stem(entry.name) + ".wav");
}

int AssetGenerator::run(const Manifest& manifest) const {
    const TextRenderer text(fontPath_);
    if (!text.ok()) {
        std::fprintf(stderr, "assetgen: cannot open the font %s\n", fontPath_.c_str());
        return 1;
    }
    int failures = 0;
    const ImagePainter painter(text);
    for (const ImageEntry& entry : manifest.images) {
        if (!PngWriter::save(painter.paint(entry), imagePath(outDir_, entry))) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", entry.name.c_str());
            ++failures;
        }
    }
    const SkeletonWriter skeletons(text);
    for (const SkeletonEntry& entry : manifest.skeletons) {
        std::string error;
        if (!skeletons.write(entry, outDir_ + "/skeleton", error)) {
            std::fprintf(stderr, "assetgen: %s\n", error.c_str());
            ++failures;
        }
    }
    const SoundSynth synth;
    for (const SoundEntry& entry : manifest.sounds) {
        if (!WavWriter::save(synth.make(entry), SoundSynth::kRate, soundPath(outDir_, entry))) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", entry.name.c_str());
            ++failures;
        }
    }
    std::printf("assetgen: %zu images, %zu skeletons, %zu sounds into %s (%d failed)\n", manifest.images.size(),
                manifest.skeletons.size(), manifest.sounds.size(), outDir_.c_str(), failures);
    return failures;
}

}  // namespace assetgen
