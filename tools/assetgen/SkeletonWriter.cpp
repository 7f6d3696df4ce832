/*
 * Turns a manifest entry into skeleton files: a JSON, an atlas and a PNG page, plus a night atlas
 * and page for zombies and heroes. The figure is built first, its parts are painted and packed,
 * and the bones, slots, skin and animations are then gathered into one document. Animations and
 * required bones are checked before anything is written, so an entry that fails there leaves the
 * folder untouched.
 */
#include "SkeletonWriter.h"

#include "AnimationBuilder.h"
#include "AtlasPacker.h"
#include "FigureFactory.h"
#include "PartPainter.h"
#include "PngWriter.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace assetgen {

namespace {

using Json = nlohmann::ordered_json;

float rounded(float v) { return std::round(v * 100.0f) / 100.0f; }

// Binary mode keeps the line ends as they are on every platform; a file that cannot be opened
// gives false.
bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

bool SkeletonWriter::write(const SkeletonEntry& entry, const std::string& folder, std::string& error) const {
    const Figure figure = FigureFactory().build(entry);
    const PartPainter painter(text_, poser_);
    AtlasPacker packer;
    // Parts are added in figure order, because the skin below looks up regions[i] with the part's
    // own index.
    for (const FigurePart& p : figure.parts) packer.add(p.attachment, painter.paint(p, figure.facesLeft));
    const Canvas page = packer.pack();

    Json doc;
    doc["skeleton"] = {{"width", rounded(figure.width)}, {"height", rounded(figure.height)}, {"images", "./"}};
    Json bones = Json::array();
    std::set<std::string> boneNames;
    // Values equal to the default are left out, and a reader falls back to 0 or, for scale, 1. The
    // order of figure.bones is kept, so parents must come first there for SkeletonPreview to pose
    // the result.
    for (const FigureBone& b : figure.bones) {
        Json j = {{"name", b.name}};
        if (!b.parent.empty()) j["parent"] = b.parent;
        if (b.x != 0.0f) j["x"] = rounded(b.x);
        if (b.y != 0.0f) j["y"] = rounded(b.y);
        if (b.rotation != 0.0f) j["rotation"] = rounded(b.rotation);
        if (b.scale != 1.0f) j["scaleX"] = j["scaleY"] = rounded(b.scale);
        bones.push_back(j);
        boneNames.insert(b.name);
    }
    doc["bones"] = bones;

    // Slots in the order their first part appears; the set-up attachment is the part marked so.
    std::vector<std::string> slotOrder;
    std::map<std::string, std::string> slotBone, slotSetup;
    Json skin = Json::object();
    const auto& regions = packer.regions();
    for (std::size_t i = 0; i < figure.parts.size(); ++i) {
        const FigurePart& p = figure.parts[i];
        // The first part of a slot decides its place in the drawing order and its bone: parts in
        // slots A, B, A give the order A, B, with A on the first part's bone.
        if (!slotBone.count(p.slot)) {
            slotOrder.push_back(p.slot);
            slotBone[p.slot] = p.bone;
        }
        // If several parts of a slot are marked, the first wins; if none is, the slot gets no
        // attachment key and starts empty.
        if (p.setup && !slotSetup.count(p.slot)) slotSetup[p.slot] = p.attachment;
        skin[p.slot][p.attachment] = {{"x", rounded(p.x)}, {"y", rounded(p.y)}, {"rotation", rounded(p.rotation)},
                                      {"width", regions[i].picture.width()}, {"height", regions[i].picture.height()}};
    }
    Json slots = Json::array();
    for (const std::string& s : slotOrder) {
        Json j = {{"name", s}, {"bone", slotBone[s]}, {"color", "ffffffff"}};
        if (slotSetup.count(s)) j["attachment"] = slotSetup[s];
        slots.push_back(j);
    }
    doc["slots"] = slots;
    doc["skins"] = {{"default", skin}};

    const AnimationBuilder builder(figure, entry);
    Json animations = Json::object();
    for (const std::string& name : entry.animations) {
        Json a = builder.build(name);
        // An empty result is how the builder's lack of such an animation shows up here.
        if (a.empty()) {
            error = entry.name + ": no way to animate \"" + name + "\"";
            return false;
        }
        animations[name] = a;
    }
    doc["animations"] = animations;
    for (const std::string& b : entry.bones)
        if (!boneNames.count(b)) {
            error = entry.name + ": figure has no bone \"" + b + "\"";
            return false;
        }

    // The error can be dropped: if the folder is not there, the first write below fails and
    // reports it.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::string base = folder + "/" + entry.name;
    const std::string pageName = entry.name + ".png";
    // Writing stops at the first failure, and files already written stay on disk.
    if (!writeText(base + ".json", doc.dump(1)) ||
        !writeText(base + ".atlas", packer.atlasText(pageName, page.width(), page.height())) ||
        !PngWriter::save(page, folder + "/" + pageName)) {
        error = entry.name + ": cannot write into " + folder;
        return false;
    }
    // The battle by night draws the figures from a moonlit copy of the page, region for region.
    if (entry.kind == "zombie" || entry.kind == "hero") {
        const std::string nightPage = entry.name + "_night.png";
        // Only the page name differs from the day atlas, so the moonlit copy must keep the page's
        // size and layout; the JSON serves both.
        if (!writeText(base + "_night.atlas", packer.atlasText(nightPage, page.width(), page.height())) ||
            !PngWriter::save(PartPainter::moonlit(page), folder + "/" + nightPage)) {
            error = entry.name + ": cannot write its night page into " + folder;
            return false;
        }
    }
    return true;
}

}  // namespace assetgen
