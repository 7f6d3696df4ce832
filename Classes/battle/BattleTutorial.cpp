#include "battle/BattleTutorial.h"

#include "actors/ZombieLayer.h"
#include "battle/BattleHelpers.h"
#include "battle/BattleLoot.h"
#include "battle/BattleStage.h"
#include "battle/BattleTables.h"
#include "battle/BattleTags.h"
#include "battle/PowerUpBar.h"

using namespace BattleHelpers;
using Keys = ProfileKeys;

void BattleTutorial::begin() {
    mine_.taps = 0;
    mine_.goldCoinCollected = profile().getBoolForKey(Keys::IS_COLLECT_GOLD_COIN);
    if (!profile().getBoolForKey(Keys::IS_DEMO_ZOMBIE_TAP)) {
        mine_.step = TutorialStep::FirstShot;
        stage_.layer->scheduleOnce([this](float) { startDemo(); }, 15.f, BattleTimers::TUTORIAL_STEP);
    } else if (profile().getBoolForKey(Keys::IS_COLLECT_GOLD_COIN) && !profile().getBoolForKey(Keys::IS_POWER_UP_SHOWN)) {
        // Left during the bomb step: the power-up panel stays hidden until that step is done,
        // so it is offered again rather than hiding the power-ups for good. Until it shows
        // and once it is done this is an ordinary battle (the back key pauses it).
        repeatingBombStep_ = true;
        stage_.layer->scheduleOnce(
            [this](float) {
                mine_.step = TutorialStep::Bomb;
                startDemo();
            },
            15.f, BattleTimers::TUTORIAL_STEP);
    }
}

void BattleTutorial::startDemo() {
    eng::log("Start Demo");
    const bool won = state_.ending.won;
    if (mine_.step == TutorialStep::None || won != (mine_.step == TutorialStep::GoldBag) || state_.ending.lost)
        return;
    const DemoStepInfo& info = BattleTables::DEMO_STEPS[static_cast<size_t>(mine_.step) - 1];
    if (info.skipFlag && profile().getBoolForKey(info.skipFlag)) return;
    // One step shows at a time (several coins may land while the gold step is up).
    if (mine_.waiting && demoCover_) return;

    const bool shooting = mine_.step == TutorialStep::FirstShot || mine_.step == TutorialStep::SecondShot;
    if (shooting && state_.horde.active.empty()) {
        // The step waits for a zombie to shoot at.
        stage_.layer->scheduleOnce([this](float) { startDemo(); }, 0.25f, BattleTimers::TUTORIAL_RETRY);
        return;
    }
    eng::Node* target = stepTarget();
    if (!target && mine_.step == TutorialStep::Bomb) {
        showPowerUpsWithoutBomb();
        return;
    }
    if (!target) return;

    mine_.battleStarted = shooting;
    mine_.waiting = true;
    const bool bomb = mine_.step == TutorialStep::Bomb;
    if (bomb) {
        if (eng::Node* panel = powerUps_.panel()) panel->setVisible(true);
        if (target->getParent()) target->getParent()->reorderChild(target, 1500);
        // Presses of the other items would wait out the pause and land after the bomb's.
        powerUps_.enableOtherPowerUps(false);
    }
    const bool pauses = mine_.step != TutorialStep::GoldBag;
    if (pauses) Common::pauseActionAndScheduler(stage_.layer);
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
    if (eng::Node* panel = powerUps_.panel()) panel->setVisible(true);
    if (repeatingBombStep_) mine_.step = TutorialStep::None;
}

eng::Node* BattleTutorial::stepTarget() {
    switch (mine_.step) {
    case TutorialStep::FirstShot:
    case TutorialStep::SecondShot: return state_.horde.active.front().get();
    case TutorialStep::GoldCoin: return loot_.bonusCoin();
    case TutorialStep::Bomb: return powerUps_.bombButton();
    case TutorialStep::GoldBag: return loot_.bagGlow();
    case TutorialStep::None: break;
    }
    return nullptr;
}

void BattleTutorial::showDemoStep(eng::Node* target, bool pulse, const eng::Vec2& arrow, float rotation,
                                  const eng::Vec2& message, const char* text) {
    demoTarget_ = eng::RefPtr<eng::Node>(target);
    demoTargetScale_ = target->getScale();
    demoCover_ = eng::RefPtr<eng::Node>(Common::addBlackCoverForDemo(target, pulse ? 1 : 0));
    eng::Sprite* pointer = Common::animationStartHere(stage_.layer, arrow, rotation);
    // The table's places suit one screen and one moment; the target's place changes with the
    // screen and with time (a zombie walks on), so the arrow keeps the table's turn and goes
    // where the target is, and the message keeps its place beside the arrow.
    Common::pointArrowAt(pointer, target, TARGET_NAME);
    demoArrow_ = eng::RefPtr<eng::Node>(pointer);
    eng::Sprite* bubble = Common::getDemoPopUp(stage_.layer, message, text);
    demoMessage_ = eng::RefPtr<eng::Node>(bubble);
    if (!pointer || !bubble) return;
    const eng::Vec2 besideArrow(message.x - arrow.x, message.y - arrow.y);
    eng::RefPtr<eng::Sprite> held(pointer);
    auto follow = [held, bubble, besideArrow](float) { bubble->setPosition(held->getPosition() + besideArrow); };
    follow(0.f);
    bubble->schedule(follow, BattleTimers::MESSAGE_FOLLOWS_ARROW);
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

void BattleTutorial::resumeBattle() { Common::resumeActionAndSchedulerForNode(stage_.layer); }

void BattleTutorial::onTap() {
    ++mine_.taps;
    if (!mine_.waiting) return;
    mine_.waiting = false;
    if (mine_.step == TutorialStep::FirstShot) runFirstTap();
    else if (mine_.step == TutorialStep::SecondShot) runSecondTap();
}

void BattleTutorial::runFirstTap() {
    profile().setBoolForKey(Keys::IS_DEMO_ZOMBIE_TAP, true);
    Common::logFlurryEventWithParameters("first_tap", levelText(state_.fixed.level), "DEMO_FIRST_FIRE");
    removeDemoSprite();
    resumeBattle();
    stage_.layer->scheduleOnce([this](float) { checkForSecondTap(); }, 5.f, BattleTimers::TUTORIAL_SECOND_TAP);
}

void BattleTutorial::runSecondTap() {
    profile().setBoolForKey(Keys::IS_DEMO_ZOMBIE_TAP_SECOND, true);
    Common::logFlurryEventWithParameters("second_tap", levelText(state_.fixed.level), "DEMO_SECOND_FIRE");
    removeDemoSprite();
    resumeBattle();
    mine_.battleStarted = true;
}

void BattleTutorial::checkForSecondTap() {
    if (mine_.taps > 1 && state_.horde.kills >= 1) return;
    // A kill already moved the tutorial on to the coin.
    if (mine_.step != TutorialStep::None && mine_.step != TutorialStep::FirstShot && mine_.step != TutorialStep::SecondShot) return;
    mine_.step = TutorialStep::SecondShot;
    startDemo();
}

void BattleTutorial::onKill() {
    if (mine_.step == TutorialStep::FirstShot || mine_.step == TutorialStep::SecondShot) mine_.step = TutorialStep::GoldCoin;
}

void BattleTutorial::onCoinLanded() {
    if (mine_.step != TutorialStep::GoldCoin) return;
    eng::log("INSIDE ENABLEGOLDCOINAFTERANIMATION");
    startDemo();
}

void BattleTutorial::onFirstCoinCollected() {
    Common::logFlurryEventWithParameters("gold_coin_collected", levelText(state_.fixed.level), "DEMO_COIN_COLLECT");
    profile().setBoolForKey(Keys::IS_COLLECT_GOLD_COIN, true);
    mine_.goldCoinCollected = true;
    removeDemoSprite();
    resumeBattle();
    mine_.battleStarted = true;
    mine_.step = TutorialStep::Bomb;
    eng::log("INSIDE CLICKONGOLD");
    stage_.layer->scheduleOnce([this](float) { startDemo(); }, 5.f, BattleTimers::TUTORIAL_POWER_UP);
}

bool BattleTutorial::onPowerUpPressed(int id) {
    if (mine_.step != TutorialStep::Bomb || profile().getBoolForKey(Keys::IS_POWER_UP_SHOWN)) return true;
    if (id != BattleTables::BOMB) return false;
    Common::logFlurryEventWithParameters("click_on_power_bomb", levelText(state_.fixed.level), "DEMO_TAP_ON_BOMP");
    profile().setBoolForKey(Keys::IS_POWER_UP_SHOWN, true);
    removeDemoSprite();
    powerUps_.enableOtherPowerUps(true);
    resumeBattle();
    mine_.battleStarted = true;
    // Offered again in an ordinary battle, the step ends here: nothing waits for a field tap
    // any more (the armed bomb does not need it), so the back key pauses the battle at once.
    if (repeatingBombStep_) {
        mine_.step = TutorialStep::None;
        mine_.waiting = false;
    }
    return true;
}

void BattleTutorial::onBagLanded() {
    if (mine_.step != TutorialStep::Bomb) return;
    mine_.step = TutorialStep::GoldBag;
    startDemo();
}

void BattleTutorial::onBagCollected() {
    if (mine_.step == TutorialStep::GoldBag) removeDemoSprite();
}

void BattleTutorial::forget() {
    mine_.battleStarted = false;
    demoTarget_ = demoCover_ = demoArrow_ = demoMessage_ = nullptr;
}
