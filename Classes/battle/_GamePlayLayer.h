#pragma once
// The battle's face: it builds the field and the hero, runs the frame, the taps and the pause,
// and keeps every member function the game's rules name, forwarding each to the room that owns
// its state (see BattleRooms.h). Zombies, projectiles and effects live in the battle grid layer
// (GamePlayGridLayer).
#include <memory>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "actors/BattleActorHost.h"
#include "battle/popups/BattlePopupHost.h"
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
struct BattleRooms;
class GamePauseLayer;
class GamePlayGridLayer;
class TouchDisableLayer;
class WeaponIconMenuItemImage;
class WeaponLayer;
class ZombieLayer;

class _GamePlayLayer : public eng::ColorLayer, public b2ContactListener, public BattleActorHost, public BattlePopupHost {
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
    // Over the power-up panel (1500), whose buttons would otherwise stand bright on top of
    // the pause popup's dimmed battle; under the results and the victory flash.
    static constexpr int PAUSE_POPUP_Z = 1600;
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
    // What the battle shares with the rest of the game (the music, the lists of projectiles in
    // flight and of warning sounds, the current field, the lost flag) is taken on entering and
    // given back on leaving: a replay builds the next battle while this one still runs.
    void onEnter() override;
    void onExit() override;
    // The layer's own white fill is never seen (the background covers the screen) and would
    // cost a full-screen blend every frame: only the children draw.
    void draw(eng::Renderer& renderer, const eng::AffineTransform& transform, float alpha) override;
    void loadGamePauseLayer();
    // The app went to the background: pause a running battle.
    void showResumePopUP();
    void resetGame() override;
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
    // The battle's process-wide values back to those of a fresh start.
    static void resetProcessState();
    // The field left the tree; forgotten only if it is still the current one.
    static void forgetGridLayer(GamePlayGridLayer* grid);
    // Leaves the battle for a registered scene ("map", "prep"); false (logged) when there is
    // none.
    static bool replaceSceneByName(const std::string& name);

    int getTheme() const { return theme_; }
    int getLevel() const { return level_; }
    ArjunLayer* getHero() const { return hero_; }
    const std::vector<eng::RefPtr<ZombieLayer>>& getActiveZombies() const;
    const std::vector<eng::RefPtr<ZombieLayer>>& getPendingZombies() const;
    const std::vector<eng::RefPtr<ZombieLayer>>& getHeroContactZombies() const;
    const std::vector<std::string>& getScriptKindNames() const;
    const std::vector<int>& getScriptRows() const;
    const std::vector<int>& getScriptTimes() const;
    int getScriptEntryCount() const;
    int getLastReleaseTime() const;
    int getElapsedSeconds() const;
    int getZombiesKilled() const;
    int getBattleGold() const;
    int getBattleGems() const;
    bool isBattleStarted() const;
    bool isWon() const;
    int getSelectedWeapon() const;
    WeaponIconMenuItemImage* getSelectedWeaponButton() const;
    bool isReloading() const;
    int getArmedPowerUp() const;
    int getTutorialStep() const;
    bool isTutorialWaiting() const;
    int getTapCount() const;
    int getInnocentPenalty() const;
    b2World* getWorld() const { return world_.get(); }
    GamePlayGridLayer* getGridLayer() const { return gridLayer_; }
    eng::Node* getPowerUpPanel() const;
    eng::Node* getClipStrip() const;
    eng::Label* getGoldLabel() const;
    eng::Label* getGemsLabel() const;
    float getColumnWidth() const { return columnWidth_; }
    float getRowBandHeight() const { return rowBandHeight_; }

private:
    void buildHero();
    void startProgressBar();
    void handleTap(eng::Touch* touch);
    void createPhysicsWorld();
    void logLevelStarted();
    void forgetChildren();

    int theme_ = 1;
    int level_ = 1;
    // The rooms own the battle's state; this layer is their face.
    std::unique_ptr<BattleRooms> rooms_;

    ArjunLayer* hero_ = nullptr;
    eng::Sprite* background_ = nullptr;
    TouchDisableLayer* leadInBlocker_ = nullptr;
    GamePlayGridLayer* gridLayer_ = nullptr;
    float columnWidth_ = 0.f;
    float rowBandHeight_ = 0.f;

    std::unique_ptr<b2World> world_;
    b2Body* groundBody_ = nullptr;
};
