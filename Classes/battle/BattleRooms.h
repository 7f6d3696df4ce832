#pragma once
// The rooms of the battle: each owns one duty's state. The battle layer (their face) builds
// them and hands each the others; a room holds the battle by plain reference, never owning it.
#include <memory>

#include "battle/HeadUpDisplay.h"
#include "battle/HelicopterWarning.h"
#include "battle/SpawnSchedule.h"

class _GamePlayLayer;
class BattleLoot;
class BattleOutcome;
class BattleTutorial;
class PowerUpBar;
class WeaponBar;
class ZombieDamage;
class ZombieHorde;

struct BattleRooms {
    explicit BattleRooms(_GamePlayLayer& battle);
    ~BattleRooms();
    BattleRooms(const BattleRooms&) = delete;
    BattleRooms& operator=(const BattleRooms&) = delete;

    SpawnSchedule schedule;
    HeadUpDisplay hud;
    HelicopterWarning helicopter;
    std::unique_ptr<ZombieHorde> horde;
    std::unique_ptr<ZombieDamage> damage;
    std::unique_ptr<WeaponBar> weapons;
    std::unique_ptr<PowerUpBar> powerUps;
    std::unique_ptr<BattleLoot> loot;
    std::unique_ptr<BattleTutorial> tutorial;
    std::unique_ptr<BattleOutcome> outcome;
};
