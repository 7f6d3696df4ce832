#include "eng/SceneDump.h"

#include <cmath>
#include <fstream>

#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/Node.h"
#include "eng/Scene.h"

namespace eng {

namespace {

// Thousandths are plenty for a script author and keep float noise out of the file.
double rounded(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }

nlohmann::json pair(float a, float b) { return nlohmann::json::array({rounded(a), rounded(b)}); }

nlohmann::json nodeJson(const Node* node, Vec2 visibleOrigin) {
    const Size& size = node->getContentSize();
    Rect box = node->getNodeToWorldTransform().applyRect(Rect(Vec2(), size));
    nlohmann::json j;
    j["class"] = node->getClassName();
    j["tag"] = node->getTag();
    j["z"] = node->getLocalZOrder();
    j["position"] = pair(node->getPositionX(), node->getPositionY());
    j["size"] = pair(size.width, size.height);
    j["box"] = nlohmann::json::array({rounded(box.getMinX() - visibleOrigin.x), rounded(box.getMinY() - visibleOrigin.y),
                                      rounded(box.size.width), rounded(box.size.height)});
    j["visible"] = node->isVisible();
    j["opacity"] = node->getOpacity();
    j["image"] = node->describeImage();
    j["text"] = node->describeText();
    j["animation"] = node->describeAnimation();
    nlohmann::json children = nlohmann::json::array();
    for (const auto& child : node->getChildren()) children.push_back(nodeJson(child.get(), visibleOrigin));
    j["children"] = std::move(children);
    return j;
}

}  // namespace

nlohmann::json SceneDump::node(const Node* n) {
    return nodeJson(n, Director::getInstance().getVisibleOrigin());
}

nlohmann::json SceneDump::capture() {
    Director& director = Director::getInstance();
    Size design = director.getWinSize();
    Size visible = director.getVisibleSize();
    Vec2 origin = director.getVisibleOrigin();
    nlohmann::json j;
    j["design"] = {{"width", rounded(design.width)}, {"height", rounded(design.height)}};
    j["visible"] = {{"x", rounded(origin.x)}, {"y", rounded(origin.y)}, {"width", rounded(visible.width)},
                    {"height", rounded(visible.height)}};
    j["time"] = std::round(director.getTotalTime() * 1e6) / 1e6;
    Scene* scene = director.getRunningScene();
    j["scene"] = scene && !scene->getChildren().empty() ? scene->getChildren().front()->getClassName() : "";
    j["root"] = scene ? nodeJson(scene, origin) : nlohmann::json(nullptr);
    return j;
}

bool SceneDump::write(const std::string& path) {
    std::ofstream out(path, std::ios::trunc);
    if (out) out << capture().dump(2) << "\n";
    if (!out) {
        logError("Dump: cannot write '%s'", path.c_str());
        return false;
    }
    return true;
}

}  // namespace eng
