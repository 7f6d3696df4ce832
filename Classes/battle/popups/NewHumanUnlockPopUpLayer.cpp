#include "battle/popups/NewHumanUnlockPopUpLayer.h"

#include "app/ProfileKeys.h"
#include "battle/_GamePlayLayer.h"
#include "battle/popups/ResultPictureLayout.h"
#include "common/Common.h"
#include "common/CustomMenuItemImage.h"
#include "eng/Engine.h"

using Keys = ProfileKeys;

eng::RefPtr<NewHumanUnlockPopUpLayer> NewHumanUnlockPopUpLayer::create(int level, int earnedGold, bool showAds) {
    return eng::makeInit<NewHumanUnlockPopUpLayer>(level, earnedGold, showAds);
}

bool NewHumanUnlockPopUpLayer::init(int lvl, int gold, bool ads) {
    const eng::Size win = eng::Director::getInstance().getWinSize();
    if (!initWithColor(eng::Color4B(0, 0, 0, 200), win.width, win.height)) return false;
    level = lvl;
    earnedGold = gold;
    showAds = ads;
    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);
    createComponents();
    return background && buttonMenu;
}

NewHumanUnlockPopUpLayer::~NewHumanUnlockPopUpLayer() = default;

void NewHumanUnlockPopUpLayer::registerWithTouchDispatcher() {
    eng::Director::getInstance().getTouchDispatcher().addTargetedHandler(this, eng::TouchDispatcher::HIGHEST_PRIORITY,
                                                                         true);
}

bool NewHumanUnlockPopUpLayer::onTouchBegan(eng::Touch*) { return true; }

void NewHumanUnlockPopUpLayer::createComponents() {
    auto& profile = eng::Settings::getInstance();
    auto bg = ResultPictureLayout::makeBackground("game_win_bg.jpg");
    addChild(bg);
    background = bg.get();
    const int bonus = levelBonus(profile.getIntegerForKey(Keys::SELECTED_LEVEL));
    earnedGoldLabel = ResultPictureLayout::addAmountLabel(background, earnedGold, 0.6f);
    bonusLabel = ResultPictureLayout::addAmountLabel(background, bonus, 0.45f);
    Common::addToIntegerKeySaturating(Keys::GOLD_SCORE, bonus);
    profile.flush();

    const float bw = background->getContentSize().width;
    continueButton = CustomMenuItemImage::create("victory_continue.png", "victory_continue.png", true, this,
                                                 [this](eng::Ref*) { btnContinueclicked(); });
    replayButton = CustomMenuItemImage::create("victory_replay.png", "victory_replay.png", true, this,
                                               [this](eng::Ref*) { btnReplayClicked(); });
    if (!continueButton || !replayButton) return;
    continueButton->setPosition(0.7f * bw, continueButton->getContentSize().height);
    replayButton->setPosition(0.5f * bw, replayButton->getContentSize().height);

    auto menu = eng::Menu::create();
    menu->setPosition(0.f, 0.f);
    menu->setTouchPriority(eng::TouchDispatcher::HIGHEST_PRIORITY);
    background->addChild(menu);
    buttonMenu = menu.get();
    addTutorialBranch();
    if (showAds) Common::showBrightwallAds();
    for (int i = 1; i <= 3; ++i)
        scheduleOnce([this, i](float) { addVictoryStarSkeleton(i); }, i * STAR_INTERVAL, "star" + std::to_string(i));
}

void NewHumanUnlockPopUpLayer::addTutorialBranch() {
    const float bw = background->getContentSize().width;
    if (Common::claimOneTimeFlag(Keys::IS_DEMO_FIRST_WIN)) {
        Common::logFlurryEventWithParameters("demo_win", "demo_win", "DEMO_FIRST_WIN");
        continueButton->setPosition(0.6f * bw, continueButton->getContentSize().height);
        buttonMenu->addChild(continueButton.get());
        return;
    }
    buttonMenu->addChild(continueButton.get());
    buttonMenu->addChild(replayButton.get());
    if (Common::claimOneTimeFlag(Keys::IS_FISRT_LEVEL_RESULT)) {
        Common::logFlurryEventWithParameters("First_level_win", "First_level_win", "DEMO_FIRST_LEVEL_WIN");
    } else if (Common::claimOneTimeFlag(Keys::IS_ONE_MORE_GAME_RESULT)) {
        Common::logFlurryEventWithParameters("one_more_game_result", "WIN", "DEMO_ONE_MORE_GAME");
    }
}

void NewHumanUnlockPopUpLayer::addVictoryStarSkeleton(int index) {
    if (!background) return;
    const eng::Size bs = background->getContentSize();
    auto star = Common::getSkeletonAnimationObject(
        "victory_star.json", "victory_star.atlas", "star", 1.f,
        eng::Vec2(0.47f * bs.width + index * 0.08f * bs.width, 0.55f * bs.height), eng::Size(100.f, 100.f), false);
    if (!star) return;
    star->setScale(1.4f - 0.125f * index);
    background->addChild(star);
}

void NewHumanUnlockPopUpLayer::btnReplayClicked() {
    if (leaving) return;
    leaving = true;
    if (auto* battle = dynamic_cast<_GamePlayLayer*>(getParent())) battle->resetGame();
}

void NewHumanUnlockPopUpLayer::btnContinueclicked() {
    if (leaving) return;
    leaving = true;
    auto& profile = eng::Settings::getInstance();
    Common::arrayOfWeapon.reset();
    // Without the screen to go to the popup stays and can be pressed again.
    if (profile.getBoolForKey(Keys::IS_SHOW_FIGHT_PRE_SCENE)) {
        leaving = _GamePlayLayer::replaceSceneByName("map");
        return;
    }
    profile.setBoolForKey(Keys::IS_SHOW_FIGHT_PRE_SCENE, true);
    profile.setIntegerForKey(Keys::SELECTED_LEVEL, 1);
    leaving = _GamePlayLayer::replaceSceneByName("prep");
}
