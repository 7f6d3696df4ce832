#pragma once
// A node that can take touches and the back key while it is in the running scene.
#include <vector>

#include "eng/Node.h"
#include "eng/Touch.h"

namespace eng {

class Layer : public Node, public TargetedTouchHandler, public StandardTouchHandler {
public:
    enum class TouchMode { AllAtOnce, OneByOne };

    static RefPtr<Layer> create();
    ~Layer() override;
    bool init() override;

    // Registration happens while the layer is running; these may be called at any time.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return touchMode_; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return swallows_; }
    // Override to register differently (e.g. a fixed priority); the default registers with the
    // mode, priority and swallowing set above.
    virtual void registerWithTouchDispatcher();

    // The device's back key reaches onKeyBackClicked of every running layer that enabled it.
    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }
    virtual void onKeyBackClicked() {}

    void onEnter() override;
    void onExit() override;

    // Single-touch defaults: claim nothing.
    bool onTouchBegan(Touch* touch) override { (void)touch; return false; }

private:
    void unregisterTouch();

    bool touchEnabled_ = false;
    bool registered_ = false;
    TouchMode touchMode_ = TouchMode::AllAtOnce;
    int touchPriority_ = 0;
    bool swallows_ = true;
    bool keypadEnabled_ = false;
};

}  // namespace eng
