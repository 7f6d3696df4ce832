#pragma once
// The built-in player: watches every battle that opens and plays it with one of the skills of
// AutoPlaySkills, only by tapping the screen as a person would, so it goes through the same
// menus and touch handlers. It draws its own random numbers from a generator seeded from the
// run's seed, so a seeded run repeats exactly. Each finished battle can be written as one JSON
// line (BattleRecord) for the balance tools.
#include <deque>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/AutoPlaySkill.h"
#include "autoplay/BattleRecord.h"
#include "autoplay/ScreenPlayer.h"
#include "autoplay/ZombieMotion.h"
#include "eng/Node.h"
#include "eng/Random.h"

class WeaponIconMenuItemImage;
class ZombieLayer;
class _GamePlayLayer;

class AutoPlayer : public eng::Node {
public:
    // Plays from the next frame on. skill: a name AutoPlaySkills::parse takes. recordPath
    // empty: no records. endAfterBattle: the program ends once the first battle's result is
    // recorded. orders: what it does on the map and the armoury (ScreenPlayer). Null when
    // the skill or the orders are not understood or the record cannot be written.
    static eng::RefPtr<AutoPlayer> start(const std::string& skill, unsigned long long seed,
                                         const std::string& recordPath, bool endAfterBattle,
                                         const std::string& orders = {});
    bool init(const std::string& skill, unsigned long long seed, const std::string& recordPath, bool endAfterBattle,
              const std::string& orders);
    void stop();
    void update(float dt) override;
    int battlesRecorded() const { return battlesRecorded_; }
    // Why a record could not be written or closed (a full disk); empty while all is well.
    const std::string& recordError() const { return recordError_; }

private:
    enum class TapKind { Field, Button };
    struct PlannedTap {
        double at;
        eng::Vec2 point;
        TapKind kind;
    };
    struct Target {
        ZombieLayer* zombie = nullptr;
        float distance = 0.f;  // from the hero, in field units
    };

    using eng::Node::init;
    void enterBattle(_GamePlayLayer* battle);
    void leaveBattle();
    // True once the battle's result is on screen (and recorded).
    bool checkOutcome(_GamePlayLayer& battle);
    void play(_GamePlayLayer& battle);
    void decide(_GamePlayLayer& battle);
    // Targets, the one to shoot first at the front.
    std::vector<Target> rankTargets(const _GamePlayLayer& battle) const;
    // Whether a shot at the aim point could hit an innocent on its way.
    bool crossesInnocent(const _GamePlayLayer& battle, const eng::Vec2& aim) const;
    bool tryPowerUp(_GamePlayLayer& battle, const Target& target);
    // Whether an innocent is in play (area null) or inside the area on screen.
    bool innocentWithin(const _GamePlayLayer& battle, const eng::Rect* area) const;
    bool throwArea(_GamePlayLayer& battle, int item, const eng::Vec2& point);
    bool trySwitchWeapon(_GamePlayLayer& battle, const Target& target);
    // What one shot of the weapon is worth aimed at the target, in shots landing as planned: a
    // shell's blast hits several zombies, a far zombie lets the outer pellets of a spread by.
    float hitsAShot(const _GamePlayLayer& battle, int weapon, const Target& target) const;
    bool holdsForReload(const _GamePlayLayer& battle, const Target& target);
    bool tryCollectCoin(_GamePlayLayer& battle, const Target& target);
    // With no round left in any weapon (and no power-up it would use) the battle cannot be
    // won: the player leaves it through the pause popup, as a person would.
    bool leavesWithoutAmmunition(_GamePlayLayer& battle);
    eng::Vec2 aimPoint(const _GamePlayLayer& battle, const ZombieLayer& zombie);
    void plan(TapKind kind, const eng::Vec2& point, double delay);
    void deliver(_GamePlayLayer& battle, const PlannedTap& tap);
    void tapScreen(const eng::Vec2& point);
    void checkRecords(const char* doing);
    float gaussian();
    // From deciding on a shot to its tap landing.
    double tapDelay();
    float fieldWidth(const _GamePlayLayer& battle) const;
    int clipOf(const _GamePlayLayer& battle) const;

    std::string skillName_;
    std::optional<AutoPlaySkill> skillRow_;
    const AutoPlaySkill* skill_ = nullptr;
    ScreenPlayer screens_;
    bool leaving_ = false;
    unsigned long long seed_ = 0;
    eng::Random random_;
    std::ofstream records_;
    std::string recordPath_;
    std::string recordError_;
    bool endAfterBattle_ = false;
    bool running_ = false;

    // The battle being played; compared, never followed, once it is off screen.
    const _GamePlayLayer* battle_ = nullptr;
    bool recorded_ = false;
    double now_ = 0.0;
    double nextDecision_ = 0.0;
    double nextPowerUp_ = 0.0;
    double nextBagTap_ = 0.0;
    double lastShot_ = -100.0;
    std::deque<PlannedTap> planned_;
    ZombieMotion motion_;
    BattleRecord record_;
    int battlesRecorded_ = 0;
    int touchId_ = 0;
};
