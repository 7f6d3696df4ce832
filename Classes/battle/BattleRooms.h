#pragma once
// The rooms of the battle: each owns one duty's state. The battle layer (their face) builds
// them with what they draw into (BattleStage), what they read (BattleState, each room writing
// only its own part), where they report facts (BattleFacts) and the few rooms below them
// they call. No room holds the battle layer itself.
#include <memory>

#include "battle/HeadUpDisplay.h"
#include "battle/HelicopterWarning.h"
#include "battle/SpawnSchedule.h"

class BattleFacts;
class BattleLoot;
class BattleOutcome;
class BattleTutorial;
class PowerUpBar;
class WeaponBar;
class ZombieDamage;
class ZombieHorde;
struct BattleStage;
struct BattleState;

struct BattleRooms {
    BattleRooms(const BattleStage& stage, BattleState& state, BattleFacts& facts);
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
