/*
 * Builds the hero's figure and turns a tap into flying projectiles. A shot runs in timed stages:
 * startFireSkeletonAnimation() locks firing and turns the gun, a delayed action calls
 * makeAndMoveRangedWeaponForHero(), and that sends projectiles off through
 * fireArrowInGivenDirection(). The end of a flight comes back to rangedWeaponReachedDestination(),
 * where a lobbed shot hits its area before it is removed. The stages share the weapon in hand, the
 * fire lock and a battle pointer that may become null between them.
 */
#include "actors/ArjunLayer.h"

#include "actors/ShotEffects.h"

#include <algorithm>

#include "actors/BattleActorHost.h"
#include "actors/FigureLighting.h"
#include "actors/PointRotation.h"
#include "actors/WeaponLayer.h"
#include "actors/WeaponTable.h"
#include "common/Common.h"
#include "common/CustomProgressTimer.h"
#include "common/HeroTable.h"
#include "common/ProfileKeys.h"
#include "eng/Actions.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/Settings.h"

namespace {
eng::Size visibleSize() { return eng::Director::getInstance().getVisibleSize(); }
// The field is 80% of the visible width: 800 of 1000.
float fieldWidth() { return visibleSize().width - 0.2f * visibleSize().width; }
}  // namespace

eng::RefPtr<ArjunLayer> ArjunLayer::create() { return eng::makeInit<ArjunLayer>(); }

bool ArjunLayer::init() {
    // The other measures derive from this: a visible height of 720 gives a unit of 180 and a box
    // of 162 by 180.
    sizeUnit = 0.25f * visibleSize().height;
    // Alpha 0 keeps the box unseen; it supplies the size that muzzle and projectile measures are
    // fractions of.
    if (!initWithColor(eng::Color4B(0, 255, 0, 0))) return false;
    setContentSize(eng::Size(0.9f * sizeUnit, sizeUnit));
    // The position has to mean the box's centre, as shots are worked out from getPosition().
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));

    const int stored = eng::Settings::getInstance().getIntegerForKey(ProfileKeys::SELECTED_HERO,
                                                                     HeroTable::DEFAULT_HERO);
    // A stored id the table doesn't know falls back to the default before any lookup uses it.
    heroType = HeroTable::isValid(stored) ? stored : HeroTable::DEFAULT_HERO;
    const HeroInfo& hero = HeroTable::get(heroType);
    Common::logFlurryEventWithParameters("LEVEL_WITH_COMMANDO", std::string("HERO_") + hero.name,
                                         "COMMANDO_ANALYTICS");

    isFireEnabled = true;
    maxHealth = health = hero.health;
    weapon = defaultWeapon = WeaponTable::DEFAULT_WEAPON;
    // Needs heroType and weapon, and must come before the skeleton is given standAnimation.
    buildAnimationNames();

    const std::string stem = HeroTable::BATTLE_SKELETON;
    auto skeleton = FigureLighting::create(stem);
    skeleton->setAnimation(0, standAnimation, true);
    skeleton->setPosition(getContentSize().width / 2.f, 0.f);
    skeleton->setScale(sizeUnit * 0.0026f);
    skeleton->setTimeScale(1.f);
    // The figure a player must pick out on the road (the gallery measures it against it).
    skeleton->setNote("figure", "hero");
    addChild(skeleton.get(), 1);
    bodySkeleton = skeleton.get();

    auto bar = CustomProgressTimer::create("healthbar_bg.png", "hero_healthbar.png", 0.f, 100.f);
    // The bar is optional: without it healthBar stays null and updateHealthBar() does nothing.
    if (bar) {
        bar->setScale(0.7f);
        bar->setType(eng::ProgressTimer::Type::Bar);
        bar->setMidpoint(eng::Vec2(0.f, 0.5f));
        bar->setBarChangeRate(eng::Vec2(1.f, 0.f));
        bar->setPercentage(100.f);
        bar->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        bar->setPosition(bar->getBoundingBox().size.width / 2.f, 1.15f * sizeUnit);
        bar->setVisible(true);
        addChild(bar.get(), 2);
        healthBar = bar.get();
    }
    return true;
}

// Joins hero prefix, weapon name and pose, so prefix "a" and gun "b" give "a_b_stand". Call it
// after a change of weapon or hero, or the old names go on being played.
void ArjunLayer::buildAnimationNames() {
    const std::string prefix = HeroTable::get(heroType).skeletonPrefix;
    const std::string gun = WeaponTable::get(weapon).name;
    standAnimation = prefix + "_" + gun + "_stand";
    attackAnimation = prefix + "_" + gun + "_attack";
}

// An unknown weapon leaves everything as it was. The fire lock isn't touched, so a pause already
// running keeps the length of the weapon that started it.
void ArjunLayer::changeWeapon(int newWeapon) {
    if (!WeaponTable::isValid(newWeapon)) {
        eng::logWarning("Unknown weapon %d, keeping %d", newWeapon, weapon);
        return;
    }
    weapon = newWeapon;
    buildAnimationNames();
    if (!bodySkeleton) return;
    bodySkeleton->setAnimation(0, standAnimation, true);
    bodySkeleton->setTimeScale(1.f);
}

// The product is in hundredths of a second: a base of 50 with a factor of 2 gives 1 second.
float ArjunLayer::getFirePause() const {
    return static_cast<float>(HeroTable::get(heroType).firePauseBase) *
           WeaponTable::get(weapon).firePauseFactor / 100.f;
}

float ArjunLayer::findAngleToRotate(const eng::Vec2& from, const eng::Vec2& to) {
    return Common::findAngleToRotate(from, to);
}

void ArjunLayer::startFireSkeletonAnimation(const eng::Vec2& tapPoint, eng::Node* layer) {
    if (!isFireEnabled || !layer) return;
    const WeaponInfo& gun = WeaponTable::get(weapon);
    Common::playEffectSound(gun.fireSound);
    if (gun.reloadSound)
        runAction(eng::Sequence::create({eng::DelayTime::create(RELOAD_SOUND_DELAY).get(),
                                         eng::CallFunc::create([this] { reloadSoundEffect(); }).get()})
                      .get());

    // Reopened by the action below on this node. If that action is stopped early, firing stays
    // locked until enableFire() is called.
    isFireEnabled = false;
    runAction(eng::Sequence::create({eng::DelayTime::create(getFirePause()).get(),
                                     eng::CallFunc::create([this] { enableFire(); }).get()})
                  .get());

    const eng::Vec2 heroWorld = getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
    eng::Vec2 aimAt = tapPoint;
    // The gun points above the tap by the same height the lobbed flight rises, so it is raised
    // towards the arc. The tap point itself stays the landing place.
    if (gun.lobbed) aimAt.y += 0.2f * visibleSize().height;
    const float angle = findAngleToRotate(heroWorld, aimAt);

    // The pose is reset before the gun is turned, so the aim holds through the attack.
    bodySkeleton->setToSetupPose();
    bodySkeleton->setAnimation(0, attackAnimation, false);
    if (eng::Bone* bone = bodySkeleton->findBone(GUN_BONE)) bone->rotation = angle;

    // The release follows the animation's speed: at time scale 2 it comes after 0.1 s instead of
    // 0.2 s. A scale of 0 counts as 1 to avoid dividing by it.
    const float scale = bodySkeleton->getTimeScale() > 0.f ? bodySkeleton->getTimeScale() : 1.f;
    // Holds the layer until the delayed release has used it.
    eng::RefPtr<eng::Node> target(layer);
    runAction(eng::Sequence::create({eng::DelayTime::create(RELEASE_DELAY / scale).get(),
                                     eng::CallFunc::create([this, tapPoint, target] {
                                         makeAndMoveRangedWeaponForHero(tapPoint, target.get());
                                     }).get()})
                  .get());
}

// A lobbed shot ends at the tap itself. For a straight one the line is extended: with the edge at
// x = 840, from (100, 200) through a tap at (470, 300), y is 200 + 100 * 740 / 370 = 400.
eng::Vec2 ArjunLayer::aimPointFor(const eng::Vec2& from, const eng::Vec2& tap) const {
    if (WeaponTable::get(weapon).lobbed) return tap;
    // Straight shots fly on along the tapped line to just beyond the field's right edge.
    const float x = 1.05f * fieldWidth();
    const float run = tap.x - from.x;
    // A tap level with or behind the hero gives no forward line, and a run of 0 would divide by
    // zero, so the shot heads for the edge at the tap's height.
    if (run <= 0.f) return eng::Vec2(x, tap.y);
    return eng::Vec2(x, from.y + (tap.y - from.y) * (x - from.x) / run);
}

void ArjunLayer::makeAndMoveRangedWeaponForHero(const eng::Vec2& tapPoint, eng::Node* layer) {
    if (!layer) return;
    // The one-second blend back to standing is set before the switch it applies to.
    bodySkeleton->setMix(attackAnimation, standAnimation, 1.f);
    bodySkeleton->setAnimation(0, standAnimation, true);

    const eng::Vec2 heroWorld = getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
    // The hero's position is in its parent's space and the tap in world space; both move to the
    // layer's space, where the projectiles will live.
    const eng::Vec2 p = layer->convertToNodeSpace(heroWorld);
    const eng::Vec2 t = layer->convertToNodeSpace(tapPoint);
    const eng::Size size = getBoundingBox().size;
    const WeaponInfo& gun = WeaponTable::get(weapon);

    const eng::Vec2 muzzle(p.x + gun.muzzleX * size.width, p.y + gun.muzzleY * size.height);
    const eng::Vec2 aim = aimPointFor(p, t);
    const float angle = findAngleToRotate(p, aim);
    // The muzzle fractions describe a level gun, so the muzzle is turned about this point to
    // follow the aim. For a 100 by 100 box at (200, 200) the pivot is (184, 198); a muzzle at
    // (250, 198) turned by 90 degrees lands on (184, 264).
    const eng::Vec2 pivot(p.x - 0.16f * size.width, p.y - 0.02f * size.height);
    const eng::Vec2 start = rotatePointAbout(muzzle, pivot, angle);
    ShotEffects::muzzleFlash(layer, start, -angle, MUZZLE_FLASH_SIZE * size.width);

    const int n = gun.projectilesPerShot;
    for (int i = 0; i < n; ++i) {
        // Three projectiles get minus one, zero and plus one times SPREAD_DEGREES; a single one
        // gets 0.
        const float spread = -WeaponTable::SPREAD_DEGREES * static_cast<float>(n / 2) +
                             WeaponTable::SPREAD_DEGREES * static_cast<float>(i);
        fireArrowInGivenDirection(angle, spread, start, aim, layer);
    }
    // Told once per shot, however many projectiles left the gun.
    if (battleHost_) battleHost_->decreaseWeaponCount();
}

void ArjunLayer::fireArrowInGivenDirection(float angle, float spread, const eng::Vec2& start,
                                           const eng::Vec2& aim, eng::Node* layer) {
    const WeaponInfo& gun = WeaponTable::get(weapon);
    auto projectile = WeaponLayer::create(std::string(gun.name) + "_weapon.png", WeaponLayer::HERO_SIDE,
                                          gun.id, gun.damage, 1);
    if (!projectile || !layer) return;
    projectile->setPosition(start);
    const float width = projectile->getContentSize().width;
    // Scales the picture to a fraction of the hero's width: 0.2 of 100 with a picture 50 wide
    // gives 0.4.
    if (width > 0.f) projectile->setScale(gun.projectileWidth * getBoundingBox().size.width / width);
    // Node rotation runs clockwise while the angle is counter-clockwise, hence the sign.
    projectile->setRotation(-angle);
    projectile->setWeaponTypeOfAttack(1);
    layer->addChild(projectile.get(), PROJECTILE_Z_ORDER);
    // The lobbed shot acts only where it lands, so hit resolution never sees it.
    if (!gun.lobbed) WeaponLayer::addToFlightList(projectile.get());

    const eng::Vec2 destination = rotatePointAbout(aim, start, spread);
    const float speed = gun.speedInWidths * visibleSize().width;
    // Constant speed whatever the distance: 400 units at 800 a second take 0.5 s. A lobbed shot is
    // timed by the straight distance, not its arc.
    const float seconds = projectile->getPosition().distance(destination) / speed;
    eng::RefPtr<eng::FiniteTimeAction> flight;
    if (gun.lobbed)
        flight = eng::JumpTo::create(seconds, destination, 0.2f * visibleSize().height, 1);
    else
        flight = eng::MoveTo::create(seconds, destination);
    // The action belongs to the projectile, which may outlast the hero in the scene, so the
    // callback holds a reference instead of a bare this.
    eng::RefPtr<ArjunLayer> self(this);
    projectile->runAction(
        eng::Sequence::create({flight.get(), eng::CallFuncN::create([self](eng::Node* node) {
                                   self->rangedWeaponReachedDestination(static_cast<WeaponLayer*>(node));
                               }).get()})
            .get());
}

void ArjunLayer::rangedWeaponReachedDestination(WeaponLayer* projectile) {
    if (!projectile) return;
    // Keeps the projectile valid through the host's calls, which receive it before land() does.
    eng::RefPtr<WeaponLayer> keep(projectile);
    // The projectile's own kind decides, as the hand may hold another weapon by now.
    if (WeaponTable::get(projectile->getWeaponKind()).lobbed && WeaponTable::isValid(projectile->getWeaponKind())) {
        // The battle may be gone while the shot was in the air.
        if (battleHost_) battleHost_->barrudaWeaponAreaAttack(projectile, 0);
        // Tested again because the pointer can be cleared between the two calls.
        if (battleHost_) battleHost_->barrudaWeaponAreaAttack(projectile, 1);
    }
    WeaponLayer::land(projectile);
}

// A shot in the air still holds the hero and can land after this; the null pointer then skips the
// area attack and the projectile is just removed.
void ArjunLayer::cleanup() {
    eng::ColorLayer::cleanup();
    battleHost_ = nullptr;
}

void ArjunLayer::enableFire() { isFireEnabled = true; }

void ArjunLayer::reloadSoundEffect() { Common::playEffectSound("shotgun_reload.mp3"); }

// Negative damage counts as 0, and damage beyond the remaining health gives 0: 50 from 30 leaves
// 0, not -20.
int ArjunLayer::decreaseHealth(int damage) {
    damage = std::max(0, damage);
    health = damage > health ? 0 : health - damage;
    updateHealthBar();
    return health;
}

// A negative amount heals nothing; 190 of 200 plus 50 stops at 200.
int ArjunLayer::increaseHealth(int amount) {
    health = std::min(maxHealth, health + std::max(0, amount));
    updateHealthBar();
    return health;
}

// Converted to float before dividing, so 150 of 200 gives 75 rather than a truncated 0.
void ArjunLayer::updateHealthBar() {
    if (healthBar && maxHealth > 0)
        healthBar->setPercentage(static_cast<float>(health) * 100.f / static_cast<float>(maxHealth));
}
