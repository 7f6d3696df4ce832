/*
 * Gives each test a freshly reset director with its own view and an empty running scene. A test
 * advances time by calling step, which runs the main loop with a fixed delta, and sends touches
 * straight to the dispatcher.
 */
#pragma once
// A running scene on a 1136x640 view, stepped in frames of 1/60 s.
#include <gtest/gtest.h>

#include <memory>

#include "eng/Director.h"
#include "eng/Scene.h"
#include "eng/Touch.h"

class FrameFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override {
        eng::Director& d = director();
        // The director is shared by the whole process, so state from an earlier test is cleared
        // before the new view goes in.
        d.reset();
        auto view = std::make_unique<eng::View>();
        view->setFrameSize(1136.f, 640.f);
        view->setDesignResolutionSize(1136.f, 640.f, eng::ResolutionPolicy::NoBorder);
        d.setOpenGLView(std::move(view));
        scene = eng::Scene::create();
        d.runWithScene(scene);
    }

    void TearDown() override {
        // The fixture drops its own reference first, so the scene is not kept past the reset.
        scene = nullptr;
        director().reset();
    }

    static eng::Director& director() { return eng::Director::getInstance(); }
    static eng::TouchDispatcher& touches() { return director().getTouchDispatcher(); }
    static unsigned frame() { return director().getTotalFrames(); }

    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) director().mainLoop(kFrame);
    }

    static void tap(float x, float y, int id = 1) {
        touches().touchBegan(id, {x, y});
        touches().touchEnded(id, {x, y});
    }

    eng::RefPtr<eng::Scene> scene;
};
