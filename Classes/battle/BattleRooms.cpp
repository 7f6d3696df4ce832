/*
 * Wires the battle's rooms together, handing each one made here the part of the state it writes
 * and references to the rooms it calls.
 */
#include "battle/BattleRooms.h"

#include "actors/ZombieLayer.h"

#include "battle/BattleLoot.h"
#include "battle/BattleOutcome.h"
#include "battle/BattleState.h"
#include "battle/BattleTutorial.h"
#include "battle/PowerUpBar.h"
#include "battle/WeaponBar.h"
#include "battle/ZombieDamage.h"
#include "battle/ZombieHorde.h"

// Members are built in the header's declaration order, not this list's: damage must precede
// powerUps, and both loot and powerUps must precede tutorial, because their pointers are
// dereferenced here.
BattleRooms::BattleRooms(const BattleStage& stage, BattleState& state, BattleFacts& facts)
    : horde(std::make_unique<ZombieHorde>(stage, state, state.horde, helicopter, facts)),
      damage(std::make_unique<ZombieDamage>(stage, state, state.damage, facts)),
      weapons(std::make_unique<WeaponBar>(stage, state.weapons, hud)),
      powerUps(std::make_unique<PowerUpBar>(stage, state, state.powerUps, hud, *damage, facts)),
      loot(std::make_unique<BattleLoot>(stage, state, state.loot, hud, facts)),
      tutorial(std::make_unique<BattleTutorial>(stage, state, state.tutorial, *loot, *powerUps)),
      outcome(std::make_unique<BattleOutcome>(stage, state, state.ending)) {}

// Defaulted here, where the room types are complete, as unique_ptr needs that to delete them.
BattleRooms::~BattleRooms() = default;
