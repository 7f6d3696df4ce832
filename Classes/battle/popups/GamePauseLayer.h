#pragma once
// The battle's "QUIT ?" question: pauses the whole battle; the player leaves the level for
// the level map or closes the popup and plays on.
#include "eng/ColorLayer.h"

class CustomMenuItemImage;

class GamePauseLayer : public eng::ColorLayer {
public:
    static constexpr float RESUME_DELAY = 0.25f;
    static constexpr float EXIT_DELAY = 0.2f;

    static eng::RefPtr<GamePauseLayer> create();
    // The pause popup now open over the battle, if any: the back key closes it.
    static GamePauseLayer* openPopup();
    static void setOpenPopup(GamePauseLayer* popup);
    // Forgotten only if it is still the open one.
    static void forgetOpenPopup(GamePauseLayer* popup);
    bool init() override;

    // Closes the popup and resumes the battle (resume button, back key).
    void pausePopupEndAnimation();
    // Leaves the level (exit button).
    void clickOnExit();
    void resumeGamePlay();
    void loadingLevelScene();

    CustomMenuItemImage* exitButton = nullptr;
    CustomMenuItemImage* resumeButton = nullptr;

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(eng::Touch* touch) override;
    void onEnter() override;
    void onExit() override;

private:
    // Set once either path starts: the popup closes once.
    bool closing = false;
};
