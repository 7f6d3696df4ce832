#pragma once
// What the actors ask of the battle they fight in: the target of a zombie's shot, the
// ammunition count after a hero's shot and the blast of a landing lobbed shot. The battle
// layer answers; a test can stand in with its own host.
namespace eng {
class Node;
class Ref;
}  // namespace eng
class WeaponLayer;
class ZombieLayer;

class BattleActorHost {
public:
    virtual ~BattleActorHost() = default;
    virtual eng::Node* getFirstFriendlyUnitInRow(ZombieLayer* zombie, int row) = 0;
    virtual void decreaseWeaponCount() = 0;
    virtual void barrudaWeaponAreaAttack(WeaponLayer* projectile, int mode) = 0;

    // For a node that may be the battle layer or a host; null does nothing.
    static eng::Node* firstFriendlyUnitInRow(eng::Ref* battle, ZombieLayer* zombie, int row);
};
