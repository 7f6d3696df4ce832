#pragma once
// The first renderer initialisation, as the phone's platform side calls it with the surface
// size in pixels. The desktop program calls the same entry with its window size.
#include <string>

class AppEntry {
public:
    // No view yet: sets the frame size, creates the application object and runs the launch.
    // A view already there (graphics context recreated): nothing of the game runs.
    static void rendererInit(int widthPixels, int heightPixels);
    // The picture the game lays itself out for on a surface of this size: the surface itself,
    // except that a surface wider than the widest shape the screens are laid out for keeps its
    // height and gets a picture of the widest layout's shape (1136:640); the runtimes put bars
    // beside it.
    static void pictureSizeFor(int widthPixels, int heightPixels, int& pictureWidth, int& pictureHeight);
    // The scene the launch runs first (a name known to eng::SceneRegistry); empty = default.
    static void setFirstSceneName(const std::string& name);
    static const std::string& firstSceneName();
};
