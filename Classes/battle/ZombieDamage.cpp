/*
 * Decides what projectiles, bombs, missiles and freezing do to the zombies, and what zombie shots
 * do to the hero. Once a frame checkForcollisionWithWeapon tests each flying projectile against a
 * picture of the horde taken at the start, and the projectiles that hit are removed together at
 * the end. Direct hits and area attacks alike end in decreaseZombieHealth, which reports kills and
 * lost innocents through facts_. Boxes are compared in the grid's space, so positions from other
 * nodes are converted first. Freezing keeps one pending thaw per zombie in thaws_.
 */
#include "battle/ZombieDamage.h"

#include "actors/ArjunLayer.h"
#include "actors/CustomBodyObj.h"
#include "actors/WeaponLayer.h"
#include "actors/ZombieKindTable.h"
#include "actors/ZombieLayer.h"
#include "battle/BattleFacts.h"
#include "battle/BattleHelpers.h"
#include "battle/BattleStage.h"
#include "battle/BattleTables.h"
#include "battle/GamePlayGridLayer.h"
#include "battle/ZombieHitIndex.h"

using namespace BattleHelpers;

// The zombies as one projectile pass sees them: in list order, with their boxes, those that
// count a projectile as touching them, and the broad phase.
struct ZombieDamage::HitPass {
    // The index in this list is the zombie's identity for the whole pass: boxes, touching and
    // candidates all refer to it. Ended zombies are therefore set to null, never erased, which
    // would shift the rest.
    std::vector<ZombieLayer*> zombies;  // null once ended during the pass
    std::vector<eng::Rect> boxes;
    // Indices of zombies whose hitWeapons was not empty at the start or gained an entry during the
    // pass. An index stays even if that list empties again.
    std::vector<size_t> touching;  // ascending
    ZombieHitIndex index;
    std::vector<size_t> candidates;
};

ZombieDamage::ZombieDamage(const BattleStage& stage, const BattleState& state, BattleState::Damage& mine,
                           BattleFacts& facts)
    : stage_(stage), state_(state), mine_(mine), facts_(facts) {}
ZombieDamage::~ZombieDamage() = default;

void ZombieDamage::checkForcollisionWithWeapon() {
    GamePlayGridLayer* grid = stage_.grid;
    if (!Common::arrayOfWeapon || !grid) return;
    // The gaps shots left as they landed close here, once a frame, in the order they were fired.
    WeaponLayer::compactFlightList();
    // Copies: hits end zombies and may change both lists while the pass runs.
    const std::vector<eng::RefPtr<eng::Node>> projectiles = *Common::arrayOfWeapon;
    ArjunLayer* hero = stage_.hero;
    // Read once for the whole pass, so a hero who falls to one shot still stops the later ones of
    // the same frame.
    const bool heroAlive = hero && hero->health >= 1;
    const eng::Rect heroBox = hero ? Common::getBoundingBoxToNodeSpace(stage_.layer, hero, grid) : eng::Rect();
    HitPass pass;
    const auto& active = state_.horde.active;
    pass.zombies.reserve(active.size());
    pass.boxes.reserve(active.size());
    for (const auto& z : active) {
        if (!z->hitWeapons.empty()) pass.touching.push_back(pass.zombies.size());
        pass.zombies.push_back(z.get());
        pass.boxes.push_back(z->getBoundingBox());
    }
    // The index is built from the boxes as they stand now; nothing moves them during the pass, so
    // it stays valid for each projectile.
    pass.index.build(pass.boxes, state_.fixed.columnWidth);
    std::vector<WeaponLayer*> spent;
    for (const auto& node : projectiles) {
        auto* projectile = dynamic_cast<WeaponLayer*>(node.get());
        // The copied list can still hold a projectile that an earlier hit took off the field;
        // without a parent it has no place to test.
        if (!projectile || !projectile->getParent()) continue;
        // A child of the grid already has its box in the grid's space; a box under another parent
        // is converted so that it can be compared with the zombies' boxes.
        const eng::Rect box = projectile->getParent() == grid
                                  ? projectile->getBoundingBox()
                                  : Common::getBoundingBoxToNodeSpace(projectile->getParent(), projectile, grid);
        const bool hitZombie = scanZombies(pass, projectile, box);
        bool hitHero = false;
        // Only the zombies' shots can hurt the hero; his own start right beside him.
        if (!hitZombie && heroAlive && projectile->side != WeaponLayer::HERO_SIDE && box.intersectsRect(heroBox)) {
            hitHero = true;
            // A zombie's shot carries its kind as its weapon kind.
            if (ZombieKindTable::get(projectile->weaponKind).lobbedShot && stage_.hero)
                playExplosionAnimation(stage_.hero, eng::Vec2(stage_.hero->getContentSize().width / 2.f, 0.f));
            facts_.onHeroHurt(projectile->damage);
        }
        // Removal waits until the loop is over. The raw pointers in spent stay valid because the
        // copied projectile list holds references.
        if (hitZombie || hitHero) spent.push_back(projectile);
    }
    removeSpent(spent);
}

void ZombieDamage::removeSpent(const std::vector<WeaponLayer*>& spent) {
    if (spent.empty()) return;
    for (WeaponLayer* projectile : spent) {
        // The flight list and the parent both let go of the projectile below, so this reference
        // keeps it alive until the last call on it is done.
        eng::RefPtr<eng::Node> keep(projectile);
        WeaponLayer::removeFromFlightList(projectile);
        projectile->stopAllActions();
        projectile->removeFromParentAndCleanup(true);
    }
    WeaponLayer::compactFlightList();
}

// Walks the zombies in list order as one scan would, but tests only those standing where the
// projectile is; the others matter only if they still count it as touching them.
bool ZombieDamage::scanZombies(HitPass& pass, WeaponLayer* projectile, const eng::Rect& box) {
    // The first zombie not yet ended answers for the side of them all, so this check relies on the
    // whole horde being on one side.
    const auto first = std::find_if(pass.zombies.begin(), pass.zombies.end(), [](auto* z) { return z != nullptr; });
    // A zombie's projectile stops at the first zombie: zombies never hit zombies.
    if (first == pass.zombies.end() || (*first)->side == projectile->side) return false;
    pass.index.candidates(box, pass.candidates);
    size_t hit = pass.zombies.size();
    for (size_t i : pass.candidates) {
        ZombieLayer* zombie = pass.zombies[i];
        // A zombie that already has the projectile in hitWeapons is passed over, so one contact
        // counts once while the boxes still meet. The first match ends the search, which needs the
        // candidates in ascending order.
        if (!zombie || !box.intersectsRect(pass.boxes[i]) || contains(zombie->hitWeapons, projectile)) continue;
        hit = i;
        break;
    }
    // Forgets contacts that have ended, but only for zombies before the hit, where a plain scan
    // would have stopped. With touching {2, 5, 9} and a hit at 5, only zombie 2 is looked at; with
    // no hit, hit is the list's size and all three are.
    for (size_t i : pass.touching) {
        if (i >= hit) break;
        ZombieLayer* zombie = pass.zombies[i];
        if (zombie && !box.intersectsRect(pass.boxes[i])) eraseFrom(zombie->hitWeapons, projectile);
    }
    if (hit == pass.zombies.size()) return false;
    ZombieLayer* zombie = pass.zombies[hit];
    zombie->hitWeapons.push_back(eng::RefPtr<WeaponLayer>(projectile));
    // Inserts at the sorted place and skips duplicates, because the loop above breaks at the first
    // index not below the hit: {2, 9} with a hit at 5 becomes {2, 5, 9}.
    const auto at = std::lower_bound(pass.touching.begin(), pass.touching.end(), hit);
    if (at == pass.touching.end() || *at != hit) pass.touching.insert(at, hit);
    // Later projectiles of this pass must not meet an ended zombie. The projectile counts as spent
    // whether the zombie died or not.
    if (resolveHit(zombie, projectile, box)) pass.zombies[hit] = nullptr;
    return true;
}

bool ZombieDamage::resolveHit(ZombieLayer* zombie, WeaponLayer* projectile, const eng::Rect& box) {
    GamePlayGridLayer* grid = stage_.grid;
    const int n = randomInt(1, 8);
    // The roll picks both whether a sound plays and which one; rolls above 3 are silent.
    if (n <= 3) Common::playEffectSound(formatText("zombie_hit_%d.mp3", n));
    const eng::Vec2 corner(box.getMaxX(), box.getMinY());
    // The flash goes into the grid but the debris into the battle layer, so the same corner is
    // needed in both spaces.
    const eng::Vec2 cornerInBattle = stage_.layer->convertToNodeSpace(grid->convertToWorldSpace(corner));
    addSpriteWithBody(zombie->row, cornerInBattle, randomInt(1, 3));
    // A frozen zombie skips the flinch, which would otherwise start an animation and then the walk
    // while it should stand still.
    if (!zombie->isFrozen && zombie->bodySkeleton && zombie->bodySkeleton->hasAnimation("hit")) {
        zombie->bodySkeleton->setAnimation(0, "hit", false);
        eng::RefPtr<ZombieLayer> keep(zombie);
        zombie->runAction(delayThen(zombie->hitDuration, [keep] { keep->setZombieWalkAniamtion(); }).get());
    }
    auto flash = Common::getSkeletonAnimationObject("skeleton_kaboom_gold.json", "skeleton_kaboom_gold.atlas",
                                                    "kaboom_gold", 1.f, corner, eng::Size(100.f, 100.f), false);
    const bool died = decreaseZombieHealth(zombie, projectile->weaponKind, true, projectile);
    // The damage call reports to facts_, so the grid is read again instead of trusting the pointer
    // from the top, and the zombie is not touched after it.
    grid = stage_.grid;
    if (flash && grid) {
        flash->setColor(eng::Color3B{105, 7, 0});
        // Scales the flash to a height of 0.16 of H(): with H() = 1000 and a content height of 100
        // the scale is 1.6. The lower bound of 1 avoids a division by zero.
        flash->setScale(2.f * 0.08f * H() / std::max(1.f, flash->getContentSize().height));
        flash->setOpacity(230);
        grid->addChild(flash, 12);
        flash->runAction(eng::Sequence::create({eng::DelayTime::create(0.3f), eng::RemoveSelf::create()}).get());
    }
    return died;
}

// Takes the health off and returns true when none is left. The projectile's own damage is the
// base, or PLAIN_DAMAGE without one; an air strike or a bomb replaces it, and the tutorial factor
// multiplies the result until the gold coin is collected.
bool ZombieDamage::decreaseZombieHealth(ZombieLayer* zombie, int source, bool, WeaponLayer* projectile) {
    if (!zombie) return false;
    int damage = projectile ? projectile->damage : BattleTables::PLAIN_DAMAGE;
    if (source == BattleTables::AIR_STRIKE) damage = BattleTables::AIR_STRIKE_DAMAGE;
    if (source == BattleTables::BOMB) damage = BattleTables::BOMB_DAMAGE;
    if (!state_.tutorial.goldCoinCollected) damage *= BattleTables::TUTORIAL_DAMAGE_FACTOR;
    if (zombie->decreaseZombieHealth(damage) > 0) return false;
    if (zombie->category == ZombieKindTable::INNOCENT) {
        // The penalty adds up over the battle, and once it is at the limit each further innocent
        // killed reports the loss again.
        mine_.innocentPenalty += ZombieKindTable::get(zombie->kind).killPenalty;
        if (mine_.innocentPenalty >= BattleTables::INNOCENT_PENALTY_LIMIT) facts_.onInnocentsLost();
    }
    // Checked after the innocents' penalty, so if that call has marked the battle lost, this kill
    // is no longer reported.
    if (!state_.ending.lost) facts_.onKill(ZombieKill::of(zombie));
    return true;
}

// The size is in grid cells and the centre is the middle of the box. For 2 columns of 100 and 4
// rows of 80 around (500, 300), the box starts at (400, 140) and measures 200 by 320.
eng::Rect ZombieDamage::areaAround(const eng::Vec2& centre, float columns, float rows) const {
    const float w = columns * state_.fixed.columnWidth, h = rows * state_.fixed.rowBandHeight;
    return eng::Rect(centre.x - w / 2.f, centre.y - h / 2.f, w, h);
}

void ZombieDamage::playExplosionAnimation(eng::Node* parent, const eng::Vec2& point) {
    if (!parent) return;
    // Every blast that shows is heard: bombs, missiles, the barruda's shell, shells on the hero.
    Common::playEffectSound("blast.mp3");
    auto blast = Common::getSkeletonAnimationObject("explosion_1.json", "explosion_1.atlas", "blast", 1.f, point,
                                                    eng::Size(301.f, 84.f), false);
    if (!blast) return;
    // Brings the blast's nominal height of 84 to a tenth of H(): H() = 840 gives a scale of 1.
    blast->setScale(0.1f * H() / 84.f);
    parent->addChild(blast);
    blast->runAction(eng::Sequence::create({eng::DelayTime::create(3.f), eng::RemoveSelf::create()}).get());
}

void ZombieDamage::addSpriteWithBody(int, const eng::Vec2& point, int count) {
    b2World* world = stage_.world;
    if (!world) return;
    int variant = CustomBodyObj::CIRCLE_SHAPE;
    int type = randomInt(1, 3);
    for (int i = 0; i < count; ++i) {
        // The first piece keeps the random type from above; later ones choose by their place in
        // the burst. resolveHit asks for at most a few pieces, so it reaches just the first of
        // these ranges. Past slot 11 the last type repeats.
        if (i > 0) {
            const int slot = i - 1;
            if (slot < 2) {
                if (randomInt(1, 3) == 1) {
                    type = 6;
                    variant = CustomBodyObj::BOX_SHAPE;
                } else {
                    type = 7;
                }
            } else if (slot < 4) {
                type = randomInt(1, 3) == 1 ? 9 : 10;
            } else if (slot < 6) {
                type = 8;
            } else if (slot < 7) {
                type = 11;
                variant = CustomBodyObj::BOX_SHAPE;
            } else if (slot < 12) {
                type = randomInt(1, 3) == 1 ? 13 : 12;
            }
        }
        auto piece = CustomBodyObj::create(type, variant, world, point);
        if (!piece) continue;
        piece->setScale(0.65f);
        stage_.layer->addChild(piece, 0);
    }
}

void ZombieDamage::zombiesAreaDamage(eng::Node* bomb) {
    GamePlayGridLayer* grid = stage_.grid;
    if (!bomb || !grid) return;
    playExplosionAnimation(stage_.layer, bomb->getPosition());
    eng::log("Bomb Attack");
    // The bomb's position is read as the battle layer's space, so the bomb must be a direct child
    // of that layer.
    const eng::Vec2 centre = grid->convertToNodeSpace(stage_.layer->convertToWorldSpace(bomb->getPosition()));
    const eng::Rect area = areaAround(centre, 2.f, 4.f);
    // Walks a snapshot because a kill can change the active list. For the same reason each zombie
    // is looked up in the live list before its kind is read.
    for (ZombieLayer* zombie : snapshot(state_.horde.active)) {
        if (!isActive(zombie) || ZombieKindTable::get(zombie->kind).bombProof) continue;
        if (zombie->getBoundingBox().intersectsRect(area)) decreaseZombieHealth(zombie, BattleTables::BOMB, false, nullptr);
    }
}

void ZombieDamage::zombiesAreaFreeze(eng::Node* nitro) {
    GamePlayGridLayer* grid = stage_.grid;
    if (!nitro || !grid) return;
    const eng::Vec2 centre = grid->convertToNodeSpace(stage_.layer->convertToWorldSpace(nitro->getPosition()));
    const eng::Rect area = areaAround(centre, 2.f, 4.f);
    Common::playEffectSound("freeze.mp3");
    for (ZombieLayer* zombie : snapshot(state_.horde.active)) {
        if (ZombieKindTable::get(zombie->kind).freezeProof) continue;
        if (zombie->getBoundingBox().intersectsRect(area))
            startFreezActionOnZombie(zombie, BattleTables::FREEZE_SECONDS, true);
    }
}

void ZombieDamage::barrudaWeaponAreaAttack(WeaponLayer* projectile, int mode) {
    GamePlayGridLayer* grid = stage_.grid;
    if (!projectile || !grid) return;
    eng::log("Barruda Attack");
    // Mode 0 strikes a square of one cell, any other mode one of three by three.
    const float cells = mode == 0 ? 1.f : 3.f;
    eng::Node* parent = projectile->getParent();
    const eng::Vec2 centre =
        parent == grid ? projectile->getPosition()
                       : grid->convertToNodeSpace(parent ? parent->convertToWorldSpace(projectile->getPosition())
                                                         : projectile->getPosition());
    const eng::Rect area = areaAround(centre, cells, cells);
    for (ZombieLayer* zombie : snapshot(state_.horde.active)) {
        if (!isActive(zombie)) continue;
        if (zombie->getBoundingBox().intersectsRect(area)) decreaseZombieHealth(zombie, projectile->weaponKind, mode != 0, projectile);
    }
    playExplosionAnimation(grid, centre);
}

void ZombieDamage::airMissileAttackToZombies(ZombieLayer* zombie) {
    if (!zombie || zombie->health <= 0 || !isActive(zombie)) return;
    // The blast is placed at the zombie's own position, in the grid. With no grid it is skipped,
    // but the damage below still counts.
    playExplosionAnimation(stage_.grid, zombie->getPosition());
    decreaseZombieHealth(zombie, BattleTables::AIR_STRIKE, false, nullptr);
}

void ZombieDamage::startFreezActionOnZombie(ZombieLayer* zombie, float seconds, bool extend) {
    if (!zombie) return;
    const auto pending = thaws_.find(zombie);
    if (extend && zombie->isFrozen) {
        // Drops the old timer so the new one counts from now: frozen for 5 seconds and hit again
        // after 3, the zombie thaws at 8, not at 5.
        if (pending != thaws_.end()) stage_.layer->stopAction(pending->second.get());
    } else {
        showIceBlockSpriteOnZombie(zombie);
    }
    eng::RefPtr<ZombieLayer> keep(zombie);
    // The timer runs on the battle layer, not on the zombie, so stopping the zombie's own actions
    // does not cancel the thaw. It holds a reference to the zombie and calls back into this
    // object, which must live as long as the timer.
    auto thaw = delayThen(seconds, [this, keep] {
        thaws_.erase(keep.get());
        resumeZombie(keep.get());
    });
    thaws_[zombie] = thaw;
    stage_.layer->runAction(thaw.get());
}

void ZombieDamage::showIceBlockSpriteOnZombie(ZombieLayer* zombie) {
    eng::log("Show Ice Animation");
    zombie->freeze();
}

void ZombieDamage::resumeZombie(ZombieLayer* zombie) {
    // The zombie may have left the field while frozen, so it is told whether it is still among the
    // active ones.
    if (zombie) zombie->thaw(isActive(zombie));
}

bool ZombieDamage::isActive(ZombieLayer* zombie) const { return contains(state_.horde.active, zombie); }
