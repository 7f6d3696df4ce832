/*
 * Sets up the transparent field layer and its touch handling. Touches are claimed only once the
 * battle has started, and are never swallowed, so handlers further down still receive them.
 */
#include "battle/GamePlayGridLayer.h"

#include "battle/_GamePlayLayer.h"
#include "eng/Director.h"
#include "eng/Touch.h"

eng::RefPtr<GamePlayGridLayer> GamePlayGridLayer::create(_GamePlayLayer* battle, const eng::Size& size) {
    return eng::makeInit<GamePlayGridLayer>(battle, size);
}

bool GamePlayGridLayer::init(_GamePlayLayer* battle, const eng::Size& size) {
    // Alpha 0 keeps the red fill invisible.
    if (!initWithColor(eng::Color4B(255, 0, 0, 0), size.width, size.height)) return false;
    battle_ = battle;
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(eng::TouchDispatcher::HIGHEST_PRIORITY);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

void GamePlayGridLayer::registerWithTouchDispatcher() {
    eng::Director::getInstance().getTouchDispatcher().addTargetedHandler(this, eng::TouchDispatcher::HIGHEST_PRIORITY,
                                                                         false);
}

// False leaves the touch unclaimed, so its later moves and end skip this layer.
bool GamePlayGridLayer::onTouchBegan(eng::Touch*) { return battle_ && battle_->isBattleStarted(); }

// The battle layer drops its record of this grid before the base class exits.
void GamePlayGridLayer::onExit() {
    _GamePlayLayer::forgetGridLayer(this);
    eng::ColorLayer::onExit();
}
