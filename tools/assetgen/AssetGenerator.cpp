#include "AssetGenerator.h"

#include "ImagePainter.h"
#include "PngWriter.h"
#include "SkeletonWriter.h"
#include "TextRenderer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace assetgen {

namespace {

std::string stem(const std::string& name) { return std::filesystem::path(name).stem().string(); }

std::string joined(const std::string& root, const std::string& folder, const std::string& file) {
    // An empty folder is left out, which avoids a double slash in the path.
    return folder.empty() ? root + "/" + file : root + "/" + folder + "/" + file;
}

bool fullyOpaque(const Canvas& c) {
    const std::vector<std::uint8_t>& px = c.pixels();
    // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4.
    for (size_t i = 3; i < px.size(); i += 4)
        if (px[i] != 255) return false;
    return true;
}

// A picture that lets most of what lies under it show: a glow, a frame with an open middle.
bool seeThrough(const Canvas& c) {
    const std::vector<std::uint8_t>& px = c.pixels();
    long solid = 0, all = 0;
    for (int y = c.height() / 5; y < c.height() * 4 / 5; ++y)
        for (int x = c.width() / 5; x < c.width() * 4 / 5; ++x, ++all)
            solid += px[(static_cast<std::size_t>(y) * c.width() + x) * 4 + 3] >= 128;
    return all > 0 && solid * 2 < all;
}

// What the layout check must know of a picture: the words baked into it, where a painted
// arrow points, whether it is a pointer, whether it hides everything behind it or lets it
// show through. Only
// pictures with any of these.
nlohmann::json artNote(const Canvas& c, const ImageEntry& entry) {
    nlohmann::json note;
    nlohmann::json texts = nlohmann::json::array();
    for (const TextMark& m : c.texts())
        texts.push_back({{"text", m.text}, {"box", {std::lround(m.x), std::lround(m.y), std::lround(m.w), std::lround(m.h)}}});
    if (!texts.empty()) note["texts"] = std::move(texts);
    if (c.pointing()) note["points"] = *c.pointing();
    if (entry.pointer) note["pointer"] = true;
    if (fullyOpaque(c)) note["opaque"] = true;
    if (seeThrough(c)) note["seeThrough"] = true;
    if (!note.empty()) note["size"] = {c.width(), c.height()};
    return note;
}

}  // namespace

std::string AssetGenerator::imagePath(const std::string& root, const ImageEntry& entry) {
    return joined(root, entry.folder, stem(entry.name) + ".png");
}

int AssetGenerator::run(const Manifest& manifest) const {
    const TextRenderer text(fontPath_);
    if (!text.ok()) {
        std::fprintf(stderr, "assetgen: cannot open the font %s\n", fontPath_.c_str());
        return 1;
    }
    int failures = 0;
    // Skeletons first: the title pictures show the game's own figures, posed from them.
    const FigurePoser poser(outDir_ + "/skeleton");
    const SkeletonWriter skeletons(text, &poser);
    for (const SkeletonEntry& entry : manifest.skeletons) {
        std::string error;
        if (!skeletons.write(entry, outDir_ + "/skeleton", error)) {
            std::fprintf(stderr, "assetgen: %s\n", error.c_str());
            ++failures;
        }
    }
    const ImagePainter painter(text, &poser);
    nlohmann::json notes = nlohmann::json::object();
    for (const ImageEntry& entry : manifest.images) {
        const Canvas picture = painter.paint(entry);
        if (!PngWriter::save(picture, imagePath(outDir_, entry))) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", entry.name.c_str());
            ++failures;
        }
        nlohmann::json note = artNote(picture, entry);
        if (!note.empty()) notes[entry.name] = std::move(note);
    }
    std::ofstream notesFile(outDir_ + "/" + ART_NOTES_FILE, std::ios::trunc);
    notesFile << notes.dump(1) << "\n";
    if (!notesFile) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", ART_NOTES_FILE);
        ++failures;
    }
    std::printf("assetgen: %zu images, %zu skeletons into %s (%d failed)\n", manifest.images.size(),
                manifest.skeletons.size(), outDir_.c_str(), failures);
    return failures;
}

}  // namespace assetgen
