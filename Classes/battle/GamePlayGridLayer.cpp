/*
 * Sets up the transparent battle field, decides from the tutorial's state whether it claims a
 * touch, and keeps the process-wide pointer to the current field.
 */
#include "battle/GamePlayGridLayer.h"

#include "battle/BattleState.h"
#include "eng/Director.h"
#include "eng/Touch.h"

namespace {
// The battle's process-wide value: the current field.
GamePlayGridLayer* currentGrid = nullptr;
}  // namespace

eng::RefPtr<GamePlayGridLayer> GamePlayGridLayer::create(const BattleState& state, const eng::Size& size) {
    return eng::makeInit<GamePlayGridLayer>(state, size);
}

bool GamePlayGridLayer::init(const BattleState& state, const eng::Size& size) {
    if (!initWithColor(eng::Color4B(255, 0, 0, 0), size.width, size.height)) return false;
    // Kept as a bare pointer, so the state must outlive this layer's touch handling.
    state_ = &state;
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(eng::TouchDispatcher::HIGHEST_PRIORITY);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

GamePlayGridLayer* GamePlayGridLayer::current() { return currentGrid; }
void GamePlayGridLayer::setCurrent(GamePlayGridLayer* grid) { currentGrid = grid; }

void GamePlayGridLayer::registerWithTouchDispatcher() {
    eng::Director::getInstance().getTouchDispatcher().addTargetedHandler(this, eng::TouchDispatcher::HIGHEST_PRIORITY,
                                                                         false);
}

// Read afresh at each touch, so a tutorial step that clears the flag takes effect at once; without
// a state nothing is claimed.
bool GamePlayGridLayer::onTouchBegan(eng::Touch*) { return state_ && state_->tutorial.battleStarted; }

void GamePlayGridLayer::onExit() {
    // Cleared only if still current: a new field set before the old one exits keeps its place.
    if (currentGrid == this) currentGrid = nullptr;
    eng::ColorLayer::onExit();
}
