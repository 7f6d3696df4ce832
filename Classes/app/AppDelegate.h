#pragma once
// The application object: launch, background and foreground sequences.
#include "eng/Application.h"

class AppDelegate : public eng::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
