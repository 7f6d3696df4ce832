#include "app/AppEntry.h"

#include <memory>

#include "app/AppDelegate.h"
#include "eng/Director.h"
#include "eng/Log.h"

namespace {
std::string& firstScene() {
    static std::string name;
    return name;
}
// Every screen is laid out for 4:3 up to 16:9. On a wider surface (most phones today are about
// 2:1) the no-border fit would cut the top and bottom off the 1136 x 640 layout and leave the
// pictures scaled to its height short of the sides: backgrounds end early, full-screen popups
// leave the sides uncovered and their captions fall off their boards. Up to this ratio the
// cut is a few pixels and no bars are drawn.
constexpr double WIDEST_LAID_OUT_RATIO = 1.8;
// The widest layout's own shape, so that nothing of it is cut off.
constexpr double PICTURE_RATIO_ON_WIDER = 1136.0 / 640.0;
}  // namespace

void AppEntry::pictureSizeFor(int widthPixels, int heightPixels, int& pictureWidth, int& pictureHeight) {
    pictureWidth = widthPixels;
    pictureHeight = heightPixels;
    if (heightPixels <= 0 || static_cast<double>(widthPixels) / heightPixels <= WIDEST_LAID_OUT_RATIO) return;
    pictureWidth = static_cast<int>(heightPixels * PICTURE_RATIO_ON_WIDER + 0.5);
}

void AppEntry::rendererInit(int widthPixels, int heightPixels) {
    eng::Director& director = eng::Director::getInstance();
    if (director.hasOpenGLView()) return;
    if (widthPixels <= 0 || heightPixels <= 0) {
        // Nothing can be laid out on an empty surface; the platform sends the real size next.
        eng::logWarning("Renderer started with a %d x %d surface; waiting for a real one", widthPixels, heightPixels);
        return;
    }
    int pictureWidth = 0, pictureHeight = 0;
    pictureSizeFor(widthPixels, heightPixels, pictureWidth, pictureHeight);
    if (pictureWidth != widthPixels)
        eng::log("Surface %d x %d is wider than the screens are laid out for; the game shows %d x %d with bars beside it",
                 widthPixels, heightPixels, pictureWidth, pictureHeight);
    auto view = std::make_unique<eng::View>();
    view->setFrameSize(static_cast<float>(pictureWidth), static_cast<float>(pictureHeight));
    director.setOpenGLView(std::move(view));
    // One application object per process; it lives until the process ends.
    static AppDelegate* app = new AppDelegate();
    app->run();
}

void AppEntry::setFirstSceneName(const std::string& name) { firstScene() = name; }
const std::string& AppEntry::firstSceneName() { return firstScene(); }
