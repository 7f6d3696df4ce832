#include "battle/_GamePlayLayer.h"

#include "actors/ArjunLayer.h"
#include "actors/CustomBodyObj.h"
#include "actors/FigureLighting.h"
#include "actors/ZombieLayer.h"
#include "battle/BattleHelpers.h"
#include "battle/BattleLoot.h"
#include "battle/BattleOutcome.h"
#include "battle/BattleRooms.h"
#include "battle/BattleTutorial.h"
#include "battle/GamePlayGridLayer.h"
#include "battle/PowerUpBar.h"
#include "battle/PowerUpMenuItem.h"
#include "battle/WeaponBar.h"
#include "battle/ZombieDamage.h"
#include "battle/ZombieHorde.h"
#include "battle/popups/GamePauseLayer.h"
#include "common/ErrorMessageLayer.h"
#include "common/HeroTable.h"
#include "common/LayerScene.h"
#include "common/LoadingLayer.h"
#include "common/MarginFill.h"
#include "common/TouchDisableLayer.h"
#include "eng/SceneRegistry.h"

using namespace BattleHelpers;
using Keys = ProfileKeys;

namespace {

// The state of the battle now running: the app, the popups and the tests ask whether it was
// lost.
const BattleState* runningBattle = nullptr;

// The initialiser runs with the program's static set-up, so the factory is registered before a
// scene can be asked for by name. The call is what matters; the constant's value is not read here.
const bool registered = eng::SceneRegistry::add("battle", [] { return _GamePlayLayer::scene(); });

}  // namespace

// ============================================================================================
// statics

GamePlayGridLayer* _GamePlayLayer::getGamePlayGridLayer() { return GamePlayGridLayer::current(); }
GamePauseLayer* _GamePlayLayer::getGamePauseLayer() { return GamePauseLayer::openPopup(); }
bool _GamePlayLayer::isBattleLost() { return runningBattle && runningBattle->ending.lost; }

void _GamePlayLayer::resetProcessState() {
    GamePlayGridLayer::setCurrent(nullptr);
    GamePauseLayer::setOpenPopup(nullptr);
    runningBattle = nullptr;
}

// ============================================================================================
// creation and set-up

eng::RefPtr<eng::Scene> _GamePlayLayer::scene() { return makeLayerScene<_GamePlayLayer>(); }

eng::RefPtr<_GamePlayLayer> _GamePlayLayer::create() { return eng::makeInit<_GamePlayLayer>(); }

_GamePlayLayer::_GamePlayLayer() {
    stage_.layer = this;
    BattleFacts& facts = *this;
    rooms_ = std::make_unique<BattleRooms>(stage_, state_, facts);
}

_GamePlayLayer::~_GamePlayLayer() {
    if (runningBattle == &state_) runningBattle = nullptr;
    rooms_->horde->release();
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
    // The hero comes on after the lead-in; its page is read ahead with the battle's own.
    if (auto* loading = dynamic_cast<LoadingLayer*>(getChildByTag(Common::LOADING_LAYER_TAG)))
        loading->readAhead(FigureLighting::pagePicture(HeroTable::BATTLE_SKELETON));
    setTouchEnabled(true);

    initializeComponents();
    readContentFile();
    createComponents();
    rooms_->loot->build();
    rooms_->tutorial->begin();
    return true;
}

// Paints nothing for the layer itself; what the player sees comes from the child nodes.
void _GamePlayLayer::draw(eng::Renderer&, const eng::AffineTransform&, float) {}

void _GamePlayLayer::initializeComponents() {
    // What stays fixed for the battle is read once, here.
    state_.fixed.theme = profile().getIntegerForKey(Keys::CURRENT_SELECTED_THEME);
    state_.fixed.level = profile().getIntegerForKey(Keys::SELECTED_LEVEL);
    state_.fixed.night = profile().getIntegerForKey(Keys::IS_DAY_OR_NIGHT) == 0;
    state_.fixed.tutorialOn = profile().getBoolForKey(Keys::IS_TUTORIAL_ON, true);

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
    runningBattle = &state_;
    GamePauseLayer::setOpenPopup(nullptr);
    GamePlayGridLayer::setCurrent(stage_.grid);
    logLevelStarted();
}

void _GamePlayLayer::logLevelStarted() {
    const int theme = state_.fixed.theme, level = state_.fixed.level;
    const std::string levelName = themeLevelText(theme, level);
    Common::logFlurryEventWithParameters("LEVEL_POPULARITY", levelName, "LEVEL_ANALYTICS");
    const std::string playedKey = Keys::themeLevelPlayed(theme, level);
    if (profile().getIntegerForKey(playedKey) != 0) return;
    Common::logFlurryEventWithParameters("ACTUAL_LEVEL_PLAYED", levelName, "LEVEL_ANALYTICS");
    profile().setIntegerForKey(playedKey, 1);
}

void _GamePlayLayer::createPhysicsWorld() {
    world_ = std::make_unique<b2World>(b2Vec2(0.f, -30.f));
    world_->SetAllowSleeping(false);
    world_->SetContinuousPhysics(true);
    world_->SetContactListener(this);
    stage_.world = world_.get();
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

    auto background = eng::Sprite::create(state_.fixed.theme == 1 ? "theme_city.jpg" : "theme_desert.jpg");
    background->setAnchorPoint(eng::Vec2(0.f, 0.5f));
    background->setPosition(0.f, H() / 2.f);
    background->setScale(H() / std::max(1.f, background->getContentSize().height));
    addChild(background, 0);
    background_ = background.get();
    MarginFill::mirrorAround(background.get());
    MarginFill::shadeMargins(this, 0);

    if (state_.fixed.night) {
        // On the field's picture, under the head-up display that is built onto it later, so
        // the balances keep their colours by night.
        // Each theme's night has its own lights (the city's lamps and windows, the desert's
        // moon); the picture matches the background pixel for pixel, so it lies at scale 1 on it.
        auto night = eng::Sprite::create(state_.fixed.theme == 1 ? "night_left.png" : "night_left_theme_2.png");
        night->setAnchorPoint(eng::Vec2(0.f, 0.f));
        night->setPosition(0.f, 0.f);
        // Tells the gallery's check that the figures on this field must stand out by night.
        night->setNote("lighting", "night");
        background->addChild(night, 0);
        MarginFill::mirrorAround(night.get());
    }

    auto grid = GamePlayGridLayer::create(state_, eng::Size(0.8f * W(), 0.6f * H()));
    grid->setPosition(0.2f * W(), 0.2f * H());
    addChild(grid, 3);
    stage_.grid = grid.get();

    state_.fixed.columnWidth = 0.8f * W() * 0.96f / 9.f;
    state_.fixed.rowBandHeight = 0.6f * H() * 0.96f / 10.f;

    scheduleOnce([this](float) { callScheduler(); }, LEAD_IN_SECONDS, BattleTimers::LEAD_IN);
}

void _GamePlayLayer::callScheduler() {
    rooms_->tutorial->setBattleStarted(profile().getBoolForKey(Keys::IS_DEMO_ZOMBIE_TAP));
    if (leadInBlocker_) {
        leadInBlocker_->removeFromParent();
        leadInBlocker_ = nullptr;
    }
    rooms_->hud.build(background_, state_.loot.gold, state_.loot.gems, state_.fixed.night);
    buildHero();
    schedule([this](float dt) { tick(dt); }, BattleTimers::FRAME);
    Common::playBackGroundSound("gameplay.mp3", true);
    rooms_->weapons->build();
    rooms_->powerUps->build();
    rooms_->weapons->showWeaponClipSize();
    schedule([this](float) { incrementTimerValue(); }, 1.f, BattleTimers::SECOND);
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
    hero->changeWeapon(state_.weapons.selected);

    auto shadow = eng::Sprite::create(formatText("zombie_shadow_theme_%d.png", state_.fixed.theme));
    const eng::Size heroSize = hero->getBoundingBox().size;
    shadow->setScale(0.35f * heroSize.height / std::max(1.f, shadow->getContentSize().height));
    const eng::Vec2 anchor = hero->getAnchorPoint();
    const eng::Vec2 heroPos = hero->getPosition();
    shadow->setPosition(heroPos.x - anchor.x * heroSize.width + heroSize.width / 2.f,
                        heroPos.y - anchor.y * heroSize.height * 0.8f);
    addChild(shadow, 1);
    addChild(hero, 2);
    stage_.hero = hero.get();
}

void _GamePlayLayer::onExit() {
    Common::stopBackGroundMusic();
    rooms_->helicopter.silence();
    if (stage_.hero) stage_.hero->setBattleHost(nullptr);
    if (GamePlayGridLayer::current() == stage_.grid) GamePlayGridLayer::setCurrent(nullptr);
    if (runningBattle == &state_) runningBattle = nullptr;
    GamePauseLayer::setOpenPopup(nullptr);
    Common::arrayOfWeapon.reset();
    Common::zombieComingSoundPlayNameArray.reset();
    eng::ColorLayer::onExit();
}

// ============================================================================================
// level script and spawn schedule

void _GamePlayLayer::readContentFile() {
    const int theme = state_.fixed.theme, level = state_.fixed.level;
    eng::log("############## DEBUG :: Current level = %d , Selected Theme = %d", level, theme);
    const std::string path = formatText("levels/theme_%d/level_%d.txt", theme, level);
    for (size_t line : rooms_->schedule.read(Common::fileReader(path)))
        eng::log("Level script %s line %zu: needs kind_row_second with a row from 0 to 9, skipped", path.c_str(), line);
    state_.fixed.entryCount = rooms_->schedule.entryCount();
    if (state_.fixed.entryCount == 0) eng::log("Level script %s has no entries", path.c_str());
}

void _GamePlayLayer::incrementTimerValue() {
    if (state_.ending.won) return;
    const SpawnSchedule& script = rooms_->schedule;
    for (size_t i : rooms_->schedule.advance()) createZombie(script.kindNames()[i], script.rows()[i]);
    if (!rooms_->hud.isProgressStarted() && !state_.fixed.tutorialOn) startProgressBar();
}

void _GamePlayLayer::startProgressBar() { rooms_->hud.startProgress(rooms_->schedule.startCountdown()); }

ZombieLayer* _GamePlayLayer::createZombie(const std::string& kindName, int row) {
    return rooms_->horde->createZombie(kindName, row);
}

void _GamePlayLayer::addZombieToZombiesArray() { rooms_->horde->addZombieToZombiesArray(); }

// ============================================================================================
// the frame loop

void _GamePlayLayer::tick(float dt) {
    if (state_.ending.lost || state_.ending.won) return;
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
        if (!state_.tutorial.battleStarted || state_.ending.won || state_.ending.lost) return;
        handleTap(touch);
    }
}

// A touch the system cancels counts as a finished tap, so it can still fire or throw.
void _GamePlayLayer::onTouchesCancelled(const std::vector<eng::Touch*>& touches) { onTouchesEnded(touches); }

void _GamePlayLayer::handleTap(eng::Touch* touch) {
    rooms_->tutorial->onTap();
    if (state_.tutorial.waiting) return;
    if (rooms_->powerUps->throwArmedAt(convertToNodeSpace(touch->getLocation()))) return;
    rooms_->weapons->fireAtTouch(touch->getLocation());
}

void _GamePlayLayer::loadGamePauseLayer() {
    if (Common::isSceneQuitpopUpShow || state_.ending.lost || state_.tutorial.waiting) return;
    auto popup = GamePauseLayer::create();
    if (!popup) return;
    Common::isSceneQuitpopUpShow = true;
    Common::playEffectSound(Common::BUTTON_SOUND);
    Common::pauseActionAndScheduler(this);
    popup->setPosition(0.f, 0.f);
    GamePauseLayer::setOpenPopup(popup.get());
    addChild(popup, BattleTags::PAUSE_POPUP_Z);
}

void _GamePlayLayer::showResumePopUP() {
    if (state_.tutorial.battleStarted && !state_.ending.won && !Common::isSceneQuitpopUpShow) loadGamePauseLayer();
}

void _GamePlayLayer::onKeyBackClicked() {
    if (!state_.tutorial.battleStarted || state_.ending.won || state_.ending.lost ||
        state_.tutorial.step != TutorialStep::None)
        return;
    if (Common::isSceneQuitpopUpShow) {
        if (GamePauseLayer* open = GamePauseLayer::openPopup()) open->pausePopupEndAnimation();
        return;
    }
    loadGamePauseLayer();
}

// Replays the level by swapping in a new battle scene. The old children are removed first, and
// forgetChildren() must follow at once, because the plain pointers to them no longer count as
// valid.
void _GamePlayLayer::resetGame() {
    pause();
    // Replacing the scene can drop the last other reference to this layer; this one keeps it alive
    // until the method returns.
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
    stage_.hero = nullptr;
    stage_.grid = nullptr;
    background_ = nullptr;
    leadInBlocker_ = nullptr;
    rooms_->hud.forget();
    rooms_->weapons->forget();
    rooms_->powerUps->forget();
    rooms_->loot->forget();
    rooms_->tutorial->forget();
}

// ============================================================================================
// what the rooms report, and what follows from each

// A kill's consequences, in the order the game's rules give them. The order matters: the gems
// go by the count of kills before this one, and the random draws of the gems, the coin and
// the gore are made in this order.
//  1. gems, when the kills before this one are a multiple of three (the first, fourth, ...);
//  2. the kind's gold (half as much again by night);
//  3. the tutorial: a shooting step gives way to the coin step;
//  4. the bonus coin jumps out of the zombie;
//  5. ten pieces of gore from its middle;
//  6. the zombie's own end: its actions stop, a helicopter's warning ends, its death is heard
//     and shown, it is counted and leaves the field, an igloo lets its passengers out;
//  7. the win check: the last scripted zombie dead and the field empty wins (onWon);
//  8. its body goes a second later.
void _GamePlayLayer::onKill(const ZombieKill& kill) {
    // A zombie ends once: a second blast or a late missile finds it gone.
    if (!kill.zombie || !contains(state_.horde.active, kill.zombie)) return;
    eng::RefPtr<ZombieLayer> keep(kill.zombie);
    GamePlayGridLayer* grid = stage_.grid;
    if (state_.horde.kills % 3 == 0) rooms_->loot->dropGems(kill.place, kill.size);
    rooms_->loot->payKillGold(kill.kind);
    rooms_->tutorial->onKill();
    rooms_->loot->goldCoinAnimation(grid->convertToWorldSpace(kill.place), 0);
    const eng::Vec2 middle(kill.place.x + kill.size.width / 2.f, kill.place.y + kill.size.height / 2.f);
    rooms_->damage->addSpriteWithBody(kill.zombie->row, convertToNodeSpace(grid->convertToWorldSpace(middle)), 10);
    rooms_->horde->removeZombieAfterDie(kill);
    if (rooms_->outcome->checkForGameWinCondition()) onWon(kill.place);
    rooms_->horde->removeBody(kill.zombie);
}

// After the outcome recorded the win (and paid the level's unlock): the weapons stop and the
// coin bag jumps from where the last zombie died; the white flash and the victory popup
// follow once the bag is collected (onBagCollected).
void _GamePlayLayer::onWon(const eng::Vec2& place) {
    rooms_->weapons->cancelReload();
    rooms_->weapons->disable();
    rooms_->loot->animateGamewincoinBagJumpAnimation(place + eng::Vec2(0.2f * W(), 0.2f * H()));
}

// The outcome ends the battle once (not after a win, not twice); the pending reload goes.
void _GamePlayLayer::onLost() {
    if (rooms_->outcome->gameOver()) rooms_->weapons->cancelReload();
}

void _GamePlayLayer::onHeroHurt(int damage) {
    if (rooms_->outcome->decreaseCommandoHealth(damage)) onLost();
}

void _GamePlayLayer::onInnocentsLost() { onLost(); }
void _GamePlayLayer::onCoinLanded() { rooms_->tutorial->onCoinLanded(); }
void _GamePlayLayer::onFirstCoinCollected() { rooms_->tutorial->onFirstCoinCollected(); }
void _GamePlayLayer::onBagLanded() { rooms_->tutorial->onBagLanded(); }

// The bag's coins are on their way: the tutorial's last step goes, every tap is taken, and
// the white flash comes once they arrived.
void _GamePlayLayer::onBagCollected() {
    rooms_->tutorial->onBagCollected();
    rooms_->outcome->blockTouches();
    runAction(delayThen(3.5f, [this] { rooms_->outcome->addWhiteLayer(); }).get());
}

// The tutorial's bomb step may refuse the other power-ups.
void _GamePlayLayer::onPowerUpTapped(PowerUpMenuItem* button) {
    if (rooms_->tutorial->onPowerUpPressed(button->getTag())) rooms_->powerUps->use(button);
}

// ============================================================================================
// what the game, the actors and the tests call, by the names the game gives them

void _GamePlayLayer::shakeAnimation(eng::Node* node) { rooms_->powerUps->shakeAnimation(node); }
bool _GamePlayLayer::decreaseZombieHealth(ZombieLayer* zombie, int source, bool flag, WeaponLayer* projectile) {
    return rooms_->damage->decreaseZombieHealth(zombie, source, flag, projectile);
}
void _GamePlayLayer::removeZombieAfterDie(ZombieLayer* zombie) {
    if (zombie) onKill(ZombieKill::of(zombie));
}
void _GamePlayLayer::zombiesAreaDamage(eng::Node* bomb) { rooms_->damage->zombiesAreaDamage(bomb); }
void _GamePlayLayer::zombiesAreaFreeze(eng::Node* nitro) { rooms_->damage->zombiesAreaFreeze(nitro); }
void _GamePlayLayer::barrudaWeaponAreaAttack(WeaponLayer* projectile, int mode) {
    rooms_->damage->barrudaWeaponAreaAttack(projectile, mode);
}
void _GamePlayLayer::startFreezActionOnZombie(ZombieLayer* zombie, float seconds, bool extend) {
    rooms_->damage->startFreezActionOnZombie(zombie, seconds, extend);
}

eng::Node* _GamePlayLayer::getFirstFriendlyUnitInRow(ZombieLayer*, int) {
    eng::log("Attack On main character (Arjun or Commando)");
    return stage_.hero;
}

void _GamePlayLayer::innocentZombiesAttackMethod(ZombieLayer* zombie) { rooms_->horde->innocentZombiesAttackMethod(zombie); }
void _GamePlayLayer::addSpriteWithBody(int row, const eng::Vec2& point, int count) {
    rooms_->damage->addSpriteWithBody(row, point, count);
}

void _GamePlayLayer::clickOnWeaponIcons(eng::Ref* sender) { rooms_->weapons->clickOnWeaponIcons(sender); }
void _GamePlayLayer::decreaseWeaponCount() { rooms_->weapons->decreaseWeaponCount(); }
void _GamePlayLayer::clickonSpecialPowerMenuItem(eng::Ref* sender) { rooms_->powerUps->clickonSpecialPowerMenuItem(sender); }
void _GamePlayLayer::missileAttack() { rooms_->powerUps->missileAttack(); }
void _GamePlayLayer::goldCoinAnimation(const eng::Vec2& point, int amount) { rooms_->loot->goldCoinAnimation(point, amount); }
void _GamePlayLayer::decreaseCommandoHealth(int damage) { onHeroHurt(damage); }

// ============================================================================================
// what the popups, the app and tests read

const std::vector<eng::RefPtr<ZombieLayer>>& _GamePlayLayer::getPendingZombies() const { return rooms_->horde->pending(); }
const std::vector<eng::RefPtr<ZombieLayer>>& _GamePlayLayer::getHeroContactZombies() const {
    return rooms_->horde->heroContact();
}
const std::vector<std::string>& _GamePlayLayer::getScriptKindNames() const { return rooms_->schedule.kindNames(); }
const std::vector<int>& _GamePlayLayer::getScriptRows() const { return rooms_->schedule.rows(); }
const std::vector<int>& _GamePlayLayer::getScriptTimes() const { return rooms_->schedule.times(); }
int _GamePlayLayer::getLastReleaseTime() const { return rooms_->schedule.lastReleaseTime(); }
int _GamePlayLayer::getElapsedSeconds() const { return rooms_->schedule.elapsedSeconds(); }
WeaponIconMenuItemImage* _GamePlayLayer::getSelectedWeaponButton() const { return rooms_->weapons->selectedButton(); }
eng::Node* _GamePlayLayer::getPowerUpPanel() const { return rooms_->powerUps->panel(); }
eng::Node* _GamePlayLayer::getClipStrip() const { return rooms_->hud.clipStrip(); }
eng::Label* _GamePlayLayer::getGoldLabel() const { return rooms_->hud.goldLabel(); }
eng::Label* _GamePlayLayer::getGemsLabel() const { return rooms_->hud.gemsLabel(); }
