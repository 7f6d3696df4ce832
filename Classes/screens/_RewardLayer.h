#pragma once
// The daily reward: a seven-day cycle of growing gold rewards with today's day marked. The
// level map opens it once a day; collecting pays the day's gold and closes it.
#include <array>

#include "eng/ColorLayer.h"

namespace eng {
class Settings;
class Sprite;
}  // namespace eng
class CustomMenuItemImage;
class TouchDisableLayer;

class _RewardLayer : public eng::ColorLayer {
public:
    static constexpr int DAY_COUNT = 7;
    static constexpr std::array<int, DAY_COUNT> REWARD_GOLD = {500, 1000, 1500, 2000, 2500, 3000, 3500};
    // Whole minutes that must pass after a collection before the next day comes round.
    static constexpr double CYCLE_MINUTES = 1439;

    static eng::RefPtr<_RewardLayer> create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void createAndPlaceComponent();
    void clickOnRewardBtn(eng::Ref* sender);
    void collectRewardItem(int dayIndex);
    void closeRewardLayer();

    int getRewardDayIndex() const { return rewardDayIndex; }
    bool getIsRewardClaimed() const { return isRewardClaimed; }
    CustomMenuItemImage* getCollectButton() const { return collectButton; }
    eng::Sprite* getDayPicture(int index) const;

private:
    void advanceCycle();
    void addAmount(eng::Sprite* day, int gold);
    void addCollectedTick(eng::Sprite* day);

    eng::Settings* profile = nullptr;
    TouchDisableLayer* touchBlocker = nullptr;
    int rewardDayIndex = 0;
    bool isRewardClaimed = false;
    eng::Sprite* background = nullptr;
    CustomMenuItemImage* collectButton = nullptr;
    std::array<eng::Sprite*, DAY_COUNT> dayPictures{};
    bool closed = false;
    // What advanceCycle decided, for onEnter to write.
    bool clockWentBack = false;
    bool cycleAdvanced = false;
};
