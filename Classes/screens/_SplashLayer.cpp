/*
 * Shows a timed opening on a white layer and then hands over to the next scene. init queues the
 * whole run as one action sequence: the animation, a wait, the registration call, a shorter wait
 * and the scene change. The profile's tutorial flag decides whether the battle or the home scene
 * follows.
 */
#include "screens/_SplashLayer.h"

#include <algorithm>

#include "common/Common.h"
#include "common/LayerScene.h"
#include "common/MarginFill.h"
#include "common/ProfileKeys.h"
#include "eng/Actions.h"
#include "eng/Director.h"
#include "eng/Scene.h"
#include "eng/SceneRegistry.h"
#include "eng/Settings.h"
#include "eng/Skeleton.h"
#include "eng/Sprite.h"

namespace {
// The constant exists for its initialiser, which enters this scene in the registry under "splash"
// during static initialisation.
const bool registered = eng::SceneRegistry::add("splash", [] { return _SplashLayer::scene(); });
}  // namespace

eng::RefPtr<eng::Scene> _SplashLayer::scene() { return makeLayerScene<_SplashLayer>(); }

eng::RefPtr<_SplashLayer> _SplashLayer::create() { return eng::makeInit<_SplashLayer>(); }

bool _SplashLayer::init() {
    if (!eng::ColorLayer::initWithColor(eng::Color4B(255, 255, 255, 255))) return false;
    // The waits are fixed and do not depend on the steps between them: if the animation fails to
    // load, the scene still changes after 15 + 2 seconds.
    runAction(eng::Sequence::create({eng::CallFunc::create([this] { loadingQuorvaneAnimation(); }).get(),
                                     eng::DelayTime::create(ANIMATION_SECONDS).get(),
                                     eng::CallFunc::create([this] { registerOnBrightwall(); }).get(),
                                     eng::DelayTime::create(REGISTRATION_SECONDS).get(),
                                     eng::CallFunc::create([this] { removeSplashScene(); }).get()}));
    return true;
}

void _SplashLayer::loadingQuorvaneAnimation() {
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    eng::RefPtr<eng::SkeletonAnimation> logo =
        eng::SkeletonAnimation::createWithFile("loading_screen.json", "loading_screen.atlas", 1.f);
    // Without the animation the scenery is left out too, and the plain white layer stays.
    if (!logo) return;
    logo->setAnimation(0, "animation", false);
    logo->setScale(0.0009f * visible.height);
    logo->setPosition(eng::Vec2(0.5f * visible.width, 0.87f * 0.5f * visible.height));
    // Its backdrop is painted larger than a wide window: let it reach the window's edges.
    logo->setDrawsInMargins(true);
    // Beyond it (a window far taller or wider than the picture) the title's scenery goes on,
    // its sky above and its ground below, drawn only where the backdrop does not reach.
    eng::RefPtr<eng::Sprite> scenery = eng::Sprite::create("title_backdrop.jpg");
    const eng::Size picture = scenery->getContentSize();
    scenery->setPosition(eng::Vec2(0.5f * visible.width, 0.5f * visible.height));
    // Takes the larger ratio so the picture covers the window both ways: a 1000 by 500 picture in
    // a 2000 by 1500 window needs 2 and 3, and gets 3.
    scenery->setScale(std::max(visible.height / std::max(1.f, picture.height), visible.width / std::max(1.f, picture.width)));
    scenery->setOpacity(0);
    MarginFill::mirrorAround(scenery.get());
    // Added before the logo so that the logo is drawn over it.
    addChild(scenery);
    addChild(logo);
}

void _SplashLayer::registerOnBrightwall() { Common::registerOnBrightwall(); }

void _SplashLayer::removeSplashScene() {
    auto& profile = eng::Settings::getInstance();
    // A profile without this flag counts as a new player's and goes to the battle.
    const bool tutorial = profile.getBoolForKey(ProfileKeys::IS_TUTORIAL_ON, true);
    const char* next = "home";
    if (tutorial) {
        profile.flush();
        // Theme 1 and level 0 are stored before the battle scene is created below, so they are in
        // place during its set-up.
        profile.setIntegerForKey(ProfileKeys::CURRENT_SELECTED_THEME, 1);
        profile.setIntegerForKey(ProfileKeys::SELECTED_LEVEL, 0);
        next = "battle";
    }
    // If the registry gives no scene for the name, the splash stays on screen.
    if (eng::RefPtr<eng::Scene> scene = eng::SceneRegistry::create(next)) eng::Director::getInstance().replaceScene(scene);
}
