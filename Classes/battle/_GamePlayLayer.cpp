#include "battle/_GamePlayLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <climits>

#include "actors/ArjunLayer.h"
#include "actors/CustomBodyObj.h"
#include "actors/WeaponLayer.h"
#include "actors/WeaponTable.h"
#include "actors/ZombieKindTable.h"
#include "actors/ZombieLayer.h"
#include "app/ProfileKeys.h"
#include "battle/BattleTables.h"
#include "battle/GamePlayGridLayer.h"
#include "battle/PowerUpMenuItem.h"
#include "battle/WeaponIconMenuItemImage.h"
#include "battle/ZombieHitIndex.h"
#include "battle/popups/GameOverPopUpLayer.h"
#include "battle/popups/GamePauseLayer.h"
#include "battle/popups/NewHumanUnlockPopUpLayer.h"
#include "common/Common.h"
#include "common/CustomMenuItemImage.h"
#include "common/CustomProgressTimer.h"
#include "common/ErrorMessageLayer.h"
#include "common/LayerScene.h"
#include "common/TouchDisableLayer.h"
#include "eng/Engine.h"
#include "eng/SceneRegistry.h"
#include "screens/RateUsPopUpLayer.h"

using Keys = ProfileKeys;

namespace {

// The battle's process-wide values: the current field, the open pause popup, the lost flag.
GamePlayGridLayer* gamePlayGridLayer = nullptr;
GamePauseLayer* gamePauseLayerObj = nullptr;
bool isGameOver = false;

const bool registered = eng::SceneRegistry::add("battle", [] { return _GamePlayLayer::scene(); });

eng::Settings& profile() { return eng::Settings::getInstance(); }
eng::Size visibleSize() { return eng::Director::getInstance().getVisibleSize(); }
float W() { return visibleSize().width; }
float H() { return visibleSize().height; }

int randomInt(int low, int highExclusive) {
    return static_cast<int>(Common::getRandomNumber(static_cast<float>(low), static_cast<float>(highExclusive)));
}

// The C library's text-to-integer reading, without its undefined overflow.
int textToInt(const std::string& text) {
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

std::string formatText(const char* format, int a) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, a);
    return buffer;
}

std::string formatText(const char* format, int a, int b) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

bool isNight() { return profile().getIntegerForKey(Keys::IS_DAY_OR_NIGHT) == 0; }
int nightScaled(int value) { return isNight() ? static_cast<int>(value * 1.5) : value; }
bool tutorialOn() { return profile().getBoolForKey(Keys::IS_TUTORIAL_ON, true); }

// Waits, then runs the call-back.
eng::RefPtr<eng::Sequence> delayThen(float seconds, std::function<void()> fn) {
    return eng::Sequence::create({eng::DelayTime::create(seconds), eng::CallFunc::create(std::move(fn))});
}

void resumeDescendants(eng::Node* node) {
    for (const auto& child : node->getChildren()) {
        child->resume();
        resumeDescendants(child.get());
    }
}

template <typename T>
bool contains(const std::vector<eng::RefPtr<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [item](const auto& p) { return p.get() == item; });
}

template <typename T>
void eraseFrom(std::vector<eng::RefPtr<T>>& list, const T* item) {
    list.erase(std::remove_if(list.begin(), list.end(), [item](const auto& p) { return p.get() == item; }),
               list.end());
}

}  // namespace

// ============================================================================================
// statics

GamePlayGridLayer* _GamePlayLayer::getGamePlayGridLayer() { return gamePlayGridLayer; }
GamePauseLayer* _GamePlayLayer::getGamePauseLayer() { return gamePauseLayerObj; }
bool _GamePlayLayer::isBattleLost() { return isGameOver; }

void _GamePlayLayer::clearGamePauseLayer(GamePauseLayer* popup) {
    if (gamePauseLayerObj == popup) gamePauseLayerObj = nullptr;
}

void _GamePlayLayer::forgetGridLayer(GamePlayGridLayer* grid) {
    if (gamePlayGridLayer == grid) gamePlayGridLayer = nullptr;
}

bool _GamePlayLayer::replaceSceneByName(const std::string& name) {
    eng::RefPtr<eng::Scene> next = eng::SceneRegistry::create(name);
    if (!next) {
        eng::log("Cannot leave the battle: no scene \"%s\"", name.c_str());
        return false;
    }
    eng::Director::getInstance().replaceScene(next.get());
    return true;
}

// ============================================================================================
// creation and set-up

eng::RefPtr<eng::Scene> _GamePlayLayer::scene() { return makeLayerScene<_GamePlayLayer>(); }

eng::RefPtr<_GamePlayLayer> _GamePlayLayer::create() { return eng::makeInit<_GamePlayLayer>(); }

_GamePlayLayer::_GamePlayLayer() = default;

_GamePlayLayer::~_GamePlayLayer() {
    Common::stopBackGroundMusic();
    releaseRetainedGamePlayObjects();
    heroContactZombies_.clear();
    // Gore bodies live in the world: drop the pieces before the world goes.
    removeAllChildrenWithCleanup(true);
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

    const std::string levelName = formatText("THEME%d_LEVEL_%d", theme_, level_);
    Common::logFlurryEventWithParameters("LEVEL_POPULARITY", levelName, "LEVEL_ANALYTICS");
    const std::string playedKey = Keys::themeLevelPlayed(theme_, level_);
    if (profile().getIntegerForKey(playedKey) == 0) {
        Common::logFlurryEventWithParameters("ACTUAL_LEVEL_PLAYED", levelName, "LEVEL_ANALYTICS");
        profile().setIntegerForKey(playedKey, 1);
    }

    auto coinMenu = eng::Menu::create();
    coinMenu->setPosition(0.f, 0.f);
    addChild(coinMenu, 100);
    coinMenu_ = coinMenu.get();
    tapCounter_ = 0;

    if (!profile().getBoolForKey(Keys::IS_DEMO_ZOMBIE_TAP)) {
        tutorialStep_ = 1;
        scheduleOnce([this](float) { startDemo(); }, 15.f, "startDemo");
    }
    return true;
}

void _GamePlayLayer::initializeComponents() {
    Common::stopBackGroundMusic();
    eng::Audio::getInstance().preloadEffect("gameplay.mp3");

    theme_ = profile().getIntegerForKey(Keys::CURRENT_SELECTED_THEME);
    level_ = profile().getIntegerForKey(Keys::SELECTED_LEVEL);
    elapsedSeconds_ = zombiesKilled_ = battleGold_ = battleGems_ = 0;
    zombieTagCounter_ = FIRST_ZOMBIE_TAG;
    progressBarStarted_ = false;
    battleStarted_ = 0;

    activeZombies_.clear();
    pendingZombies_.clear();
    Common::arrayOfWeapon.emplace();

    auto blocker = TouchDisableLayer::create();
    addChild(blocker, 100);
    leadInBlocker_ = blocker.get();

    isGameOver = false;
    won_ = false;
    coinBagContainer_ = nullptr;
    coinBagMenu_ = nullptr;
    coinBag_ = nullptr;
    coinBagGlow_ = nullptr;
    coinBagClickable_ = false;
    gamePauseLayerObj = nullptr;
    innocentPenalty_ = 0;
    innocentPenaltyLimit_ = BattleTables::INNOCENT_PENALTY_LIMIT;

    selectedWeapon_ = findSelectedWeapon();
    selectedWeaponButton_ = defaultWeaponButton_ = nullptr;

    heroContactZombies_.clear();
    helicopterSoundMarker_ = Common::HELICOPTER_COMING_SOUND;
    Common::zombieComingSoundPlayNameArray.emplace();

    armedPowerUp_ = 0;
    armedPowerUpButton_ = nullptr;
    reloading_ = false;
    tutorialWaiting_ = false;
    tutorialStep_ = 0;

    createPhysicsWorld();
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
    addChild(errors, 3);
    errorMessageLayer_ = errors.get();

    auto background = eng::Sprite::create(theme_ == 1 ? "theme_city.jpg" : "theme_desert.jpg");
    background->setAnchorPoint(eng::Vec2(0.f, 0.5f));
    background->setPosition(0.f, H() / 2.f);
    background->setScale(H() / std::max(1.f, background->getContentSize().height));
    addChild(background, 0);
    background_ = background.get();

    if (isNight()) {
        auto night = eng::Sprite::create("night_left.png");
        night->setAnchorPoint(eng::Vec2(0.f, 0.f));
        night->setPosition(0.f, 0.f);
        addChild(night, 0);
    }

    auto grid = GamePlayGridLayer::create(this, eng::Size(0.8f * W(), 0.6f * H()));
    grid->setPosition(0.2f * W(), 0.2f * H());
    addChild(grid, 3);
    gridLayer_ = grid.get();
    gamePlayGridLayer = gridLayer_;

    columnWidth_ = 0.8f * W() * 0.96f / 9.f;
    rowBandHeight_ = 0.6f * H() * 0.96f / 10.f;

    scheduleOnce([this](float) { callScheduler(); }, LEAD_IN_SECONDS, "callScheduler");
}

void _GamePlayLayer::callScheduler() {
    battleStarted_ = profile().getBoolForKey(Keys::IS_DEMO_ZOMBIE_TAP) ? 1 : 0;
    if (leadInBlocker_) {
        leadInBlocker_->removeFromParent();
        leadInBlocker_ = nullptr;
    }
    buildHeadUpDisplay();
    buildHero();
    schedule([this](float dt) { tick(dt); }, "tick");
    Common::playBackGroundSound("gameplay.mp3", true);
    addCommandoWeaponIcons();
    addPowerUpIcons();
    showWeaponClipSize();
    schedule([this](float) { incrementTimerValue(); }, 1.f, "incrementTimerValue");
}

void _GamePlayLayer::buildHeadUpDisplay() {
    auto bar = eng::Sprite::create("game_play_top_bg.png");
    const eng::Size barSize = bar->getContentSize();
    const eng::Size bgSize = background_->getContentSize();
    bar->setPosition(0.01f * W() + barSize.width / 2.f, bgSize.height - barSize.height / 2.f);
    background_->addChild(bar);
    topBar_ = bar.get();

    auto strip = eng::ColorLayer::create(eng::Color4B(0, 0, 0, 0), 0.5f * W(),
                                         0.12f * eng::Director::getInstance().getWinSize().height);
    strip->setPosition(0.3f * barSize.width, 0.1f * barSize.height);
    topBar_->addChild(strip);
    clipStrip_ = strip.get();
    addTopBarCounters();
    addProgressBar();
    addDayAndPortrait();
}

eng::Label* _GamePlayLayer::addTopBarLabel(const std::string& text, float fx, float fy) {
    const eng::Size bar = topBar_->getContentSize();
    auto label = Common::makeLabel(text, Common::FONT_NAME, 0.03f * W(), eng::Vec2(fx * bar.width, fy * bar.height),
                                   eng::Color3B::WHITE, false);
    topBar_->addChild(label);
    return label.get();
}

void _GamePlayLayer::addTopBarCounters() {
    goldLabel_ = addTopBarLabel(std::to_string(battleGold_), 0.38f, 0.78f);
    gemsLabel_ = addTopBarLabel(std::to_string(battleGems_), 0.38f, 0.62f);
    // The gems of the start, kept as the bar was drawn.
    addTopBarLabel(std::to_string(battleGems_), 0.18f, 0.33f);
}

void _GamePlayLayer::addProgressBar() {
    const eng::Size bar = topBar_->getContentSize();
    auto progress = CustomProgressTimer::create("progress_bar_empty.png", "progress_bar_filled.png", 0.f, 100.f);
    progress->setType(eng::ProgressTimer::Type::Bar);
    // It fills from its right end leftwards.
    progress->setMidpoint(eng::Vec2(1.f, 0.f));
    progress->setBarChangeRate(eng::Vec2(1.f, 0.f));
    progress->setPercentage(0.f);
    const eng::Size ps = progress->getContentSize();
    progress->setPosition(0.98f * bar.width - ps.width / 2.f, 0.87f * bar.height - ps.height / 2.f);
    progress->setVisible(false);
    topBar_->addChild(progress);
    progressBar_ = progress.get();

    auto pointer = eng::Sprite::create("progress_pointer.png");
    pointer->setPosition(progress->getPositionX() + progress->getScale() * ps.width * 0.5f, progress->getPositionY());
    pointer->setVisible(false);
    topBar_->addChild(pointer);
    progressPointer_ = pointer.get();
}

void _GamePlayLayer::addDayAndPortrait() {
    const eng::Size bar = topBar_->getContentSize();
    const bool night = isNight();
    auto sky = eng::Sprite::create(night ? "moon.png" : "sun.png");
    sky->setAnchorPoint(eng::Vec2(0.f, 0.f));
    sky->setPosition(0.03f * bar.width, 0.07f * bar.height);
    topBar_->addChild(sky);
    addTopBarLabel(night ? "Night" : "Day", 0.18f, 0.12f);

    const int heroId = profile().getIntegerForKey(Keys::SELECTED_HERO, 101);
    auto portrait = eng::Sprite::create(formatText("hero_%d.png", heroId));
    portrait->setAnchorPoint(eng::Vec2(0.f, 0.f));
    portrait->setPosition(0.f, 0.f);
    topBar_->addChild(portrait);
    heroPortrait_ = portrait.get();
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
    hero->setUserObject(this);
    hero->changeWeapon(selectedWeapon_);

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

void _GamePlayLayer::silenceHelicopterWarning() {
    // A battle that is left while a helicopter is coming must not take its warning along.
    if (!Common::zombieComingSoundPlayNameArray) return;
    auto& sounds = *Common::zombieComingSoundPlayNameArray;
    auto it = std::find(sounds.begin(), sounds.end(), helicopterSoundMarker_);
    if (it == sounds.end()) return;
    sounds.erase(it);
    Common::stopLoopEffectSound(Common::HELICOPTER_COMING_SOUND);
}

void _GamePlayLayer::onExit() {
    silenceHelicopterWarning();
    if (gamePlayGridLayer == gridLayer_) gamePlayGridLayer = nullptr;
    eng::ColorLayer::onExit();
}

// ============================================================================================
// level script and spawn schedule

void _GamePlayLayer::readContentFile() {
    eng::log("############## DEBUG :: Current level = %d , Selected Theme = %d", level_, theme_);
    const std::string path = formatText("levels/theme_%d/level_%d.txt", theme_, level_);
    const std::vector<std::string> lines = Common::fileReader(path);
    scriptKindNames_.clear();
    scriptRows_.clear();
    scriptTimes_.clear();
    // The piece after the last line feed is never an entry.
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::vector<std::string> fields = Common::splitString(lines[i], '_');
        if (fields.size() < 3) {
            eng::log("Level script %s line %zu: needs kind_row_second, skipped", path.c_str(), i + 1);
            continue;
        }
        scriptKindNames_.push_back(fields[0]);
        scriptRows_.push_back(textToInt(fields[1]));
        scriptTimes_.push_back(textToInt(fields[2]));
    }
    if (scriptKindNames_.empty()) eng::log("Level script %s has no entries", path.c_str());
    lastReleaseTime_ = scriptTimes_.empty() ? 0 : scriptTimes_.back();
    scriptEntryCount_ = static_cast<int>(scriptKindNames_.size());
}

void _GamePlayLayer::incrementTimerValue() {
    if (won_) return;
    ++elapsedSeconds_;
    for (size_t i = 0; i < scriptTimes_.size(); ++i)
        if (scriptTimes_[i] == elapsedSeconds_) createZombie(scriptKindNames_[i], scriptRows_[i]);
    if (!progressBarStarted_ && !tutorialOn()) startProgressBar();
}

void _GamePlayLayer::startProgressBar() {
    progressBarStarted_ = true;
    lastReleaseTime_ -= elapsedSeconds_;
    const float seconds = static_cast<float>(std::max(0, lastReleaseTime_));
    if (!progressBar_ || !progressPointer_) return;
    progressBar_->setVisible(true);
    progressPointer_->setVisible(true);
    progressBar_->runProgressFromTo(seconds, 0.f, 100.f);
    const float endX = progressBar_->getPositionX() -
                       progressBar_->getScale() * progressBar_->getContentSize().width * 0.45f;
    progressPointer_->runAction(eng::MoveTo::create(seconds, eng::Vec2(endX, progressBar_->getPositionY())));
}

ZombieLayer* _GamePlayLayer::createZombie(const std::string& kindName, int row) {
    const int kind = ZombieKindTable::kindForLevelName(kindName);
    auto zombie = ZombieLayer::create(kind, row);
    if (!zombie || !gridLayer_) return nullptr;
    const int z = zombie->category == ZombieKindTable::FLYER ? 1000 : 11 - 2 * row;
    gridLayer_->addChild(zombie, z);
    zombie->setTag(zombieTagCounter_);
    pendingZombies_.push_back(zombie);
    if (kind == 6) {
        zombie->setVisible(false);
        zombie->setTag(HIDDEN_DAEMON_TAG);
    }
    if (kindName == "helicopterZombie" || kindName == "whiteHelicopterZombie") {
        auto& sounds = *Common::zombieComingSoundPlayNameArray;
        if (std::find(sounds.begin(), sounds.end(), helicopterSoundMarker_) == sounds.end()) {
            sounds.push_back(helicopterSoundMarker_);
            Common::playLoopEffectSound(Common::HELICOPTER_COMING_SOUND);
            eng::log("Helicopter Coming sound play");
        } else {
            eng::log("Already have this sound");
        }
    }
    zombie->moveZombieTowardsDestination();
    ++zombieTagCounter_;
    if (isNight()) {
        zombie->maxHealth = static_cast<int>(zombie->maxHealth * 1.5);
        zombie->health = static_cast<int>(zombie->health * 1.5);
    }
    return zombie.get();
}

void _GamePlayLayer::addZombieToZombiesArray() {
    if (!gridLayer_) return;
    const float column = (W() - 0.2f * W()) * 0.96f / 9.f;
    const float threshold = gridLayer_->getContentSize().width - column / 4.f;
    auto it = std::find_if(pendingZombies_.begin(), pendingZombies_.end(),
                           [threshold](const auto& z) { return z->getPositionX() < threshold; });
    if (it == pendingZombies_.end()) return;
    eng::RefPtr<ZombieLayer> zombie = *it;
    pendingZombies_.erase(it);
    activeZombies_.push_back(zombie);
    if (zombie->rangedDamage > 0 && zombie->category != ZombieKindTable::INNOCENT)
        zombie->startRangeFiring(this, [this](ZombieLayer* z) { fireZombieWeaponOnHuman(z); });
    if (zombie->category == ZombieKindTable::INNOCENT)
        zombie->innocentZombiesAttackMethodCall(this, [this](ZombieLayer* z) { innocentZombiesAttackMethod(z); });
}

// ============================================================================================
// the frame loop

void _GamePlayLayer::tick(float dt) {
    if (isGameOver || won_) return;
    world_->Step(dt, 1, 1);
    syncPhysicsBodies();
    processHeroContact();
    addZombieToZombiesArray();
    checkForcollisionWithWeapon();
}

void _GamePlayLayer::syncPhysicsBodies() { CustomBodyObj::syncNodesWithBodies(world_.get()); }

void _GamePlayLayer::processHeroContact() {
    if (!hero_ || !gridLayer_ || hero_->health < 1) return;
    const eng::Rect heroBox = Common::getBoundingBoxToNodeSpace(this, hero_, gridLayer_);
    for (const auto& zombie : activeZombies_) {
        if (!zombie->getBoundingBox().intersectsRect(heroBox)) continue;
        if (contains(heroContactZombies_, zombie.get())) continue;
        startHeroContact(zombie.get());
        return;
    }
}

void _GamePlayLayer::startHeroContact(ZombieLayer* zombie) {
    eng::RefPtr<ZombieLayer> keep(zombie);
    heroContactZombies_.push_back(keep);
    zombie->stopActionByTag(ZombieLayer::WALK_ACTION_TAG);
    if (zombie->bodySkeleton) {
        zombie->bodySkeleton->setTimeScale(zombie->meleeTimeScale);
        zombie->bodySkeleton->setAnimation(0, "attack", true);
    }
    const int kind = zombie->kind;
    if (kind == 2 || kind == 14 || kind == 22) Common::playEffectSound("black_witch.mp3");
    else if (kind == 9) Common::playEffectSound("blast.mp3");
    else if (kind == 11) Common::playEffectSound("helicopter_fire.mp3");
    else Common::playEffectSound("Enemy_Attack.mp3");
    if (zombie->isFrozen) return;
    const int damage = zombie->meleeDamage;
    if (kind == 9) {
        decreaseCommandoHealth(damage);
        removeZombieAfterDie(zombie);
        return;
    }
    const float interval = ZombieKindTable::get(kind).meleeInterval;
    auto loop = eng::RepeatForever::create(
        delayThen(interval, [this, damage] { decreaseCommandoHealth(damage); }).get());
    loop->setTag(ZombieLayer::MELEE_ACTION_TAG);
    zombie->runAction(loop.get());
}

// ============================================================================================
// taps, pausing, replay

void _GamePlayLayer::onTouchesBegan(const std::vector<eng::Touch*>&) { eng::log("Click on Touch move"); }
void _GamePlayLayer::onTouchesMoved(const std::vector<eng::Touch*>&) {}

void _GamePlayLayer::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    for (eng::Touch* touch : touches) {
        if (!battleStarted_ || won_ || isGameOver) return;
        handleTap(touch);
    }
}

void _GamePlayLayer::onTouchesCancelled(const std::vector<eng::Touch*>& touches) { onTouchesEnded(touches); }

void _GamePlayLayer::handleTap(eng::Touch* touch) {
    ++tapCounter_;
    if (tutorialWaiting_) {
        tutorialWaiting_ = false;
        if (tutorialStep_ == 1) runDemoFirstTap();
        else if (tutorialStep_ == 2) runDemoSecondTap();
    }
    if (tutorialWaiting_) return;
    if (armedPowerUp_ == BattleTables::BOMB || armedPowerUp_ == BattleTables::LIQUID_NITRO) {
        if (armedPowerUpButton_) armedPowerUpButton_->showSelectionFrame(false);
        const eng::Vec2 point = convertToNodeSpace(touch->getLocation());
        if (armedPowerUp_ == BattleTables::BOMB) throwBombOnZombies(point);
        else throwNitroBombOnZombies(point);
        armedPowerUp_ = 0;
        return;
    }
    fireAtTouch(touch->getLocation());
}

void _GamePlayLayer::fireAtTouch(const eng::Vec2& location) {
    const eng::Vec2 point = convertToNodeSpace(location);
    if (!hero_ || !gridLayer_ || !gridLayer_->getBoundingBox().containsPoint(point)) return;
    float delay = 2.f;
    if (selectedWeaponButton_ && selectedWeaponButton_->getNumberOfRemainingClipAmmo() < 1) {
        showError("Reloading gun");
        reloading_ = true;
        delay = 0.f;
    } else {
        hero_->startFireSkeletonAnimation(location, gridLayer_);
    }
    cancelReload();
    runReloadAfter(delay);
}

void _GamePlayLayer::runReloadAfter(float delay) {
    auto reload = delayThen(delay, [this] { reloadCommandoGun(); });
    reload->setTag(RELOAD_ACTION_TAG);
    runAction(reload.get());
}

void _GamePlayLayer::cancelReload() { stopAllActionsByTag(RELOAD_ACTION_TAG); }

void _GamePlayLayer::showError(const std::string& text) {
    if (!errorMessageLayer_) return;
    errorMessageLayer_->makeErrorMessageLabel(text, 0.8f * H(), Common::FONT_NAME, H() / 700.f * 40.f,
                                              eng::Color3B{255, 0, 0});
}

void _GamePlayLayer::loadGamePauseLayer() {
    if (Common::isSceneQuitpopUpShow || isGameOver || tutorialWaiting_) return;
    auto popup = GamePauseLayer::create();
    if (!popup) return;
    Common::isSceneQuitpopUpShow = true;
    Common::playEffectSound(Common::BUTTON_SOUND);
    Common::pauseActionAndScheduler(this);
    popup->setPosition(0.f, 0.f);
    gamePauseLayerObj = popup.get();
    addChild(popup, PAUSE_POPUP_Z);
}

void _GamePlayLayer::showResumePopUP() {
    if (battleStarted_ && !won_ && !Common::isSceneQuitpopUpShow) loadGamePauseLayer();
}

void _GamePlayLayer::onKeyBackClicked() {
    if (!battleStarted_ || won_ || isGameOver || tutorialStep_ > 0) return;
    if (Common::isSceneQuitpopUpShow) {
        if (gamePauseLayerObj) gamePauseLayerObj->pausePopupEndAnimation();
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
    silenceHelicopterWarning();
    Common::arrayOfWeapon.reset();
    auto next = scene();
    if (next) eng::Director::getInstance().replaceScene(next.get());
}

void _GamePlayLayer::forgetChildren() {
    setTouchEnabled(false);
    setKeypadEnabled(false);
    battleStarted_ = 0;
    hero_ = nullptr;
    gridLayer_ = nullptr;
    selectedWeaponButton_ = defaultWeaponButton_ = nullptr;
    armedPowerUpButton_ = nullptr;
    coinMenu_ = nullptr;
    coinBagContainer_ = nullptr;
    coinBagMenu_ = nullptr;
    coinBag_ = nullptr;
    coinBagGlow_ = nullptr;
    background_ = topBar_ = nullptr;
    goldLabel_ = gemsLabel_ = nullptr;
    heroPortrait_ = progressPointer_ = nullptr;
    progressBar_ = nullptr;
    clipStrip_ = powerUpPanel_ = nullptr;
    weaponMenu_ = powerUpMenu_ = nullptr;
    errorMessageLayer_ = nullptr;
    leadInBlocker_ = nullptr;
    demoTarget_ = demoCover_ = demoArrow_ = demoMessage_ = nullptr;
}

void _GamePlayLayer::releaseRetainedGamePlayObjects() {
    activeZombies_.clear();
    pendingZombies_.clear();
}

void _GamePlayLayer::shakeAnimation(eng::Node* node) {
    if (!node) return;
    const eng::Vec2 origin = eng::Director::getInstance().getVisibleOrigin();
    auto strong = eng::BezierTo::create(0.05f, {origin, eng::Vec2(20.f, 10.f), eng::Vec2(10.f, -10.f)});
    auto light = eng::BezierTo::create(0.03f, {origin, eng::Vec2(10.f, 5.f), eng::Vec2(5.f, -5.f)});
    auto strongPair = eng::Sequence::create({strong.get(), strong->reverse().get()});
    auto lightPair = eng::Sequence::create({light.get(), light->reverse().get()});
    node->runAction(eng::Sequence::create({eng::Repeat::create(strongPair.get(), 3).get(),
                                           eng::Repeat::create(lightPair.get(), 5).get()}).get());
}

eng::Node* _GamePlayLayer::getPowerUpPanel() const { return powerUpPanel_; }
eng::Node* _GamePlayLayer::getClipStrip() const { return clipStrip_; }

// ============================================================================================
// hit resolution

// The zombies as one projectile pass sees them: in list order, with their boxes, those that
// count a projectile as touching them, and the broad phase.
struct _GamePlayLayer::HitPass {
    std::vector<ZombieLayer*> zombies;  // null once ended during the pass
    std::vector<eng::Rect> boxes;
    std::vector<size_t> touching;  // ascending
    ZombieHitIndex index;
    std::vector<size_t> candidates;
};

void _GamePlayLayer::checkForcollisionWithWeapon() {
    if (!Common::arrayOfWeapon || !gridLayer_) return;
    // Copies: hits end zombies and may change both lists while the pass runs.
    const std::vector<eng::RefPtr<eng::Node>> projectiles = *Common::arrayOfWeapon;
    const bool heroAlive = hero_ && hero_->health >= 1;
    const eng::Rect heroBox = hero_ ? Common::getBoundingBoxToNodeSpace(this, hero_, gridLayer_) : eng::Rect();
    HitPass pass;
    pass.zombies.reserve(activeZombies_.size());
    pass.boxes.reserve(activeZombies_.size());
    for (const auto& z : activeZombies_) {
        if (!z->hitWeapons.empty()) pass.touching.push_back(pass.zombies.size());
        pass.zombies.push_back(z.get());
        pass.boxes.push_back(z->getBoundingBox());
    }
    pass.index.build(pass.boxes, columnWidth_);
    std::vector<eng::Node*> spent;
    for (const auto& node : projectiles) {
        auto* projectile = dynamic_cast<WeaponLayer*>(node.get());
        if (!projectile || !projectile->getParent()) continue;
        const eng::Rect box = projectile->getParent() == gridLayer_
                                  ? projectile->getBoundingBox()
                                  : Common::getBoundingBoxToNodeSpace(projectile->getParent(), projectile, gridLayer_);
        const bool hitZombie = scanZombies(pass, projectile, box);
        bool hitHero = false;
        // Only the zombies' shots can hurt the hero; his own start right beside him.
        if (!hitZombie && heroAlive && projectile->side != WeaponLayer::HERO_SIDE && box.intersectsRect(heroBox)) {
            hitHero = true;
            if (projectile->weaponKind == 3 && hero_)
                playExplosionAnimation(hero_, eng::Vec2(hero_->getContentSize().width / 2.f, 0.f));
            decreaseCommandoHealth(projectile->damage);
        }
        if (hitZombie || hitHero) spent.push_back(projectile);
    }
    if (spent.empty()) return;
    auto& list = *Common::arrayOfWeapon;
    for (eng::Node* projectile : spent) {
        eng::RefPtr<eng::Node> keep(projectile);
        list.erase(std::remove_if(list.begin(), list.end(), [projectile](const auto& p) { return p.get() == projectile; }),
                   list.end());
        projectile->stopAllActions();
        projectile->removeFromParentAndCleanup(true);
    }
}

// Walks the zombies in list order as one scan would, but tests only those standing where the
// projectile is; the others matter only if they still count it as touching them.
bool _GamePlayLayer::scanZombies(HitPass& pass, WeaponLayer* projectile, const eng::Rect& box) {
    const auto first = std::find_if(pass.zombies.begin(), pass.zombies.end(), [](auto* z) { return z != nullptr; });
    // A zombie's projectile stops at the first zombie: zombies never hit zombies.
    if (first == pass.zombies.end() || (*first)->side == projectile->side) return false;
    pass.index.candidates(box.getMinX(), box.getMaxX(), pass.candidates);
    size_t hit = pass.zombies.size();
    for (size_t i : pass.candidates) {
        ZombieLayer* zombie = pass.zombies[i];
        if (!zombie || !box.intersectsRect(pass.boxes[i]) || contains(zombie->hitWeapons, projectile)) continue;
        hit = i;
        break;
    }
    for (size_t i : pass.touching) {
        if (i >= hit) break;
        ZombieLayer* zombie = pass.zombies[i];
        if (zombie && !box.intersectsRect(pass.boxes[i])) eraseFrom(zombie->hitWeapons, projectile);
    }
    if (hit == pass.zombies.size()) return false;
    ZombieLayer* zombie = pass.zombies[hit];
    zombie->hitWeapons.push_back(eng::RefPtr<WeaponLayer>(projectile));
    const auto at = std::lower_bound(pass.touching.begin(), pass.touching.end(), hit);
    if (at == pass.touching.end() || *at != hit) pass.touching.insert(at, hit);
    if (resolveHit(zombie, projectile, box)) pass.zombies[hit] = nullptr;
    return true;
}

bool _GamePlayLayer::resolveHit(ZombieLayer* zombie, WeaponLayer* projectile, const eng::Rect& box) {
    const int n = randomInt(1, 8);
    if (n <= 3) Common::playEffectSound(formatText("zombie_hit_%d.mp3", n));
    const eng::Vec2 corner(box.getMaxX(), box.getMinY());
    const eng::Vec2 cornerInBattle = convertToNodeSpace(gridLayer_->convertToWorldSpace(corner));
    addSpriteWithBody(zombie->row, cornerInBattle, randomInt(1, 3));
    if (!zombie->isFrozen && zombie->bodySkeleton && zombie->bodySkeleton->hasAnimation("hit")) {
        zombie->bodySkeleton->setAnimation(0, "hit", false);
        eng::RefPtr<ZombieLayer> keep(zombie);
        zombie->runAction(delayThen(zombie->hitDuration, [keep] { keep->setZombieWalkAniamtion(); }).get());
    }
    auto flash = Common::getSkeletonAnimationObject("skeleton_kaboom_gold.json", "skeleton_kaboom_gold.atlas",
                                                    "kaboom_gold", 1.f, corner, eng::Size(100.f, 100.f), false);
    const bool died = decreaseZombieHealth(zombie, projectile->weaponKind, true, projectile);
    if (flash && gridLayer_) {
        flash->setColor(eng::Color3B{105, 7, 0});
        flash->setScale(2.f * 0.08f * H() / std::max(1.f, flash->getContentSize().height));
        flash->setOpacity(230);
        gridLayer_->addChild(flash, 12);
        flash->runAction(eng::Sequence::create({eng::DelayTime::create(0.3f), eng::RemoveSelf::create()}).get());
    }
    return died;
}

bool _GamePlayLayer::decreaseZombieHealth(ZombieLayer* zombie, int source, bool, WeaponLayer* projectile) {
    if (!zombie) return false;
    int damage = projectile ? projectile->damage : BattleTables::PLAIN_DAMAGE;
    if (source == BattleTables::AIR_STRIKE) damage = BattleTables::AIR_STRIKE_DAMAGE;
    if (source == BattleTables::BOMB) damage = BattleTables::BOMB_DAMAGE;
    if (!profile().getBoolForKey(Keys::IS_COLLECT_GOLD_COIN)) damage *= BattleTables::TUTORIAL_DAMAGE_FACTOR;
    if (zombie->decreaseZombieHealth(damage) > 0) return false;
    if (zombie->category == ZombieKindTable::INNOCENT) {
        if (zombie->kind == 5) innocentPenalty_ += BattleTables::INNOCENT_GIRL_PENALTY;
        if (innocentPenalty_ >= innocentPenaltyLimit_) gameOver();
    }
    if (!isGameOver) removeZombieAfterDie(zombie);
    return true;
}

void _GamePlayLayer::removeZombieAfterDie(ZombieLayer* zombie) {
    // A zombie ends once: a second blast or a late missile finds it gone.
    if (!zombie || !isActive(zombie)) return;
    eng::RefPtr<ZombieLayer> keep(zombie);
    if (zombiesKilled_ % 3 == 0) dropGems(zombie);
    payKillGold(zombie);
    if (tutorialStep_ == 1 || tutorialStep_ == 2) tutorialStep_ = 3;
    goldCoinAnimation(gridLayer_->convertToWorldSpace(zombie->getPosition()), 0);
    zombie->stopAllActions();
    if (ZombieKindTable::isHelicopter(zombie->kind)) stopHelicopterSound();
    else eng::log("not found this sound");

    const eng::Size size = zombie->getBoundingBox().size;
    const eng::Vec2 middle(zombie->getPositionX() + size.width / 2.f, zombie->getPositionY() + size.height / 2.f);
    addSpriteWithBody(zombie->row, convertToNodeSpace(gridLayer_->convertToWorldSpace(middle)), 10);
    const int kind = zombie->kind;
    Common::playEffectSound(kind == 9 || ZombieKindTable::isHelicopter(kind) ? "blast.mp3" : "Enemy_die_Gold_Coin.mp3");
    if (zombie->healthBar) zombie->healthBar->setVisible(false);
    if (zombie->shadow) zombie->shadow->setVisible(false);
    if (auto* body = zombie->bodySkeleton) {
        if (kind == 9) {
            body->setAnimation(0, "attack", false);
        } else if (body->hasAnimation("death")) {
            body->setToSetupPose();
            body->setAnimation(0, "death", false);
        }
    }
    ++zombiesKilled_;
    eraseFrom(activeZombies_, zombie);
    if (kind == 17) releaseIglooPassengers(zombie);
    checkForGameWinCondition(zombie);
    zombie->runAction(eng::Sequence::create({eng::DelayTime::create(1.f), eng::RemoveSelf::create()}).get());
}

void _GamePlayLayer::stopHelicopterSound() {
    if (!Common::zombieComingSoundPlayNameArray) return;
    auto& sounds = *Common::zombieComingSoundPlayNameArray;
    auto it = std::find(sounds.begin(), sounds.end(), helicopterSoundMarker_);
    if (it == sounds.end()) {
        eng::log("not found this sound");
        return;
    }
    sounds.erase(it);
    Common::stopLoopEffectSound(Common::HELICOPTER_COMING_SOUND);
    eng::log("Helicopter Coming sound stop");
}

void _GamePlayLayer::releaseIglooPassengers(ZombieLayer*) {
    for (const auto& passenger : BattleTables::IGLOO_PASSENGERS) {
        ZombieLayer* zombie = createZombie(passenger.kindName, passenger.row);
        if (!zombie) continue;
        zombie->stopActionByTag(ZombieLayer::WALK_ACTION_TAG);
        zombie->setPositionX(passenger.xInWidths * W());
        zombie->moveZombieTowardsDestination();
    }
}

bool _GamePlayLayer::isActive(ZombieLayer* zombie) const { return contains(activeZombies_, zombie); }

std::vector<ZombieLayer*> _GamePlayLayer::activeZombiesSnapshot() const {
    std::vector<ZombieLayer*> out;
    out.reserve(activeZombies_.size());
    for (const auto& z : activeZombies_) out.push_back(z.get());
    return out;
}

eng::Rect _GamePlayLayer::areaAround(const eng::Vec2& centre, float columns, float rows) const {
    const float w = columns * columnWidth_, h = rows * rowBandHeight_;
    return eng::Rect(centre.x - w / 2.f, centre.y - h / 2.f, w, h);
}

void _GamePlayLayer::playExplosionAnimation(eng::Node* parent, const eng::Vec2& point) {
    if (!parent) return;
    auto blast = Common::getSkeletonAnimationObject("explosion_1.json", "explosion_1.atlas", "blast", 1.f, point,
                                                    eng::Size(301.f, 84.f), false);
    if (!blast) return;
    blast->setScale(0.1f * H() / 84.f);
    parent->addChild(blast);
    blast->runAction(eng::Sequence::create({eng::DelayTime::create(3.f), eng::RemoveSelf::create()}).get());
}

void _GamePlayLayer::addSpriteWithBody(int, const eng::Vec2& point, int count) {
    if (!world_) return;
    int variant = CustomBodyObj::CIRCLE_SHAPE;
    int type = randomInt(1, 3);
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            const int slot = i - 1;
            if (slot < 2) {
                if (randomInt(1, 3) == 1) {
                    type = 6;
                    variant = CustomBodyObj::BOX_SHAPE;
                } else {
                    type = 7;
                }
            } else if (slot < 4) {
                type = randomInt(1, 3) == 1 ? 9 : 10;
            } else if (slot < 6) {
                type = 8;
            } else if (slot < 7) {
                type = 11;
                variant = CustomBodyObj::BOX_SHAPE;
            } else if (slot < 12) {
                type = randomInt(1, 3) == 1 ? 13 : 12;
            }
        }
        auto piece = CustomBodyObj::create(type, variant, world_.get(), point);
        if (!piece) continue;
        piece->setScale(0.65f);
        addChild(piece, 0);
    }
}

void _GamePlayLayer::zombiesAreaDamage(eng::Node* bomb) {
    if (!bomb || !gridLayer_) return;
    playExplosionAnimation(this, bomb->getPosition());
    eng::log("Bomb Attack");
    const eng::Vec2 centre = gridLayer_->convertToNodeSpace(convertToWorldSpace(bomb->getPosition()));
    const eng::Rect area = areaAround(centre, 2.f, 4.f);
    for (ZombieLayer* zombie : activeZombiesSnapshot()) {
        if (!isActive(zombie) || ZombieKindTable::isHelicopter(zombie->kind)) continue;
        if (zombie->getBoundingBox().intersectsRect(area)) decreaseZombieHealth(zombie, BattleTables::BOMB, false, nullptr);
    }
}

void _GamePlayLayer::zombiesAreaFreeze(eng::Node* nitro) {
    if (!nitro || !gridLayer_) return;
    const eng::Vec2 centre = gridLayer_->convertToNodeSpace(convertToWorldSpace(nitro->getPosition()));
    const eng::Rect area = areaAround(centre, 2.f, 4.f);
    for (ZombieLayer* zombie : activeZombiesSnapshot()) {
        const int kind = zombie->kind;
        if (ZombieKindTable::isHelicopter(kind) || kind == 16) continue;
        if (zombie->getBoundingBox().intersectsRect(area))
            startFreezActionOnZombie(zombie, BattleTables::FREEZE_SECONDS, true);
    }
}

void _GamePlayLayer::barrudaWeaponAreaAttack(WeaponLayer* projectile, int mode) {
    if (!projectile || !gridLayer_) return;
    eng::log("Barruda Attack");
    const float cells = mode == 0 ? 1.f : 3.f;
    const eng::Vec2 centre = projectile->getParent() == gridLayer_
                                 ? projectile->getPosition()
                                 : gridLayer_->convertToNodeSpace(projectile->getParent()
                                                                      ? projectile->getParent()->convertToWorldSpace(projectile->getPosition())
                                                                      : projectile->getPosition());
    const eng::Rect area = areaAround(centre, cells, cells);
    for (ZombieLayer* zombie : activeZombiesSnapshot()) {
        if (!isActive(zombie)) continue;
        if (zombie->getBoundingBox().intersectsRect(area))
            decreaseZombieHealth(zombie, projectile->weaponKind, mode != 0, projectile);
    }
    playExplosionAnimation(gridLayer_, centre);
}

void _GamePlayLayer::airMissileAttackToZombies(ZombieLayer* zombie) {
    if (!zombie || zombie->health <= 0 || !isActive(zombie)) return;
    playExplosionAnimation(gridLayer_, zombie->getPosition());
    decreaseZombieHealth(zombie, BattleTables::AIR_STRIKE, false, nullptr);
}

void _GamePlayLayer::startFreezActionOnZombie(ZombieLayer* zombie, float seconds, bool extend) {
    if (!zombie) return;
    const int tag = zombie->getTag() + THAW_ACTION_TAG_OFFSET;
    if (extend && zombie->isFrozen) stopAllActionsByTag(tag);
    else showIceBlockSpriteOnZombie(zombie);
    eng::RefPtr<ZombieLayer> keep(zombie);
    auto thaw = delayThen(seconds, [this, keep] { resumeZombie(keep.get()); });
    thaw->setTag(tag);
    runAction(thaw.get());
}

namespace {
// Kinds whose figure is swapped for a frozen picture instead of playing an "ice" animation.
bool freezesAsPicture(int kind) { return kind >= 7 && kind <= 10; }
}  // namespace

void _GamePlayLayer::showIceBlockSpriteOnZombie(ZombieLayer* zombie) {
    eng::log("Show Ice Animation");
    zombie->isFrozen = true;
    if (freezesAsPicture(zombie->kind)) {
        Common::pauseActionAndScheduler(zombie);
        if (zombie->bodySkeleton) zombie->bodySkeleton->setOpacity(0);
        char name[96];
        std::snprintf(name, sizeof name, "freeze_%s.png", ZombieKindTable::get(zombie->kind).skeleton);
        auto ice = eng::Sprite::create(name);
        ice->setScale(zombie->getContentSize().height / std::max(1.f, ice->getContentSize().height));
        ice->setAnchorPoint(eng::Vec2(0.5f, 0.1f));
        if (zombie->bodySkeleton) ice->setPosition(zombie->bodySkeleton->getPosition());
        zombie->addChild(ice, 5);
        zombie->freezeSprite = ice.get();
        return;
    }
    if (zombie->bodySkeleton) zombie->bodySkeleton->setAnimation(0, "ice", true);
    zombie->pause();
}

void _GamePlayLayer::resumeZombie(ZombieLayer* zombie) {
    if (!zombie) return;
    zombie->isFrozen = false;
    if (freezesAsPicture(zombie->kind)) {
        if (zombie->freezeSprite) {
            zombie->freezeSprite->removeFromParent();
            zombie->freezeSprite = nullptr;
        }
        if (zombie->bodySkeleton) zombie->bodySkeleton->setOpacity(255);
        zombie->resumeSchedulerAndActions();
        resumeDescendants(zombie);
        return;
    }
    zombie->resumeSchedulerAndActions();
    // A zombie that died frozen only finishes its end.
    if (isActive(zombie)) zombie->setZombieWalkAniamtion();
}

void _GamePlayLayer::fireZombieWeaponOnHuman(ZombieLayer* zombie) {
    if (!zombie || !gridLayer_ || won_ || isGameOver) return;
    const bool mayFire = hero_ && hero_->health > 0 && zombie->isVisible() &&
                         zombie->getPositionX() < 0.9f * gridLayer_->getContentSize().width && zombie->isContinueAttack;
    if (mayFire) zombie->startRangeFireSkeletonAnimation(this);
    else zombie->moveZombieTowardsDestination();
}

eng::Node* _GamePlayLayer::getFirstFriendlyUnitInRow(ZombieLayer*, int) {
    eng::log("Attack On main character (Arjun or Commando)");
    return hero_;
}

void _GamePlayLayer::innocentZombiesAttackMethod(ZombieLayer* zombie) {
    if (!zombie || !zombie->hasReachedDestination || zombie->health <= 0 || !isActive(zombie)) return;
    if (zombie->kind == 5) {
        if (zombie->isInnocentDying) return;
        zombie->isInnocentDying = true;
        float duration = zombie->deathDuration;
        if (zombie->bodySkeleton) {
            zombie->bodySkeleton->setToSetupPose();
            zombie->bodySkeleton->setAnimation(0, "death", false);
        }
        eng::RefPtr<ZombieLayer> keep(zombie);
        runAction(delayThen(duration, [this, keep] {
                      removeZombieAfterDie(keep.get());
                      specialZombiesFuncationality(keep.get());
                  }).get());
        return;
    }
    if (zombie->kind == 17) {
        if (zombie->bodySkeleton) zombie->bodySkeleton->setAnimation(0, "attack", false);
        Common::playEffectSound("Enemy_Attack.mp3");
        zombie->decreaseZombieHealth(zombie->health);
        removeZombieAfterDie(zombie);
    }
}

void _GamePlayLayer::specialZombiesFuncationality(eng::Node*) {
    if (!gridLayer_) return;
    auto* daemon = dynamic_cast<ZombieLayer*>(gridLayer_->getChildByTag(HIDDEN_DAEMON_TAG));
    if (!daemon) return;
    if (daemon->bodySkeleton) {
        daemon->bodySkeleton->setToSetupPose();
        daemon->bodySkeleton->setAnimation(0, "walk", false);
    }
    daemon->setVisible(true);
}

// ============================================================================================
// weapon bar and ammunition

int _GamePlayLayer::findSelectedWeapon() {
    const auto entries = Common::splitString(profile().getStringForKey(Keys::SELECTED_WEAPONS), ',');
    int choice = WeaponTable::DEFAULT_WEAPON;
    for (size_t i = 0; i < entries.size() && i < 3; ++i) {
        const int id = static_cast<int>(std::strtod(entries[i].c_str(), nullptr));
        if (id > choice && profile().getIntegerForKey(Keys::weaponAmmoCount(id)) > 0) choice = id;
    }
    eng::log("Find Seleced ::%d", choice);
    return choice;
}

void _GamePlayLayer::addCommandoWeaponIcons() {
    auto panel = eng::Sprite::create("game_play_weapon_bg.png");
    panel->setScale(0.15f * H() / std::max(1.f, panel->getContentSize().height));
    const eng::Size panelSize = panel->getBoundingBox().size;
    panel->setPosition(0.27f * panelSize.width, 0.5f * panelSize.height);
    addChild(panel);

    auto menu = eng::Menu::create();
    menu->setTag(WEAPON_MENU_TAG);
    menu->setPosition(0.f, 0.f);
    const auto entries = Common::splitString(profile().getStringForKey(Keys::SELECTED_WEAPONS), ',');
    float x = 0.f;
    for (size_t slot = 0; slot < 3; ++slot) {
        if (slot >= entries.size()) {
            auto empty = eng::Sprite::create("game_play_weapon_default_icon.png");
            empty->setScale(0.14f * H() / std::max(1.f, empty->getContentSize().height));
            const eng::Size size = empty->getBoundingBox().size;
            empty->setPosition(0.01f * W() + x + size.width / 2.f, size.height / 2.f);
            addChild(empty);
            x += 1.01f * size.width;
            continue;
        }
        const int id = static_cast<int>(std::strtod(entries[slot].c_str(), nullptr));
        x += addWeaponButton(menu.get(), static_cast<int>(slot), id, x);
    }
    if (selectedWeaponButton_) selectedWeaponButton_->setSelected(true);
    addChild(menu);
    weaponMenu_ = menu.get();
}

float _GamePlayLayer::addWeaponButton(eng::Menu* menu, int slot, int id, float x) {
    auto button = WeaponIconMenuItemImage::create(id, "commando_weapon_deselected_icon.png",
                                                  "commando_weapon_selected_icon.png", false, this,
                                                  [this](eng::Ref* sender) { clickOnWeaponIcons(sender); });
    if (!button) return 0.f;
    button->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    button->setScale(0.12f * H() / std::max(1.f, button->getContentSize().height));
    const eng::Size size = button->getBoundingBox().size;
    button->setPosition(0.01f * W() + x + size.width / 2.f, size.height / 2.f);
    button->setTag(slot);
    button->setWeaponType(id);
    button->setNumberOfRemainingWeapons(profile().getIntegerForKey(Keys::weaponAmmoCount(id)));
    menu->addChild(button);
    // With both present, the later of weapon 1 and the starting weapon ends up selected.
    if (id == WeaponTable::DEFAULT_WEAPON) {
        defaultWeaponButton_ = button.get();
        selectedWeaponButton_ = button.get();
    } else if (id == selectedWeapon_) {
        selectedWeaponButton_ = button.get();
    }
    return 1.01f * size.width;
}

void _GamePlayLayer::selectWeaponButton(WeaponIconMenuItemImage* button) {
    selectedWeaponButton_ = button;
    if (button) button->setSelected(true);
}

void _GamePlayLayer::clickOnWeaponIcons(eng::Ref* sender) {
    auto* tapped = dynamic_cast<WeaponIconMenuItemImage*>(sender);
    if (!tapped || !weaponMenu_) return;
    if (tapped->getNumberOfRemainingWeapons() < 1) {
        showError("Out of ammo");
        return;
    }
    selectedWeapon_ = tapped->getWeaponType();
    for (const auto& child : weaponMenu_->getChildren()) {
        auto* button = dynamic_cast<WeaponIconMenuItemImage*>(child.get());
        if (!button) continue;
        if (button->getTag() != tapped->getTag()) {
            button->setSelected(false);
            continue;
        }
        if (!button->isShowingSelectedImage()) {
            selectWeaponButton(button);
        } else if (defaultWeaponButton_) {
            button->setSelected(false);
            selectedWeapon_ = hero_ ? hero_->defaultWeapon : WeaponTable::DEFAULT_WEAPON;
            selectWeaponButton(defaultWeaponButton_);
        }
    }
    if (hero_) hero_->changeWeapon(selectedWeapon_);
    showWeaponClipSize();
}

void _GamePlayLayer::decreaseWeaponCount() {
    eng::log("Decrement Count");
    if (!selectedWeaponButton_) {
        eng::log("Selected weapon NULL");
        return;
    }
    eng::log("NOT NULL");
    selectedWeaponButton_->decrementWeapon(1);
    selectedWeaponButton_->decreseClipSize(1);
    // Without a button for weapon 1 the emptied weapon stays in hand; taps then only say so.
    if (selectedWeaponButton_->getNumberOfRemainingWeapons() == 0 && defaultWeaponButton_) {
        selectedWeapon_ = WeaponTable::DEFAULT_WEAPON;
        selectWeaponButton(defaultWeaponButton_);
        if (hero_) hero_->changeWeapon(selectedWeapon_);
    }
    showWeaponClipSize();
}

void _GamePlayLayer::showWeaponClipSize() {
    if (!clipStrip_) return;
    clipStrip_->removeAllChildren();
    const int loaded = selectedWeaponButton_ ? selectedWeaponButton_->getNumberOfRemainingClipAmmo() : 0;
    eng::log("No Of ammo in gun ::%d", loaded);
    const int size = WeaponTable::clipSize(selectedWeapon_);
    float x = 0.f;
    for (int i = size; i >= 1; --i) {
        auto icon = eng::Sprite::create(loaded >= i ? "clip_enable.png" : "clip_disable.png");
        icon->setAnchorPoint(eng::Vec2(0.f, 0.f));
        icon->setScale(0.5f);
        icon->setPosition(x, 0.f);
        clipStrip_->addChild(icon);
        x += 1.1f * icon->getBoundingBox().size.width;
    }
}

void _GamePlayLayer::reloadCommandoGun() {
    eng::log("Reload Commado Gun");
    reloading_ = false;
    WeaponIconMenuItemImage* button = selectedWeaponButton_;
    if (!button) {
        cancelReload();
        return;
    }
    if (button->getNumberOfRemainingWeapons() < 1) {
        showError("Out of ammo Purchase ammo");
    } else if (button->getNumberOfRemainingWeapons() - button->getNumberOfRemainingClipAmmo() < 1) {
        // nothing left in reserve
    } else if (button->getNumberOfRemainingClipAmmo() >= WeaponTable::clipSize(button->getWeaponType())) {
        eng::log("Full Clip size");
    } else {
        eng::log("REload After interval");
        button->setClipSizeAmmoCount(1);
        showWeaponClipSize();
        cancelReload();
        runReloadAfter(WeaponTable::reloadInterval(button->getWeaponType()));
        return;
    }
    cancelReload();
}

// ============================================================================================
// power-ups

void _GamePlayLayer::addPowerUpIcons() {
    auto panel = eng::ColorLayer::create(eng::Color4B(255, 0, 0, 0), 0.32f * W(), 0.18f * H());
    panel->setPosition(0.65f * W(), 0.87f * H());
    addChild(panel, 1500);
    powerUpPanel_ = panel.get();
    if (!profile().getBoolForKey(Keys::IS_POWER_UP_SHOWN)) panel->setVisible(false);

    auto menu = eng::Menu::create();
    menu->setPosition(0.f, 0.f);
    menu->setTouchPriority(eng::TouchDispatcher::HIGHEST_PRIORITY);
    menu->setTag(POWER_UP_MENU_TAG);
    float d = panel->getContentSize().width;
    const float scale = 0.0003f * eng::Director::getInstance().getWinSize().width;
    int position = 1;
    for (const auto& item : BattleTables::POWER_UPS) {
        const int count = profile().getIntegerForKey(Keys::defenceCount(item.id));
        eng::log("Power Count::%d,,Type::%d", count, position++);
        if (count <= 0) continue;
        auto button = PowerUpMenuItem::create(item.buttonImage, item.buttonImage, true, this,
                                              [this](eng::Ref* sender) { clickonSpecialPowerMenuItem(sender); });
        if (!button) continue;
        button->createAndPlaceComponents(item.id);
        button->setScale(scale);
        const eng::Size s = button->getBoundingBox().size;
        button->setPosition(d - s.width / 2.f, s.height / 2.f);
        button->setTag(item.id);
        menu->addChild(button);
        d -= 1.05f * s.width;
    }
    panel->addChild(menu);
    powerUpMenu_ = menu.get();
}

void _GamePlayLayer::clickonSpecialPowerMenuItem(eng::Ref* sender) {
    auto* button = dynamic_cast<PowerUpMenuItem*>(sender);
    if (won_ || !button) return;
    eng::log("Click on special power menu item image");
    eng::log("VAlue :: %d", button->getCountValue());
    const int id = button->getTag();
    if (tutorialStep_ == 4 && !profile().getBoolForKey(Keys::IS_POWER_UP_SHOWN)) {
        if (id != BattleTables::BOMB) return;
        Common::logFlurryEventWithParameters("click_on_power_bomb", levelText(), "DEMO_TAP_ON_BOMP");
        profile().setBoolForKey(Keys::IS_POWER_UP_SHOWN, true);
        removeDemoSpriteFromParent();
        enableOtherPowerUps(true);
        resumeBattleAfterDemo();
        battleStarted_ = 1;
    }
    if (armedPowerUpButton_) armedPowerUpButton_->showSelectionFrame(false);
    armedPowerUpButton_ = button;
    switch (id) {
    case BattleTables::BOMB:
    case BattleTables::LIQUID_NITRO:
        armedPowerUp_ = id;
        button->showSelectionFrame(true);
        break;
    case BattleTables::AIR_STRIKE:
        armedPowerUp_ = 0;
        button->updateCounterValue(-1);
        missileAttack();
        break;
    case BattleTables::HEALTH_PACK:
        armedPowerUp_ = 0;
        if (!hero_) break;
        if (hero_->health == hero_->maxHealth) {
            showError("Commando Health Already full");
        } else {
            hero_->increaseHealth(BattleTables::HEALTH_PACK_HEAL);
            button->updateCounterValue(-1);
        }
        break;
    default:
        break;
    }
}

void _GamePlayLayer::enableOtherPowerUps(bool enabled) {
    if (!powerUpMenu_) return;
    for (const auto& child : powerUpMenu_->getChildren()) {
        auto* item = dynamic_cast<PowerUpMenuItem*>(child.get());
        if (item && item->getTag() != BattleTables::BOMB) item->setEnabled(enabled && item->getCountValue() > 0);
    }
}

void _GamePlayLayer::throwBombOnZombies(const eng::Vec2& point) {
    eng::log("Throw Mine");
    if (armedPowerUpButton_) armedPowerUpButton_->updateCounterValue(-1);
    if (!hero_) return;
    auto bomb = eng::SkeletonAnimation::createWithFile("power_ups_skeleton.json", "power_ups_skeleton.atlas");
    if (!bomb) return;
    bomb->setAnimation(0, "bomb", true);
    bomb->setScale(0.0007f * H());
    bomb->setPosition(hero_->getPosition());
    addChild(bomb, 0);
    bomb->runAction(eng::Sequence::create({eng::JumpTo::create(1.f, point, 0.4f * H(), 1).get(),
                                           eng::CallFuncN::create([this](eng::Node* n) { zombiesAreaDamage(n); }).get(),
                                           eng::RemoveSelf::create().get()}).get());
}

void _GamePlayLayer::throwNitroBombOnZombies(const eng::Vec2& point) {
    if (armedPowerUpButton_) armedPowerUpButton_->updateCounterValue(-1);
    if (!hero_) return;
    auto nitro = eng::SkeletonAnimation::createWithFile("power_ups_skeleton.json", "power_ups_skeleton.atlas");
    if (!nitro) return;
    nitro->setAnimation(0, "liquid_nitro", true);
    nitro->setScale(0.001f * H());
    nitro->setPosition(hero_->getPosition());
    addChild(nitro, 0);
    nitro->runAction(eng::Sequence::create({eng::JumpTo::create(1.f, point, 0.4f * H(), 1).get(),
                                            eng::CallFuncN::create([this](eng::Node* n) { zombiesAreaFreeze(n); }).get(),
                                            eng::RemoveSelf::create().get()}).get());
}

void _GamePlayLayer::missileAttack() {
    if (activeZombies_.empty() || !gridLayer_) return;
    std::vector<ZombieLayer*> targeted;
    const int count = static_cast<int>(activeZombies_.size());
    for (int k = 0; k < BattleTables::MAX_MISSILES; ++k) {
        ZombieLayer* zombie = nullptr;
        do {
            zombie = activeZombies_[static_cast<size_t>(randomInt(0, count))].get();
        } while (std::find(targeted.begin(), targeted.end(), zombie) != targeted.end());
        targeted.push_back(zombie);

        auto missile = eng::Sprite::create("game_play_missile.png");
        missile->setScale(0.12f * W() / std::max(1.f, missile->getContentSize().width));
        missile->setPosition(-1.2f * W() - zombie->getPositionX(), zombie->getPositionY());
        missile->setRotation(5.f);
        gridLayer_->addChild(missile);
        eng::RefPtr<ZombieLayer> keep(zombie);
        const float height = H() * static_cast<float>(randomInt(8, 12)) / 10.f;
        auto flight = eng::Sequence::create({
            eng::DelayTime::create(static_cast<float>(k) / 5.f).get(),
            eng::JumpTo::create(3.f, zombie->getPosition(), height, 1).get(),
            eng::CallFunc::create([this] { shakeAnimation(this); }).get(),
            eng::CallFunc::create([this, keep] { airMissileAttackToZombies(keep.get()); }).get(),
            eng::CallFuncN::create([this](eng::Node* n) { afterAttackMissile(n); }).get(),
        });
        missile->runAction(eng::EaseOut::create(flight.get(), 0.6f).get());
        missile->runAction(eng::RotateTo::create(3.f, -5.f).get());
        missile->runAction(eng::RepeatForever::create(
            eng::Sequence::create({eng::DelayTime::create(0.01f).get(),
                                   eng::CallFuncN::create([this](eng::Node* n) { addSmokeSprite(n); }).get()}).get()).get());
        auto flame = eng::Sprite::create("missile_fire.png");
        const eng::Size ms = missile->getContentSize();
        flame->setPosition(-0.5f * ms.width, 1.5f * ms.height);
        missile->addChild(flame);
        if (static_cast<int>(targeted.size()) == count) break;
    }
}

void _GamePlayLayer::afterAttackMissile(eng::Node* missile) {
    if (missile) missile->removeFromParentAndCleanup(true);
}

void _GamePlayLayer::addSmokeSprite(eng::Node* missile) {
    if (!missile || !missile->getParent()) return;
    const eng::Size ms = missile->getContentSize();
    const float j = static_cast<float>(randomInt(-10, 10));
    auto puff = eng::Sprite::create("missile_smoke.png");
    puff->setPosition(missile->getPositionX() + j - 0.92f * ms.width, missile->getPositionY() + 0.92f * ms.height);
    puff->setScale(0.5f);
    missile->getParent()->addChild(puff, 1);
    puff->runAction(eng::Sequence::create({eng::Spawn::create({eng::ScaleTo::create(3.f, 1.f).get(),
                                                               eng::MoveBy::create(3.f, eng::Vec2(0.f, 40.f)).get(),
                                                               eng::FadeOut::create(3.f).get()}).get(),
                                           eng::RemoveSelf::create().get()}).get());
}

// ============================================================================================
// loot

void _GamePlayLayer::dropGems(ZombieLayer* zombie) {
    const eng::Size size = zombie->getBoundingBox().size;
    const eng::Vec2 point(zombie->getPositionX() - size.width / 2.f, zombie->getPositionY() + 0.3f * size.height);
    const int gems = nightScaled(BattleTables::GEMS_BASE + randomInt(1, 6));
    produceGemsOnZombieDie(point, gems);
    Common::addToIntegerKeySaturating(Keys::GEMS_SCORE, gems);
}

void _GamePlayLayer::payKillGold(ZombieLayer* zombie) {
    const int gold = nightScaled(ZombieKindTable::get(zombie->kind).gold);
    battleGold_ = Common::saturatingAdd(battleGold_, gold);
    Common::addToIntegerKeySaturating(Keys::GOLD_SCORE, gold);
    eng::log("ADD CURRENT GOLD::%d", battleGold_);
    profile().flush();
    schedule([this](float dt) { updateGoldScore(dt); }, 0.05f, "updateGoldScore");
}

void _GamePlayLayer::produceGemsOnZombieDie(const eng::Vec2& point, int amount) {
    if (!gridLayer_) return;
    auto gem = eng::Sprite::create("gems.png");
    gem->setScale(0.08f * H() / std::max(1.f, gem->getContentSize().height));
    gem->setPosition(point);
    gridLayer_->addChild(gem, 1001);
    auto label = eng::Label::createWithTTF(" +" + std::to_string(amount) + " ", Common::FONT_NAME, 0.03f * W(),
                                           eng::Size(0.12f * W(), 0.07f * H()), eng::TextHAlignment::Center,
                                           eng::TextVAlignment::Center);
    label->setColor(eng::Color3B::WHITE);
    label->enableStroke(eng::Color3B{39, 63, 67}, 0.005f * W());
    const eng::Size gs = gem->getBoundingBox().size;
    label->setPosition(gem->getPositionX() - gs.width / 2.f, gem->getPositionY() + 0.1f * gs.height);
    gridLayer_->addChild(label, 1001);
    for (eng::Node* node : {static_cast<eng::Node*>(gem.get()), static_cast<eng::Node*>(label.get())}) {
        auto rise = eng::EaseIn::create(eng::MoveBy::create(0.5f, eng::Vec2(0.f, 0.1f * H())).get(), 0.7f);
        auto fade = eng::Sequence::create({eng::DelayTime::create(0.3f).get(), eng::FadeOut::create(0.5f).get()});
        node->runAction(eng::Sequence::create({eng::Spawn::create({rise.get(), fade.get()}).get(),
                                               eng::RemoveSelf::create().get()}).get());
    }
    battleGems_ = Common::saturatingAdd(battleGems_, amount);
    schedule([this](float dt) { updateCollectedGems(dt); }, "updateCollectedGems");
}

void _GamePlayLayer::goldCoinAnimation(const eng::Vec2& point, int) {
    if (!coinMenu_) return;
    auto coin = eng::MenuItem::create([this](eng::Ref* sender) { clickOnGold(sender); });
    coin->setTag(BONUS_COIN_TAG);
    coin->setContentSize(eng::Size(0.2f * W(), 0.2f * H()));
    coin->setPosition(point);
    coin->setVisible(true);
    coin->setEnabled(false);
    coinMenu_->addChild(coin);
    auto spin = Common::getSkeletonAnimationObject("skeleton_coin.json", "skeleton_coin.atlas", "animation", 1.f,
                                                   eng::Vec2(0.1f * W(), 0.1f * H()), eng::Size(), true);
    if (spin) {
        spin->setScale(0.5f);
        coin->addChild(spin);
    }
    eng::Vec2 landing(point.x < 0.25f * W() ? point.x + 3.f * columnWidth_ : point.x - 3.f * columnWidth_, point.y);
    if (!profile().getBoolForKey(Keys::IS_COLLECT_GOLD_COIN)) landing = eng::Vec2(0.6f * W(), 0.27f * H());
    const int rows = randomInt(8, 12);
    eng::log("Gold Random Height 1::%d", rows);
    eng::log("POSITION X::%f,WIDTH ::%f", point.x, W());
    eng::log("Gold End Position::%f,%f", landing.x, landing.y);
    coin->runAction(eng::Sequence::create({eng::JumpTo::create(1.f, landing, rows * rowBandHeight_, 1).get(),
                                           eng::CallFuncN::create([this](eng::Node* n) { enableGoldCoinAfterAnimation(n); }).get()}).get());
}

void _GamePlayLayer::enableGoldCoinAfterAnimation(eng::Node* coin) {
    if (tutorialStep_ == 3) {
        eng::log("INSIDE ENABLEGOLDCOINAFTERANIMATION");
        startDemo();
    }
    if (auto* item = dynamic_cast<eng::MenuItem*>(coin)) item->setEnabled(true);
}

void _GamePlayLayer::clickOnGold(eng::Ref* sender) {
    auto* coin = dynamic_cast<eng::MenuItem*>(sender);
    if (!coin) return;
    // One tap pays once: the coin ignores taps while it flies to the counter.
    coin->setEnabled(false);
    if (!profile().getBoolForKey(Keys::IS_COLLECT_GOLD_COIN)) {
        Common::logFlurryEventWithParameters("gold_coin_collected", levelText(), "DEMO_COIN_COLLECT");
        profile().setBoolForKey(Keys::IS_COLLECT_GOLD_COIN, true);
        removeDemoSpriteFromParent();
        resumeBattleAfterDemo();
        battleStarted_ = 1;
        tutorialStep_ = 4;
        eng::log("INSIDE CLICKONGOLD");
        scheduleOnce([this](float) { startDemo(); }, 5.f, "startDemoPowerUp");
    }
    const int amount = randomInt(BattleTables::BONUS_COIN_MIN, BattleTables::BONUS_COIN_MAX + 1);
    coin->stopAllActions();
    coin->runAction(eng::Sequence::create({eng::MoveTo::create(0.5f, eng::Vec2(0.15f * W(), 0.95f * H())).get(),
                                           eng::FadeOut::create(0.05f).get(),
                                           eng::CallFuncN::create([this, amount](eng::Node* n) {
                                               removeGoldCoinAndIncrementGoldScore(n, amount);
                                           }).get()}).get());
}

void _GamePlayLayer::removeGoldCoinAndIncrementGoldScore(eng::Node* coin, int amount) {
    battleGold_ = Common::saturatingAdd(battleGold_, amount);
    Common::addToIntegerKeySaturating(Keys::GOLD_SCORE, amount);
    schedule([this](float dt) { updateGoldScore(dt); }, 0.01f, "updateGoldScore");
    eng::log("GOLD::%d", battleGold_);
    if (coin) coin->removeFromParentAndCleanup(true);
}

void _GamePlayLayer::updateGoldScore(float) {
    if (!goldLabel_) {
        unschedule("updateGoldScore");
        return;
    }
    const int shown = textToInt(goldLabel_->getString());
    if (shown == battleGold_) {
        unschedule("updateGoldScore");
        return;
    }
    const int step = std::min(2, std::abs(battleGold_ - shown));
    goldLabel_->setString(std::to_string(shown < battleGold_ ? shown + step : shown - step));
}

void _GamePlayLayer::updateCollectedGems(float) {
    if (!gemsLabel_) {
        unschedule("updateCollectedGems");
        return;
    }
    int shown = textToInt(gemsLabel_->getString());
    if (battleGems_ - shown > 50) shown = battleGems_ - 50;
    if (shown < battleGems_) {
        gemsLabel_->setString(std::to_string(std::min(shown + 3, battleGems_)));
        return;
    }
    gemsLabel_->setString(std::to_string(shown));
    unschedule("updateCollectedGems");
}

void _GamePlayLayer::animateGamewincoinBagJumpAnimation(const eng::Vec2& point) {
    if (coinBagContainer_) return;
    eng::Vec2 target(point.x > 0.85f * 0.8f * W() ? point.x - 2.f * columnWidth_ : point.x + 2.f * columnWidth_,
                     point.y > 0.85f * 0.6f * H() ? point.y - rowBandHeight_ : point.y);
    if (!profile().getBoolForKey(Keys::IS_GOLD_COIN_BAG_COLLECTED)) target = eng::Vec2(0.6f * W(), 0.27f * H());

    auto container = eng::Node::create();
    container->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    container->setPosition(point);
    addChild(container, 9000);
    coinBagContainer_ = container.get();

    auto glow = eng::Sprite::create("rotating_sprite_new.png");
    glow->setScale(5.f * rowBandHeight_ / std::max(1.f, glow->getContentSize().height));
    glow->setPosition(0.f, 0.f);
    glow->runAction(eng::RepeatForever::create(eng::RotateBy::create(3.f, 90.f).get()).get());
    container->addChild(glow, 1);
    coinBagGlow_ = glow.get();

    auto bag = CustomMenuItemImage::create("potli.png", "potli.png", false, this,
                                           [this](eng::Ref* sender) { gameWinCoinBagClicked(sender); });
    bag->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    bag->setScale(columnWidth_ / std::max(1.f, bag->getContentSize().width));
    bag->setPosition(0.f, 0.f);
    bag->setEnabled(false);
    auto menu = eng::Menu::create({bag.get()});
    menu->setTouchPriority(INT_MAX);
    menu->setPosition(0.f, 0.f);
    container->addChild(menu, 2);
    coinBag_ = bag.get();
    coinBagMenu_ = menu.get();

    auto jump = eng::Sequence::create({eng::JumpTo::create(2.f, target, rowBandHeight_, 1).get(),
                                       eng::CallFunc::create([this] { setUnlockButtonClickflag(); }).get()});
    jump->setTag(COIN_BAG_JUMP_ACTION_TAG);
    container->runAction(jump.get());
}

void _GamePlayLayer::setUnlockButtonClickflag() {
    coinBagClickable_ = true;
    if (tutorialStep_ == 4) {
        tutorialStep_ = 5;
        startDemo();
    }
    if (coinBag_) coinBag_->setEnabled(true);
}

void _GamePlayLayer::gameWinCoinBagClicked(eng::Ref*) {
    Common::playEffectSound(Common::BUTTON_SOUND);
    if (!coinBagClickable_ || !coinBagContainer_) return;
    coinBagClickable_ = false;
    if (Common::claimOneTimeFlag(Keys::IS_GOLD_COIN_BAG_COLLECTED)) {
        Common::logFlurryEventWithParameters("Gold_bag_clicked", themeLevelText(), "DEMO_TAP_ON_GOLD_BAG");
    }
    if (tutorialStep_ == 5) removeDemoSpriteFromParent();
    if (coinBag_) coinBag_->setEnabled(false);
    if (gridLayer_) gridLayer_->setTouchEnabled(false);
    addTouchBlocker();

    coinBagContainer_->runAction(eng::Sequence::create({eng::ScaleTo::create(1.f, 1.5f).get(),
                                                        eng::DelayTime::create(1.f).get()}).get());
    for (eng::Node* node : {static_cast<eng::Node*>(coinBagGlow_), static_cast<eng::Node*>(coinBag_)}) {
        if (node) node->runAction(eng::Sequence::create({eng::DelayTime::create(2.f).get(), eng::FadeOut::create(3.f).get()}).get());
    }
    const int value = BattleTables::bagCoinValue(level_);
    flyBagCoins(value);
    const float bagHeight = coinBag_ ? coinBag_->getBoundingBox().size.height : 0.f;
    // The label shows what the three coins pay.
    const eng::Vec2 origin = coinBagContainer_->getPosition();
    animateCoinValueLabelOnGameWin(eng::Vec2(origin.x, origin.y + bagHeight / 2.f), this, 3 * value);
    runAction(delayThen(3.5f, [this] { addWhiteLayer(nullptr); }).get());
}

void _GamePlayLayer::flyBagCoins(int value) {
    const float bagWidth = coinBag_ ? coinBag_->getContentSize().width : 0.f;
    const eng::Vec2 origin = coinBagContainer_->getPosition();
    const float winHeight = eng::Director::getInstance().getWinSize().height;
    for (int i = 0; i < 3; ++i) {
        auto coin = Common::getSkeletonAnimationObject("skeleton_coin.json", "skeleton_coin.atlas", "animation", 4.f,
                                                       eng::Vec2(origin.x + BattleTables::BAG_COIN_OFFSETS[i] * bagWidth, origin.y),
                                                       eng::Size(), true);
        if (!coin) continue;
        coin->setScale(0.5f);
        addChild(coin, 107);
        const float radians = BattleTables::BAG_COIN_ANGLES[i] * 3.14f / 180.f;
        const eng::Vec2 out(1.5f * rowBandHeight_ * std::cos(radians), 1.5f * rowBandHeight_ * std::sin(radians));
        coin->runAction(eng::Sequence::create({eng::MoveBy::create(1.f, out).get(), eng::DelayTime::create(0.2f).get(),
                                               eng::MoveTo::create(1.f, eng::Vec2(0.15f * W(), 0.95f * winHeight)).get(),
                                               eng::FadeOut::create(0.05f).get(),
                                               eng::CallFuncN::create([this, value](eng::Node* n) {
                                                   removeGoldCoinAndIncrementGoldScore(n, value);
                                               }).get()}).get());
    }
}

void _GamePlayLayer::animateCoinValueLabelOnGameWin(const eng::Vec2& point, eng::Node* parent, int amount) {
    if (!parent) return;
    auto label = Common::makeLabel(std::to_string(amount), Common::FONT_NAME, H() / 700.f * 20.f, point,
                                   eng::Color3B{255, 186, 0}, false);
    label->enableShadow(eng::Vec2(1.f, -5.f), 255, 0.f);
    parent->addChild(label, 7);
    label->runAction(eng::Sequence::create({eng::MoveBy::create(0.4f, eng::Vec2(0.f, rowBandHeight_ / 2.f)).get(),
                                            eng::DelayTime::create(0.16f).get(), eng::FadeOut::create(0.2f).get(),
                                            eng::RemoveSelf::create().get()}).get());
}

void _GamePlayLayer::addTouchBlocker() {
    auto blocker = TouchDisableLayer::create();
    if (blocker) addChild(blocker, 2);
}

// ============================================================================================
// tutorial

void _GamePlayLayer::startDemo() {
    eng::log("Start Demo");
    if (tutorialStep_ < 1 || tutorialStep_ > 5 || won_ != (tutorialStep_ == 5) || isGameOver) return;
    const DemoStepInfo& info = BattleTables::DEMO_STEPS[static_cast<size_t>(tutorialStep_ - 1)];
    if (info.skipFlag && profile().getBoolForKey(info.skipFlag)) return;
    // One step shows at a time (several coins may land while the gold step is up).
    if (tutorialWaiting_ && demoCover_) return;

    eng::Node* target = nullptr;
    if (tutorialStep_ <= 2) {
        if (activeZombies_.empty()) {
            // The step waits for a zombie to shoot at.
            scheduleOnce([this](float) { startDemo(); }, 0.25f, "startDemoRetry");
            return;
        }
        target = activeZombies_.front().get();
    } else if (tutorialStep_ == 3) {
        target = coinMenu_ ? coinMenu_->getChildByTag(BONUS_COIN_TAG) : nullptr;
    } else if (tutorialStep_ == 4) {
        target = powerUpMenu_ ? powerUpMenu_->getChildByTag(BattleTables::BOMB) : nullptr;
    } else {
        target = coinBagGlow_;
    }
    if (!target) return;

    battleStarted_ = tutorialStep_ <= 2 ? 1 : 0;
    tutorialWaiting_ = true;
    if (tutorialStep_ == 4) {
        if (powerUpPanel_) powerUpPanel_->setVisible(true);
        if (target->getParent()) target->getParent()->reorderChild(target, 1500);
        // Presses of the other items would wait out the pause and land after the bomb's.
        enableOtherPowerUps(false);
    }
    if (tutorialStep_ <= 4) Common::pauseActionAndScheduler(this);
    // The bomb button runs its click as a short action: it must not stay paused.
    if (tutorialStep_ == 4) target->resume();
    showDemoStep(target, tutorialStep_ <= 4, eng::Vec2(info.arrowX * W(), info.arrowY * H()), info.arrowRotation,
                 eng::Vec2(info.messageX * W(), info.messageY * H()), info.message);
}

void _GamePlayLayer::showDemoStep(eng::Node* target, bool pulse, const eng::Vec2& arrow, float rotation,
                                  const eng::Vec2& message, const std::string& text) {
    demoTarget_ = target;
    demoTargetScale_ = target->getScale();
    demoCover_ = Common::addBlackCoverForDemo(target, pulse ? 1 : 0);
    demoArrow_ = Common::animationStartHere(this, arrow, rotation);
    demoMessage_ = Common::getDemoPopUp(this, message, text);
}

void _GamePlayLayer::removeDemoSpriteFromParent() {
    if (demoTarget_ && demoTarget_->getActionByTag(Common::DEMO_COVER_PULSE_ACTION_TAG)) {
        demoTarget_->stopActionByTag(Common::DEMO_COVER_PULSE_ACTION_TAG);
        demoTarget_->setScale(demoTargetScale_);
    }
    for (auto* node : {demoCover_.get(), demoArrow_.get(), demoMessage_.get()})
        if (node) node->removeFromParentAndCleanup(true);
    demoTarget_ = demoCover_ = demoArrow_ = demoMessage_ = nullptr;
}

void _GamePlayLayer::resumeBattleAfterDemo() { Common::resumeActionAndSchedulerForNode(this); }

void _GamePlayLayer::runDemoFirstTap() {
    profile().setBoolForKey(Keys::IS_DEMO_ZOMBIE_TAP, true);
    Common::logFlurryEventWithParameters("first_tap", levelText(), "DEMO_FIRST_FIRE");
    removeDemoSpriteFromParent();
    resumeBattleAfterDemo();
    scheduleOnce([this](float) { checkForSeondTapOfDemo(); }, 5.f, "checkForSeondTapOfDemo");
}

void _GamePlayLayer::runDemoSecondTap() {
    profile().setBoolForKey(Keys::IS_DEMO_ZOMBIE_TAP_SECOND, true);
    Common::logFlurryEventWithParameters("second_tap", levelText(), "DEMO_SECOND_FIRE");
    removeDemoSpriteFromParent();
    resumeBattleAfterDemo();
    battleStarted_ = 1;
}

void _GamePlayLayer::checkForSeondTapOfDemo() {
    if (tapCounter_ > 1 && zombiesKilled_ >= 1) return;
    // A kill already moved the tutorial on to the coin.
    if (tutorialStep_ > 2) return;
    tutorialStep_ = 2;
    startDemo();
}

// ============================================================================================
// outcome

void _GamePlayLayer::decreaseCommandoHealth(int damage) {
    if (!hero_) return;
    eng::log("Decrease Arjun Health");
    if (hero_->healthBar) hero_->healthBar->setVisible(true);
    hero_->decreaseHealth(damage);
    if (hero_->health <= 0) gameOver();
}

bool _GamePlayLayer::isRateUsDue() {
    if (profile().getBoolForKey(Keys::IS_RATE_US_SHOW)) return false;
    if (profile().getIntegerForKey(Keys::SELECTED_LEVEL) == 0) return false;
    return std::find(std::begin(BattleTables::RATE_US_LEVELS), std::end(BattleTables::RATE_US_LEVELS), level_) !=
           std::end(BattleTables::RATE_US_LEVELS);
}

namespace {
void sendFirstBattleEnded(const std::string& themeLevel) {
    if (eng::Settings::getInstance().getBoolForKey(ProfileKeys::IS_DEMO_GAME_OVER)) return;
    Common::logFlurryEventWithParameters("DEMO_GAME_OVER", themeLevel, "DEMO_GAME_OVER");
    eng::Settings::getInstance().setBoolForKey(ProfileKeys::IS_DEMO_GAME_OVER, true);
}

void countGamePlayed() {
    Common::addToIntegerKeySaturating(ProfileKeys::GAME_PLAYED_COUNT, 1);
}
}  // namespace

void _GamePlayLayer::gameOver() {
    // One ending per battle: a won battle is not lost afterwards, a lost one not twice.
    if (isGameOver || won_) return;
    isGameOver = true;
    if (!tutorialOn()) countGamePlayed();
    sendFirstBattleEnded(themeLevelText());
    cancelReload();
    addTouchBlocker();
    Common::logFlurryEventWithParameters("GAME_LOOSE", themeLevelText(), "LEVEL_ANALYTICS");
    Common::playBackGroundSound("game_loose.mp3", false);
    Common::pauseActionAndScheduler(this);
    const bool rateUs = isRateUsDue();
    auto popup = GameOverPopUpLayer::create(battleGold_, !rateUs);
    if (popup) {
        popup->setPosition(0.f, 0.f);
        addChild(popup, DEFEAT_POPUP_Z);
    }
    if (rateUs) {
        auto prompt = RateUsPopUpLayer::create(level_);
        if (prompt) {
            prompt->setPosition(0.f, 0.f);
            addChild(prompt, 14000);
        }
    }
}

void _GamePlayLayer::checkForGameWinCondition(eng::Node* node) {
    if (won_ || isGameOver || !activeZombies_.empty() || zombiesKilled_ < scriptEntryCount_) return;
    won_ = true;
    if (!tutorialOn()) {
        countGamePlayed();
    } else {
        Common::logFlurryEventWithParameters("DEMO_END", levelText(), "DEMO_ANALYTICS");
        profile().setBoolForKey(Keys::IS_TUTORIAL_ON, false);
    }
    cancelReload();
    Common::logFlurryEventWithParameters("GAME_WIN", themeLevelText(), "LEVEL_ANALYTICS");
    if (weaponMenu_)
        for (const auto& child : weaponMenu_->getChildren())
            if (auto* item = dynamic_cast<eng::MenuItem*>(child.get())) item->setEnabled(false);
    Common::unloadEffectSound("Enemy_die_Gold_Coin.mp3");
    Common::playBackGroundSound("game_win.mp3", true);
    const std::string unlockedKey = Keys::themeUnlockedLevel(theme_);
    if (level_ <= 4 && level_ == profile().getIntegerForKey(unlockedKey)) {
        profile().setIntegerForKey(Keys::IS_SHOW_PATH_PROGRESS_KEY, 1);
        profile().setIntegerForKey(unlockedKey, level_ + 1);
    }
    profile().flush();
    const eng::Vec2 offset(0.2f * W(), 0.2f * H());
    animateGamewincoinBagJumpAnimation(node ? node->getPosition() + offset : offset);
}

void _GamePlayLayer::addWhiteLayer(eng::Node*) {
    auto flash = eng::ColorLayer::create(eng::Color4B(255, 255, 255, 0), W(), H());
    addChild(flash, 10000);
    flash->runAction(eng::Sequence::create({eng::FadeIn::create(2.f).get(), eng::DelayTime::create(0.5f).get(),
                                            eng::FadeOut::create(2.f).get()}).get());
    runAction(delayThen(2.5f, [this] { showGameOverPopup(); }).get());
}

void _GamePlayLayer::showGameOverPopup() {
    Common::unloadEffectSound("game_win.mp3");
    sendFirstBattleEnded(themeLevelText());
    const bool rateUs = isRateUsDue();
    auto popup = NewHumanUnlockPopUpLayer::create(level_, battleGold_, !rateUs);
    if (popup) {
        popup->setPosition(0.f, 0.f);
        addChild(popup, VICTORY_POPUP_Z);
    }
    if (rateUs) {
        auto prompt = RateUsPopUpLayer::create(level_);
        if (prompt) {
            prompt->setPosition(0.f, 0.f);
            addChild(prompt, 13000);
        }
    }
}

std::string _GamePlayLayer::themeLevelText() const { return formatText("THEME%d_LEVEL_%d", theme_, level_); }
std::string _GamePlayLayer::levelText() const { return formatText("LEVEL_%d", level_); }
