/*
 * Finds the host interface of a battle object by dynamic_cast; a null or unrelated object yields a
 * null target instead.
 */
#include "actors/BattleActorHost.h"

#include "eng/Ref.h"

namespace {
BattleActorHost* hostOf(eng::Ref* battle) {
    return battle ? dynamic_cast<BattleActorHost*>(battle) : nullptr;
}
}  // namespace

eng::Node* BattleActorHost::firstFriendlyUnitInRow(eng::Ref* battle, ZombieLayer* zombie, int row) {
    BattleActorHost* host = hostOf(battle);
    return host ? host->getFirstFriendlyUnitInRow(zombie, row) : nullptr;
}
