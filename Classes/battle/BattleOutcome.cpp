/*
 * Settles how a battle ends, records it in the profile and shows the result. The won and lost
 * flags act as one latch: once either is set, gameOver and checkForGameWinCondition both return
 * false, so a battle ends and is counted once. A loss brings up its popup at once, whereas a win
 * is only recorded, and addWhiteLayer later leads to its popup.
 */
#include "battle/BattleOutcome.h"

#include "actors/ArjunLayer.h"
#include "battle/BattleHelpers.h"
#include "battle/BattleStage.h"
#include "battle/BattleTables.h"
#include "battle/BattleTags.h"
#include "battle/popups/GameOverPopUpLayer.h"
#include "battle/popups/NewHumanUnlockPopUpLayer.h"
#include "common/CustomProgressTimer.h"
#include "common/TouchDisableLayer.h"
#include "screens/RateUsPopUpLayer.h"

using namespace BattleHelpers;
using Keys = ProfileKeys;

namespace {
void countGamePlayed() { Common::addToIntegerKeySaturating(Keys::GAME_PLAYED_COUNT, 1); }
}  // namespace

// True when this blow leaves the hero with no health; the loss itself is left to the caller.
// Without a hero nothing happens and the answer is false.
bool BattleOutcome::decreaseCommandoHealth(int damage) {
    ArjunLayer* hero = stage_.hero;
    if (!hero) return false;
    eng::log("Decrease Arjun Health");
    if (hero->healthBar) hero->healthBar->setVisible(true);
    hero->decreaseHealth(damage);
    return hero->health <= 0;
}

// Due only if the profile's flag is unset, its selected level isn't 0 and this battle's level is
// in the table.
bool BattleOutcome::isRateUsDue() const {
    if (profile().getBoolForKey(Keys::IS_RATE_US_SHOW)) return false;
    if (profile().getIntegerForKey(Keys::SELECTED_LEVEL) == 0) return false;
    const int level = state_.fixed.level;
    return std::find(std::begin(BattleTables::RATE_US_LEVELS), std::end(BattleTables::RATE_US_LEVELS), level) !=
           std::end(BattleTables::RATE_US_LEVELS);
}

// Sent for the first battle to end, won or lost; the profile flag set last keeps later ones from
// sending it.
void BattleOutcome::sendFirstBattleEnded() const {
    if (profile().getBoolForKey(Keys::IS_DEMO_GAME_OVER)) return;
    Common::logFlurryEventWithParameters("DEMO_GAME_OVER", themeLevelText(state_.fixed.theme, state_.fixed.level),
                                         "DEMO_GAME_OVER");
    profile().setBoolForKey(Keys::IS_DEMO_GAME_OVER, true);
}

void BattleOutcome::blockTouches() {
    auto blocker = TouchDisableLayer::create();
    if (blocker) stage_.layer->addChild(blocker, 2);
}

void BattleOutcome::showResult(eng::Node* popup, int popupZ, bool rateUs, int promptZ) {
    if (popup) {
        popup->setPosition(0.f, 0.f);
        stage_.layer->addChild(popup, popupZ);
    }
    if (!rateUs) return;
    auto prompt = RateUsPopUpLayer::create(state_.fixed.level);
    if (!prompt) return;
    prompt->setPosition(0.f, 0.f);
    stage_.layer->addChild(prompt, promptZ);
}

bool BattleOutcome::gameOver() {
    if (mine_.lost || mine_.won) return false;
    mine_.lost = true;
    if (!state_.fixed.tutorialOn) countGamePlayed();
    sendFirstBattleEnded();
    blockTouches();
    Common::logFlurryEventWithParameters("GAME_LOOSE", themeLevelText(state_.fixed.theme, state_.fixed.level),
                                         "LEVEL_ANALYTICS");
    Common::playBackGroundSound("game_loose.mp3", false);
    // Pausing comes before the popup is added, so it acts on what the layer already holds.
    Common::pauseActionAndScheduler(stage_.layer);
    const bool rateUs = isRateUsDue();
    auto popup = GameOverPopUpLayer::create(state_.loot.gold, !rateUs);
    showResult(popup.get(), BattleTags::DEFEAT_POPUP_Z, rateUs, 14000);
    return true;
}

// An empty field alone is no win, as more zombies may still be due: with 30 entries and 29 kills
// the battle goes on.
bool BattleOutcome::checkForGameWinCondition() {
    if (mine_.won || mine_.lost || !state_.horde.active.empty() || state_.horde.kills < state_.fixed.entryCount)
        return false;
    mine_.won = true;
    if (!state_.fixed.tutorialOn) {
        countGamePlayed();
    } else {
        Common::logFlurryEventWithParameters("DEMO_END", levelText(state_.fixed.level), "DEMO_ANALYTICS");
        profile().setBoolForKey(Keys::IS_TUTORIAL_ON, false);
    }
    Common::logFlurryEventWithParameters("GAME_WIN", themeLevelText(state_.fixed.theme, state_.fixed.level),
                                         "LEVEL_ANALYTICS");
    Common::unloadEffectSound("Enemy_die_Gold_Coin.mp3");
    Common::playBackGroundSound("game_win.mp3", true);
    const int level = state_.fixed.level;
    const std::string unlockedKey = Keys::themeUnlockedLevel(state_.fixed.theme);
    // Only a win on the newest unlocked level opens the next: with 3 unlocked, winning 3 stores 4,
    // while replaying 2 changes nothing. The limit of 4 means this never stores more than 5.
    if (level <= 4 && level == profile().getIntegerForKey(unlockedKey)) {
        profile().setIntegerForKey(Keys::IS_SHOW_PATH_PROGRESS_KEY, 1);
        profile().setIntegerForKey(unlockedKey, level + 1);
    }
    profile().flush();
    return true;
}

void BattleOutcome::addWhiteLayer() {
    auto flash = eng::ColorLayer::create(eng::Color4B(255, 255, 255, 0), W(), H());
    stage_.layer->addChild(flash, 10000);
    flash->runAction(eng::Sequence::create({eng::FadeIn::create(2.f).get(), eng::DelayTime::create(0.5f).get(),
                                            eng::FadeOut::create(2.f).get()}).get());
    // The popup comes after 2.5 seconds, just as the flash, by then fully white, begins to fade.
    stage_.layer->runAction(delayThen(2.5f, [this] { showGameOverPopup(); }).get());
}

// The battle's gold is read here and not when the win is recorded, so gold credited in between is
// included.
void BattleOutcome::showGameOverPopup() {
    Common::unloadEffectSound("game_win.mp3");
    sendFirstBattleEnded();
    const bool rateUs = isRateUsDue();
    auto popup = NewHumanUnlockPopUpLayer::create(state_.fixed.level, state_.loot.gold, !rateUs);
    showResult(popup.get(), BattleTags::VICTORY_POPUP_Z, rateUs, 13000);
}
