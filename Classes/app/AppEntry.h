#pragma once
// The first renderer initialisation, as the phone's platform side calls it with the surface
// size in pixels. The desktop program calls the same entry with its window size.
#include <string>

class AppEntry {
public:
    // No view yet: sets the frame size, creates the application object and runs the launch.
    // A view already there (graphics context recreated): nothing of the game runs.
    static void rendererInit(int widthPixels, int heightPixels);
    // The scene the launch runs first (a name known to eng::SceneRegistry); empty = default.
    static void setFirstSceneName(const std::string& name);
    static const std::string& firstSceneName();
};
