/*
 * Builds the seven heap-held rooms, handing each the battle and this struct, through which they
 * reach one another.
 */
#include "battle/BattleRooms.h"

#include "actors/ZombieLayer.h"

#include "battle/BattleLoot.h"
#include "battle/BattleOutcome.h"
#include "battle/BattleTutorial.h"
#include "battle/PowerUpBar.h"
#include "battle/WeaponBar.h"
#include "battle/ZombieDamage.h"
#include "battle/ZombieHorde.h"

// Later rooms are still null while earlier ones are constructed, so a constructor may store the
// reference but not use its neighbours.
BattleRooms::BattleRooms(_GamePlayLayer& battle)
    : horde(std::make_unique<ZombieHorde>(battle, *this)),
      damage(std::make_unique<ZombieDamage>(battle, *this)),
      weapons(std::make_unique<WeaponBar>(battle, *this)),
      powerUps(std::make_unique<PowerUpBar>(battle, *this)),
      loot(std::make_unique<BattleLoot>(battle, *this)),
      tutorial(std::make_unique<BattleTutorial>(battle, *this)),
      outcome(std::make_unique<BattleOutcome>(battle, *this)) {}

// Defaulted here because unique_ptr needs the complete types to delete them.
BattleRooms::~BattleRooms() = default;
