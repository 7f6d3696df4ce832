#include "battle/ZombieDamage.h"

#include "actors/ArjunLayer.h"
#include "actors/CustomBodyObj.h"
#include "actors/WeaponLayer.h"
#include "actors/ZombieKindTable.h"
#include "actors/ZombieLayer.h"
#include "battle/BattleHelpers.h"
#include "battle/BattleOutcome.h"
#include "battle/BattleRooms.h"
#include "battle/BattleTables.h"
#include "battle/GamePlayGridLayer.h"
#include "battle/ZombieHitIndex.h"
#include "battle/ZombieHorde.h"
#include "battle/_GamePlayLayer.h"

using namespace BattleHelpers;
using Keys = ProfileKeys;

// The zombies as one projectile pass sees them: in list order, with their boxes, those that
// count a projectile as touching them, and the broad phase.
struct ZombieDamage::HitPass {
    std::vector<ZombieLayer*> zombies;  // null once ended during the pass
    std::vector<eng::Rect> boxes;
    std::vector<size_t> touching;  // ascending
    ZombieHitIndex index;
    std::vector<size_t> candidates;
};

ZombieDamage::ZombieDamage(_GamePlayLayer& battle, BattleRooms& rooms) : battle_(battle), rooms_(rooms) {}
ZombieDamage::~ZombieDamage() = default;

void ZombieDamage::checkForcollisionWithWeapon() {
    GamePlayGridLayer* grid = battle_.getGridLayer();
    if (!Common::arrayOfWeapon || !grid) return;
    // Copies: hits end zombies and may change both lists while the pass runs.
    const std::vector<eng::RefPtr<eng::Node>> projectiles = *Common::arrayOfWeapon;
    ArjunLayer* hero = battle_.getHero();
    const bool heroAlive = hero && hero->health >= 1;
    const eng::Rect heroBox = hero ? Common::getBoundingBoxToNodeSpace(&battle_, hero, grid) : eng::Rect();
    HitPass pass;
    const auto& active = rooms_.horde->active();
    pass.zombies.reserve(active.size());
    pass.boxes.reserve(active.size());
    for (const auto& z : active) {
        if (!z->hitWeapons.empty()) pass.touching.push_back(pass.zombies.size());
        pass.zombies.push_back(z.get());
        pass.boxes.push_back(z->getBoundingBox());
    }
    pass.index.build(pass.boxes, battle_.getColumnWidth());
    std::vector<eng::Node*> spent;
    for (const auto& node : projectiles) {
        auto* projectile = dynamic_cast<WeaponLayer*>(node.get());
        if (!projectile || !projectile->getParent()) continue;
        const eng::Rect box = projectile->getParent() == grid
                                  ? projectile->getBoundingBox()
                                  : Common::getBoundingBoxToNodeSpace(projectile->getParent(), projectile, grid);
        const bool hitZombie = scanZombies(pass, projectile, box);
        bool hitHero = false;
        // Only the zombies' shots can hurt the hero; his own start right beside him.
        if (!hitZombie && heroAlive && projectile->side != WeaponLayer::HERO_SIDE && box.intersectsRect(heroBox)) {
            hitHero = true;
            // A zombie's shot carries its kind as its weapon kind.
            if (ZombieKindTable::get(projectile->weaponKind).lobbedShot && battle_.getHero())
                playExplosionAnimation(battle_.getHero(), eng::Vec2(battle_.getHero()->getContentSize().width / 2.f, 0.f));
            rooms_.outcome->decreaseCommandoHealth(projectile->damage);
        }
        if (hitZombie || hitHero) spent.push_back(projectile);
    }
    removeSpent(spent);
}

void ZombieDamage::removeSpent(const std::vector<eng::Node*>& spent) {
    if (spent.empty()) return;
    auto& list = *Common::arrayOfWeapon;
    for (eng::Node* projectile : spent) {
        eng::RefPtr<eng::Node> keep(projectile);
        eraseFrom(list, projectile);
        projectile->stopAllActions();
        projectile->removeFromParentAndCleanup(true);
    }
}

// Walks the zombies in list order as one scan would, but tests only those standing where the
// projectile is; the others matter only if they still count it as touching them.
bool ZombieDamage::scanZombies(HitPass& pass, WeaponLayer* projectile, const eng::Rect& box) {
    const auto first = std::find_if(pass.zombies.begin(), pass.zombies.end(), [](auto* z) { return z != nullptr; });
    // A zombie's projectile stops at the first zombie: zombies never hit zombies.
    if (first == pass.zombies.end() || (*first)->side == projectile->side) return false;
    pass.index.candidates(box, pass.candidates);
    size_t hit = pass.zombies.size();
    for (size_t i : pass.candidates) {
        ZombieLayer* zombie = pass.zombies[i];
        if (!zombie || !box.intersectsRect(pass.boxes[i]) || contains(zombie->hitWeapons, projectile)) continue;
        hit = i;
        break;
    }
    for (size_t i : pass.touching) {
        if (i >= hit) break;
        ZombieLayer* zombie = pass.zombies[i];
        if (zombie && !box.intersectsRect(pass.boxes[i])) eraseFrom(zombie->hitWeapons, projectile);
    }
    if (hit == pass.zombies.size()) return false;
    ZombieLayer* zombie = pass.zombies[hit];
    zombie->hitWeapons.push_back(eng::RefPtr<WeaponLayer>(projectile));
    const auto at = std::lower_bound(pass.touching.begin(), pass.touching.end(), hit);
    if (at == pass.touching.end() || *at != hit) pass.touching.insert(at, hit);
    if (resolveHit(zombie, projectile, box)) pass.zombies[hit] = nullptr;
    return true;
}

bool ZombieDamage::resolveHit(ZombieLayer* zombie, WeaponLayer* projectile, const eng::Rect& box) {
    GamePlayGridLayer* grid = battle_.getGridLayer();
    const int n = randomInt(1, 8);
    if (n <= 3) Common::playEffectSound(formatText("zombie_hit_%d.mp3", n));
    const eng::Vec2 corner(box.getMaxX(), box.getMinY());
    const eng::Vec2 cornerInBattle = battle_.convertToNodeSpace(grid->convertToWorldSpace(corner));
    addSpriteWithBody(cornerInBattle, randomInt(1, 3));
    if (!zombie->isFrozen && zombie->bodySkeleton && zombie->bodySkeleton->hasAnimation("hit")) {
        zombie->bodySkeleton->setAnimation(0, "hit", false);
        eng::RefPtr<ZombieLayer> keep(zombie);
        zombie->runAction(delayThen(zombie->hitDuration, [keep] { keep->setZombieWalkAniamtion(); }).get());
    }
    auto flash = Common::getSkeletonAnimationObject("skeleton_kaboom_gold.json", "skeleton_kaboom_gold.atlas",
                                                    "kaboom_gold", 1.f, corner, eng::Size(100.f, 100.f), false);
    const bool died = decreaseZombieHealth(zombie, projectile->weaponKind, projectile);
    grid = battle_.getGridLayer();
    if (flash && grid) {
        flash->setColor(eng::Color3B{105, 7, 0});
        flash->setScale(2.f * 0.08f * H() / std::max(1.f, flash->getContentSize().height));
        flash->setOpacity(230);
        grid->addChild(flash, 12);
        flash->runAction(eng::Sequence::create({eng::DelayTime::create(0.3f), eng::RemoveSelf::create()}).get());
    }
    return died;
}

bool ZombieDamage::decreaseZombieHealth(ZombieLayer* zombie, int source, WeaponLayer* projectile) {
    if (!zombie) return false;
    int damage = projectile ? projectile->damage : BattleTables::PLAIN_DAMAGE;
    if (source == BattleTables::AIR_STRIKE) damage = BattleTables::AIR_STRIKE_DAMAGE;
    if (source == BattleTables::BOMB) damage = BattleTables::BOMB_DAMAGE;
    if (!profile().getBoolForKey(Keys::IS_COLLECT_GOLD_COIN)) damage *= BattleTables::TUTORIAL_DAMAGE_FACTOR;
    if (zombie->decreaseZombieHealth(damage) > 0) return false;
    if (zombie->category == ZombieKindTable::INNOCENT) {
        innocentPenalty_ += ZombieKindTable::get(zombie->kind).killPenalty;
        if (innocentPenalty_ >= BattleTables::INNOCENT_PENALTY_LIMIT) rooms_.outcome->gameOver();
    }
    if (!BattleOutcome::isBattleLost()) rooms_.horde->removeZombieAfterDie(zombie);
    return true;
}

eng::Rect ZombieDamage::areaAround(const eng::Vec2& centre, float columns, float rows) const {
    const float w = columns * battle_.getColumnWidth(), h = rows * battle_.getRowBandHeight();
    return eng::Rect(centre.x - w / 2.f, centre.y - h / 2.f, w, h);
}

void ZombieDamage::playExplosionAnimation(eng::Node* parent, const eng::Vec2& point) {
    if (!parent) return;
    auto blast = Common::getSkeletonAnimationObject("explosion_1.json", "explosion_1.atlas", "blast", 1.f, point,
                                                    eng::Size(301.f, 84.f), false);
    if (!blast) return;
    blast->setScale(0.1f * H() / 84.f);
    parent->addChild(blast);
    blast->runAction(eng::Sequence::create({eng::DelayTime::create(3.f), eng::RemoveSelf::create()}).get());
}

void ZombieDamage::addSpriteWithBody(const eng::Vec2& point, int count) {
    b2World* world = battle_.getWorld();
    if (!world) return;
    int variant = CustomBodyObj::CIRCLE_SHAPE;
    int type = randomInt(1, 3);
    for (int i = 0; i < count; ++i) {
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
        battle_.addChild(piece, 0);
    }
}

void ZombieDamage::zombiesAreaDamage(eng::Node* bomb) {
    GamePlayGridLayer* grid = battle_.getGridLayer();
    if (!bomb || !grid) return;
    playExplosionAnimation(&battle_, bomb->getPosition());
    eng::log("Bomb Attack");
    const eng::Vec2 centre = grid->convertToNodeSpace(battle_.convertToWorldSpace(bomb->getPosition()));
    const eng::Rect area = areaAround(centre, 2.f, 4.f);
    for (ZombieLayer* zombie : rooms_.horde->activeSnapshot()) {
        if (!rooms_.horde->isActive(zombie) || ZombieKindTable::get(zombie->kind).bombProof) continue;
        if (zombie->getBoundingBox().intersectsRect(area)) decreaseZombieHealth(zombie, BattleTables::BOMB, nullptr);
    }
}

void ZombieDamage::zombiesAreaFreeze(eng::Node* nitro) {
    GamePlayGridLayer* grid = battle_.getGridLayer();
    if (!nitro || !grid) return;
    const eng::Vec2 centre = grid->convertToNodeSpace(battle_.convertToWorldSpace(nitro->getPosition()));
    const eng::Rect area = areaAround(centre, 2.f, 4.f);
    for (ZombieLayer* zombie : rooms_.horde->activeSnapshot()) {
        if (ZombieKindTable::get(zombie->kind).freezeProof) continue;
        if (zombie->getBoundingBox().intersectsRect(area))
            startFreezActionOnZombie(zombie, BattleTables::FREEZE_SECONDS, true);
    }
}

void ZombieDamage::barrudaWeaponAreaAttack(WeaponLayer* projectile, int mode) {
    GamePlayGridLayer* grid = battle_.getGridLayer();
    if (!projectile || !grid) return;
    eng::log("Barruda Attack");
    const float cells = mode == 0 ? 1.f : 3.f;
    eng::Node* parent = projectile->getParent();
    const eng::Vec2 centre =
        parent == grid ? projectile->getPosition()
                       : grid->convertToNodeSpace(parent ? parent->convertToWorldSpace(projectile->getPosition())
                                                         : projectile->getPosition());
    const eng::Rect area = areaAround(centre, cells, cells);
    for (ZombieLayer* zombie : rooms_.horde->activeSnapshot()) {
        if (!rooms_.horde->isActive(zombie)) continue;
        if (zombie->getBoundingBox().intersectsRect(area)) decreaseZombieHealth(zombie, projectile->weaponKind, projectile);
    }
    playExplosionAnimation(grid, centre);
}

void ZombieDamage::airMissileAttackToZombies(ZombieLayer* zombie) {
    if (!zombie || zombie->health <= 0 || !rooms_.horde->isActive(zombie)) return;
    playExplosionAnimation(battle_.getGridLayer(), zombie->getPosition());
    decreaseZombieHealth(zombie, BattleTables::AIR_STRIKE, nullptr);
}

void ZombieDamage::startFreezActionOnZombie(ZombieLayer* zombie, float seconds, bool extend) {
    if (!zombie) return;
    const int tag = zombie->getTag() + _GamePlayLayer::THAW_ACTION_TAG_OFFSET;
    if (extend && zombie->isFrozen) battle_.stopAllActionsByTag(tag);
    else showIceBlockSpriteOnZombie(zombie);
    eng::RefPtr<ZombieLayer> keep(zombie);
    auto thaw = delayThen(seconds, [this, keep] { resumeZombie(keep.get()); });
    thaw->setTag(tag);
    battle_.runAction(thaw.get());
}

void ZombieDamage::showIceBlockSpriteOnZombie(ZombieLayer* zombie) {
    eng::log("Show Ice Animation");
    zombie->freeze();
}

void ZombieDamage::resumeZombie(ZombieLayer* zombie) {
    if (zombie) zombie->thaw(rooms_.horde->isActive(zombie));
}
