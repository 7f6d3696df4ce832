#pragma once
// The level map: the selected theme's map with its five level buttons, the list of theme
// cards beside it, back and earn-gold buttons. It checks once a second for the daily reward
// and for a goodie sent by remote notification.
#include <array>

#include "eng/ColorLayer.h"
#include "eng/ScrollView.h"

namespace eng {
class Menu;
class Scene;
class Sprite;
class Touch;
}  // namespace eng
class MessagePopUpLayer;
class TouchDisableLayer;
class _RewardLayer;

class _LevelLayer : public eng::ColorLayer, public eng::ScrollViewDelegate {
public:
    static constexpr int LEVEL_COUNT = 5;
    static constexpr int THEME_COUNT = 5;
    static constexpr int SELECTABLE_THEMES = 2;
    static constexpr int REWARD_LAYER_Z = 50000;
    static constexpr int DOWNLOAD_BUTTON_TAG = 50;
    static constexpr int LATER_BUTTON_TAG = 51;
    // Where each level's button stands on the map, in the map picture's own units.
    static const std::array<float, LEVEL_COUNT> arrayOfLevelPosX;
    static const std::array<float, LEVEL_COUNT> arrayOfLevelPosY;

    // A scene holding the level map (empty if its set-up fails).
    static eng::RefPtr<eng::Scene> scene();
    static eng::RefPtr<_LevelLayer> create();
    bool init() override;
    void onEnter() override;

    void levelBtnClicked(eng::Ref* sender);
    void clickOnChangeThemeBtn(eng::Ref* sender);
    void backToHomeScene(eng::Ref* sender);
    void clickOnEarnGoldButton(eng::Ref* sender);
    void ourAdPopUpbuttonclicked(eng::Ref* sender);
    void giveRemoteNotificationValue(eng::Ref* sender);
    void checkNotification();

    void onKeyBackClicked() override;
    bool onTouchBegan(eng::Touch* touch) override;
    void registerWithTouchDispatcher() override;
    void scrollViewDidScroll(eng::ScrollView* view) override;
    void scrollViewDidZoom(eng::ScrollView* view) override;

    int getCurrentTheme() const { return currentThemeId; }
    eng::Menu* getLevelMenu() const { return levelMenu; }
    eng::Sprite* getMapPanel() const { return mapPanel; }
    eng::Sprite* getThemeHighlight() const { return themeHighlight; }
    eng::Sprite* getThemeNameBanner() const { return themeNameBanner; }
    eng::ScrollView* getThemeList() const { return themeList; }
    MessagePopUpLayer* getRemoteNotificationPopUp() const { return remoteNotificationPopUp; }
    TouchDisableLayer* getOurAdPopUp() const { return ourAdPopUp; }
    // The daily reward while it is open on this map, else null.
    _RewardLayer* getRewardLayer() const;

    // The theme's name word for its pictures ("city_crossers", ..., "coming_soon").
    static const char* themeWord(int theme);

private:
    void initializeComponents();
    void createComponents();
    void addBackAndEarnGoldButtons();
    void drawLeftSideMapPanel();
    void drawThemeScrollViewPanel();
    void highlightCard(eng::Node* card);
    void showThemeNameBanner();
    void openFightPreparationScene();
    void openRewardLayer();
    void checkRemoteNotificationAvailable();
    void showOurAdPopUp();
    void replaceWith(const char* sceneName);

    eng::Menu* levelMenu = nullptr;
    eng::Sprite* mapPanel = nullptr;
    eng::ColorLayer* levelPanel = nullptr;
    eng::ColorLayer* themePanel = nullptr;
    eng::ScrollView* themeList = nullptr;
    int currentThemeId = 1;
    MessagePopUpLayer* remoteNotificationPopUp = nullptr;
    eng::Sprite* themeHighlight = nullptr;
    eng::Sprite* themeNameBanner = nullptr;
    TouchDisableLayer* ourAdPopUp = nullptr;
    // Closed with the back key: not offered again until the map is opened again.
    bool rewardDismissed = false;
    eng::Sprite* background = nullptr;
    eng::Menu* themeMenu = nullptr;
};
