#pragma once
// The defeat picture: the gold earned in the battle, a continue button and, after the first
// defeat ever, a replay button.
#include "battle/popups/ResultPopUpLayer.h"

class GameOverPopUpLayer : public ResultPopUpLayer {
public:
    static eng::RefPtr<GameOverPopUpLayer> create(int earnedGold, bool showAds);
    bool init(int earnedGold, bool showAds);
    void onExit() override;

    void createComponents();
    void replayBtnClicked(eng::Ref* sender);
    void exitToMapScreenBtnClicked(eng::Ref* sender);

private:
    using eng::ColorLayer::init;
    void reportResult() override;
};
