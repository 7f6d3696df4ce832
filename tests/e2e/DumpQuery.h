#pragma once
// Reading the program's scene dumps in end-to-end tests: find nodes by class, tag, image or
// text, and the visible-area point at the middle of a node, to tap it as a player would.
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace dumpquery {

using Node = nlohmann::json;

inline Node load(const std::string& path) {
    std::ifstream in(path);
    if (!in) return Node();
    return Node::parse(in, nullptr, false);
}

// Every node, depth first, for which the predicate holds; `inside` limits the search to the
// subtree of the first node matching it.
inline void collect(const Node& node, const std::function<bool(const Node&)>& match, std::vector<const Node*>& out) {
    if (!node.is_object()) return;
    if (match(node)) out.push_back(&node);
    if (node.contains("children")) {
        for (const Node& child : node["children"]) collect(child, match, out);
    }
}

inline std::vector<const Node*> findAll(const Node& root, const std::function<bool(const Node&)>& match) {
    std::vector<const Node*> out;
    collect(root, match, out);
    return out;
}

inline const Node* findFirst(const Node& root, const std::function<bool(const Node&)>& match) {
    auto all = findAll(root, match);
    return all.empty() ? nullptr : all.front();
}

inline std::function<bool(const Node&)> byClassAndTag(const std::string& cls, int tag) {
    return [=](const Node& n) { return n.value("class", "") == cls && n.value("tag", -1) == tag; };
}
inline std::function<bool(const Node&)> byClass(const std::string& cls) {
    return [=](const Node& n) { return n.value("class", "") == cls; };
}
// A visible button (image menu item) showing the picture.
inline std::function<bool(const Node&)> buttonShowing(const std::string& image) {
    return [=](const Node& n) {
        const std::string cls = n.value("class", "");
        return cls.find("MenuItem") != std::string::npos && n.value("image", "") == image && n.value("visible", false);
    };
}
inline std::function<bool(const Node&)> withText(const std::string& text) {
    return [=](const Node& n) { return n.value("text", "") == text; };
}
inline std::function<bool(const Node&)> withImage(const std::string& image) {
    return [=](const Node& n) { return n.value("image", "") == image; };
}

struct Point {
    float x = 0.f, y = 0.f;
};

inline Point centre(const Node& node) {
    const auto& box = node["box"];
    return {box[0].get<float>() + box[2].get<float>() / 2.f, box[1].get<float>() + box[3].get<float>() / 2.f};
}

// The "at T tap X Y" line for the middle of the node.
inline std::string tapLine(double at, const Node& node) {
    const Point p = centre(node);
    return "at " + std::to_string(at) + " tap " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
}

}  // namespace dumpquery
