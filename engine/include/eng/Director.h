#pragma once
// Runs the frame: scene swap if one is pending, actions, per-frame updates, timers, drawing.
// Owns the scheduler, the action manager, the touch dispatcher and the view (screen size
// and design resolution).
#include <functional>
#include <memory>

#include "eng/Geometry.h"
#include "eng/Ref.h"

namespace eng {

class ActionManager;
class Renderer;
class Scene;
class Scheduler;
class TouchDispatcher;

enum class ResolutionPolicy { ExactFit, NoBorder, ShowAll };

// The screen the game draws on: its size in pixels and the design resolution mapped onto it.
class View {
public:
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }
    // NoBorder: one scale factor for both axes, large enough to cover the whole screen; the
    // overflow on one axis is cut off.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    // The part of the design area that is on screen.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Screen pixels (origin top-left, y down) to design units (origin bottom-left, y up).
    Vec2 screenToDesign(Vec2 pixel) const;

private:
    void update();
    Size frameSize_;
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::NoBorder;
    float scaleX_ = 1.f, scaleY_ = 1.f;
};

class Director {
public:
    static Director& getInstance();

    // The view exists once the backend has given the screen size.
    View* getOpenGLView() { return view_.get(); }
    void setOpenGLView(std::unique_ptr<View> view);
    bool hasOpenGLView() const { return view_ != nullptr; }

    void runWithScene(Scene* scene);
    void runWithScene(const RefPtr<Scene>& scene) { runWithScene(scene.get()); }
    // Deferred: at the start of the next frame the old scene exits and is cleaned up, then
    // the new one enters.
    void replaceScene(Scene* scene);
    void replaceScene(const RefPtr<Scene>& scene) { replaceScene(scene.get()); }
    Scene* getRunningScene() const;

    Size getWinSize() const;  // the design resolution
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    // While stopped, mainLoop does nothing. The first frame after a start has a delta of 0.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }
    // Asks the program to finish; the backend ends its loop at the next chance.
    void end();
    bool isEnding() const { return ending_; }
    // Fired once by end(); the backends use it.
    std::function<void()> onEnd;

    // One frame of dt seconds. Drawing happens only when a renderer is given.
    void mainLoop(float dt, Renderer* renderer = nullptr);
    // Draws the running scene (used for screenshots outside the loop too).
    void drawScene(Renderer& renderer);
    // Game time: the sum of every frame's delta since start.
    double getTotalTime() const { return totalTime_; }
    unsigned getTotalFrames() const { return totalFrames_; }

    Scheduler& getScheduler();
    ActionManager& getActionManager();
    TouchDispatcher& getTouchDispatcher();

    // The back key from the device: every running keypad-enabled layer hears it, in tree
    // order (a parent before its children, children in z-order).
    void dispatchBackKey();

    // Drops scenes, timers, actions and handlers; used between tests and at exit.
    void reset();

private:
    Director();
    ~Director();
    // The deferred swap at the start of a frame.
    void swapScenes();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<View> view_;
    double animationInterval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool nextDeltaZero_ = false;
    bool ending_ = false;
    double totalTime_ = 0.0;
    unsigned totalFrames_ = 0;
};

}  // namespace eng
