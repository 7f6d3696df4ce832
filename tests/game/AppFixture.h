/*
 * Brings the process-wide singletons the game reads to a known state before a test and puts them
 * back afterwards, so tests that share one process don't affect each other. A derived fixture adds
 * its own steps around SetUp and TearDown; the test then moves time with step or advance, which
 * run the director's main loop without waiting. What happened is read back from audio_, log_ and
 * the singletons themselves.
 */
#pragma once
// A small fixture for start-up, profile, Common and platform tests: a fresh director with a
// view of the given frame, an in-memory profile, recorded audio, a fixed clock and seed, the
// desktop platform side with nothing written to disk, and the log collected.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "common/Common.h"
#include "eng/Audio.h"
#include "eng/Clock.h"
#include "eng/Director.h"
#include "eng/Files.h"
#include "eng/Log.h"
#include "eng/Notice.h"
#include "eng/Random.h"
#include "eng/Scene.h"
#include "eng/Settings.h"
#include "platform/AnalyticsSink.h"
#include "platform/DesktopPlatform.h"
#include "platform/PlatformSide.h"

class AppFixture : public ::testing::Test {
protected:
    static constexpr int64_t START_TIME = 1700000000;

    void SetUp() override {
        eng::Director& director = eng::Director::getInstance();
        director.reset();
        // The director's reset drops the view, so a new one goes in before the design size is set
        // on it.
        setFrame(1136.f, 640.f);
        director.getOpenGLView()->setDesignResolutionSize(1136.f, 640.f, eng::ResolutionPolicy::NoBorder);
        eng::Settings::getInstance().open(":memory:");
        auto audio = std::make_unique<eng::RecordingAudioBackend>();
        // Audio takes ownership in setBackend, so the pointer is kept first; it is valid until
        // TearDown swaps the backend.
        audio_ = audio.get();
        eng::Audio::getInstance().setBackend(std::move(audio));
        eng::Clock::getInstance().useFixedStart(START_TIME);
        eng::Random::getInstance().seed(7);
        // Tests may change both, and the launch sets search paths of its own, so TearDown needs
        // the old values.
        assetRoot_ = eng::Files::getInstance().getAssetRoot();
        searchPaths_ = eng::Files::getInstance().getSearchPaths();
        eng::Files::getInstance().setSearchPaths({});
        eng::Notice::getInstance().clearHistory();
        AnalyticsSink::getInstance().reset();
        DesktopPlatform::getInstance().reset();
        PlatformSide::install(nullptr);
        unsetenv(DesktopPlatform::ANALYTICS_KEY_VARIABLE);
        AppDelegate::resetProcessState();
        // The sink holds this fixture's address, which is why TearDown removes it before anything
        // else.
        eng::setLogSink([this](const std::string& line) { log_.push_back(line); });
    }

    void TearDown() override {
        eng::resetLogSink();
        eng::Director::getInstance().reset();
        AppDelegate::resetProcessState();
        AnalyticsSink::getInstance().reset();
        DesktopPlatform::getInstance().reset();
        eng::Audio::getInstance().setBackend(std::make_unique<eng::RecordingAudioBackend>());
        eng::Clock::getInstance().useRealTime();
        eng::Files::getInstance().setAssetRoot(assetRoot_);
        eng::Files::getInstance().setSearchPaths(searchPaths_);
        unsetenv(DesktopPlatform::ANALYTICS_KEY_VARIABLE);
    }


    static void setFrame(float width, float height) {
        auto view = std::make_unique<eng::View>();
        view->setFrameSize(width, height);
        eng::Director::getInstance().setOpenGLView(std::move(view));
    }

    // Runs an empty scene so that nodes added to it run their actions and timers.
    eng::Scene* runEmptyScene() {
        eng::RefPtr<eng::Scene> scene = eng::Scene::create();
        eng::Director::getInstance().runWithScene(scene);
        step();
        return eng::Director::getInstance().getRunningScene();
    }

    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) eng::Director::getInstance().mainLoop(1.f / 60.f);
    }
    // Rounds to the nearest whole frame: 0.22 s gives 13.7, cut to 13 frames, and less than half a
    // frame runs none.
    static void advance(double seconds) { step(static_cast<int>(seconds * 60.0 + 0.5)); }

    // Log lines that contain the text.
    size_t logLinesWith(const std::string& text) const {
        size_t n = 0;
        // The comparison adds 0 or 1, so a line holding the text twice counts once.
        for (const auto& line : log_) n += line.find(text) != std::string::npos;
        return n;
    }

    eng::RecordingAudioBackend* audio_ = nullptr;
    std::string assetRoot_;
    std::vector<std::string> searchPaths_;
    std::vector<std::string> log_;
};
