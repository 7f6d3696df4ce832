#pragma once
// The headless engine each fuzz target starts from once: a 1136x640 screen, the build's
// generated assets behind the game's search paths, a seeded generator, a fixed clock, a
// silent log and an in-memory profile.
#include <cstdint>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "eng/Engine.h"

namespace fuzz {

inline void bootEngine() {
    eng::setLogSink([](const std::string&) {});
    eng::Director& director = eng::Director::getInstance();
    director.reset();
    auto view = std::make_unique<eng::View>();
    view->setFrameSize(1136.f, 640.f);
    view->setDesignResolutionSize(1136.f, 640.f, eng::ResolutionPolicy::NoBorder);
    director.setOpenGLView(std::move(view));
    eng::Files::getInstance().setAssetRoot(ZD_DEFAULT_ASSET_DIR);
    eng::Files::getInstance().setSearchPaths(AppDelegate::assetSearchPaths());
    eng::Random::getInstance().seed(1);
    eng::Clock::getInstance().useFixedStart(1700000000);
    eng::Settings::getInstance().open(":memory:");
}

inline std::string text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

}  // namespace fuzz
