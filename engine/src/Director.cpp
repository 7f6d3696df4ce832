/*
 * Maps the design area onto the screen and runs the game's frames. The view derives scales from
 * the frame and design sizes; the director owns the scheduler, the actions, the touch dispatcher
 * and the running scene. Each main loop call advances the clock, swaps in a waiting scene, steps
 * actions and then scheduled work, and draws last. A scene change during a frame is therefore held
 * until the next one, and the scene in use is not replaced under its own callbacks.
 */
#include "eng/Director.h"

#include <algorithm>
#include <vector>

#include "eng/Action.h"
#include "eng/Clock.h"
#include "eng/Layer.h"
#include "eng/Renderer.h"
#include "eng/Scene.h"
#include "eng/Scheduler.h"
#include "eng/Texture.h"
#include "eng/Touch.h"

namespace eng {

// --- View --------------------------------------------------------------------------------

void View::setFrameSize(float width, float height) {
    frameSize_ = Size(width, height);
    update();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    designSize_ = Size(width, height);
    policy_ = policy;
    update();
}

// Both setters end here, so the frame and design sizes may arrive in either order. An 800 x 600
// frame over a 480 x 320 design gives scales of about 1.667 and 1.875: NoBorder takes 1.875 for
// both axes, ShowAll 1.667, and other policies keep the two apart.
void View::update() {
    if (designSize_.width <= 0.f || designSize_.height <= 0.f) {
        scaleX_ = scaleY_ = 1.f;
        return;
    }
    // Without a known screen the design area is shown one to one.
    Size frame = (frameSize_.width > 0.f && frameSize_.height > 0.f) ? frameSize_ : designSize_;
    scaleX_ = frame.width / designSize_.width;
    scaleY_ = frame.height / designSize_.height;
    if (policy_ == ResolutionPolicy::NoBorder) {
        scaleX_ = scaleY_ = std::max(scaleX_, scaleY_);
    } else if (policy_ == ResolutionPolicy::ShowAll) {
        scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
    }
}

Size View::getVisibleSize() const {
    if (policy_ != ResolutionPolicy::NoBorder || frameSize_.width <= 0.f || frameSize_.height <= 0.f) {
        return designSize_;
    }
    // In the NoBorder example above, 800 / 1.875 leaves about 426.7 of the 480 units in sight and
    // all 320 of the height. The min keeps rounding from giving more than the design size.
    return Size(std::min(designSize_.width, frameSize_.width / scaleX_),
                std::min(designSize_.height, frameSize_.height / scaleY_));
}

Vec2 View::getVisibleOrigin() const {
    Size visible = getVisibleSize();
    return Vec2((designSize_.width - visible.width) / 2.f, (designSize_.height - visible.height) / 2.f);
}

// Pixels count down from the top, design units up from the bottom. In the same example offsetX is
// -50, so the bottom left pixel position (0, 600) maps to about (26.7, 0), which is the visible
// origin.
Vec2 View::screenToDesign(Vec2 pixel) const {
    Size frame = (frameSize_.width > 0.f && frameSize_.height > 0.f) ? frameSize_ : designSize_;
    // The design area is centred on the screen; with NoBorder it overhangs on one axis.
    float offsetX = (frame.width - designSize_.width * scaleX_) / 2.f;
    float offsetY = (frame.height - designSize_.height * scaleY_) / 2.f;
    return Vec2((pixel.x - offsetX) / scaleX_, (frame.height - pixel.y - offsetY) / scaleY_);
}

// --- Director ----------------------------------------------------------------------------

struct Director::Impl {
    std::unique_ptr<Scheduler> scheduler = std::make_unique<Scheduler>();
    std::unique_ptr<ActionManager> actions = std::make_unique<ActionManager>();
    std::unique_ptr<TouchDispatcher> touches = std::make_unique<TouchDispatcher>();
    RefPtr<Scene> running;
    RefPtr<Scene> next;
};

Director& Director::getInstance() {
    // Never destroyed: nodes held in statics may still unschedule themselves at exit.
    static Director* instance = new Director();
    return *instance;
}

Director::Director() : impl_(std::make_unique<Impl>()) {}

Director::~Director() = default;

void Director::setOpenGLView(std::unique_ptr<View> view) { view_ = std::move(view); }

// The first scene enters at once, inside this call; with one already running the new scene waits
// for the next frame.
void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (impl_->running) {
        replaceScene(scene);
        return;
    }
    impl_->running = RefPtr<Scene>(scene);
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (!impl_->running) {
        runWithScene(scene);
        return;
    }
    // A second call before the swap replaces the waiting scene, which then never enters.
    impl_->next = RefPtr<Scene>(scene);
}

Scene* Director::getRunningScene() const { return impl_->running.get(); }

Size Director::getWinSize() const { return view_ ? view_->getDesignResolutionSize() : Size(); }

Size Director::getVisibleSize() const { return view_ ? view_->getVisibleSize() : Size(); }

Vec2 Director::getVisibleOrigin() const { return view_ ? view_->getVisibleOrigin() : Vec2(); }

void Director::stopAnimation() { animating_ = false; }

void Director::startAnimation() {
    animating_ = true;
    // The first frame after a restart gets a zero step, so the time spent stopped does not reach
    // the game.
    nextDeltaZero_ = true;
}

void Director::end() {
    if (ending_) return;
    // Set before the callback, so a call to end() from within it returns at once.
    ending_ = true;
    if (onEnd) onEnd();
}

void Director::mainLoop(float dt, Renderer* renderer) {
    if (!animating_) return;
    if (nextDeltaZero_) {
        dt = 0.f;
        nextDeltaZero_ = false;
    }
    totalTime_ += dt;
    ++totalFrames_;
    Clock::getInstance().advance(dt);
    // Frames are opened before the swap: an action the new scene adds while entering carries this
    // frame's number, and the update below skips it until the next frame.
    impl_->scheduler->beginFrame();
    impl_->actions->beginFrame();
    swapScenes();
    impl_->actions->update(dt);
    impl_->scheduler->update(dt);
    if (renderer) drawScene(*renderer);
}

void Director::swapScenes() {
    if (!impl_->next) return;
    RefPtr<Scene> old = impl_->running;
    RefPtr<Scene> incoming = impl_->next;
    // Cleared before any scene callback runs, so a replaceScene made from onExit or onEnter stays
    // queued for the next frame.
    impl_->next = nullptr;
    if (old == incoming) return;
    if (old) {
        old->onExit();
        old->cleanup();
    }
    // Set before onEnter, so the entering scene already finds itself as the running one.
    impl_->running = incoming;
    old = nullptr;  // the old tree goes now, before the new one enters
    // With it go the pictures only it showed; the new scene's own are held by its nodes.
    TextureCache::getInstance().removeUnused();
    incoming->onEnter();
    incoming->onEnterTransitionDidFinish();
}

void Director::drawScene(Renderer& renderer) {
    renderer.clear(Color4B(0, 0, 0, 255));
    // The reference held here keeps the scene alive for the whole visit.
    if (RefPtr<Scene> scene = impl_->running) scene->visit(renderer, AffineTransform::identity(), 1.f);
}

// reset() replaces the scheduler and the action manager, so references to them must be fetched
// again afterwards; the touch dispatcher stays the same object.
Scheduler& Director::getScheduler() { return *impl_->scheduler; }
ActionManager& Director::getActionManager() { return *impl_->actions; }
TouchDispatcher& Director::getTouchDispatcher() { return *impl_->touches; }

namespace {
// Tree order: a parent before its children, children in z-order.
void collectKeypadLayers(Node* node, std::vector<RefPtr<Layer>>& out) {
    if (auto* layer = dynamic_cast<Layer*>(node); layer && layer->isRunning() && layer->isKeypadEnabled()) {
        out.emplace_back(layer);
    }
    for (const auto& child : node->getChildren()) collectKeypadLayers(child.get(), out);
}
}  // namespace

void Director::dispatchBackKey() {
    if (!impl_->running) return;
    // Collected before any handler runs, since a handler may change the tree; the references keep
    // removed layers alive until the loop is over.
    std::vector<RefPtr<Layer>> layers;
    collectKeypadLayers(impl_->running.get(), layers);
    for (auto& layer : layers) {
        // A handler may have closed a later layer already.
        if (layer->isRunning() && layer->isKeypadEnabled()) layer->onKeyBackClicked();
    }
}

// Returns the director to its starting state. The scene exits, is cleaned up and is let go while
// the old managers still exist, because its nodes may call them to remove their actions and
// timers. Only then are the managers replaced.
void Director::reset() {
    impl_->next = nullptr;
    if (RefPtr<Scene> scene = impl_->running) {
        impl_->running = nullptr;
        if (scene->isRunning()) scene->onExit();
        scene->cleanup();
    }
    impl_->touches->clear();
    impl_->actions = std::make_unique<ActionManager>();
    impl_->scheduler = std::make_unique<Scheduler>();
    view_.reset();
    animationInterval_ = 1.0 / 60.0;
    animating_ = true;
    nextDeltaZero_ = false;
    ending_ = false;
    totalTime_ = 0.0;
    totalFrames_ = 0;
}

}  // namespace eng
