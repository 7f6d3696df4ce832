#pragma once
// The headless engine every benchmark starts from: a 1136x640 screen, the build's generated
// assets behind the game's search paths, a seeded generator, a fixed clock, a silent log (errors only on the console) and
// an in-memory profile.
#include <cstdint>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "eng/Engine.h"

inline void bootBenchEngine(uint64_t seed) {
    eng::setLogSink([](const std::string&) {});
    eng::setConsoleLogLevel(eng::LogLevel::Error);
    eng::Director& director = eng::Director::getInstance();
    director.reset();
    auto view = std::make_unique<eng::View>();
    view->setFrameSize(1136.f, 640.f);
    view->setDesignResolutionSize(1136.f, 640.f, eng::ResolutionPolicy::NoBorder);
    director.setOpenGLView(std::move(view));
    eng::Files::getInstance().setAssetRoot(ZD_DEFAULT_ASSET_DIR);
    eng::Files::getInstance().setSearchPaths(AppDelegate::assetSearchPaths());
    eng::Random::getInstance().seed(seed);
    eng::Clock::getInstance().useFixedStart(1700000000);
    eng::Settings::getInstance().open(":memory:");
}
