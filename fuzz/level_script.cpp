// Any bytes as the level script of a battle: the real battle layer reads it, releases its
// zombies second by second and plays on, never a crash.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "FuzzBoot.h"
#include "app/AppDelegate.h"
#include "battle/_GamePlayLayer.h"
#include "common/Common.h"
#include "common/ProfileKeys.h"

namespace {

// These two numbers build the path of the written script and also select the level in the profile,
// so both uses must stay in step for the battle to read the fuzzed file.
constexpr int THEME = 9;
constexpr int LEVEL = 9;

const std::filesystem::path& scripts() {
    static const std::filesystem::path path = [] {
        fuzz::bootEngine();
        auto p = std::filesystem::temp_directory_path() / ("zd-fuzz-levels-" + std::to_string(getpid()));
        std::filesystem::create_directories(p / "levels" / ("theme_" + std::to_string(THEME)));
        // The level scripts written here come before the game's own.
        std::vector<std::string> paths = AppDelegate::assetSearchPaths();
        paths.insert(paths.begin(), p.string());
        eng::Files::getInstance().setSearchPaths(paths);
        return p;
    }();
    return path;
}

// Called for every input. The defaults go in first so that the values set after them have the last
// word.
void battleFlags() {
    eng::Settings& profile = eng::Settings::getInstance();
    profile.open(":memory:");
    AppDelegate::createUserDefaultValues();
    for (const char* flag : {ProfileKeys::IS_DEMO_ZOMBIE_TAP, ProfileKeys::IS_DEMO_ZOMBIE_TAP_SECOND,
                             ProfileKeys::IS_COLLECT_GOLD_COIN, ProfileKeys::IS_POWER_UP_SHOWN, ProfileKeys::IS_DEMO_START,
                             ProfileKeys::IS_GOLD_COIN_BAG_COLLECTED})
        profile.setBoolForKey(flag, true);
    profile.setBoolForKey(ProfileKeys::IS_TUTORIAL_ON, false);
    profile.setIntegerForKey(ProfileKeys::CURRENT_SELECTED_THEME, THEME);
    profile.setIntegerForKey(ProfileKeys::SELECTED_LEVEL, LEVEL);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file =
        scripts() / "levels" / ("theme_" + std::to_string(THEME)) / ("level_" + std::to_string(LEVEL) + ".txt");
    // The unnamed stream closes at the end of this statement, so the bytes are on file before the
    // battle opens it.
    std::ofstream(file, std::ios::binary) << fuzz::text(data, size);
    battleFlags();
    {
        eng::RefPtr<eng::Scene> scene = _GamePlayLayer::scene();
        if (!scene) return 0;
        // The loop below plays 840 frames of a sixtieth of a second, 14 seconds of game time.
        eng::Director::getInstance().runWithScene(scene);
        // The lead-in and the first seconds of releases.
        for (int frame = 0; frame < 60 * 14; ++frame) eng::Director::getInstance().mainLoop(1.f / 60.f);
        eng::Director::getInstance().reset();
    }
    // This array is not owned by the scene and would otherwise carry over into the next input.
    Common::arrayOfWeapon.reset();
    return 0;
}
