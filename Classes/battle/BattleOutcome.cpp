/*
 * Settles how a battle ends and shows the result. A loss goes straight from gameOver to the popup.
 * A win starts in checkForGameWinCondition, which hands over to the coin bag animation, while
 * addWhiteLayer brings up the victory popup after its flash. The file-wide lost flag and the
 * per-battle won flag shut each other out, so one ending runs per battle.
 */
#include "battle/BattleOutcome.h"

#include "actors/ArjunLayer.h"
#include "battle/BattleHelpers.h"
#include "battle/BattleLoot.h"
#include "battle/BattleRooms.h"
#include "battle/BattleTables.h"
#include "battle/WeaponBar.h"
#include "battle/ZombieHorde.h"
#include "battle/_GamePlayLayer.h"
#include "battle/popups/GameOverPopUpLayer.h"
#include "battle/popups/NewHumanUnlockPopUpLayer.h"
#include "common/CustomProgressTimer.h"
#include "common/TouchDisableLayer.h"
#include "screens/RateUsPopUpLayer.h"

using namespace BattleHelpers;
using Keys = ProfileKeys;

namespace {
// Shared by all battles in the process: until clearBattleLost runs, a later battle can neither be
// won nor lost.
bool battleLost = false;

void countGamePlayed() { Common::addToIntegerKeySaturating(Keys::GAME_PLAYED_COUNT, 1); }
}  // namespace

bool BattleOutcome::isBattleLost() { return battleLost; }
void BattleOutcome::clearBattleLost() { battleLost = false; }

void BattleOutcome::decreaseCommandoHealth(int damage) {
    ArjunLayer* hero = battle_.getHero();
    if (!hero) return;
    eng::log("Decrease Arjun Health");
    if (hero->healthBar) hero->healthBar->setVisible(true);
    hero->decreaseHealth(damage);
    // Further hits may arrive at zero health; gameOver ignores the repeats.
    if (hero->health <= 0) gameOver();
}

// Due after levels 2, 3 and 5, unless the profile's flag is already set or its selected level is
// 0.
bool BattleOutcome::isRateUsDue() const {
    if (profile().getBoolForKey(Keys::IS_RATE_US_SHOW)) return false;
    if (profile().getIntegerForKey(Keys::SELECTED_LEVEL) == 0) return false;
    const int level = battle_.getLevel();
    return std::find(std::begin(BattleTables::RATE_US_LEVELS), std::end(BattleTables::RATE_US_LEVELS), level) !=
           std::end(BattleTables::RATE_US_LEVELS);
}

// Logged once per profile, after the first battle to end either way; the flag set last stops
// repeats.
void BattleOutcome::sendFirstBattleEnded() const {
    if (profile().getBoolForKey(Keys::IS_DEMO_GAME_OVER)) return;
    Common::logFlurryEventWithParameters("DEMO_GAME_OVER", themeLevelText(battle_.getTheme(), battle_.getLevel()),
                                         "DEMO_GAME_OVER");
    profile().setBoolForKey(Keys::IS_DEMO_GAME_OVER, true);
}

void BattleOutcome::blockTouches() {
    auto blocker = TouchDisableLayer::create();
    if (blocker) battle_.addChild(blocker, 2);
}

// A null popup is skipped, yet the prompt can still appear.
void BattleOutcome::showResult(eng::Node* popup, int popupZ, bool rateUs, int promptZ) {
    if (popup) {
        popup->setPosition(0.f, 0.f);
        battle_.addChild(popup, popupZ);
    }
    if (!rateUs) return;
    auto prompt = RateUsPopUpLayer::create(battle_.getLevel());
    if (!prompt) return;
    prompt->setPosition(0.f, 0.f);
    battle_.addChild(prompt, promptZ);
}

void BattleOutcome::gameOver() {
    // One ending per battle: a won battle is not lost afterwards, a lost one not twice.
    if (battleLost || won_) return;
    battleLost = true;
    // Tutorial battles are left out of the count, and losing one leaves the tutorial flag as it
    // was.
    if (!tutorialOn()) countGamePlayed();
    sendFirstBattleEnded();
    rooms_.weapons->cancelReload();
    blockTouches();
    Common::logFlurryEventWithParameters("GAME_LOOSE", themeLevelText(battle_.getTheme(), battle_.getLevel()),
                                         "LEVEL_ANALYTICS");
    Common::playBackGroundSound("game_loose.mp3", false);
    // The popup and prompt are created after this pause, so it cannot freeze them.
    Common::pauseActionAndScheduler(&battle_);
    // Read once, so that the popup's last argument and the prompt always agree.
    const bool rateUs = isRateUsDue();
    auto popup = GameOverPopUpLayer::create(rooms_.loot->gold(), !rateUs);
    showResult(popup.get(), _GamePlayLayer::DEFEAT_POPUP_Z, rateUs, 14000);
}

void BattleOutcome::checkForGameWinCondition(eng::Node* node) {
    // An empty field alone is no win: with 12 scheduled entries, a field cleared after 11 kills
    // still waits for the twelfth.
    if (won_ || battleLost || !rooms_.horde->active().empty() || rooms_.horde->kills() < rooms_.schedule.entryCount())
        return;
    won_ = true;
    if (!tutorialOn()) {
        countGamePlayed();
    } else {
        Common::logFlurryEventWithParameters("DEMO_END", levelText(battle_.getLevel()), "DEMO_ANALYTICS");
        profile().setBoolForKey(Keys::IS_TUTORIAL_ON, false);
    }
    rooms_.weapons->cancelReload();
    Common::logFlurryEventWithParameters("GAME_WIN", themeLevelText(battle_.getTheme(), battle_.getLevel()),
                                         "LEVEL_ANALYTICS");
    rooms_.weapons->disable();
    Common::unloadEffectSound("Enemy_die_Gold_Coin.mp3");
    Common::playBackGroundSound("game_win.mp3", true);
    const int level = battle_.getLevel();
    const std::string unlockedKey = Keys::themeUnlockedLevel(battle_.getTheme());
    // Only beating the newest unlocked level opens another: level 3 with 3 unlocked stores 4, a
    // replay of level 2 changes nothing, and level 5 unlocks nothing.
    if (level <= 4 && level == profile().getIntegerForKey(unlockedKey)) {
        profile().setIntegerForKey(Keys::IS_SHOW_PATH_PROGRESS_KEY, 1);
        profile().setIntegerForKey(unlockedKey, level + 1);
    }
    profile().flush();
    const eng::Vec2 offset(0.2f * W(), 0.2f * H());
    // Without a node the bag's point falls back to the bare offset, a fifth of the screen from the
    // origin.
    rooms_.loot->animateGamewincoinBagJumpAnimation(node ? node->getPosition() + offset : offset);
}

void BattleOutcome::addWhiteLayer() {
    auto flash = eng::ColorLayer::create(eng::Color4B(255, 255, 255, 0), W(), H());
    battle_.addChild(flash, 10000);
    flash->runAction(eng::Sequence::create({eng::FadeIn::create(2.f).get(), eng::DelayTime::create(0.5f).get(),
                                            eng::FadeOut::create(2.f).get()}).get());
    // The flash takes 2 s to fade in and holds for 0.5 s, so at 2.5 s the popup arrives just as
    // the fade-out begins.
    battle_.runAction(delayThen(2.5f, [this] { showGameOverPopup(); }).get());
}

void BattleOutcome::showGameOverPopup() {
    Common::unloadEffectSound("game_win.mp3");
    sendFirstBattleEnded();
    const bool rateUs = isRateUsDue();
    auto popup = NewHumanUnlockPopUpLayer::create(battle_.getLevel(), rooms_.loot->gold(), !rateUs);
    showResult(popup.get(), _GamePlayLayer::VICTORY_POPUP_Z, rateUs, 13000);
}
