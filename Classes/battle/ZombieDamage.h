#pragma once
// Where a zombie's damage is decided: the hits of the projectiles in flight, the bomb's blast,
// the liquid nitro's freeze, the lobbed shot's landing and the air strike's missiles, with the
// gore and the blasts they leave. Also the innocents' penalty that can lose the battle.
#include <cstddef>
#include <vector>

namespace eng {
class Node;
struct Rect;
struct Vec2;
}  // namespace eng
class _GamePlayLayer;
class WeaponLayer;
class ZombieLayer;
struct BattleRooms;

class ZombieDamage {
public:
    ZombieDamage(_GamePlayLayer& battle, BattleRooms& rooms);
    ~ZombieDamage();

    // Every projectile in flight against the zombies and the hero, once a frame.
    void checkForcollisionWithWeapon();
    // source: a projectile's weapon kind or a power-up; true when the zombie died.
    bool decreaseZombieHealth(ZombieLayer* zombie, int source, WeaponLayer* projectile);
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
    // Gore: count pieces with bodies in the physics world, at a point of the battle layer.
    void addSpriteWithBody(const eng::Vec2& point, int count);
    int innocentPenalty() const { return innocentPenalty_; }

private:
    struct HitPass;
    // The zombie scan of one projectile; true when it hit one.
    bool scanZombies(HitPass& pass, WeaponLayer* projectile, const eng::Rect& box);
    // One projectile meets one zombie: sound, gore, flash and damage. True when it died.
    bool resolveHit(ZombieLayer* zombie, WeaponLayer* projectile, const eng::Rect& box);
    void removeSpent(const std::vector<eng::Node*>& spent);
    eng::Rect areaAround(const eng::Vec2& centre, float columns, float rows) const;

    _GamePlayLayer& battle_;
    BattleRooms& rooms_;
    int innocentPenalty_ = 0;
};
