#pragma once
// Where a zombie's damage is decided: the hits of the projectiles in flight, the bomb's blast,
// the liquid nitro's freeze, the lobbed shot's landing and the air strike's missiles, with the
// gore and the blasts they leave. Also the innocents' penalty that can lose the battle.
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "battle/BattleState.h"
#include "eng/Ref.h"

namespace eng {
class Action;
class Node;
struct Rect;
struct Vec2;
}  // namespace eng
class BattleFacts;
class WeaponLayer;
class ZombieLayer;
struct BattleStage;

class ZombieDamage {
public:
    ZombieDamage(const BattleStage& stage, const BattleState& state, BattleState::Damage& mine, BattleFacts& facts);
    ~ZombieDamage();

    // Every projectile in flight against the zombies and the hero, once a frame.
    void checkForcollisionWithWeapon();
    // source: a projectile's weapon kind or a power-up; true when the zombie died. The flag is
    // carried for callers and decides nothing.
    bool decreaseZombieHealth(ZombieLayer* zombie, int source, bool flag, WeaponLayer* projectile);
    void zombiesAreaDamage(eng::Node* bomb);
    void zombiesAreaFreeze(eng::Node* nitro);
    // mode 0: the cell it lands in; mode 1: the three-by-three cells around it.
    void barrudaWeaponAreaAttack(WeaponLayer* projectile, int mode);
    void airMissileAttackToZombies(ZombieLayer* zombie);
    // Freezes for the seconds; extend: a frozen one's thaw is put off instead of freezing again.
    void startFreezActionOnZombie(ZombieLayer* zombie, float seconds, bool extend);
    void showIceBlockSpriteOnZombie(ZombieLayer* zombie);
    void resumeZombie(ZombieLayer* zombie);
    void playExplosionAnimation(eng::Node* parent, const eng::Vec2& point);
    // Gore: count pieces with bodies in the physics world, at a point of the battle layer. The
    // row the zombie walked in decides nothing: every piece falls to the one ground line.
    void addSpriteWithBody(int row, const eng::Vec2& point, int count);

private:
    struct HitPass;
    // The zombie scan of one projectile; true when it hit one.
    bool scanZombies(HitPass& pass, WeaponLayer* projectile, const eng::Rect& box);
    // One projectile meets one zombie: sound, gore, flash and damage. True when it died.
    bool resolveHit(ZombieLayer* zombie, WeaponLayer* projectile, const eng::Rect& box);
    void removeSpent(const std::vector<WeaponLayer*>& spent);
    eng::Rect areaAround(const eng::Vec2& centre, float columns, float rows) const;

    bool isActive(ZombieLayer* zombie) const;

    const BattleStage& stage_;
    const BattleState& state_;
    BattleState::Damage& mine_;
    BattleFacts& facts_;
    // Each frozen zombie's thaw, run on the battle layer (a frozen zombie's own actions stand
    // still), so that a second freeze puts off that zombie's thaw and no other.
    std::unordered_map<ZombieLayer*, eng::RefPtr<eng::Action>> thaws_;
};
