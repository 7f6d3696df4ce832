#pragma once
// The application object: the launch, background and foreground sequences, and the first-run
// defaults of the player profile.
#include <string>
#include <vector>

#include "eng/Application.h"
#include "eng/Geometry.h"

namespace eng {
class Settings;
}

class AppDelegate : public eng::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Writes every first-run value of the player profile in one transaction, the done-flag
    // last, and flushes.
    static void createUserDefaultValues();
    // The first-run values on a profile that has none yet, and the data version; flushes.
    static void ensureProfile();
    // A new analytics session with the key the platform side gives now (never logged).
    static void startFlurrySession();
    static void endFlurrySession();
    // The folders a bare asset name is looked up in, in this order, before the asset root: the
    // launch sets them, and so does every harness that starts the game without the launch.
    static const std::vector<std::string>& assetSearchPaths();
    // The design resolution for a screen ratio (width / height in single precision).
    static eng::Size designResolutionForAspectRatio(float ratio);
    // Every process-wide value of the game back to that of a fresh start: the shared flags and
    // lists, the open-popup flags and what the battle leaves behind. Tests call it between cases.
    static void resetProcessState();

private:
    // The player hears once, in a message box, when the profile stops being saved.
    void warnWhenNotSaving();
    void fixDesignResolution();
    void runFirstScene();

    eng::Settings* settings_ = nullptr;
};
