#pragma once
// The victory picture: the gold earned in the battle, the level bonus (paid into the profile
// as the picture is built), three stars that pop in one after another, a continue button and,
// after the first victory ever, a replay button.
#include "eng/ColorLayer.h"

namespace eng {
class Label;
class Menu;
class Sprite;
}  // namespace eng
class CustomMenuItemImage;

class NewHumanUnlockPopUpLayer : public eng::ColorLayer {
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
    int earnedGold = 0;
    bool showAds = false;
    eng::Sprite* background = nullptr;
    eng::Label* earnedGoldLabel = nullptr;
    eng::Label* bonusLabel = nullptr;
    // Held: the first victory leaves the replay button out of the menu.
    eng::RefPtr<CustomMenuItemImage> continueButton;
    eng::RefPtr<CustomMenuItemImage> replayButton;
    eng::Menu* buttonMenu = nullptr;

private:
    using eng::ColorLayer::init;
    void addTutorialBranch();
    bool leaving = false;
};
