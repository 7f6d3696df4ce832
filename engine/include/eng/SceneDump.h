#pragma once
// The running scene's node tree as JSON, for scripts and tests:
//   {"design": {"width", "height"}, "visible": {"x", "y", "width", "height"}, "time",
//    "scene": class of the scene's first child, "root": node}
// with node = {"class", "tag", "z", "position", "size", "box" (bounding box in the visible
// area's coordinates), "visible", "opacity", "image", "text", "animation", "children"}.
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

class Node;

class SceneDump {
public:
    // The whole dump of the director's running scene ("root" is null without one).
    static nlohmann::json capture();
    // One node and its subtree.
    static nlohmann::json node(const Node* node);
    // Writes capture() as indented JSON; false (and a log line) when the file cannot be written.
    static bool write(const std::string& path);
};

}  // namespace eng
