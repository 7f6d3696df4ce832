#include "battle/BattleTutorial.h"

#include "actors/ZombieLayer.h"
#include "battle/BattleHelpers.h"
#include "battle/BattleLoot.h"
#include "battle/BattleOutcome.h"
#include "battle/BattleRooms.h"
#include "battle/BattleTables.h"
#include "battle/PowerUpBar.h"
#include "battle/ZombieHorde.h"
#include "battle/_GamePlayLayer.h"

using namespace BattleHelpers;
using Keys = ProfileKeys;

void BattleTutorial::begin() {
    tapCounter_ = 0;
    if (!profile().getBoolForKey(Keys::IS_DEMO_ZOMBIE_TAP)) {
        step_ = TutorialStep::FirstShot;
        battle_.scheduleOnce([this](float) { startDemo(); }, 15.f, "startDemo");
    } else if (profile().getBoolForKey(Keys::IS_COLLECT_GOLD_COIN) && !profile().getBoolForKey(Keys::IS_POWER_UP_SHOWN)) {
        // Left during the bomb step: the power-up panel stays hidden until that step is done,
        // so it is offered again rather than hiding the power-ups for good. Until it shows
        // and once it is done this is an ordinary battle (the back key pauses it).
        repeatingBombStep_ = true;
        battle_.scheduleOnce(
            [this](float) {
                step_ = TutorialStep::Bomb;
                startDemo();
            },
            15.f, "startDemo");
    }
}

void BattleTutorial::startDemo() {
    eng::log("Start Demo");
    const bool won = rooms_.outcome->isWon();
    if (step_ == TutorialStep::None || won != (step_ == TutorialStep::GoldBag) || BattleOutcome::isBattleLost())
        return;
    const DemoStepInfo& info = BattleTables::DEMO_STEPS[static_cast<size_t>(step_) - 1];
    if (info.skipFlag && profile().getBoolForKey(info.skipFlag)) return;
    // One step shows at a time (several coins may land while the gold step is up).
    if (waiting_ && demoCover_) return;

    const bool shooting = step_ == TutorialStep::FirstShot || step_ == TutorialStep::SecondShot;
    if (shooting && rooms_.horde->active().empty()) {
        // The step waits for a zombie to shoot at.
        battle_.scheduleOnce([this](float) { startDemo(); }, 0.25f, "startDemoRetry");
        return;
    }
    eng::Node* target = stepTarget();
    if (!target && step_ == TutorialStep::Bomb) {
        showPowerUpsWithoutBomb();
        return;
    }
    if (!target) return;

    battleStarted_ = shooting;
    waiting_ = true;
    const bool bomb = step_ == TutorialStep::Bomb;
    if (bomb) {
        if (eng::Node* panel = rooms_.powerUps->panel()) panel->setVisible(true);
        if (target->getParent()) target->getParent()->reorderChild(target, 1500);
        // Presses of the other items would wait out the pause and land after the bomb's.
        rooms_.powerUps->enableOtherPowerUps(false);
    }
    const bool pauses = step_ != TutorialStep::GoldBag;
    if (pauses) Common::pauseActionAndScheduler(&battle_);
    // The bomb button runs its click as a short action: it must not stay paused.
    if (bomb) target->resume();
    showDemoStep(target, pauses, eng::Vec2(info.arrowX * W(), info.arrowY * H()), info.arrowRotation,
                 eng::Vec2(info.messageX * W(), info.messageY * H()), info.message);
}

// With no bomb in stock the step has nothing to point at; the panel shows all the same, so
// the power-ups the player does have can be used.
void BattleTutorial::showPowerUpsWithoutBomb() {
    eng::log("No bomb for the power-up step; the power-up panel shows without it");
    profile().setBoolForKey(Keys::IS_POWER_UP_SHOWN, true);
    if (eng::Node* panel = rooms_.powerUps->panel()) panel->setVisible(true);
    if (repeatingBombStep_) step_ = TutorialStep::None;
}

eng::Node* BattleTutorial::stepTarget() {
    switch (step_) {
    case TutorialStep::FirstShot:
    case TutorialStep::SecondShot: return rooms_.horde->active().front().get();
    case TutorialStep::GoldCoin: return rooms_.loot->bonusCoin();
    case TutorialStep::Bomb: return rooms_.powerUps->bombButton();
    case TutorialStep::GoldBag: return rooms_.loot->bagGlow();
    case TutorialStep::None: break;
    }
    return nullptr;
}

void BattleTutorial::showDemoStep(eng::Node* target, bool pulse, const eng::Vec2& arrow, float rotation,
                                  const eng::Vec2& message, const char* text) {
    demoTarget_ = eng::RefPtr<eng::Node>(target);
    demoTargetScale_ = target->getScale();
    demoCover_ = eng::RefPtr<eng::Node>(Common::addBlackCoverForDemo(target, pulse ? 1 : 0));
    eng::Sprite* pointer = Common::animationStartHere(&battle_, arrow, rotation);
    // The table's places suit one screen and one moment; the target's place changes with the
    // screen and with time (a zombie walks on), so the arrow keeps the table's turn and goes
    // where the target is, and the message keeps its place beside the arrow.
    Common::pointArrowAt(pointer, target, TARGET_NAME);
    demoArrow_ = eng::RefPtr<eng::Node>(pointer);
    eng::Sprite* bubble = Common::getDemoPopUp(&battle_, message, text);
    demoMessage_ = eng::RefPtr<eng::Node>(bubble);
    if (!pointer || !bubble) return;
    const eng::Vec2 besideArrow(message.x - arrow.x, message.y - arrow.y);
    eng::RefPtr<eng::Sprite> held(pointer);
    auto follow = [held, bubble, besideArrow](float) { bubble->setPosition(held->getPosition() + besideArrow); };
    follow(0.f);
    bubble->schedule(follow, "followArrow");
}

void BattleTutorial::removeDemoSprite() {
    if (demoTarget_ && demoTarget_->getActionByTag(Common::DEMO_COVER_PULSE_ACTION_TAG)) {
        demoTarget_->stopActionByTag(Common::DEMO_COVER_PULSE_ACTION_TAG);
        demoTarget_->setScale(demoTargetScale_);
    }
    if (demoTarget_ && demoTarget_->getName() == TARGET_NAME) demoTarget_->setName("");
    for (auto* node : {demoCover_.get(), demoArrow_.get(), demoMessage_.get()})
        if (node) node->removeFromParentAndCleanup(true);
    demoTarget_ = demoCover_ = demoArrow_ = demoMessage_ = nullptr;
}

void BattleTutorial::resumeBattle() { Common::resumeActionAndSchedulerForNode(&battle_); }

void BattleTutorial::onTap() {
    ++tapCounter_;
    if (!waiting_) return;
    waiting_ = false;
    if (step_ == TutorialStep::FirstShot) runFirstTap();
    else if (step_ == TutorialStep::SecondShot) runSecondTap();
}

void BattleTutorial::runFirstTap() {
    profile().setBoolForKey(Keys::IS_DEMO_ZOMBIE_TAP, true);
    Common::logFlurryEventWithParameters("first_tap", levelText(battle_.getLevel()), "DEMO_FIRST_FIRE");
    removeDemoSprite();
    resumeBattle();
    battle_.scheduleOnce([this](float) { checkForSecondTap(); }, 5.f, "checkForSeondTapOfDemo");
}

void BattleTutorial::runSecondTap() {
    profile().setBoolForKey(Keys::IS_DEMO_ZOMBIE_TAP_SECOND, true);
    Common::logFlurryEventWithParameters("second_tap", levelText(battle_.getLevel()), "DEMO_SECOND_FIRE");
    removeDemoSprite();
    resumeBattle();
    battleStarted_ = true;
}

void BattleTutorial::checkForSecondTap() {
    if (tapCounter_ > 1 && rooms_.horde->kills() >= 1) return;
    // A kill already moved the tutorial on to the coin.
    if (step_ != TutorialStep::None && step_ != TutorialStep::FirstShot && step_ != TutorialStep::SecondShot) return;
    step_ = TutorialStep::SecondShot;
    startDemo();
}

void BattleTutorial::onKill() {
    if (step_ == TutorialStep::FirstShot || step_ == TutorialStep::SecondShot) step_ = TutorialStep::GoldCoin;
}

void BattleTutorial::onCoinLanded() {
    if (step_ != TutorialStep::GoldCoin) return;
    eng::log("INSIDE ENABLEGOLDCOINAFTERANIMATION");
    startDemo();
}

void BattleTutorial::onFirstCoinCollected() {
    Common::logFlurryEventWithParameters("gold_coin_collected", levelText(battle_.getLevel()), "DEMO_COIN_COLLECT");
    profile().setBoolForKey(Keys::IS_COLLECT_GOLD_COIN, true);
    removeDemoSprite();
    resumeBattle();
    battleStarted_ = true;
    step_ = TutorialStep::Bomb;
    eng::log("INSIDE CLICKONGOLD");
    battle_.scheduleOnce([this](float) { startDemo(); }, 5.f, "startDemoPowerUp");
}

bool BattleTutorial::onPowerUpPressed(int id) {
    if (step_ != TutorialStep::Bomb || profile().getBoolForKey(Keys::IS_POWER_UP_SHOWN)) return true;
    if (id != BattleTables::BOMB) return false;
    Common::logFlurryEventWithParameters("click_on_power_bomb", levelText(battle_.getLevel()), "DEMO_TAP_ON_BOMP");
    profile().setBoolForKey(Keys::IS_POWER_UP_SHOWN, true);
    removeDemoSprite();
    rooms_.powerUps->enableOtherPowerUps(true);
    resumeBattle();
    battleStarted_ = true;
    // Offered again in an ordinary battle, the step ends here: nothing waits for a field tap
    // any more (the armed bomb does not need it), so the back key pauses the battle at once.
    if (repeatingBombStep_) {
        step_ = TutorialStep::None;
        waiting_ = false;
    }
    return true;
}

void BattleTutorial::onBagLanded() {
    if (step_ != TutorialStep::Bomb) return;
    step_ = TutorialStep::GoldBag;
    startDemo();
}

void BattleTutorial::onBagCollected() {
    if (step_ == TutorialStep::GoldBag) removeDemoSprite();
}

void BattleTutorial::forget() {
    battleStarted_ = false;
    demoTarget_ = demoCover_ = demoArrow_ = demoMessage_ = nullptr;
}
