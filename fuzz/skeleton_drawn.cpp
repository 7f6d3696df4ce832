// A skeleton and atlas from any bytes (split at the first zero byte) loaded as a figure, put
// in a scene, animated and drawn offscreen.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "FuzzBoot.h"
#include "eng/HeadlessRuntime.h"
#include "eng/Skeleton.h"

namespace {

// Boots the engine before building the runtime, once per process. The runtime is created with new
// and not deleted, so no destructor runs for it at exit.
eng::HeadlessRuntime& screen() {
    static eng::HeadlessRuntime* runtime = [] {
        fuzz::bootEngine();
        return new eng::HeadlessRuntime(480, 320);
    }();
    return *runtime;
}

const std::filesystem::path& folder() {
    // The path is worked out once, but the folder is created on each call if it has gone.
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("zd-fuzz-skeleton-" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Must come first, because this call boots the engine that the rest relies on.
    eng::HeadlessRuntime& runtime = screen();
    const std::string all = fuzz::text(data, size);
    // The bytes "ab", zero, "cd" give "ab" as the skeleton and "cd" as the atlas. With no zero
    // byte, everything goes to the skeleton and the atlas file is empty.
    const size_t split = all.find('\0');
    std::ofstream(folder() / "f.json", std::ios::binary) << all.substr(0, split);
    std::ofstream(folder() / "f.atlas", std::ios::binary) << (split == std::string::npos ? "" : all.substr(split + 1));
    {
        eng::RefPtr<eng::Scene> scene = eng::Scene::create();
        eng::Director::getInstance().runWithScene(scene);
        eng::RefPtr<eng::SkeletonAnimation> figure =
            eng::SkeletonAnimation::createWithFile((folder() / "f.json").string(), (folder() / "f.atlas").string());
        if (figure) {
            figure->setPosition(eng::Vec2(240.f, 100.f));
            scene->addChild(figure);
            // All four names go to track 0 with no frame drawn between them.
            for (const char* name : {"walk", "attack", "idle", "die"}) figure->setAnimation(0, name, true);
            for (int frame = 0; frame < 3; ++frame) {
                eng::Director::getInstance().mainLoop(1.f / 60.f);
                runtime.drawFrame();
            }
        }
        // The director lets go first; the local references to scene and figure end with this
        // block, before the next input.
        eng::Director::getInstance().reset();
    }
    return 0;
}
