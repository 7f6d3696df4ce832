/*
 * Builds the defeat picture and reports the loss. init stores the gold and the ads flag, then
 * createComponents builds the picture and chooses its buttons; reportResult runs later, as the
 * popup is shown. That order matters: the buttons depend on the first-defeat flag, which
 * reportResult claims. Both buttons end in the base class's replay or leaveForNextScreen.
 */
#include "battle/popups/GameOverPopUpLayer.h"

#include "battle/popups/ResultPictureLayout.h"
#include "common/Common.h"
#include "common/CustomMenuItemImage.h"
#include "common/ProfileKeys.h"
#include "eng/Engine.h"

using Keys = ProfileKeys;

eng::RefPtr<GameOverPopUpLayer> GameOverPopUpLayer::create(int earnedGold, bool showAds) {
    return eng::makeInit<GameOverPopUpLayer>(earnedGold, showAds);
}

bool GameOverPopUpLayer::init(int gold, bool ads) {
    // The lost battle stays in sight behind the board, dimmed.
    if (!initWithColor(eng::Color4B(0, 0, 0, 170))) return false;
    earnedGold = gold;
    showAds = ads;
    createComponents();
    return background && buttonMenu;
}

// The defeat's music goes with its picture.
void GameOverPopUpLayer::onExit() {
    Common::unloadEffectSound("game_loose.mp3");
    ResultPopUpLayer::onExit();
}

void GameOverPopUpLayer::createComponents() {
    // The 0 is the bonus: a defeat pays none.
    buildPicture("defeat_bg.jpg", 0, [this] { exitToMapScreenBtnClicked(nullptr); }, [this] { replayBtnClicked(nullptr); });
    if (!buttonMenu) return;
    addButtons(!eng::Settings::getInstance().getBoolForKey(Keys::IS_DEMO_FIRST_LOOSE));
}

void GameOverPopUpLayer::reportResult() {
    auto& profile = eng::Settings::getInstance();
    // One branch at most runs, so a popup logs a single event and the later flags stay unclaimed
    // for another result.
    if (Common::claimOneTimeFlag(Keys::IS_DEMO_FIRST_LOOSE)) {
        Common::logFlurryEventWithParameters("demo_loose", "demo_loose", "DEMO_FIRST_LOOSE");
    } else if (!profile.getBoolForKey(Keys::IS_FISRT_LEVEL_RESULT) && profile.getIntegerForKey(Keys::SELECTED_LEVEL) == 1) {
        // The victory popup claims this same key, so a level 1 defeat recorded here keeps a later
        // win from logging the first-level event.
        profile.setBoolForKey(Keys::IS_FISRT_LEVEL_RESULT, true);
        Common::logFlurryEventWithParameters("First_level_loose", "First_level_loose", "DEMO_FIRST_LEVEL_LOOSE");
    } else if (Common::claimOneTimeFlag(Keys::IS_ONE_MORE_GAME_RESULT)) {
        Common::logFlurryEventWithParameters("one_more_game_result", "LOOSE", "DEMO_ONE_MORE_GAME");
    }
}

void GameOverPopUpLayer::replayBtnClicked(eng::Ref*) { replay(true); }

void GameOverPopUpLayer::exitToMapScreenBtnClicked(eng::Ref*) { leaveForNextScreen(true); }
