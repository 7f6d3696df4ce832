/*
 * Declares the home screen layer, which scene() wraps in a scene of its own. The layer keeps raw
 * pointers to nodes that the scene tree owns, so each pointer is valid only while its node is
 * attached, and the getters may return null.
 */
#pragma once
// The main menu: play (to the level map), the Facebook, Google+ and rate buttons, the sound
// switch, the one-time update gift and the quit popup on the back key.
#include "eng/ColorLayer.h"
#include "eng/MenuItem.h"

namespace eng {
class Menu;
class Scene;
class Settings;
}  // namespace eng
class CustomMenuItemImage;
class MessagePopUpLayer;
class TouchDisableLayer;

class _HomeLayer : public eng::ColorLayer {
public:
    static constexpr int MAIN_MENU_TAG = 2015;
    static constexpr int UPDATE_GIFT_GOLD = 1000;
    // Profiles that store a lower number get the gift on entry, so raising this pays every such
    // profile once more.
    static constexpr int CURRENT_PROFILE_VERSION = 3;
    static constexpr float TOUCH_ENABLE_DELAY = 0.1f;

    static eng::RefPtr<eng::Scene> scene();
    static eng::RefPtr<_HomeLayer> create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void openLevelScene(eng::Ref* sender);
    void fbButtonClicked(eng::Ref* sender);
    void googlePlusButtonClicked(eng::Ref* sender);
    void rateUsButtonClicked(eng::Ref* sender);
    void clickOnSound(eng::Ref* sender);
    void closeQuitPopup(eng::Ref* sender);
    void closeApplication(eng::Ref* sender);
    void clickonUpdatePopUpButton(eng::Ref* sender);
    void runBezierAnimation(eng::Node* node);
    void enableTouchOnMenuAfterInitialAnimations();
    void onKeyBackClicked() override;

    eng::Menu* getMainMenu() const { return mainMenu; }
    CustomMenuItemImage* getSoundButton() const { return soundButton; }
    MessagePopUpLayer* getQuitPopup() const { return quitPopup; }
    TouchDisableLayer* getUpdatePopup() const { return updatePopUp; }
    bool isUpdatePopupOpen() const { return isUpdatePopUpOpen; }

private:
    void initializeComponents();
    void createComponents();
    void makeAndShowQuitPopup();
    void showUpdatePopUp();
    eng::RefPtr<CustomMenuItemImage> makeSmallButton(const char* icon, float x, float y, float height,
                                                     eng::MenuCallback callback);

    eng::Settings* profile = nullptr;
    // Null when no quit popup is open, and already null while a closed one is still fading out.
    MessagePopUpLayer* quitPopup = nullptr;
    CustomMenuItemImage* soundButton = nullptr;
    eng::Menu* mainMenu = nullptr;
    // Null until the gift is shown and again after it is dismissed.
    TouchDisableLayer* updatePopUp = nullptr;
    bool isUpdatePopUpOpen = false;
};
