#pragma once
// The battle field: an invisible layer in whose coordinates zombies, projectiles and effects
// live. It listens first to every touch, claiming one only while the battle has started, so
// that nothing is swallowed from the battle layer's own tap handling.
#include "eng/ColorLayer.h"

class _GamePlayLayer;

class GamePlayGridLayer : public eng::ColorLayer {
public:
    static eng::RefPtr<GamePlayGridLayer> create(_GamePlayLayer* battle, const eng::Size& size);
    bool init(_GamePlayLayer* battle, const eng::Size& size);
    using eng::ColorLayer::init;

    _GamePlayLayer* getBattleLayer() const { return battle_; }
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch*) override {}
    void onTouchEnded(eng::Touch*) override {}
    void onExit() override;

private:
    // The battle layer owns this grid; cleared when the grid leaves the tree.
    _GamePlayLayer* battle_ = nullptr;
};
