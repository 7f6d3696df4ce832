#pragma once
// One screen state of the gallery and how to reach it: the first scene, the profile values it
// starts from, the clock and seed, and the steps a player takes (waits, taps, the back key).
// The whole list lives in tools/gallery/states.json; see docs/gallery.md.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct ScreenSize {
    int width = 0;
    int height = 0;
    std::string text() const { return std::to_string(width) + "x" + std::to_string(height); }
};

struct GalleryStep {
    enum class Kind { Wait, Tap, TapNode, Back, Background, Foreground };
    Kind kind = Kind::Wait;
    double seconds = 0.0;    // Wait
    float x = 0.f, y = 0.f;  // Tap, in design units of the visible area
    // TapNode: "image", "text", "tag", "name" or "class", the value, and which match (1 = the
    // first drawn of the visible ones, -1 = the last, i.e. the one on top).
    std::string field;
    std::string value;
    int match = -1;
    std::string source;  // the line as written, for messages
    bool optional = false;  // inside a repeat: a tap with nothing to tap is no fault
};

struct GalleryState {
    std::string name;   // file-name friendly, unique
    std::string title;  // what the contact sheet says under the picture
    std::string scene;  // first scene by its registered name ("" = the game's own start)
    int64_t clock = 1700000000;
    uint64_t seed = 5;
    nlohmann::json profile = nlohmann::json::object();  // key -> bool, int, double or string
    std::vector<GalleryStep> steps;
    // Why the screen is known not to read right yet (who is on it); the layout test then
    // reports its findings without failing. Empty for a screen that must be clean.
    std::string pending;
};

struct GalleryStateList {
    std::vector<ScreenSize> sizes;
    std::vector<GalleryState> states;

    // The list in the file; nullopt and a message naming the state and step on a fault.
    static std::optional<GalleryStateList> load(const std::string& path, std::string& error);
    static std::optional<GalleryStateList> parse(const nlohmann::json& file, std::string& error);
    static std::optional<GalleryStep> parseStep(const std::string& line, std::string& error);
    static bool appendSteps(const std::string& line, std::vector<GalleryStep>& steps, std::string& error);
};
