#pragma once
// The request for a store rating after some battles: accepting pays 1000 gold, remembers the
// answer and opens the store page; declining only closes it, so it comes back.
#include "eng/ColorLayer.h"

class TouchDisableLayer;

class RateUsPopUpLayer : public eng::ColorLayer {
public:
    static constexpr int SURE_TAG = 50;
    static constexpr int NOT_NOW_TAG = 51;
    static constexpr int RATE_REWARD_GOLD = 1000;

    static eng::RefPtr<RateUsPopUpLayer> create(int level);
    bool init(int level);

    // Both buttons, told apart by their tag.
    void rateUsPopUpbuttonclicked(eng::Ref* button);

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(eng::Touch* touch) override;

    TouchDisableLayer* touchBlocker = nullptr;
    int level = 0;

private:
    using eng::ColorLayer::init;
    bool answered = false;
};
