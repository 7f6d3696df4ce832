#include "battle/_GamePlayLayer.h"

#include "actors/ArjunLayer.h"
#include "actors/CustomBodyObj.h"
#include "actors/ZombieLayer.h"
#include "battle/BattleHelpers.h"
#include "battle/BattleLoot.h"
#include "battle/BattleOutcome.h"
#include "battle/BattleRooms.h"
#include "battle/BattleTutorial.h"
#include "battle/GamePlayGridLayer.h"
#include "battle/PowerUpBar.h"
#include "battle/WeaponBar.h"
#include "battle/ZombieDamage.h"
#include "battle/ZombieHorde.h"
#include "battle/popups/GamePauseLayer.h"
#include "common/ErrorMessageLayer.h"
#include "common/LayerScene.h"
#include "common/TouchDisableLayer.h"
#include "eng/SceneRegistry.h"

using namespace BattleHelpers;
using Keys = ProfileKeys;

namespace {

// The battle's process-wide value: the current field.
GamePlayGridLayer* gamePlayGridLayer = nullptr;

const bool registered = eng::SceneRegistry::add("battle", [] { return _GamePlayLayer::scene(); });

}  // namespace

// ============================================================================================
// statics

GamePlayGridLayer* _GamePlayLayer::getGamePlayGridLayer() { return gamePlayGridLayer; }
GamePauseLayer* _GamePlayLayer::getGamePauseLayer() { return GamePauseLayer::openPopup(); }
bool _GamePlayLayer::isBattleLost() { return BattleOutcome::isBattleLost(); }

void _GamePlayLayer::resetProcessState() {
    gamePlayGridLayer = nullptr;
    GamePauseLayer::setOpenPopup(nullptr);
    BattleOutcome::clearBattleLost();
}

void _GamePlayLayer::clearGamePauseLayer(GamePauseLayer* popup) { GamePauseLayer::forgetOpenPopup(popup); }

void _GamePlayLayer::forgetGridLayer(GamePlayGridLayer* grid) {
    if (gamePlayGridLayer == grid) gamePlayGridLayer = nullptr;
}

bool _GamePlayLayer::replaceSceneByName(const std::string& name) { return BattlePopupHost::leaveBattleFor(name); }

// ============================================================================================
// creation and set-up

eng::RefPtr<eng::Scene> _GamePlayLayer::scene() { return makeLayerScene<_GamePlayLayer>(); }

eng::RefPtr<_GamePlayLayer> _GamePlayLayer::create() { return eng::makeInit<_GamePlayLayer>(); }

_GamePlayLayer::_GamePlayLayer() : rooms_(std::make_unique<BattleRooms>(*this)) {}

_GamePlayLayer::~_GamePlayLayer() {
    releaseRetainedGamePlayObjects();
    rooms_->horde->releaseHeroContact();
    // Gore bodies live in the world: drop the pieces before the world goes.
    removeAllChildrenWithCleanup(true);
    rooms_.reset();
    world_.reset();
}

bool _GamePlayLayer::init() {
    if (!initWithColor(eng::Color4B(255, 255, 255, 255))) return false;
    setKeypadEnabled(true);
    setTag(Common::BATTLE_LAYER_TAG);
    Common::showLoadingLayerScreen(this);
    setTouchEnabled(true);

    initializeComponents();
    readContentFile();
    createComponents();
    rooms_->loot->build();
    rooms_->tutorial->begin();
    return true;
}

void _GamePlayLayer::draw(eng::Renderer&, const eng::AffineTransform&, float) {}

void _GamePlayLayer::initializeComponents() {
    theme_ = profile().getIntegerForKey(Keys::CURRENT_SELECTED_THEME);
    level_ = profile().getIntegerForKey(Keys::SELECTED_LEVEL);

    auto blocker = TouchDisableLayer::create();
    addChild(blocker, 100);
    leadInBlocker_ = blocker.get();

    rooms_->weapons->chooseStartingWeapon();
    rooms_->helicopter.reset();
    createPhysicsWorld();
}

void _GamePlayLayer::onEnter() {
    eng::ColorLayer::onEnter();
    Common::stopBackGroundMusic();
    eng::Audio::getInstance().preloadEffect("gameplay.mp3");
    Common::arrayOfWeapon.emplace();
    Common::zombieComingSoundPlayNameArray.emplace();
    BattleOutcome::clearBattleLost();
    GamePauseLayer::setOpenPopup(nullptr);
    gamePlayGridLayer = gridLayer_;
    logLevelStarted();
}

void _GamePlayLayer::logLevelStarted() {
    const std::string levelName = themeLevelText(theme_, level_);
    Common::logFlurryEventWithParameters("LEVEL_POPULARITY", levelName, "LEVEL_ANALYTICS");
    const std::string playedKey = Keys::themeLevelPlayed(theme_, level_);
    if (profile().getIntegerForKey(playedKey) != 0) return;
    Common::logFlurryEventWithParameters("ACTUAL_LEVEL_PLAYED", levelName, "LEVEL_ANALYTICS");
    profile().setIntegerForKey(playedKey, 1);
}

void _GamePlayLayer::createPhysicsWorld() {
    world_ = std::make_unique<b2World>(b2Vec2(0.f, -30.f));
    world_->SetAllowSleeping(false);
    world_->SetContinuousPhysics(true);
    world_->SetContactListener(this);
    // The ground line along the bottom of the field, where the gore lands.
    b2BodyDef groundDef;
    groundBody_ = world_->CreateBody(&groundDef);
    b2EdgeShape edge;
    const float groundY = 0.2f * H() / PHYSICS_SCALE;
    edge.SetTwoSided(b2Vec2(0.f, groundY), b2Vec2(W() / PHYSICS_SCALE, groundY));
    b2FixtureDef fixture;
    fixture.shape = &edge;
    fixture.filter.categoryBits = 1;
    groundBody_->CreateFixture(&fixture);
}

void _GamePlayLayer::createComponents() {
    eng::log("Create Components");
    auto errors = ErrorMessageLayer::create();
    // Over the field, so a zombie walking under a message does not hide its words.
    addChild(errors, 4);
    rooms_->hud.setErrorLayer(errors.get());

    auto background = eng::Sprite::create(theme_ == 1 ? "theme_city.jpg" : "theme_desert.jpg");
    background->setAnchorPoint(eng::Vec2(0.f, 0.5f));
    background->setPosition(0.f, H() / 2.f);
    background->setScale(H() / std::max(1.f, background->getContentSize().height));
    addChild(background, 0);
    background_ = background.get();

    if (isNight()) {
        // On the field's picture, under the head-up display that is built onto it later, so
        // the balances keep their colours by night.
        // Each theme's night has its own lights (the city's lamps and windows, the desert's
        // moon); the picture matches the background pixel for pixel, so it lies at scale 1 on it.
        auto night = eng::Sprite::create(theme_ == 1 ? "night_left.png" : "night_left_theme_2.png");
        night->setAnchorPoint(eng::Vec2(0.f, 0.f));
        night->setPosition(0.f, 0.f);
        background->addChild(night, 0);
    }

    auto grid = GamePlayGridLayer::create(this, eng::Size(0.8f * W(), 0.6f * H()));
    grid->setPosition(0.2f * W(), 0.2f * H());
    addChild(grid, 3);
    gridLayer_ = grid.get();

    columnWidth_ = 0.8f * W() * 0.96f / 9.f;
    rowBandHeight_ = 0.6f * H() * 0.96f / 10.f;

    scheduleOnce([this](float) { callScheduler(); }, LEAD_IN_SECONDS, "callScheduler");
}

void _GamePlayLayer::callScheduler() {
    rooms_->tutorial->setBattleStarted(profile().getBoolForKey(Keys::IS_DEMO_ZOMBIE_TAP));
    if (leadInBlocker_) {
        leadInBlocker_->removeFromParent();
        leadInBlocker_ = nullptr;
    }
    rooms_->hud.build(background_, rooms_->loot->gold(), rooms_->loot->gems());
    buildHero();
    schedule([this](float dt) { tick(dt); }, "tick");
    Common::playBackGroundSound("gameplay.mp3", true);
    addCommandoWeaponIcons();
    addPowerUpIcons();
    showWeaponClipSize();
    schedule([this](float) { incrementTimerValue(); }, 1.f, "incrementTimerValue");
}

void _GamePlayLayer::buildHero() {
    auto hero = ArjunLayer::create();
    if (!hero) {
        eng::log("The hero could not be built");
        return;
    }
    const eng::Rect bg = background_->getBoundingBox();
    const eng::Rect box = hero->getBoundingBox();
    hero->setPosition((bg.size.width * 0.08f + box.size.width * 0.5f) / 2.f,
                      (bg.size.height * 0.48f + box.size.height) / 2.f);
    hero->setBattleHost(this);
    hero->changeWeapon(rooms_->weapons->selected());

    auto shadow = eng::Sprite::create(formatText("zombie_shadow_theme_%d.png", theme_));
    const eng::Size heroSize = hero->getBoundingBox().size;
    shadow->setScale(0.35f * heroSize.height / std::max(1.f, shadow->getContentSize().height));
    const eng::Vec2 anchor = hero->getAnchorPoint();
    const eng::Vec2 heroPos = hero->getPosition();
    shadow->setPosition(heroPos.x - anchor.x * heroSize.width + heroSize.width / 2.f,
                        heroPos.y - anchor.y * heroSize.height * 0.8f);
    addChild(shadow, 1);
    addChild(hero, 2);
    hero_ = hero.get();
}

void _GamePlayLayer::onExit() {
    Common::stopBackGroundMusic();
    rooms_->helicopter.silence();
    if (hero_) hero_->setBattleHost(nullptr);
    if (gamePlayGridLayer == gridLayer_) gamePlayGridLayer = nullptr;
    GamePauseLayer::setOpenPopup(nullptr);
    Common::arrayOfWeapon.reset();
    Common::zombieComingSoundPlayNameArray.reset();
    eng::ColorLayer::onExit();
}

// ============================================================================================
// level script and spawn schedule

void _GamePlayLayer::readContentFile() {
    eng::log("############## DEBUG :: Current level = %d , Selected Theme = %d", level_, theme_);
    const std::string path = formatText("levels/theme_%d/level_%d.txt", theme_, level_);
    for (size_t line : rooms_->schedule.read(Common::fileReader(path)))
        eng::log("Level script %s line %zu: needs kind_row_second with a row from 0 to 9, skipped", path.c_str(), line);
    if (rooms_->schedule.entryCount() == 0) eng::log("Level script %s has no entries", path.c_str());
}

void _GamePlayLayer::incrementTimerValue() {
    if (isWon()) return;
    const SpawnSchedule& script = rooms_->schedule;
    for (size_t i : rooms_->schedule.advance()) createZombie(script.kindNames()[i], script.rows()[i]);
    if (!rooms_->hud.isProgressStarted() && !tutorialOn()) startProgressBar();
}

void _GamePlayLayer::startProgressBar() { rooms_->hud.startProgress(rooms_->schedule.startCountdown()); }

ZombieLayer* _GamePlayLayer::createZombie(const std::string& kindName, int row) {
    return rooms_->horde->createZombie(kindName, row);
}

void _GamePlayLayer::addZombieToZombiesArray() { rooms_->horde->addZombieToZombiesArray(); }

// ============================================================================================
// the frame loop

void _GamePlayLayer::tick(float dt) {
    if (isBattleLost() || isWon()) return;
    world_->Step(dt, 1, 1);
    CustomBodyObj::syncNodesWithBodies(world_.get());
    rooms_->horde->processHeroContact();
    rooms_->horde->addZombieToZombiesArray();
    rooms_->damage->checkForcollisionWithWeapon();
}

// ============================================================================================
// taps, pausing, replay

void _GamePlayLayer::onTouchesBegan(const std::vector<eng::Touch*>&) { eng::log("Click on Touch move"); }
void _GamePlayLayer::onTouchesMoved(const std::vector<eng::Touch*>&) {}

void _GamePlayLayer::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    for (eng::Touch* touch : touches) {
        if (!isBattleStarted() || isWon() || isBattleLost()) return;
        handleTap(touch);
    }
}

void _GamePlayLayer::onTouchesCancelled(const std::vector<eng::Touch*>& touches) { onTouchesEnded(touches); }

void _GamePlayLayer::handleTap(eng::Touch* touch) {
    rooms_->tutorial->onTap();
    if (rooms_->tutorial->isWaiting()) return;
    if (rooms_->powerUps->throwArmedAt(convertToNodeSpace(touch->getLocation()))) return;
    rooms_->weapons->fireAtTouch(touch->getLocation());
}

void _GamePlayLayer::loadGamePauseLayer() {
    if (Common::isSceneQuitpopUpShow || isBattleLost() || isTutorialWaiting()) return;
    auto popup = GamePauseLayer::create();
    if (!popup) return;
    Common::isSceneQuitpopUpShow = true;
    Common::playEffectSound(Common::BUTTON_SOUND);
    Common::pauseActionAndScheduler(this);
    popup->setPosition(0.f, 0.f);
    GamePauseLayer::setOpenPopup(popup.get());
    addChild(popup, PAUSE_POPUP_Z);
}

void _GamePlayLayer::showResumePopUP() {
    if (isBattleStarted() && !isWon() && !Common::isSceneQuitpopUpShow) loadGamePauseLayer();
}

void _GamePlayLayer::onKeyBackClicked() {
    if (!isBattleStarted() || isWon() || isBattleLost() || getTutorialStep() > 0) return;
    if (Common::isSceneQuitpopUpShow) {
        if (GamePauseLayer* open = GamePauseLayer::openPopup()) open->pausePopupEndAnimation();
        return;
    }
    loadGamePauseLayer();
}

void _GamePlayLayer::resetGame() {
    pause();
    eng::RefPtr<_GamePlayLayer> keep(this);
    removeAllChildrenWithCleanup(true);
    forgetChildren();
    // Before the new battle takes over the list of warning sounds.
    rooms_->helicopter.silence();
    auto next = scene();
    if (next) eng::Director::getInstance().replaceScene(next.get());
}

void _GamePlayLayer::forgetChildren() {
    setTouchEnabled(false);
    setKeypadEnabled(false);
    hero_ = nullptr;
    gridLayer_ = nullptr;
    background_ = nullptr;
    leadInBlocker_ = nullptr;
    rooms_->hud.forget();
    rooms_->weapons->forget();
    rooms_->powerUps->forget();
    rooms_->loot->forget();
    rooms_->tutorial->forget();
}

void _GamePlayLayer::releaseRetainedGamePlayObjects() { rooms_->horde->release(); }

// ============================================================================================
// what the rooms decide, by the names the game gives them

void _GamePlayLayer::shakeAnimation(eng::Node* node) { rooms_->powerUps->shakeAnimation(node); }
void _GamePlayLayer::checkForcollisionWithWeapon() { rooms_->damage->checkForcollisionWithWeapon(); }
bool _GamePlayLayer::decreaseZombieHealth(ZombieLayer* zombie, int source, bool, WeaponLayer* projectile) {
    return rooms_->damage->decreaseZombieHealth(zombie, source, projectile);
}
void _GamePlayLayer::removeZombieAfterDie(ZombieLayer* zombie) { rooms_->horde->removeZombieAfterDie(zombie); }
void _GamePlayLayer::zombiesAreaDamage(eng::Node* bomb) { rooms_->damage->zombiesAreaDamage(bomb); }
void _GamePlayLayer::zombiesAreaFreeze(eng::Node* nitro) { rooms_->damage->zombiesAreaFreeze(nitro); }
void _GamePlayLayer::barrudaWeaponAreaAttack(WeaponLayer* projectile, int mode) {
    rooms_->damage->barrudaWeaponAreaAttack(projectile, mode);
}
void _GamePlayLayer::airMissileAttackToZombies(ZombieLayer* zombie) { rooms_->damage->airMissileAttackToZombies(zombie); }
void _GamePlayLayer::startFreezActionOnZombie(ZombieLayer* zombie, float seconds, bool extend) {
    rooms_->damage->startFreezActionOnZombie(zombie, seconds, extend);
}
void _GamePlayLayer::showIceBlockSpriteOnZombie(ZombieLayer* zombie) { rooms_->damage->showIceBlockSpriteOnZombie(zombie); }
void _GamePlayLayer::resumeZombie(ZombieLayer* zombie) { rooms_->damage->resumeZombie(zombie); }
void _GamePlayLayer::fireZombieWeaponOnHuman(ZombieLayer* zombie) { rooms_->horde->fireZombieWeaponOnHuman(zombie); }

eng::Node* _GamePlayLayer::getFirstFriendlyUnitInRow(ZombieLayer*, int) {
    eng::log("Attack On main character (Arjun or Commando)");
    return hero_;
}

void _GamePlayLayer::innocentZombiesAttackMethod(ZombieLayer* zombie) { rooms_->horde->innocentZombiesAttackMethod(zombie); }
void _GamePlayLayer::specialZombiesFuncationality(eng::Node*) { rooms_->horde->specialZombiesFuncationality(); }
void _GamePlayLayer::playExplosionAnimation(eng::Node* parent, const eng::Vec2& point) {
    rooms_->damage->playExplosionAnimation(parent, point);
}
void _GamePlayLayer::addSpriteWithBody(int, const eng::Vec2& point, int count) {
    rooms_->damage->addSpriteWithBody(point, count);
}

int _GamePlayLayer::findSelectedWeapon() { return rooms_->weapons->findSelectedWeapon(); }
void _GamePlayLayer::addCommandoWeaponIcons() { rooms_->weapons->build(); }
void _GamePlayLayer::clickOnWeaponIcons(eng::Ref* sender) { rooms_->weapons->clickOnWeaponIcons(sender); }
void _GamePlayLayer::decreaseWeaponCount() { rooms_->weapons->decreaseWeaponCount(); }
void _GamePlayLayer::showWeaponClipSize() { rooms_->weapons->showWeaponClipSize(); }
void _GamePlayLayer::reloadCommandoGun() { rooms_->weapons->reloadCommandoGun(); }

void _GamePlayLayer::addPowerUpIcons() { rooms_->powerUps->build(); }
void _GamePlayLayer::clickonSpecialPowerMenuItem(eng::Ref* sender) { rooms_->powerUps->clickonSpecialPowerMenuItem(sender); }
void _GamePlayLayer::throwBombOnZombies(const eng::Vec2& point) { rooms_->powerUps->throwBombOnZombies(point); }
void _GamePlayLayer::throwNitroBombOnZombies(const eng::Vec2& point) { rooms_->powerUps->throwNitroBombOnZombies(point); }
void _GamePlayLayer::missileAttack() { rooms_->powerUps->missileAttack(); }
void _GamePlayLayer::afterAttackMissile(eng::Node* missile) { rooms_->powerUps->afterAttackMissile(missile); }
void _GamePlayLayer::addSmokeSprite(eng::Node* missile) { rooms_->powerUps->addSmokeSprite(missile); }

void _GamePlayLayer::goldCoinAnimation(const eng::Vec2& point, int) { rooms_->loot->goldCoinAnimation(point); }
void _GamePlayLayer::enableGoldCoinAfterAnimation(eng::Node* coin) { rooms_->loot->enableGoldCoinAfterAnimation(coin); }
void _GamePlayLayer::clickOnGold(eng::Ref* sender) { rooms_->loot->clickOnGold(sender); }
void _GamePlayLayer::removeGoldCoinAndIncrementGoldScore(eng::Node* coin, int amount) {
    rooms_->loot->removeGoldCoinAndIncrementGoldScore(coin, amount);
}
void _GamePlayLayer::updateGoldScore(float) { rooms_->loot->updateGoldScore(); }
void _GamePlayLayer::updateCollectedGems(float) { rooms_->loot->updateCollectedGems(); }
void _GamePlayLayer::produceGemsOnZombieDie(const eng::Vec2& point, int amount) {
    rooms_->loot->produceGemsOnZombieDie(point, amount);
}
void _GamePlayLayer::animateGamewincoinBagJumpAnimation(const eng::Vec2& point) {
    rooms_->loot->animateGamewincoinBagJumpAnimation(point);
}
void _GamePlayLayer::setUnlockButtonClickflag() { rooms_->loot->setUnlockButtonClickflag(); }
void _GamePlayLayer::gameWinCoinBagClicked(eng::Ref*) { rooms_->loot->gameWinCoinBagClicked(); }
void _GamePlayLayer::animateCoinValueLabelOnGameWin(const eng::Vec2& point, eng::Node* parent, int amount) {
    rooms_->loot->animateCoinValueLabelOnGameWin(point, parent, amount);
}

void _GamePlayLayer::startDemo() { rooms_->tutorial->startDemo(); }
void _GamePlayLayer::checkForSeondTapOfDemo() { rooms_->tutorial->checkForSecondTap(); }
void _GamePlayLayer::removeDemoSpriteFromParent() { rooms_->tutorial->removeDemoSprite(); }

void _GamePlayLayer::decreaseCommandoHealth(int damage) { rooms_->outcome->decreaseCommandoHealth(damage); }
void _GamePlayLayer::gameOver() { rooms_->outcome->gameOver(); }
void _GamePlayLayer::checkForGameWinCondition(eng::Node* node) { rooms_->outcome->checkForGameWinCondition(node); }
void _GamePlayLayer::addWhiteLayer(eng::Node*) { rooms_->outcome->addWhiteLayer(); }
void _GamePlayLayer::showGameOverPopup() { rooms_->outcome->showGameOverPopup(); }
bool _GamePlayLayer::isRateUsDue() { return rooms_->outcome->isRateUsDue(); }

// ============================================================================================
// what the popups, the app and tests read

const std::vector<eng::RefPtr<ZombieLayer>>& _GamePlayLayer::getActiveZombies() const { return rooms_->horde->active(); }
const std::vector<eng::RefPtr<ZombieLayer>>& _GamePlayLayer::getPendingZombies() const { return rooms_->horde->pending(); }
const std::vector<eng::RefPtr<ZombieLayer>>& _GamePlayLayer::getHeroContactZombies() const {
    return rooms_->horde->heroContact();
}
const std::vector<std::string>& _GamePlayLayer::getScriptKindNames() const { return rooms_->schedule.kindNames(); }
const std::vector<int>& _GamePlayLayer::getScriptRows() const { return rooms_->schedule.rows(); }
const std::vector<int>& _GamePlayLayer::getScriptTimes() const { return rooms_->schedule.times(); }
int _GamePlayLayer::getScriptEntryCount() const { return rooms_->schedule.entryCount(); }
int _GamePlayLayer::getLastReleaseTime() const { return rooms_->schedule.lastReleaseTime(); }
int _GamePlayLayer::getElapsedSeconds() const { return rooms_->schedule.elapsedSeconds(); }
int _GamePlayLayer::getZombiesKilled() const { return rooms_->horde->kills(); }
int _GamePlayLayer::getBattleGold() const { return rooms_->loot->gold(); }
int _GamePlayLayer::getBattleGems() const { return rooms_->loot->gems(); }
bool _GamePlayLayer::isBattleStarted() const { return rooms_->tutorial->isBattleStarted(); }
bool _GamePlayLayer::isWon() const { return rooms_->outcome->isWon(); }
int _GamePlayLayer::getSelectedWeapon() const { return rooms_->weapons->selected(); }
WeaponIconMenuItemImage* _GamePlayLayer::getSelectedWeaponButton() const { return rooms_->weapons->selectedButton(); }
bool _GamePlayLayer::isReloading() const { return rooms_->weapons->isReloading(); }
int _GamePlayLayer::getArmedPowerUp() const { return rooms_->powerUps->armed(); }
int _GamePlayLayer::getTutorialStep() const { return static_cast<int>(rooms_->tutorial->step()); }
bool _GamePlayLayer::isTutorialWaiting() const { return rooms_->tutorial->isWaiting(); }
int _GamePlayLayer::getTapCount() const { return rooms_->tutorial->tapCount(); }
int _GamePlayLayer::getInnocentPenalty() const { return rooms_->damage->innocentPenalty(); }
eng::Node* _GamePlayLayer::getPowerUpPanel() const { return rooms_->powerUps->panel(); }
eng::Node* _GamePlayLayer::getClipStrip() const { return rooms_->hud.clipStrip(); }
eng::Label* _GamePlayLayer::getGoldLabel() const { return rooms_->hud.goldLabel(); }
eng::Label* _GamePlayLayer::getGemsLabel() const { return rooms_->hud.gemsLabel(); }
