/*
 * Puts the engine's singletons into a state set by the options, then drives a headless runtime by
 * whole frames for a test. The constructor resets the director, settings, audio, dialogs, clock
 * and random seed, then installs a view and builds the runtime. A test then calls launch(), which
 * drops that view, or hands a scene to runScene(). Input, stepping and captures go through the
 * runtime, while lookups walk the director's running scene. The singletons are shared, so a second
 * harness built while one is alive resets the state under the first.
 */
#include "GameHarness.h"

#include "eng/RenderBackend.h"
#include "eng/Renderer.h"

#include <cmath>
#include <functional>

#include "app/AppEntry.h"
#include "eng/Clock.h"
#include "eng/Director.h"
#include "eng/Files.h"
#include "eng/MessageBox.h"
#include "eng/Node.h"
#include "eng/Notice.h"
#include "eng/Random.h"
#include "eng/Scene.h"
#include "eng/SceneDump.h"
#include "eng/Settings.h"
#if __has_include("platform/DesktopPlatform.h")
#include "platform/DesktopPlatform.h"
#define ZD_HARNESS_HAS_PLATFORM 1
#endif

namespace {

// Parent before children. A false from visit skips only that node's subtree: its siblings are
// still visited, so a search that wants to stop must keep returning false itself. A null root, as
// when no scene runs, visits nothing.
void walk(eng::Node* node, const std::function<bool(eng::Node*)>& visit) {
    if (!node || !visit(node)) return;
    for (const auto& child : node->getChildren()) walk(child.get(), visit);
}

}  // namespace

GameHarness::GameHarness(HarnessOptions options) : options_(std::move(options)) {
    eng::Director::getInstance().reset();
    eng::Settings::getInstance().open(":memory:");
    eng::Audio::getInstance().setBackend(std::make_unique<eng::RecordingAudioBackend>());
    eng::MessageBox::getInstance().setPresenter(nullptr);
    eng::MessageBox::getInstance().clearHistory();
    eng::Notice::getInstance().setPresenter(nullptr);
    eng::Notice::getInstance().clearHistory();
    eng::Clock::getInstance().useFixedStart(options_.clockStart);
    eng::Random::getInstance().seed(options_.seed);
    eng::Files::getInstance().setAssetRoot(options_.assetRoot);
    eng::Files::getInstance().setSearchPaths({});
#ifdef ZD_HARNESS_HAS_PLATFORM
    DesktopPlatform::configure("", "");
    DesktopPlatform::getInstance().reset();
#endif
    AppEntry::setFirstSceneName("");
    createView();
    runtime_ = std::make_unique<eng::HeadlessRuntime>(options_.width, options_.height);
}

GameHarness::~GameHarness() {
    eng::Director::getInstance().reset();
    runtime_.reset();
    eng::Settings::getInstance().open(":memory:");
}

void GameHarness::createView() {
    auto view = std::make_unique<eng::View>();
    view->setFrameSize(static_cast<float>(options_.width), static_cast<float>(options_.height));
    // Falls back per axis: a design width of 960 with height 0 on a 1136x640 screen gives 960x640.
    float w = options_.designWidth > 0.f ? options_.designWidth : static_cast<float>(options_.width);
    float h = options_.designHeight > 0.f ? options_.designHeight : static_cast<float>(options_.height);
    view->setDesignResolutionSize(w, h, eng::ResolutionPolicy::NoBorder);
    eng::Director::getInstance().setOpenGLView(std::move(view));
}

void GameHarness::launch() {
    // The launch makes its own view, as on the phone.
    eng::Director::getInstance().setOpenGLView(nullptr);
    AppEntry::rendererInit(options_.width, options_.height);
}

void GameHarness::runScene(eng::Scene* scene) {
    eng::Director& director = eng::Director::getInstance();
    if (!director.getRunningScene()) {
        director.runWithScene(scene);
        return;
    }
    director.replaceScene(scene);
    step();
}

// At 60 frames a second 0.5 s is 30 frames and 0.02 s (1.2 frames) is 1; 0.008 s (0.48) rounds to
// 0, so nothing moves.
void GameHarness::advance(double seconds) { step(static_cast<int>(std::lround(seconds / eng::Runtime::FIXED_STEP))); }

void GameHarness::step(int frames) {
    for (int i = 0; i < frames; ++i) runtime_->step();
}

void GameHarness::tap(float x, float y) { runtime_->tap(eng::Vec2(x, y)); }
void GameHarness::back() { runtime_->back(); }
void GameHarness::background() { runtime_->background(); }
void GameHarness::foreground() { runtime_->foreground(); }

eng::Scene* GameHarness::runningScene() const { return eng::Director::getInstance().getRunningScene(); }

eng::Node* GameHarness::findByTag(int tag) const {
    eng::Node* found = nullptr;
    walk(runningScene(), [&](eng::Node* n) {
        // The !found test keeps the first match, since siblings of the matching node are still
        // visited after it.
        if (!found && n->getTag() == tag) found = n;
        return !found;
    });
    return found;
}

eng::Node* GameHarness::findByClass(const std::string& className) const {
    std::vector<eng::Node*> all = findAllByClass(className);
    return all.empty() ? nullptr : all.front();
}

std::vector<eng::Node*> GameHarness::findAllByClass(const std::string& className) const {
    std::vector<eng::Node*> out;
    walk(runningScene(), [&](eng::Node* n) {
        if (n->getClassName() == className) out.push_back(n);
        return true;
    });
    return out;
}

bool GameHarness::screenshot(const std::string& path) { return runtime_->screenshot(path); }

bool GameHarness::captureRgb(std::vector<uint8_t>& rgb, int& width, int& height) {
    // Draws the tree as it stands without calling step(), then flushes before the pixels are read
    // back.
    runtime_->drawFrame();
    eng::Renderer& renderer = runtime_->renderer();
    renderer.flush();
    return renderer.backend().readPixels(rgb, width, height);
}

nlohmann::json GameHarness::dump() const { return eng::SceneDump::capture(); }

eng::RecordingAudioBackend& GameHarness::audio() const {
    // A reference cast: it throws std::bad_cast if a test has put another kind of backend in place
    // of the constructor's.
    return dynamic_cast<eng::RecordingAudioBackend&>(eng::Audio::getInstance().backend());
}
