/*
 * Builds the victory picture, pays the level bonus and plays the stars. init turns touch on and
 * has createComponents work out the bonus, build the picture and schedule the stars; reportResult
 * adds that stored bonus to the profile when the popup is shown. Both buttons end in the base
 * class's replay or leaveForNextScreen.
 */
#include "battle/popups/NewHumanUnlockPopUpLayer.h"

#include "battle/popups/ResultPictureLayout.h"
#include "common/Common.h"
#include "common/CustomMenuItemImage.h"
#include "common/ProfileKeys.h"
#include "eng/Engine.h"

using Keys = ProfileKeys;

eng::RefPtr<NewHumanUnlockPopUpLayer> NewHumanUnlockPopUpLayer::create(int level, int earnedGold, bool showAds) {
    return eng::makeInit<NewHumanUnlockPopUpLayer>(level, earnedGold, showAds);
}

bool NewHumanUnlockPopUpLayer::init(int lvl, int gold, bool ads) {
    const eng::Size win = eng::Director::getInstance().getWinSize();
    // The won battle stays in sight behind the board, dimmed.
    if (!initWithColor(eng::Color4B(0, 0, 0, 170), win.width, win.height)) return false;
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

// Claims each touch offered to it, wherever it falls.
bool NewHumanUnlockPopUpLayer::onTouchBegan(eng::Touch*) { return true; }

void NewHumanUnlockPopUpLayer::createComponents() {
    auto& profile = eng::Settings::getInstance();
    // Worked out from the profile's selected level, not from the level given to init: level 3
    // gives 3 x 200 + 500 = 1100.
    bonus = levelBonus(profile.getIntegerForKey(Keys::SELECTED_LEVEL));
    buildPicture("game_win_bg.jpg", bonus, [this] { btnContinueclicked(); }, [this] { btnReplayClicked(); });
    if (!buttonMenu) return;
    // Read before reportResult claims the flag; while it is unset, only the continue button is
    // offered.
    addButtons(!profile.getBoolForKey(Keys::IS_DEMO_FIRST_WIN));
    // The stars come at 0.5, 1 and 1.5 seconds. Each has its own key, and i is captured by value
    // because the loop is long over when the callbacks run.
    for (int i = 1; i <= 3; ++i)
        scheduleOnce([this, i](float) { addVictoryStarSkeleton(i); }, i * STAR_INTERVAL, "star" + std::to_string(i));
}

void NewHumanUnlockPopUpLayer::reportResult() {
    auto& profile = eng::Settings::getInstance();
    // Pays the very amount the picture shows, since createComponents stored it in bonus.
    Common::addToIntegerKeySaturating(Keys::GOLD_SCORE, bonus);
    profile.flush();
    if (Common::claimOneTimeFlag(Keys::IS_DEMO_FIRST_WIN)) {
        Common::logFlurryEventWithParameters("demo_win", "demo_win", "DEMO_FIRST_WIN");
    } else if (Common::claimOneTimeFlag(Keys::IS_FISRT_LEVEL_RESULT)) {
        Common::logFlurryEventWithParameters("First_level_win", "First_level_win", "DEMO_FIRST_LEVEL_WIN");
    } else if (Common::claimOneTimeFlag(Keys::IS_ONE_MORE_GAME_RESULT)) {
        Common::logFlurryEventWithParameters("one_more_game_result", "WIN", "DEMO_ONE_MORE_GAME");
    }
}

void NewHumanUnlockPopUpLayer::addVictoryStarSkeleton(int index) {
    if (!background) return;
    const eng::Size bs = background->getContentSize();
    // The index starts at 1, so the stars stand at 0.55, 0.63 and 0.71 of the picture's width, all
    // at the same height.
    auto star = Common::getSkeletonAnimationObject(
        "victory_star.json", "victory_star.atlas", "star", 1.f,
        eng::Vec2(0.47f * bs.width + index * 0.08f * bs.width, 0.55f * bs.height), eng::Size(100.f, 100.f), false);
    if (!star) return;
    // Each star is a little smaller than the one before: 1.275, 1.15, then 1.025.
    star->setScale(1.4f - 0.125f * index);
    background->addChild(star);
}

void NewHumanUnlockPopUpLayer::btnReplayClicked() { replay(false); }

void NewHumanUnlockPopUpLayer::btnContinueclicked() { leaveForNextScreen(false); }
