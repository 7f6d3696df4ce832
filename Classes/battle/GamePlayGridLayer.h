#pragma once
// The battle field: an invisible layer in whose coordinates zombies, projectiles and effects
// live. It listens first to every touch, claiming one only while the battle has started, so
// that nothing is swallowed from the battle layer's own tap handling.
#include "eng/ColorLayer.h"

struct BattleState;

class GamePlayGridLayer : public eng::ColorLayer {
public:
    static eng::RefPtr<GamePlayGridLayer> create(const BattleState& state, const eng::Size& size);
    bool init(const BattleState& state, const eng::Size& size);
    using eng::ColorLayer::init;

    // The field of the battle now running (the popups and the app ask for it); a field
    // forgets itself when it leaves the tree.
    static GamePlayGridLayer* current();
    static void setCurrent(GamePlayGridLayer* grid);

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch*) override {}
    void onTouchEnded(eng::Touch*) override {}
    void onExit() override;

private:
    // The state of the battle layer that owns this grid.
    const BattleState* state_ = nullptr;
};
