// The generated placeholder art: every name the game uses must exist in the build tree,
// and every skeleton must load with the animations and bones the game plays on it.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "eng/Audio.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Checks the built asset tree under kRoot against assets/manifest.json, and the game's source text
// under kSources against the same manifest. manifest() supplies the parsed document,
// manifestNames() turns it into the set of file names to expect, and the tests then ask two
// questions of that set: does each name exist on disk, by way of resolves(), and is each literal
// found in Classes listed in it. Skeletons get a deeper look, in which the JSON, the atlas and the
// page image must agree on bones, animations and regions. The tests only read files and run no
// scene.
const fs::path kRoot = ZD_TEST_ASSET_DIR;
const fs::path kSources = ZD_SOURCE_DIR;

// A file that cannot be opened gives a null value, and malformed text gives a discarded value
// because parsing is told not to throw. Neither is an object, so callers detect both failures with
// is_object().
json readJson(const fs::path& path) {
    std::ifstream in(path);
    if (!in) return json();
    return json::parse(in, nullptr, false);
}

const json& manifest() {
    // Parsed on first use and kept for the whole run. Being const, it cannot grow a missing key
    // through operator[], so "images", "sounds" and "skeletons" must be present in the file.
    static const json doc = readJson(kSources / "assets" / "manifest.json");
    return doc;
}

// Other extensions the engine accepts for the same stem.
std::vector<std::string> alternatives(const std::string& extension) {
    // The list repeats the extension that was asked for, which costs resolves() one extra look-up
    // and changes no answer. The comparison minds upper and lower case.
    if (extension == ".png" || extension == ".jpg") return {".png", ".jpg"};
    if (extension == ".mp3" || extension == ".wav" || extension == ".ogg") return {".wav", ".ogg", ".mp3"};
    return {extension};
}

// The engine's look-up: the search folders first, then the root; exact name, then a sibling format.
bool resolves(const std::string& name) {
    // The empty entry stands for kRoot itself, so the last turn of the loop looks there.
    static const char* folders[] = {"fonts", "audios", "skeleton", "commando_images", "levels_bg", ""};
    const fs::path wanted(name);
    for (const char* folder : folders) {
        const fs::path dir = std::string(folder).empty() ? kRoot : kRoot / folder;
        if (fs::is_regular_file(dir / wanted)) return true;
        for (const std::string& ext : alternatives(wanted.extension().string())) {
            // For "boom.mp3" each folder is tried with boom.mp3, then boom.wav, boom.ogg and
            // boom.mp3 again, before the next folder gets its turn.
            fs::path other = dir / wanted;
            other.replace_extension(ext);
            if (fs::is_regular_file(other)) return true;
        }
    }
    return false;
}

// Image and sound names go in as they stand, while a skeleton's name is a stem that gets its
// endings here. A hero "x" gives x.json, x.atlas and x_night.atlas; a skeleton of another kind
// gives the first two. The page images are not added, since the skeleton test checks them itself.
std::set<std::string> manifestNames() {
    std::set<std::string> names;
    for (const json& i : manifest()["images"]) names.insert(i["name"].get<std::string>());
    for (const json& s : manifest()["sounds"]) names.insert(s["name"].get<std::string>());
    for (const json& s : manifest()["skeletons"]) {
        names.insert(s["name"].get<std::string>() + ".json");
        names.insert(s["name"].get<std::string>() + ".atlas");
        // The battle's figures are drawn by night from a moonlit copy of their page.
        const std::string kind = s.value("kind", "");
        if (kind == "zombie" || kind == "hero") names.insert(s["name"].get<std::string>() + "_night.atlas");
    }
    return names;
}

// Region names of an atlas: lines without indentation that are not headers or page names.
std::set<std::string> atlasRegions(const fs::path& path) {
    // An atlas that cannot be opened yields an empty set, so it shows up in the caller as missing
    // regions.
    std::ifstream in(path);
    std::set<std::string> regions;
    std::string line;
    // True at the start and after each blank line, because the next plain line then names a page.
    // From "hero.png", "size: 64,64", "head", "  xy: 2,2" only "head" is returned.
    bool pageNext = true;
    while (std::getline(in, line)) {
        if (line.empty()) {
            pageNext = true;
            continue;
        }
        // Headers are skipped before the flag is looked at, so they cannot use it up. A region
        // name must hold no colon, or it would be skipped as well.
        if (line[0] == ' ' || line[0] == '\t' || line.find(':') != std::string::npos) continue;
        if (pageNext) pageNext = false;
        else regions.insert(line);
    }
    return regions;
}

TEST(GeneratedAssets, ManifestIsReadableAndNotEmpty) {
    ASSERT_TRUE(manifest().is_object()) << "assets/manifest.json does not parse";
    EXPECT_FALSE(manifest()["images"].empty());
    EXPECT_FALSE(manifest()["skeletons"].empty());
    EXPECT_FALSE(manifest()["sounds"].empty());
}

// A sound's takes are the files the engine looks for beside it: NAME-2 ... up to its limit.
TEST(GeneratedAssets, EveryTakeOfASoundIsRenderedWhereTheEngineLooksForIt) {
    for (const json& s : manifest()["sounds"]) {
        const std::string stem = fs::path(s["name"].get<std::string>()).stem().string();
        // A sound without "variants" has one take: the loop below does not run, and only the
        // absence of NAME-2 is checked.
        const int takes = s.value("variants", 1);
        EXPECT_LE(takes, eng::Audio::MAX_VARIANTS) << stem;
        for (int k = 2; k <= takes; ++k)
            EXPECT_TRUE(fs::is_regular_file(kRoot / "audios" / (stem + "-" + std::to_string(k) + ".ogg"))) << stem << " take " << k;
        // The file after the last take must not exist. With 3 takes, -2 and -3 are required and -4
        // is forbidden, so a leftover from a longer set fails here.
        EXPECT_FALSE(fs::exists(kRoot / "audios" / (stem + "-" + std::to_string(takes + 1) + ".ogg"))) << stem;
    }
}

TEST(GeneratedAssets, EveryManifestNameResolvesToAFile) {
    for (const std::string& name : manifestNames()) EXPECT_TRUE(resolves(name)) << name << " was not generated";
}

TEST(GeneratedAssets, EverySkeletonLoadsWithItsAnimationsBonesAndRegions) {
    for (const json& entry : manifest()["skeletons"]) {
        const std::string name = entry["name"].get<std::string>();
        SCOPED_TRACE(name);
        const json doc = readJson(kRoot / "skeleton" / (name + ".json"));
        // A failed ASSERT leaves the whole test, not just this turn of the loop, so the skeletons
        // after an unreadable one go unchecked in that run.
        ASSERT_TRUE(doc.is_object()) << "skeleton JSON does not parse";
        EXPECT_GT(doc["skeleton"].value("width", 0.0), 0.0);
        EXPECT_GT(doc["skeleton"].value("height", 0.0), 0.0);

        // Filled in file order, so a parent listed after its child is not yet in the set when the
        // child is read. The full set then serves the checks on the manifest's bones and on the
        // animations.
        std::set<std::string> bones;
        for (const json& b : doc["bones"]) {
            if (b.contains("parent")) {
                EXPECT_TRUE(bones.count(b["parent"].get<std::string>())) << "parent after child";
            }
            bones.insert(b["name"].get<std::string>());
        }
        for (const json& b : entry["bones"]) EXPECT_TRUE(bones.count(b.get<std::string>())) << "bone " << b;

        for (const json& a : entry["animations"]) {
            const std::string anim = a.get<std::string>();
            ASSERT_TRUE(doc["animations"].contains(anim)) << "animation " << anim;
            // The duration is the latest key time over bone and slot timelines. A key without
            // "time" counts as 0, so keys at 0 and 0.4 give 0.4, while a lone key at 0 fails.
            double longest = 0.0;
            // An animation may lack either group; the empty object then makes its loop run zero
            // times.
            const json boneLines = doc["animations"][anim].value("bones", json::object());
            const json slotLines = doc["animations"][anim].value("slots", json::object());
            for (const auto& [bone, lines] : boneLines.items()) {
                EXPECT_TRUE(bones.count(bone)) << anim << " moves an unknown bone " << bone;
                for (const auto& [kind, keys] : lines.items())
                    for (const json& k : keys) longest = std::max(longest, k.value("time", 0.0));
            }
            for (const auto& [slot, lines] : slotLines.items())
                for (const auto& [kind, keys] : lines.items())
                    for (const json& k : keys) longest = std::max(longest, k.value("time", 0.0));
            EXPECT_GT(longest, 0.0) << anim << " has no duration";
        }

        const std::set<std::string> regions = atlasRegions(kRoot / "skeleton" / (name + ".atlas"));
        // Attachments are looked up by their key in the skin, so that key must equal the region's
        // name.
        for (const auto& [slot, attachments] : doc["skins"]["default"].items())
            for (const auto& [attachment, value] : attachments.items())
                EXPECT_TRUE(regions.count(attachment)) << "atlas lacks region " << attachment;
        EXPECT_TRUE(fs::is_regular_file(kRoot / "skeleton" / (name + ".png"))) << "atlas page missing";
        const fs::path night = kRoot / "skeleton" / (name + "_night.atlas");
        // The night atlas is optional here. For heroes and zombies its presence is demanded by
        // EveryManifestNameResolvesToAFile.
        if (fs::exists(night)) {
            EXPECT_EQ(atlasRegions(night), regions) << "the night page's regions differ from the day's";
            EXPECT_TRUE(fs::is_regular_file(kRoot / "skeleton" / (name + "_night.png"))) << "night page missing";
        }
    }
}

TEST(GeneratedAssets, EveryAssetNamedInTheGameSourcesIsInTheManifest) {
    const std::set<std::string> known = manifestNames();
    // Loaded from the system's fonts when absent, and written by hand, not generated.
    const std::set<std::string> exempt = {"GROBOLD.ttf"};
    // Group 1 is the text between the quotes. The search runs over raw text, so a quoted name
    // inside a comment counts too, while names ending in .wav or .ogg are not looked at.
    const std::regex literal(R"re("([^"\\\n]*\.(png|jpg|mp3|json|atlas|ttf))")re");
    const fs::path classes = kSources / "Classes";
    if (!fs::is_directory(classes)) GTEST_SKIP() << "no game sources yet";
    for (const auto& file : fs::recursive_directory_iterator(classes)) {
        const std::string ext = file.path().extension().string();
        if (!file.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(file.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string body = text.str();
        for (std::sregex_iterator it(body.begin(), body.end(), literal), end; it != end; ++it) {
            // The folder part is dropped: "ui/coin.png" is looked up as "coin.png".
            const std::string name = fs::path((*it)[1].str()).filename().string();
            // A percent sign marks a pattern filled in at run time, which has no fixed name to
            // compare.
            if (name.find('%') != std::string::npos || exempt.count(name)) continue;
            if (name.starts_with('.') || name.starts_with('_')) {
                // A tail glued to a stem at run time ("_weapon.png"): some asset must end that way.
                const bool any = std::any_of(known.begin(), known.end(), [&](const std::string& k) { return k.ends_with(name); });
                EXPECT_TRUE(any) << file.path().string() << " builds names ending in " << name << ", none in the manifest";
                continue;
            }
            // The extension has to match here, unlike in resolves(): a picture listed as .png and
            // named as .jpg in the sources fails.
            EXPECT_TRUE(known.count(name)) << file.path().string() << " names " << name << ", which the manifest lacks";
        }
    }
}

}  // namespace
