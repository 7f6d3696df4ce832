/*
 * Blocks input in two parts: onTouchBegan claims each touch by returning true, and the swallow
 * flag set in init keeps claimed touches from handlers behind.
 */
#include "common/TouchDisableLayer.h"

eng::RefPtr<TouchDisableLayer> TouchDisableLayer::create() {
    return eng::makeInit<TouchDisableLayer>();
}

bool TouchDisableLayer::init() {
    if (!initWithColor(eng::Color4B(255, 0, 0, 0))) return false;
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(eng::TouchDispatcher::HIGHEST_PRIORITY);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

bool TouchDisableLayer::onTouchBegan(eng::Touch* touch) {
    (void)touch;
    return true;
}
