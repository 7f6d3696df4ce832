#include "battle/popups/GameOverPopUpLayer.h"

#include "app/ProfileKeys.h"
#include "battle/_GamePlayLayer.h"
#include "battle/popups/ResultPictureLayout.h"
#include "common/Common.h"
#include "common/CustomMenuItemImage.h"
#include "eng/Engine.h"

using Keys = ProfileKeys;

eng::RefPtr<GameOverPopUpLayer> GameOverPopUpLayer::create(int earnedGold, bool showAds) {
    return eng::makeInit<GameOverPopUpLayer>(earnedGold, showAds);
}

bool GameOverPopUpLayer::init(int gold, bool ads) {
    if (!initWithColor(eng::Color4B(0, 0, 0, 200))) return false;
    earnedGold = gold;
    showAds = ads;
    setOpacity(0);
    createComponents();
    return background && buttonMenu;
}

GameOverPopUpLayer::~GameOverPopUpLayer() { Common::unloadEffectSound("game_loose.mp3"); }

void GameOverPopUpLayer::createComponents() {
    auto bg = ResultPictureLayout::makeBackground("defeat_bg.jpg");
    addChild(bg);
    background = bg.get();
    earnedGoldLabel = ResultPictureLayout::addAmountLabel(background, earnedGold, 0.6f);
    bonusLabel = ResultPictureLayout::addAmountLabel(background, 0, 0.45f);

    const float bw = background->getContentSize().width;
    auto next = CustomMenuItemImage::create("victory_continue.png", "victory_continue.png", true, this,
                                            [this](eng::Ref* s) { exitToMapScreenBtnClicked(s); });
    auto again = CustomMenuItemImage::create("victory_replay.png", "victory_replay.png", true, this,
                                             [this](eng::Ref* s) { replayBtnClicked(s); });
    if (!next || !again) return;
    next->setPosition(0.7f * bw, next->getContentSize().height);
    again->setPosition(0.5f * bw, again->getContentSize().height);
    continueButton = next;
    replayButton = again;

    auto menu = eng::Menu::create();
    menu->setPosition(0.f, 0.f);
    menu->setTouchPriority(eng::TouchDispatcher::HIGHEST_PRIORITY);
    background->addChild(menu);
    buttonMenu = menu.get();
    addTutorialBranch();
    if (showAds) Common::showBrightwallAds();
}

void GameOverPopUpLayer::addTutorialBranch() {
    auto& profile = eng::Settings::getInstance();
    const float bw = background->getContentSize().width;
    if (Common::claimOneTimeFlag(Keys::IS_DEMO_FIRST_LOOSE)) {
        Common::logFlurryEventWithParameters("demo_loose", "demo_loose", "DEMO_FIRST_LOOSE");
        continueButton->setPosition(0.6f * bw, continueButton->getContentSize().height);
        buttonMenu->addChild(continueButton.get());
        return;
    }
    buttonMenu->addChild(continueButton.get());
    buttonMenu->addChild(replayButton.get());
    if (!profile.getBoolForKey(Keys::IS_FISRT_LEVEL_RESULT) && profile.getIntegerForKey(Keys::SELECTED_LEVEL) == 1) {
        profile.setBoolForKey(Keys::IS_FISRT_LEVEL_RESULT, true);
        Common::logFlurryEventWithParameters("First_level_loose", "First_level_loose", "DEMO_FIRST_LEVEL_LOOSE");
    } else if (Common::claimOneTimeFlag(Keys::IS_ONE_MORE_GAME_RESULT)) {
        Common::logFlurryEventWithParameters("one_more_game_result", "LOOSE", "DEMO_ONE_MORE_GAME");
    }
}

void GameOverPopUpLayer::replayBtnClicked(eng::Ref*) {
    if (leaving) return;
    leaving = true;
    Common::playEffectSound(Common::BUTTON_SOUND);
    if (auto* battle = dynamic_cast<_GamePlayLayer*>(getParent())) battle->resetGame();
}

void GameOverPopUpLayer::exitToMapScreenBtnClicked(eng::Ref*) {
    if (leaving) return;
    leaving = true;
    auto& profile = eng::Settings::getInstance();
    if (profile.getBoolForKey(Keys::IS_SHOW_FIGHT_PRE_SCENE)) {
        Common::playEffectSound(Common::BUTTON_SOUND);
        // Without the screen to go to the popup stays and can be pressed again.
        leaving = _GamePlayLayer::replaceSceneByName("map");
        return;
    }
    profile.setBoolForKey(Keys::IS_SHOW_FIGHT_PRE_SCENE, true);
    profile.setIntegerForKey(Keys::SELECTED_LEVEL, 1);
    Common::arrayOfWeapon.reset();
    leaving = _GamePlayLayer::replaceSceneByName("prep");
}
