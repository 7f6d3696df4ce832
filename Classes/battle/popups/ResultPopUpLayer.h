#pragma once
// What the defeat and victory popups share: the picture with the gold and bonus labels, the
// continue and replay buttons, and where each button leads.
#include <functional>

#include "eng/ColorLayer.h"

namespace eng {
class Label;
class Menu;
class Sprite;
}  // namespace eng
class CustomMenuItemImage;

class ResultPopUpLayer : public eng::ColorLayer {
public:
    // The result is reported (profile, analytics, the ads panel) when the popup is shown.
    void onEnter() override;

    int earnedGold = 0;
    bool showAds = false;
    eng::Sprite* background = nullptr;
    eng::Label* earnedGoldLabel = nullptr;
    eng::Label* bonusLabel = nullptr;
    // Held: the first result of its kind leaves the replay button out of the menu.
    eng::RefPtr<CustomMenuItemImage> continueButton;
    eng::RefPtr<CustomMenuItemImage> replayButton;
    eng::Menu* buttonMenu = nullptr;

protected:
    // The picture, its two amounts, and the two buttons at their places (not yet in the menu).
    void buildPicture(const char* image, int bonus, std::function<void()> onContinue, std::function<void()> onReplay);
    // The first result of its kind shows only the continue button, in the middle; else both.
    void addButtons(bool firstOfItsKind);
    // The battle starts again. The popup holds itself: the battle's reset removes it.
    void replay(bool clickSound);
    // The level map, or the very first time the preparation screen at level 1; the battle's
    // projectiles are dropped at once. Without the screen to go to the popup stays and can be
    // pressed again.
    void leaveForNextScreen(bool clickSoundToMap);
    // What this result writes to the profile and tells analytics, once, as it is shown.
    virtual void reportResult() = 0;

    // One press leaves: later presses of either button do nothing.
    bool leaving = false;
    bool reported = false;
};
