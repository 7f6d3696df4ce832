/*
 * Reads the JSON manifest into two flat lists, one of images and one of skeletons. The loader
 * walks the document's sections and hands each object to a reader, which takes optional values
 * through one shared helper that supplies defaults. The readers report bad input by throwing, and
 * the loader turns that into a false result with a message. Entries are appended as they are read,
 * so those read before a failure stay in the lists and the caller must check the result.
 */
#include "Manifest.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace assetgen {

namespace {

using nlohmann::json;

// A missing key and an explicit null both give the fallback, but a value of the wrong type, such
// as text for a number, throws. T is deduced from the fallback, so string calls must name
// std::string, and a float field needs 0.0f because a plain 0 would read it as an int.
template <typename T>
T field(const json& j, const char* key, T fallback) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return fallback;
    return it->get<T>();
}

ImageEntry readImage(const json& j) {
    ImageEntry s;
    // The one required key: at() throws when it is absent, which fails the whole load.
    s.name = j.at("name").get<std::string>();
    s.folder = field<std::string>(j, "folder", "");
    s.width = field(j, "w", 64);
    s.height = field(j, "h", 64);
    s.kind = field<std::string>(j, "kind", "icon");
    s.colour = field<std::string>(j, "color", "#808080");
    s.label = field<std::string>(j, "label", "");
    s.shape = field<std::string>(j, "shape", "");
    s.scene = field<std::string>(j, "scene", "");
    s.gun = field<std::string>(j, "gun", "");
    s.hero = field<std::string>(j, "hero", "");
    s.packs = field(j, "packs", 0);
    s.day = field(j, "day", 0);
    s.pressed = field(j, "pressed", false);
    s.glow = field(j, "glow", false);
    s.opaque = field(j, "opaque", false);
    s.dim = field(j, "dim", false);
    s.filled = field(j, "filled", false);
    s.caption = field(j, "caption", false);
    s.slots = field(j, "slots", false);
    s.textPanel = field(j, "textPanel", false);
    s.insetTop = field(j, "insetTop", 0.0f);
    s.insetBottom = field(j, "insetBottom", 0.0f);
    s.padX = field(j, "padX", 0);
    s.padY = field(j, "padY", 0);
    s.padLeft = field(j, "padLeft", 0);
    s.border = field(j, "border", 0);
    s.pointer = field(j, "pointer", false);
    return s;
}

SkeletonEntry readSkeleton(const json& j) {
    SkeletonEntry s;
    s.name = j.at("name").get<std::string>();
    s.kind = field<std::string>(j, "kind", "");
    s.figure = field<std::string>(j, "figure", "humanoid");
    s.label = field<std::string>(j, "label", "");
    s.colour = field<std::string>(j, "color", "#808080");
    s.height = field(j, "height", 100.0f);
    s.animations = field(j, "animations", std::vector<std::string>{});
    s.bones = field(j, "bones", std::vector<std::string>{});
    s.build = field<std::string>(j, "build", "");
    s.prop = field<std::string>(j, "prop", "");
    s.hat = field<std::string>(j, "hat", "");
    s.outfit = field<std::string>(j, "outfit", "");
    s.hero = field<std::string>(j, "hero", "");
    s.weapons = field(j, "weapons", std::vector<std::string>{});
    s.words = field(j, "words", std::vector<std::string>{});
    // Optional, and a null list simply adds no heroes, but each hero that is listed must have a
    // prefix.
    if (auto it = j.find("heroes"); it != j.end())
        for (const json& h : *it)
            s.heroes.push_back({h.at("prefix").get<std::string>(), field<std::string>(h, "name", ""),
                                field<std::string>(h, "color", "#808080")});
    return s;
}

}  // namespace

bool Manifest::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        error_ = "cannot open " + path;
        return false;
    }
    try {
        const json doc = json::parse(in);
        for (const json& j : doc.at("images")) images.push_back(readImage(j));
        // The desktop's icons of the game: one square picture per size, outside the game's
        // own search paths (the desktop package installs them).
        if (auto it = doc.find("icons"); it != doc.end())
            for (const json& j : *it)
                for (const json& size : j.at("sizes")) {
                    // One manifest icon becomes one entry per size: the name "app" with sizes 48
                    // and 128 gives app-48.png and app-128.png. Fields not set here keep the
                    // defaults of ImageEntry.
                    ImageEntry icon;
                    icon.name = j.at("name").get<std::string>() + "-" + std::to_string(size.get<int>()) + ".png";
                    icon.folder = field<std::string>(j, "folder", "icons");
                    icon.width = icon.height = size.get<int>();
                    icon.kind = "appicon";
                    images.push_back(std::move(icon));
                }
        for (const json& j : doc.at("skeletons")) skeletons.push_back(readSkeleton(j));
    } catch (const std::exception& e) {
        // Parse errors, missing keys and wrong types all arrive here, so the path is put in front
        // to say which file was at fault.
        error_ = path + ": " + e.what();
        return false;
    }
    return true;
}

}  // namespace assetgen
