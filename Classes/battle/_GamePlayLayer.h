#pragma once
// The battle: one layer that builds the field, the hero and the head-up display, runs the level
// script, drives everything once a frame, turns taps into shots and ends the battle.
// Zombies, projectiles and effects live in the battle grid layer (GamePlayGridLayer).
#include <memory>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "actors/BattleActorHost.h"
#include "eng/ColorLayer.h"
#include "eng/Geometry.h"
#include "eng/Ref.h"

namespace eng {
class Label;
class Menu;
class Scene;
class Sprite;
class Touch;
}  // namespace eng

class ArjunLayer;
class CustomMenuItemImage;
class CustomProgressTimer;
class ErrorMessageLayer;
class GamePauseLayer;
class GamePlayGridLayer;
class PowerUpMenuItem;
class TouchDisableLayer;
class WeaponIconMenuItemImage;
class WeaponLayer;
class ZombieLayer;

class _GamePlayLayer : public eng::ColorLayer, public b2ContactListener, public BattleActorHost {
public:
    // --- tags and fixed numbers other classes and tests refer to ---------------------------
    static constexpr int FIRST_ZOMBIE_TAG = 3000;
    static constexpr int HIDDEN_DAEMON_TAG = 12356;
    static constexpr int RELOAD_ACTION_TAG = 5623;
    static constexpr int THAW_ACTION_TAG_OFFSET = 5000;
    static constexpr int WEAPON_MENU_TAG = 300;
    static constexpr int POWER_UP_MENU_TAG = 123;
    static constexpr int BONUS_COIN_TAG = 10101;
    static constexpr int COIN_BAG_JUMP_ACTION_TAG = 2711;
    static constexpr int PAUSE_POPUP_Z = 600;
    static constexpr int DEFEAT_POPUP_Z = 13000;
    static constexpr int VICTORY_POPUP_Z = 12000;
    static constexpr float PHYSICS_SCALE = 32.f;  // design points per metre
    static constexpr float LEAD_IN_SECONDS = 10.f;

    static eng::RefPtr<eng::Scene> scene();
    static eng::RefPtr<_GamePlayLayer> create();
    _GamePlayLayer();
    ~_GamePlayLayer() override;
    bool init() override;

    // --- set-up (the three stages) ----------------------------------------------------------
    void initializeComponents();
    void createComponents();
    void callScheduler();

    // --- level script and spawn schedule ------------------------------------------------
    void readContentFile();
    void incrementTimerValue();
    ZombieLayer* createZombie(const std::string& kindName, int row);
    void addZombieToZombiesArray();

    // --- the frame loop, taps, pausing ------------------------------------------------------
    void tick(float dt);
    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;
    void onTouchesCancelled(const std::vector<eng::Touch*>& touches) override;
    void onKeyBackClicked() override;
    void onExit() override;
    void loadGamePauseLayer();
    // The app went to the background: pause a running battle.
    void showResumePopUP();
    void resetGame();
    void releaseRetainedGamePlayObjects();
    void shakeAnimation(eng::Node* node);

    // --- hit resolution --------------------------------------------------------------------
    void checkForcollisionWithWeapon();
    // True when the zombie died. The flag is carried for callers and not used.
    bool decreaseZombieHealth(ZombieLayer* zombie, int source, bool flag, WeaponLayer* projectile);
    void removeZombieAfterDie(ZombieLayer* zombie);
    void zombiesAreaDamage(eng::Node* bomb);
    void zombiesAreaFreeze(eng::Node* nitro);
    // mode 0: the cell it lands in; mode 1: the three-by-three cells around it.
    void barrudaWeaponAreaAttack(WeaponLayer* projectile, int mode) override;
    void airMissileAttackToZombies(ZombieLayer* zombie);
    void startFreezActionOnZombie(ZombieLayer* zombie, float seconds, bool extend);
    void showIceBlockSpriteOnZombie(ZombieLayer* zombie);
    void resumeZombie(ZombieLayer* zombie);
    // A ranged zombie's fire timer asks here whether it may shoot.
    void fireZombieWeaponOnHuman(ZombieLayer* zombie);
    // The target of a zombie's shot: always the hero (the row is ignored).
    eng::Node* getFirstFriendlyUnitInRow(ZombieLayer* zombie, int row) override;
    void innocentZombiesAttackMethod(ZombieLayer* zombie);
    void specialZombiesFuncationality(eng::Node* node);
    void playExplosionAnimation(eng::Node* parent, const eng::Vec2& point);
    void addSpriteWithBody(int row, const eng::Vec2& point, int count);

    // --- weapon bar and ammunition ----------------------------------------------------------
    int findSelectedWeapon();
    void addCommandoWeaponIcons();
    void clickOnWeaponIcons(eng::Ref* sender);
    // The hero calls this once per shot, after all of its projectiles left.
    void decreaseWeaponCount() override;
    void showWeaponClipSize();
    void reloadCommandoGun();

    // --- power-ups -------------------------------------------------------------------------
    void addPowerUpIcons();
    void clickonSpecialPowerMenuItem(eng::Ref* sender);
    void throwBombOnZombies(const eng::Vec2& point);
    void throwNitroBombOnZombies(const eng::Vec2& point);
    void missileAttack();
    void afterAttackMissile(eng::Node* missile);
    void addSmokeSprite(eng::Node* missile);

    // --- loot ------------------------------------------------------------------------------------
    void goldCoinAnimation(const eng::Vec2& point, int amount);
    void enableGoldCoinAfterAnimation(eng::Node* coin);
    void clickOnGold(eng::Ref* sender);
    void removeGoldCoinAndIncrementGoldScore(eng::Node* coin, int amount);
    void updateGoldScore(float dt);
    void updateCollectedGems(float dt);
    void produceGemsOnZombieDie(const eng::Vec2& point, int amount);
    void animateGamewincoinBagJumpAnimation(const eng::Vec2& point);
    void setUnlockButtonClickflag();
    void gameWinCoinBagClicked(eng::Ref* sender);
    void animateCoinValueLabelOnGameWin(const eng::Vec2& point, eng::Node* parent, int amount);

    // --- tutorial --------------------------------------------------------------------------------
    void startDemo();
    void checkForSeondTapOfDemo();
    void removeDemoSpriteFromParent();

    // --- outcome ---------------------------------------------------------------------------------
    void decreaseCommandoHealth(int damage);
    void gameOver();
    void checkForGameWinCondition(eng::Node* node);
    void addWhiteLayer(eng::Node* node);
    void showGameOverPopup();
    // The rate-us prompt is due after this battle (also decides the ad panel of the popups).
    bool isRateUsDue();

    // --- what the popups, the app and tests read -----------------------------------------
    static GamePlayGridLayer* getGamePlayGridLayer();
    static GamePauseLayer* getGamePauseLayer();
    // The open pause popup closed itself.
    static void clearGamePauseLayer(GamePauseLayer* popup);
    static bool isBattleLost();
    // The field left the tree; forgotten only if it is still the current one.
    static void forgetGridLayer(GamePlayGridLayer* grid);
    // Leaves the battle for a registered scene ("map", "prep"); false (logged) when there is
    // none.
    static bool replaceSceneByName(const std::string& name);

    int getTheme() const { return theme_; }
    int getLevel() const { return level_; }
    ArjunLayer* getHero() const { return hero_; }
    const std::vector<eng::RefPtr<ZombieLayer>>& getActiveZombies() const { return activeZombies_; }
    const std::vector<eng::RefPtr<ZombieLayer>>& getPendingZombies() const { return pendingZombies_; }
    const std::vector<eng::RefPtr<ZombieLayer>>& getHeroContactZombies() const { return heroContactZombies_; }
    const std::vector<std::string>& getScriptKindNames() const { return scriptKindNames_; }
    const std::vector<int>& getScriptRows() const { return scriptRows_; }
    const std::vector<int>& getScriptTimes() const { return scriptTimes_; }
    int getScriptEntryCount() const { return scriptEntryCount_; }
    int getLastReleaseTime() const { return lastReleaseTime_; }
    int getElapsedSeconds() const { return elapsedSeconds_; }
    int getZombiesKilled() const { return zombiesKilled_; }
    int getBattleGold() const { return battleGold_; }
    int getBattleGems() const { return battleGems_; }
    bool isBattleStarted() const { return battleStarted_ != 0; }
    bool isWon() const { return won_; }
    int getSelectedWeapon() const { return selectedWeapon_; }
    WeaponIconMenuItemImage* getSelectedWeaponButton() const { return selectedWeaponButton_; }
    bool isReloading() const { return reloading_; }
    int getArmedPowerUp() const { return armedPowerUp_; }
    int getTutorialStep() const { return tutorialStep_; }
    bool isTutorialWaiting() const { return tutorialWaiting_; }
    int getTapCount() const { return tapCounter_; }
    int getInnocentPenalty() const { return innocentPenalty_; }
    b2World* getWorld() const { return world_.get(); }
    GamePlayGridLayer* getGridLayer() const { return gridLayer_; }
    eng::Node* getPowerUpPanel() const;
    eng::Node* getClipStrip() const;
    eng::Label* getGoldLabel() const { return goldLabel_; }
    eng::Label* getGemsLabel() const { return gemsLabel_; }
    float getColumnWidth() const { return columnWidth_; }
    float getRowBandHeight() const { return rowBandHeight_; }

private:
    // ... internal steps, grouped as above
    void buildHeadUpDisplay();
    eng::Label* addTopBarLabel(const std::string& text, float fx, float fy);
    void addTopBarCounters();
    void addProgressBar();
    void addDayAndPortrait();
    // The bag's three coins fly to the gold counter, each paying the value.
    void flyBagCoins(int value);
    void buildHero();
    void startProgressBar();
    void handleTap(eng::Touch* touch);
    void fireAtTouch(const eng::Vec2& location);
    void startHeroContact(ZombieLayer* zombie);
    struct HitPass;
    // The zombie scan of one projectile; true when it hit one.
    bool scanZombies(HitPass& pass, WeaponLayer* projectile, const eng::Rect& box);
    // One projectile meets one zombie: sound, gore, flash and damage. True when it died.
    bool resolveHit(ZombieLayer* zombie, WeaponLayer* projectile, const eng::Rect& box);
    void syncPhysicsBodies();
    void processHeroContact();
    void runReloadAfter(float delay);
    void cancelReload();
    void releaseIglooPassengers(ZombieLayer* igloo);
    void payKillGold(ZombieLayer* zombie);
    void dropGems(ZombieLayer* zombie);
    void stopHelicopterSound();
    void silenceHelicopterWarning();
    void showError(const std::string& text);
    void selectWeaponButton(WeaponIconMenuItemImage* button);
    // One button of the bar at x; returns the room it takes.
    float addWeaponButton(eng::Menu* menu, int slot, int id, float x);
    void createPhysicsWorld();
    void resumeBattleAfterDemo();
    void enableOtherPowerUps(bool enabled);
    void runDemoFirstTap();
    void runDemoSecondTap();
    void showDemoStep(eng::Node* target, bool pulse, const eng::Vec2& arrow, float rotation,
                      const eng::Vec2& message, const std::string& text);
    void addTouchBlocker();
    void forgetChildren();
    eng::Rect areaAround(const eng::Vec2& centre, float columns, float rows) const;
    std::vector<ZombieLayer*> activeZombiesSnapshot() const;
    bool isActive(ZombieLayer* zombie) const;
    std::string themeLevelText() const;
    std::string levelText() const;

    int theme_ = 1;
    int level_ = 1;

    // level script
    std::vector<std::string> scriptKindNames_;
    std::vector<int> scriptRows_;
    std::vector<int> scriptTimes_;
    int scriptEntryCount_ = 0;
    int lastReleaseTime_ = 0;
    int elapsedSeconds_ = 0;
    bool progressBarStarted_ = false;
    int zombieTagCounter_ = FIRST_ZOMBIE_TAG;

    std::vector<eng::RefPtr<ZombieLayer>> pendingZombies_;
    std::vector<eng::RefPtr<ZombieLayer>> activeZombies_;
    std::vector<eng::RefPtr<ZombieLayer>> heroContactZombies_;
    int zombiesKilled_ = 0;
    int battleGold_ = 0;
    int battleGems_ = 0;
    int battleStarted_ = 0;
    bool won_ = false;
    int innocentPenalty_ = 0;
    int innocentPenaltyLimit_ = 5;

    ArjunLayer* hero_ = nullptr;
    int selectedWeapon_ = 1;
    WeaponIconMenuItemImage* selectedWeaponButton_ = nullptr;
    WeaponIconMenuItemImage* defaultWeaponButton_ = nullptr;
    bool reloading_ = false;
    int armedPowerUp_ = 0;
    PowerUpMenuItem* armedPowerUpButton_ = nullptr;

    eng::Menu* coinMenu_ = nullptr;
    eng::Node* coinBagContainer_ = nullptr;
    eng::Menu* coinBagMenu_ = nullptr;
    CustomMenuItemImage* coinBag_ = nullptr;
    eng::Sprite* coinBagGlow_ = nullptr;
    bool coinBagClickable_ = false;

    int tutorialStep_ = 0;
    bool tutorialWaiting_ = false;
    int tapCounter_ = 0;
    // Held so that a step's nodes stay valid whatever happens to the target meanwhile.
    eng::RefPtr<eng::Node> demoTarget_;
    eng::RefPtr<eng::Node> demoCover_;
    eng::RefPtr<eng::Node> demoArrow_;
    eng::RefPtr<eng::Node> demoMessage_;
    float demoTargetScale_ = 1.f;

    eng::Sprite* background_ = nullptr;
    eng::Sprite* topBar_ = nullptr;
    eng::Label* goldLabel_ = nullptr;
    eng::Label* gemsLabel_ = nullptr;
    eng::Sprite* heroPortrait_ = nullptr;
    CustomProgressTimer* progressBar_ = nullptr;
    eng::Sprite* progressPointer_ = nullptr;
    eng::ColorLayer* clipStrip_ = nullptr;
    eng::ColorLayer* powerUpPanel_ = nullptr;
    eng::Menu* weaponMenu_ = nullptr;
    eng::Menu* powerUpMenu_ = nullptr;
    ErrorMessageLayer* errorMessageLayer_ = nullptr;
    TouchDisableLayer* leadInBlocker_ = nullptr;
    GamePlayGridLayer* gridLayer_ = nullptr;

    float columnWidth_ = 0.f;
    float rowBandHeight_ = 0.f;

    std::unique_ptr<b2World> world_;
    b2Body* groundBody_ = nullptr;
    std::string helicopterSoundMarker_;
};
