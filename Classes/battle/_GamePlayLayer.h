#pragma once
// The battle's face: it builds the field and the hero, runs the frame, the taps and the pause,
// keeps the member functions the game, the popups, the actors and the tests call, and
// decides what follows from each fact its rooms report (a kill, the hero hurt, a coin or the
// bag landing or collected, the win, the loss): see BattleRooms.h and, for the order of a
// kill's consequences, onKill. Zombies, projectiles and effects live in the battle grid
// layer (GamePlayGridLayer).
#include <memory>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "actors/BattleActorHost.h"
#include "battle/BattleFacts.h"
#include "battle/BattleStage.h"
#include "battle/BattleState.h"
#include "battle/BattleTags.h"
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

class _GamePlayLayer : public eng::ColorLayer,
                       public b2ContactListener,
                       public BattleActorHost,
                       public BattlePopupHost,
                       private BattleFacts {
public:
    // --- tags and fixed numbers other classes and tests refer to (BattleTags.h has them all)
    static constexpr int HIDDEN_DAEMON_TAG = BattleTags::HIDDEN_DAEMON;
    static constexpr int WEAPON_MENU_TAG = BattleTags::WEAPON_MENU;
    static constexpr int POWER_UP_MENU_TAG = BattleTags::POWER_UP_MENU;
    static constexpr int BONUS_COIN_TAG = BattleTags::BONUS_COIN;
    static constexpr int DEFEAT_POPUP_Z = BattleTags::DEFEAT_POPUP_Z;
    static constexpr int VICTORY_POPUP_Z = BattleTags::VICTORY_POPUP_Z;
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
    void shakeAnimation(eng::Node* node);

    // --- hit resolution --------------------------------------------------------------------
    // True when the zombie died. The flag is carried for callers and not used.
    bool decreaseZombieHealth(ZombieLayer* zombie, int source, bool flag, WeaponLayer* projectile);
    // The consequences of the zombie's death (see onKill); nothing for one already gone.
    void removeZombieAfterDie(ZombieLayer* zombie);
    void zombiesAreaDamage(eng::Node* bomb);
    void zombiesAreaFreeze(eng::Node* nitro);
    // mode 0: the cell it lands in; mode 1: the three-by-three cells around it.
    void barrudaWeaponAreaAttack(WeaponLayer* projectile, int mode) override;
    void startFreezActionOnZombie(ZombieLayer* zombie, float seconds, bool extend);
    // The target of a zombie's shot: always the hero (the row is ignored).
    eng::Node* getFirstFriendlyUnitInRow(ZombieLayer* zombie, int row) override;
    void innocentZombiesAttackMethod(ZombieLayer* zombie);
    // Gore; the row decides nothing.
    void addSpriteWithBody(int row, const eng::Vec2& point, int count);

    // --- weapon bar, power-ups, loot ----------------------------------------------------------
    void clickOnWeaponIcons(eng::Ref* sender);
    // The hero calls this once per shot, after all of its projectiles left.
    void decreaseWeaponCount() override;
    void clickonSpecialPowerMenuItem(eng::Ref* sender);
    void missileAttack();
    // The amount decides nothing: a bonus coin's value is drawn when it is tapped.
    void goldCoinAnimation(const eng::Vec2& point, int amount);

    // --- outcome ---------------------------------------------------------------------------------
    void decreaseCommandoHealth(int damage);

    // --- what the popups, the app and tests read -----------------------------------------
    static GamePlayGridLayer* getGamePlayGridLayer();
    static GamePauseLayer* getGamePauseLayer();
    // The battle now running was lost (false with none running).
    static bool isBattleLost();
    // The battle's process-wide values back to those of a fresh start.
    static void resetProcessState();

    int getTheme() const { return state_.fixed.theme; }
    int getLevel() const { return state_.fixed.level; }
    ArjunLayer* getHero() const { return stage_.hero; }
    const std::vector<eng::RefPtr<ZombieLayer>>& getActiveZombies() const { return state_.horde.active; }
    const std::vector<eng::RefPtr<ZombieLayer>>& getPendingZombies() const;
    const std::vector<eng::RefPtr<ZombieLayer>>& getHeroContactZombies() const;
    const std::vector<std::string>& getScriptKindNames() const;
    const std::vector<int>& getScriptRows() const;
    const std::vector<int>& getScriptTimes() const;
    int getScriptEntryCount() const { return state_.fixed.entryCount; }
    int getLastReleaseTime() const;
    int getElapsedSeconds() const;
    int getZombiesKilled() const { return state_.horde.kills; }
    int getBattleGold() const { return state_.loot.gold; }
    int getBattleGems() const { return state_.loot.gems; }
    bool isBattleStarted() const { return state_.tutorial.battleStarted; }
    bool isWon() const { return state_.ending.won; }
    int getSelectedWeapon() const { return state_.weapons.selected; }
    WeaponIconMenuItemImage* getSelectedWeaponButton() const;
    bool isReloading() const { return state_.weapons.reloading; }
    int getArmedPowerUp() const { return state_.powerUps.armed; }
    int getTutorialStep() const { return static_cast<int>(state_.tutorial.step); }
    bool isTutorialWaiting() const { return state_.tutorial.waiting; }
    int getTapCount() const { return state_.tutorial.taps; }
    int getInnocentPenalty() const { return state_.damage.innocentPenalty; }
    b2World* getWorld() const { return world_.get(); }
    GamePlayGridLayer* getGridLayer() const { return stage_.grid; }
    eng::Node* getPowerUpPanel() const;
    eng::Node* getClipStrip() const;
    eng::Label* getGoldLabel() const;
    eng::Label* getGemsLabel() const;
    float getColumnWidth() const { return state_.fixed.columnWidth; }
    float getRowBandHeight() const { return state_.fixed.rowBandHeight; }

private:
    // --- what the rooms report (BattleFacts), each decided here ------------------------------
    void onKill(const ZombieKill& kill) override;
    void onHeroHurt(int damage) override;
    void onInnocentsLost() override;
    void onCoinLanded() override;
    void onFirstCoinCollected() override;
    void onBagLanded() override;
    void onBagCollected() override;
    void onPowerUpTapped(PowerUpMenuItem* button) override;
    // The win, once the outcome recorded it: the weapons stop, the bag jumps from the place.
    void onWon(const eng::Vec2& place);
    void onLost();

    void buildHero();
    void startProgressBar();
    void handleTap(eng::Touch* touch);
    void createPhysicsWorld();
    void logLevelStarted();
    void forgetChildren();

    // Declared before the rooms, which hold references to both.
    BattleState state_;
    BattleStage stage_;
    // The rooms own the rest of the battle's state; this layer is their face.
    std::unique_ptr<BattleRooms> rooms_;

    eng::Sprite* background_ = nullptr;
    TouchDisableLayer* leadInBlocker_ = nullptr;

    std::unique_ptr<b2World> world_;
    b2Body* groundBody_ = nullptr;
};
