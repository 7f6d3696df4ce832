/*
 * Carries zombies through their battle life: a new one waits in pending_, moves to the shared
 * active list once it has walked far enough in, and is noted in heroContact_ when it meets the
 * hero. Deaths that start here are not finished here: they are reported through facts_.onKill, and
 * the battle layer answers by calling removeZombieAfterDie and then removeBody. A kill can
 * therefore change the active list in the middle of a method that reports one.
 */
#include "battle/ZombieHorde.h"

#include "actors/ArjunLayer.h"
#include "actors/ZombieKindTable.h"
#include "actors/ZombieLayer.h"
#include "battle/BattleFacts.h"
#include "battle/BattleHelpers.h"
#include "battle/BattleStage.h"
#include "battle/BattleTables.h"
#include "battle/BattleTags.h"
#include "battle/GamePlayGridLayer.h"
#include "battle/HelicopterWarning.h"
#include "battle/ZombieBarLayer.h"
#include "common/CustomProgressTimer.h"

using namespace BattleHelpers;

ZombieHorde::ZombieHorde(const BattleStage& stage, const BattleState& state, BattleState::Horde& mine,
                         HelicopterWarning& helicopter, BattleFacts& facts)
    : stage_(stage), state_(state), mine_(mine), helicopter_(helicopter), facts_(facts),
      nextTag_(BattleTags::FIRST_ZOMBIE) {}

ZombieLayer* ZombieHorde::createZombie(const std::string& kindName, int row) {
    const int kind = ZombieKindTable::kindForLevelName(kindName);
    const ZombieKindInfo& info = ZombieKindTable::get(kind);
    auto zombie = ZombieLayer::create(kind, row);
    GamePlayGridLayer* grid = stage_.grid;
    if (!zombie || !grid) return nullptr;
    // Rows lie two apart to leave a free layer between them: row 3 gets 5 and row 2 gets 7, so a
    // small figure of row 3 can stand at 6.
    int z = zombie->category == ZombieKindTable::FLYER ? 1000 : 11 - 2 * row;
    // A small figure behind a tall one of its row would vanish, bar and all, where they meet
    // at the hero: it stands in front of its row, still behind the row below.
    if (zombie->category != ZombieKindTable::FLYER && info.bodyHeight < SMALL_FIGURE_HEIGHT) ++z;
    // One that must not be shot is never hidden behind the zombies walking with it.
    if (info.killPenalty > 0) z = INNOCENT_Z;
    grid->addChild(zombie, z);
    zombie->setTag(nextTag_);
    pending_.push_back(zombie);
    if (info.hiddenUntilRevealed) {
        zombie->setVisible(false);
        // Replaces the running tag, because specialZombiesFuncationality finds the hidden zombie
        // by this one.
        zombie->setTag(BattleTags::HIDDEN_DAEMON);
    }
    if (!bars_ || bars_->getParent() != grid) {
        bars_ = ZombieBarLayer::create();
        grid->addChild(bars_, BARS_Z);
    }
    bars_->adopt(zombie.get());
    if (info.approachWarning) helicopter_.announce();
    zombie->moveZombieTowardsDestination();
    ++nextTag_;
    // Both values grow by the same half and lose the fraction, so a zombie at full health stays at
    // full health: 25 becomes 37.
    if (state_.fixed.night) {
        zombie->maxHealth = static_cast<int>(zombie->maxHealth * 1.5);
        zombie->health = static_cast<int>(zombie->health * 1.5);
    }
    return zombie.get();
}

// Admits at most one zombie a call, the earliest created of those far enough in. The frame loop
// calls it every tick, so a group crossing together joins over successive frames.
void ZombieHorde::addZombieToZombiesArray() {
    GamePlayGridLayer* grid = stage_.grid;
    if (!grid) return;
    const float column = (W() - 0.2f * W()) * 0.96f / 9.f;
    // A quarter of a column in from the right edge: with a visible width of 1000 a column is about
    // 85.3, so on a field 800 wide the zombie must be left of about 778.7.
    const float threshold = grid->getContentSize().width - column / 4.f;
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [threshold](const auto& z) { return z->getPositionX() < threshold; });
    if (it == pending_.end()) return;
    // Copied before the erase, which destroys the entry the iterator points at.
    eng::RefPtr<ZombieLayer> zombie = *it;
    pending_.erase(it);
    // Joins the list before its attacks are set up, since innocentZombiesAttackMethod refuses a
    // zombie that is not active.
    mine_.active.push_back(zombie);
    if (zombie->rangedDamage > 0 && zombie->category != ZombieKindTable::INNOCENT)
        zombie->startRangeFiring(stage_.layer, [this](ZombieLayer* z) { fireZombieWeaponOnHuman(z); });
    if (zombie->category == ZombieKindTable::INNOCENT)
        zombie->innocentZombiesAttackMethodCall(stage_.layer, [this](ZombieLayer* z) { innocentZombiesAttackMethod(z); });
}

void ZombieHorde::processHeroContact() {
    ArjunLayer* hero = stage_.hero;
    GamePlayGridLayer* grid = stage_.grid;
    if (!hero || !grid || hero->health < 1) return;
    // The zombies are children of the grid and the hero is not, so the hero's box is brought into
    // the grid's space before the two are compared.
    const eng::Rect heroBox = Common::getBoundingBoxToNodeSpace(stage_.layer, hero, grid);
    for (const auto& zombie : mine_.active) {
        if (!zombie->getBoundingBox().intersectsRect(heroBox)) continue;
        // Contacts already begun are passed over; otherwise the attack animation and the damage
        // loop would start afresh every frame.
        if (contains(heroContact_, zombie.get())) continue;
        startHeroContact(zombie.get());
        // The loop must end here: a zombie that explodes on contact is killed inside
        // startHeroContact, which removes it from the list being walked. Other new contacts wait
        // for the next frame.
        return;
    }
}

void ZombieHorde::startHeroContact(ZombieLayer* zombie) {
    heroContact_.push_back(eng::RefPtr<ZombieLayer>(zombie));
    zombie->stopActionByTag(ZombieLayer::WALK_ACTION_TAG);
    if (zombie->bodySkeleton) {
        zombie->bodySkeleton->setTimeScale(zombie->meleeTimeScale);
        zombie->bodySkeleton->setAnimation(0, "attack", true);
    }
    const ZombieKindInfo& info = ZombieKindTable::get(zombie->kind);
    Common::playEffectSound(info.attackSound);
    if (zombie->isFrozen) return;
    const int damage = zombie->meleeDamage;
    // Such a zombie hurts the hero once and reports its own death, so it gets no melee loop.
    if (info.explodesOnContact) {
        facts_.onHeroHurt(damage);
        facts_.onKill(ZombieKill::of(zombie));
        return;
    }
    // Every hit is heard, not only the contact: a long melee in silence reads as broken.
    const char* sound = info.attackSound;
    // The delay comes before the hit, so the first damage falls one meleeInterval after the
    // contact. The damage is captured now, and a later change to meleeDamage does not reach a
    // running loop. The loop runs on the zombie itself, so stopping the zombie's actions ends it.
    auto loop = eng::RepeatForever::create(delayThen(info.meleeInterval, [this, damage, sound] {
                                               Common::playEffectSound(sound);
                                               facts_.onHeroHurt(damage);
                                           }).get());
    loop->setTag(ZombieLayer::MELEE_ACTION_TAG);
    zombie->runAction(loop.get());
}

void ZombieHorde::fireZombieWeaponOnHuman(ZombieLayer* zombie) {
    GamePlayGridLayer* grid = stage_.grid;
    if (!zombie || !grid || state_.ending.won || state_.ending.lost) return;
    ArjunLayer* hero = stage_.hero;
    // A zombie that is invisible or still in the right tenth of the field holds its fire and is
    // sent walking again instead.
    const bool mayFire = hero && hero->health > 0 && zombie->isVisible() &&
                         zombie->getPositionX() < 0.9f * grid->getContentSize().width && zombie->isContinueAttack;
    if (mayFire) zombie->startRangeFireSkeletonAnimation(stage_.layer);
    else zombie->moveZombieTowardsDestination();
}

void ZombieHorde::innocentZombiesAttackMethod(ZombieLayer* zombie) {
    if (!zombie || !zombie->hasReachedDestination || zombie->health <= 0 || !isActive(zombie)) return;
    switch (ZombieKindTable::get(zombie->kind).innocentAct) {
    case InnocentAct::DieAndReveal: {
        if (zombie->isInnocentDying) return;
        // The zombie stays active while its death plays, so the callback may come again; the flag
        // keeps a second death from being scheduled.
        zombie->isInnocentDying = true;
        const float duration = zombie->deathDuration;
        if (zombie->bodySkeleton) {
            zombie->bodySkeleton->setToSetupPose();
            zombie->bodySkeleton->setAnimation(0, "death", false);
        }
        eng::RefPtr<ZombieLayer> keep(zombie);
        // Run on the battle layer so that stopping the zombie's own actions does not cancel it,
        // with keep holding the zombie until then. If something else kills it in the meantime,
        // onKill ignores the second report, but the reveal still takes place.
        stage_.layer->runAction(delayThen(duration, [this, keep] {
                                    facts_.onKill(ZombieKill::of(keep.get()));
                                    specialZombiesFuncationality();
                                }).get());
        return;
    }
    case InnocentAct::BreakOpen:
        if (zombie->bodySkeleton) zombie->bodySkeleton->setAnimation(0, "attack", false);
        Common::playEffectSound("Enemy_Attack.mp3");
        zombie->decreaseZombieHealth(zombie->health);
        // The kill takes the zombie off the active list, so a later callback is turned away at the
        // top of this method.
        facts_.onKill(ZombieKill::of(zombie));
        return;
    case InnocentAct::None: return;
    }
}

// Shows the zombie that createZombie hid. Its walk was started at creation, so it appears wherever
// it has got to by now; with no such zombie on the grid nothing happens.
void ZombieHorde::specialZombiesFuncationality() {
    GamePlayGridLayer* grid = stage_.grid;
    if (!grid) return;
    auto* daemon = dynamic_cast<ZombieLayer*>(grid->getChildByTag(BattleTags::HIDDEN_DAEMON));
    if (!daemon) return;
    if (daemon->bodySkeleton) {
        daemon->bodySkeleton->setToSetupPose();
        daemon->bodySkeleton->setAnimation(0, "walk", false);
    }
    daemon->setVisible(true);
}

// Called from onKill, which holds its own reference to the zombie: the erase below drops the
// active list's one while the caller still needs the body.
void ZombieHorde::removeZombieAfterDie(const ZombieKill& kill) {
    ZombieLayer* zombie = kill.zombie;
    const ZombieKindInfo& info = ZombieKindTable::get(kill.kind);
    // Also ends the melee loop, so a dead zombie stops hurting the hero.
    zombie->stopAllActions();
    if (info.approachWarning) helicopter_.stop();
    else eng::log("not found this sound");
    Common::playEffectSound(info.deathSound);
    playDeath(zombie);
    // Counted after onKill has decided on the gems, which go by the number of kills before this
    // one.
    ++mine_.kills;
    eraseFrom(mine_.active, zombie);
    // Passengers are created before onKill makes its win check.
    if (info.releasesPassengers) releaseIglooPassengers();
}

// Must follow removeZombieAfterDie, whose stopAllActions would cancel this removal and leave the
// body lying on the field.
void ZombieHorde::removeBody(ZombieLayer* zombie) {
    zombie->runAction(eng::Sequence::create({eng::DelayTime::create(1.f), eng::RemoveSelf::create()}).get());
}

void ZombieHorde::playDeath(ZombieLayer* zombie) {
    if (zombie->healthBar) zombie->healthBar->setVisible(false);
    if (zombie->shadow) zombie->shadow->setVisible(false);
    eng::SkeletonAnimation* body = zombie->bodySkeleton;
    if (!body) return;
    // One that blew itself up ends in its blast.
    if (ZombieKindTable::get(zombie->kind).explodesOnContact) {
        // Played once, in place of the looping attack that began at the contact.
        body->setAnimation(0, "attack", false);
    } else if (body->hasAnimation("death")) {
        // Clears the pose left by the previous animation, which the death animation may not
        // overwrite in every part.
        body->setToSetupPose();
        body->setAnimation(0, "death", false);
    }
}

void ZombieHorde::releaseIglooPassengers() {
    for (const auto& passenger : BattleTables::IGLOO_PASSENGERS) {
        ZombieLayer* zombie = createZombie(passenger.kindName, passenger.row);
        if (!zombie) continue;
        // createZombie has already started a walk from the usual entry, so it is stopped, the
        // zombie is moved, and a new walk begins from there. The passenger still waits in pending_
        // and becomes active through addZombieToZombiesArray.
        zombie->stopActionByTag(ZombieLayer::WALK_ACTION_TAG);
        zombie->setPositionX(passenger.xInWidths * W());
        zombie->moveZombieTowardsDestination();
    }
}

// Leaves heroContact_ alone, so letting go of every zombie held here also takes
// releaseHeroContact; the layer's destructor calls both.
void ZombieHorde::release() {
    mine_.active.clear();
    pending_.clear();
}

bool ZombieHorde::isActive(ZombieLayer* zombie) const { return contains(mine_.active, zombie); }

// An active zombie still touching the hero counts as a new contact after this.
void ZombieHorde::releaseHeroContact() { heroContact_.clear(); }
