#pragma once
// Boots the engine headless for a test: a view of a chosen screen size, an in-memory profile,
// recorded audio, message boxes and notices, a fixed clock and seed, and the generated assets.
// Time moves only when the test says so (frames of exactly 1/60 s). docs/testing.md has more.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "eng/Audio.h"
#include "eng/Geometry.h"
#include "eng/HeadlessRuntime.h"

namespace eng {
class Node;
class Scene;
}  // namespace eng

struct HarnessOptions {
    int width = 1136;  // screen in pixels
    int height = 640;
    // Design resolution used when the test does not run the launch (0: the screen size).
    float designWidth = 0.f;
    float designHeight = 0.f;
    int64_t clockStart = 1700000000;  // 2023-11-14 22:13:20 UTC
    uint64_t seed = 1;
    std::string assetRoot = ZD_TEST_ASSET_DIR;
};

class GameHarness {
public:
    explicit GameHarness(HarnessOptions options = {});
    // Resets the director (scenes, timers, actions, touches, view) for the next test.
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // The game's own start: the platform side's renderer initialisation, which creates the
    // application object (once per process) and runs the launch sequence.
    void launch();
    // Runs the scene: at once when none runs yet, else replaced with one frame.
    void runScene(eng::Scene* scene);

    void advance(double seconds);  // whole frames, rounded to the nearest
    void step(int frames = 1);
    // Visible-area coordinates (origin at its bottom-left), began and ended at once.
    void tap(float x, float y);
    void back();
    void background();
    void foreground();

    eng::Scene* runningScene() const;
    // Depth first through the running scene, the scene itself included.
    eng::Node* findByTag(int tag) const;
    eng::Node* findByClass(const std::string& className) const;
    std::vector<eng::Node*> findAllByClass(const std::string& className) const;

    bool screenshot(const std::string& path);
    // What the screen shows now, as a screenshot would save it but without a file: rows of RGB
    // bytes, top row first; false when the frame cannot be read.
    bool captureRgb(std::vector<uint8_t>& rgb, int& width, int& height);
    nlohmann::json dump() const;
    eng::RecordingAudioBackend& audio() const;
    eng::HeadlessRuntime& runtime() { return *runtime_; }
    const HarnessOptions& options() const { return options_; }

private:
    void createView();

    HarnessOptions options_;
    std::unique_ptr<eng::HeadlessRuntime> runtime_;
};
