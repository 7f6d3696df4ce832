/*
 * Takes a dying zombie's tag, kind, place and size as values, beside the pointer itself.
 */
#include "battle/BattleFacts.h"

#include "actors/ZombieLayer.h"

ZombieKill ZombieKill::of(ZombieLayer* zombie) {
    ZombieKill kill;
    kill.zombie = zombie;
    kill.tag = zombie->getTag();
    kill.kind = zombie->kind;
    kill.place = zombie->getPosition();
    kill.size = zombie->getBoundingBox().size;
    return kill;
}
