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
}  // namespace

void AppEntry::rendererInit(int widthPixels, int heightPixels) {
    eng::Director& director = eng::Director::getInstance();
    if (director.hasOpenGLView()) return;
    if (widthPixels <= 0 || heightPixels <= 0) {
        // Nothing can be laid out on an empty surface; the platform sends the real size next.
        eng::logWarning("Renderer started with a %d x %d surface; waiting for a real one", widthPixels, heightPixels);
        return;
    }
    auto view = std::make_unique<eng::View>();
    view->setFrameSize(static_cast<float>(widthPixels), static_cast<float>(heightPixels));
    director.setOpenGLView(std::move(view));
    // One application object per process; it lives until the process ends.
    static AppDelegate* app = new AppDelegate();
    app->run();
}

void AppEntry::setFirstSceneName(const std::string& name) { firstScene() = name; }
const std::string& AppEntry::firstSceneName() { return firstScene(); }
