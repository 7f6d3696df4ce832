#pragma once
// Fixture for the armoury and front-end screens: a headless harness with the first-run
// profile (as the launch leaves it), the process-wide flags reset, and helpers to run a
// scene by name, press buttons and read what the platform side and analytics were asked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "GameHarness.h"
#include "app/AppDelegate.h"
#include "armoury/BuyAmmoLayer.h"
#include "common/Common.h"
#include "common/CustomMenuItemImage.h"
#include "common/ProfileKeys.h"
#include "eng/Clock.h"
#include "eng/Director.h"
#include "eng/Files.h"
#include "eng/Log.h"
#include "eng/MessageBox.h"
#include "eng/Scene.h"
#include "eng/SceneRegistry.h"
#include "eng/Settings.h"
#include "platform/AnalyticsSink.h"
#include "platform/DesktopPlatform.h"

class FrontScreenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Local time (the day and night clock) in UTC, put back afterwards for other suites.
        if (const char* tz = getenv("TZ")) savedTimeZone = tz;
        setenv("TZ", "UTC", 1);
        tzset();
        harness = std::make_unique<GameHarness>();
        // The asset folders the launch sets.
        eng::Files::getInstance().setSearchPaths(AppDelegate::assetSearchPaths());
        AppDelegate::resetProcessState();
        AppDelegate::createUserDefaultValues();
        profile().setIntegerForKey(ProfileKeys::FIRST_TIME, 1);
        profile().setIntegerForKey(ProfileKeys::KORRATHANE_VERSION, 3);
        AnalyticsSink::getInstance().reset();
        DesktopPlatform::getInstance().clearCalls();
        eng::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }

    void TearDown() override {
        eng::resetLogSink();
        harness.reset();
        AppDelegate::resetProcessState();
        if (savedTimeZone) {
            setenv("TZ", savedTimeZone->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }


    static eng::Settings& profile() { return eng::Settings::getInstance(); }

    // Runs the registered scene and lets its first frame pass.
    void open(const std::string& name) {
        eng::RefPtr<eng::Scene> scene = eng::SceneRegistry::create(name);
        ASSERT_TRUE(scene) << name;
        harness->runScene(scene.get());
        harness->step();
    }

    // The first node of the class in the running scene, depth first.
    template <typename T>
    T* find() const {
        return findIn<T>(harness->runningScene());
    }
    template <typename T>
    static T* findIn(eng::Node* node) {
        if (!node) return nullptr;
        if (auto* hit = dynamic_cast<T*>(node)) return hit;
        for (const auto& child : node->getChildren()) {
            if (T* hit = findIn<T>(child.get())) return hit;
        }
        return nullptr;
    }

    // A press as the player makes it: the button's click runs after its release animation.
    void press(CustomMenuItemImage* button) {
        ASSERT_NE(button, nullptr);
        button->selected();
        button->unselected();
        button->activate();
        harness->advance(CustomMenuItemImage::SCALE_ANIM_DURATION + 0.05);
    }

    // Taps the middle of the node on screen.
    void tapOn(eng::Node* node) {
        ASSERT_NE(node, nullptr);
        const eng::Size size = node->getContentSize();
        const eng::Vec2 world = node->convertToWorldSpace(eng::Vec2(size.width / 2.f, size.height / 2.f));
        harness->tap(world.x, world.y);
        harness->advance(CustomMenuItemImage::SCALE_ANIM_DURATION + 0.05);
    }

    std::string runningLayerClass() const {
        eng::Scene* scene = harness->runningScene();
        if (!scene || scene->getChildren().empty()) return {};
        return scene->getChildren().front()->getClassName();
    }

    size_t platformCalls(const std::string& method) const {
        size_t n = 0;
        for (const auto& call : DesktopPlatform::getInstance().calls()) n += call.method == method;
        return n;
    }
    std::string lastPlatformArgument(const std::string& method) const {
        std::string found;
        for (const auto& call : DesktopPlatform::getInstance().calls()) {
            if (call.method == method && !call.arguments.empty()) found = call.arguments.front();
        }
        return found;
    }
    size_t analyticsEvents(const std::string& event) const {
        size_t n = 0;
        for (const auto& record : AnalyticsSink::getInstance().records()) n += record.event == event;
        return n;
    }
    size_t logLinesWith(const std::string& text) const {
        size_t n = 0;
        for (const auto& line : logLines) n += line.find(text) != std::string::npos;
        return n;
    }
    static const std::vector<eng::MessageBox::Shown>& messageBoxes() { return eng::MessageBox::getInstance().history(); }

    std::unique_ptr<GameHarness> harness;
    std::vector<std::string> logLines;
    std::optional<std::string> savedTimeZone;
};
