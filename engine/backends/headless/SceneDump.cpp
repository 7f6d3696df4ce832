/*
 * Describes the running scene as JSON: the design and visible areas, the time, and the tree of
 * nodes. capture collects the screen facts and calls nodeJson, which recurses through the children
 * and has addLayoutFacts add the fields that only some nodes carry. write saves that result to a
 * file, and node gives the tree below a single node. Boxes and label ink are measured from the
 * visible corner, just as Runtime::tap measures its points, so a place read from a dump can be
 * used in a script.
 */
#include "eng/SceneDump.h"

#include <cmath>
#include <fstream>

#include "eng/ColorLayer.h"
#include "eng/Director.h"
#include "eng/Label.h"
#include "eng/Log.h"
#include "eng/MenuItem.h"
#include "eng/Node.h"
#include "eng/Scene.h"
#include "eng/ScrollView.h"

namespace eng {

namespace {

// Thousandths are plenty for a script author and keep float noise out of the file.
double rounded(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }

// Both numbers go through rounded, so 1.23456 is written as 1.235.
nlohmann::json pair(float a, float b) { return nlohmann::json::array({rounded(a), rounded(b)}); }

// Gives smallest x, smallest y, width and height. Only the corner is shifted: with a visible
// origin of 20, a box starting at x 120 is written as 100 with its width unchanged.
nlohmann::json visibleBox(const Rect& box, Vec2 visibleOrigin) {
    return nlohmann::json::array({rounded(box.getMinX() - visibleOrigin.x), rounded(box.getMinY() - visibleOrigin.y),
                                  rounded(box.size.width), rounded(box.size.height)});
}

nlohmann::json colour(const Color3B& c) { return nlohmann::json::array({c.r, c.g, c.b}); }

// What the layout check needs beyond the common fields: a label's lines, ink and colours, a
// button's state, a clipping view, a filled layer, and the notes the game left on the node.
void addLayoutFacts(const Node* node, const AffineTransform& world, Vec2 visibleOrigin, nlohmann::json& j) {
    // Name and notes are written only when there are any, so a reader must allow for the missing
    // keys.
    if (!node->getName().empty()) j["name"] = node->getName();
    if (!node->getNotes().empty()) {
        j["notes"] = node->getNotes();
        j["world"] = {rounded(world.a), rounded(world.b), rounded(world.c), rounded(world.d)};
    }
    // The casts go by the object's real type, so classes derived from Label get these fields too.
    if (const auto* label = dynamic_cast<const Label*>(node)) {
        Label::TextLayout layout = label->textLayout();
        nlohmann::json t;
        // The ink rectangle goes through the label's world transform first and only then has the
        // visible origin taken off.
        t["ink"] = visibleBox(world.applyRect(layout.ink), visibleOrigin);
        t["lines"] = layout.lines;
        t["paragraphs"] = layout.paragraphs;
        // Scaled by the size of the horizontal factor: a width of 200 under a = -0.5 gives 100,
        // and fabs keeps a mirrored label's width positive.
        t["oneLine"] = rounded(layout.oneLineWidth * std::fabs(world.a));
        t["wordBroken"] = layout.wordBroken;
        t["fontSize"] = rounded(label->getFontSize());
        t["color"] = colour(label->getColor());
        if (label->hasStroke()) t["stroke"] = {label->getStrokeColor().r, label->getStrokeColor().g,
                                               label->getStrokeColor().b, rounded(label->getStrokeSize())};
        j["label"] = std::move(t);
    }
    if (const auto* item = dynamic_cast<const MenuItem*>(node)) j["enabled"] = item->isEnabled();
    if (dynamic_cast<const ScrollView*>(node)) j["clips"] = true;
    if (dynamic_cast<const ColorLayer*>(node)) j["fill"] = colour(node->getColor());
}

nlohmann::json nodeJson(const Node* node, Vec2 visibleOrigin) {
    const Size& size = node->getContentSize();
    // box is the content rectangle after the node-to-world transform, while position below is the
    // node's own value, so the two differ inside a moved parent.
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
    addLayoutFacts(node, node->getNodeToWorldTransform(), visibleOrigin, j);
    nlohmann::json children = nlohmann::json::array();
    // Hidden nodes are written like the others, with their children, so a reader has to look at
    // "visible".
    for (const auto& child : node->getChildren()) children.push_back(nodeJson(child.get(), visibleOrigin));
    j["children"] = std::move(children);
    return j;
}

}  // namespace

// n must not be null, as nodeJson reads it at once; capture tests the scene before its own call.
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
    // Six decimals rather than three, so that single frames stay apart: 1/60 s is written as
    // 0.016667.
    j["time"] = std::round(director.getTotalTime() * 1e6) / 1e6;
    Scene* scene = director.getRunningScene();
    // Names the class of the scene's first child, not of the scene itself; without a scene or a
    // child it is an empty string.
    j["scene"] = scene && !scene->getChildren().empty() ? scene->getChildren().front()->getClassName() : "";
    j["root"] = scene ? nodeJson(scene, origin) : nlohmann::json(nullptr);
    return j;
}

bool SceneDump::write(const std::string& path) {
    std::ofstream out(path, std::ios::trunc);
    if (out) out << capture().dump(2) << "\n";
    // A stream that did not open fails this test as well, so one branch covers a failed open and
    // an error met while writing.
    if (!out) {
        logError("Dump: cannot write '%s'", path.c_str());
        return false;
    }
    return true;
}

}  // namespace eng
