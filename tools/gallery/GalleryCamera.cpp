#include "GalleryCamera.h"

#include <cstdlib>
#include <functional>
#include <vector>

#include "GameHarness.h"
#include "app/AppDelegate.h"
#include "app/AppEntry.h"
#include "common/Common.h"
#include "eng/Director.h"
#include "eng/Node.h"
#include "eng/Scene.h"
#include "eng/Settings.h"

namespace {

void writeProfile(const nlohmann::json& profile) {
    eng::Settings& settings = eng::Settings::getInstance();
    for (const auto& [key, value] : profile.items()) {
        // The order of the tests matters: is_number is also true for whole numbers, so they are
        // caught first. 5 is stored as an integer and 5.0 as a double. Whatever reaches the last
        // branch must be text, or get throws.
        if (value.is_boolean()) settings.setBoolForKey(key, value.get<bool>());
        else if (value.is_number_integer()) settings.setIntegerForKey(key, value.get<int>());
        else if (value.is_number()) settings.setDoubleForKey(key, value.get<double>());
        else settings.setStringForKey(key, value.get<std::string>());
    }
}

// Climbs to the root because a node under a hidden ancestor is not seen, even if its own flag says
// visible.
bool shownOnScreen(const eng::Node* node) {
    for (const eng::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool matches(const eng::Node* node, const GalleryStep& step) {
    if (step.field == "image") return node->describeImage() == step.value;
    if (step.field == "text") return node->describeText() == step.value;
    if (step.field == "tag") return std::to_string(node->getTag()) == step.value;
    if (step.field == "name") return node->getName() == step.value;
    // Any other field name ends up here; parseSelector lets through just "class" besides the four
    // above.
    return node->getClassName() == step.value;
}

// Lists a parent before its children, and the children in their stored order. A step's match
// number counts along this list, so changing the walk would change which node gets tapped.
void collect(eng::Node* node, const GalleryStep& step, std::vector<eng::Node*>& out) {
    if (!node) return;
    if (matches(node, step) && shownOnScreen(node)) out.push_back(node);
    for (const auto& child : node->getChildren()) collect(child.get(), step, out);
}

// The centre of the chosen node's box, in the visible area's coordinates.
bool tapNode(GameHarness& game, const GalleryStep& step) {
    std::vector<eng::Node*> found;
    collect(game.runningScene(), step, found);
    int count = static_cast<int>(found.size());
    // With 4 nodes found, match 2 gives index 1, -1 gives 3 and -4 gives 0. Match 5, or any match
    // when nothing was found, falls outside the range and is refused below.
    int index = step.match > 0 ? step.match - 1 : count + step.match;
    if (index < 0 || index >= count) return false;
    const eng::Node* node = found[static_cast<size_t>(index)];
    eng::Rect box = node->getNodeToWorldTransform().applyRect(eng::Rect(eng::Vec2(), node->getContentSize()));
    eng::Vec2 origin = eng::Director::getInstance().getVisibleOrigin();
    // The box is in world coordinates while tap expects them from the visible area's corner: a
    // middle at x 400 with an origin of 80 is tapped at 320.
    game.tap(box.getMidX() - origin.x, box.getMidY() - origin.y);
    return true;
}

// One figure a player picks out on the field: the nodes the game marks with a "figure" note
// under one actor (its body, and the ice it is frozen in), shown and hidden together.
struct Figure {
    std::vector<eng::Node*> parts;
    std::string name;  // the parts' notes, joined: "zombie_scorpion+ice"
};

void collectFigures(eng::Node* node, std::vector<Figure>& out) {
    if (!node || !node->isVisible()) return;
    Figure here;
    for (const auto& child : node->getChildren()) {
        eng::Node* c = child.get();
        if (!c->getNotes().count("figure") || c->getOpacity() == 0 || !shownOnScreen(c)) continue;
        here.parts.push_back(c);
        here.name += (here.name.empty() ? "" : "+") + c->getNotes().at("figure");
    }
    if (!here.parts.empty()) out.push_back(std::move(here));
    for (const auto& child : node->getChildren()) collectFigures(child.get(), out);
}

void show(const Figure& f, bool visible) {
    for (eng::Node* part : f.parts) part->setVisible(visible);
}

// Draws the frame again with no figure on the field, then with each figure alone on it: the
// pixels where the two differ are that figure's own, and the first picture shows what lies
// behind them. Nothing moves between the pictures (no time passes), so they are one moment.
std::vector<FigurePixels> isolateFigures(GameHarness& game, const std::vector<Figure>& figures) {
    // An anti-aliased edge or a faint glow that barely changes the road is not the figure.
    constexpr int FIGURE_DIFFERENCE = 16;
    std::vector<FigurePixels> out;
    for (const Figure& f : figures) show(f, false);
    std::vector<uint8_t> behind, alone;
    int width = 0, height = 0, w = 0, h = 0;
    const bool drawn = game.captureRgb(behind, width, height);
    for (size_t i = 0; i < figures.size() && drawn; ++i) {
        show(figures[i], true);
        const bool ok = game.captureRgb(alone, w, h);
        show(figures[i], false);
        if (!ok || alone.size() != behind.size()) continue;
        FigurePixels pixels;
        pixels.sample = std::to_string(i);
        pixels.figure = figures[i].name;
        // Byte by byte: a battle has a dozen figures, and this runs under the sanitizers.
        const uint8_t* a = alone.data();
        const uint8_t* g = behind.data();
        for (size_t p = 0; p + 2 < alone.size(); p += 3) {
            if (std::abs(a[p] - g[p]) <= FIGURE_DIFFERENCE && std::abs(a[p + 1] - g[p + 1]) <= FIGURE_DIFFERENCE &&
                std::abs(a[p + 2] - g[p + 2]) <= FIGURE_DIFFERENCE)
                continue;
            pixels.own.push_back(Rgb{a[p], a[p + 1], a[p + 2]});
            pixels.behind.push_back(Rgb{g[p], g[p + 1], g[p + 2]});
        }
        out.push_back(std::move(pixels));
    }
    for (const Figure& f : figures) show(f, true);
    return out;
}

}  // namespace

GalleryShot GalleryCamera::shoot(const GalleryState& state, ScreenSize size, const std::string& picturePath) const {
    HarnessOptions options;
    options.width = size.width;
    options.height = size.height;
    options.clockStart = state.clock;
    options.seed = state.seed;
    options.assetRoot = assetRoot_;
    GameHarness game(options);
    // The process-wide flags as a fresh start of the program has them.
    Common::isSceneQuitpopUpShow = false;
    Common::isQuitPopupOpen = false;
    Common::isRewardPopupOpen = false;
    Common::hasComeFromLevelToHome = false;
    Common::hasComeFromLevelToPreparation = false;
    // A profile as the first launch leaves it, then the state's own values over it.
    AppDelegate::createUserDefaultValues();
    writeProfile(state.profile);
    AppEntry::setFirstSceneName(state.scene);
    game.launch();
    GalleryShot shot;
    for (const GalleryStep& step : state.steps) {
        switch (step.kind) {
            case GalleryStep::Kind::Wait: game.advance(step.seconds); break;
            case GalleryStep::Kind::Tap: game.tap(step.x, step.y); break;
            case GalleryStep::Kind::TapNode:
                if (!tapNode(game, step) && !step.optional && shot.error.empty()) shot.error = "nothing to tap for '" + step.source + "'";
                break;
            case GalleryStep::Kind::Back: game.back(); break;
            case GalleryStep::Kind::Background: game.background(); break;
            case GalleryStep::Kind::Foreground: game.foreground(); break;
        }
        // A tap lands between frames; the next frame shows what it did.
        if (step.kind != GalleryStep::Kind::Wait) game.step();
    }
    std::vector<Figure> figures;
    collectFigures(game.runningScene(), figures);
    // The dump names each figure, so the check finds the node its pixels belong to.
    for (size_t i = 0; i < figures.size(); ++i) figures[i].parts.front()->setNote("sample", std::to_string(i));
    shot.dump = game.dump();
    shot.picturePath = picturePath;
    if (!game.screenshot(picturePath) && shot.error.empty()) shot.error = "cannot write '" + picturePath + "'";
    if (!figures.empty()) shot.figures = isolateFigures(game, figures);
    AppEntry::setFirstSceneName("");
    return shot;
}
