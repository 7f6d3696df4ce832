#pragma once
// The victory picture: the gold earned in the battle, the level bonus (paid into the profile
// as the picture is shown), three stars that pop in one after another, a continue button and,
// after the first victory ever, a replay button.
#include "battle/popups/ResultPopUpLayer.h"

class NewHumanUnlockPopUpLayer : public ResultPopUpLayer {
public:
    static constexpr float STAR_INTERVAL = 0.5f;

    static eng::RefPtr<NewHumanUnlockPopUpLayer> create(int level, int earnedGold, bool showAds);
    bool init(int level, int earnedGold, bool showAds);
    ~NewHumanUnlockPopUpLayer() override;

    // "selectedLevel" x 200 + 500.
    static int levelBonus(int selectedLevel) { return selectedLevel * 200 + 500; }

    void createComponents();
    void btnReplayClicked();
    void btnContinueclicked();
    void addVictoryStarSkeleton(int index);

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(eng::Touch* touch) override;

    int level = 0;

private:
    using eng::ColorLayer::init;
    void reportResult() override;
    // Shown as the picture is built, paid as it is shown.
    int bonus = 0;
};
