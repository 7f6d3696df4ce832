#include "app/AppDelegate.h"

#include "app/AppEntry.h"
#include "eng/Director.h"
#include "eng/Scene.h"
#include "eng/SceneRegistry.h"

// Minimal launch until the full start-up sequence is in: run the requested scene, or an
// empty one while no screen exists.
bool AppDelegate::applicationDidFinishLaunching() {
    eng::Director& director = eng::Director::getInstance();
    director.setAnimationInterval(1.0 / 60.0);
    eng::RefPtr<eng::Scene> scene;
    if (!AppEntry::firstSceneName().empty()) scene = eng::SceneRegistry::create(AppEntry::firstSceneName());
    if (!scene) scene = eng::Scene::create();
    director.runWithScene(scene);
    return true;
}

void AppDelegate::applicationDidEnterBackground() { eng::Director::getInstance().stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() { eng::Director::getInstance().startAnimation(); }
