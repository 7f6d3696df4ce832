#pragma once
// The defeat picture: the gold earned in the battle, a continue button and, after the first
// defeat ever, a replay button.
#include "eng/ColorLayer.h"

namespace eng {
class Label;
class Menu;
class Sprite;
}  // namespace eng
class CustomMenuItemImage;

class GameOverPopUpLayer : public eng::ColorLayer {
public:
    static eng::RefPtr<GameOverPopUpLayer> create(int earnedGold, bool showAds);
    bool init(int earnedGold, bool showAds);
    ~GameOverPopUpLayer() override;

    void createComponents();
    void replayBtnClicked(eng::Ref* sender);
    void exitToMapScreenBtnClicked(eng::Ref* sender);

    int earnedGold = 0;
    bool showAds = false;
    eng::Sprite* background = nullptr;
    eng::Label* earnedGoldLabel = nullptr;
    eng::Label* bonusLabel = nullptr;
    // Held: the first defeat leaves the replay button out of the menu.
    eng::RefPtr<CustomMenuItemImage> continueButton;
    eng::RefPtr<CustomMenuItemImage> replayButton;
    eng::Menu* buttonMenu = nullptr;

private:
    using eng::ColorLayer::init;
    void addTutorialBranch();
    // One press leaves: later presses of either button do nothing.
    bool leaving = false;
};
