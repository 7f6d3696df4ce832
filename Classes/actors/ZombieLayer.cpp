/*
 * Builds a zombie from its kind's table row and runs its walk, shots, damage and freezing through
 * tagged actions on the node. The walk and the wind-up of a throw share one action tag, so a
 * zombie does one or the other, and stopping that tag ends whichever is running. A ranged attack
 * places a hidden projectile in the flight list first and shows it when the throw comes. That
 * waiting shot is remembered so that freeze and thaw can hold its removal timer in step with the
 * paused throw. Figures come from ZombieKindTable, and distances scale with the visible size.
 */
#include "actors/ZombieLayer.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "actors/BattleActorHost.h"
#include "actors/FigureLighting.h"
#include "actors/PointRotation.h"
#include "actors/ShotEffects.h"
#include "actors/WeaponLayer.h"
#include "actors/ZombieKindTable.h"
#include "common/Common.h"
#include "common/CustomProgressTimer.h"
#include "common/ProfileKeys.h"
#include "eng/Actions.h"
#include "eng/Director.h"
#include "eng/Settings.h"

namespace {
constexpr const char* ATTACK_TOGGLE_KEY = "attackToggle";
constexpr const char* WALK = "walk";
constexpr const char* ATTACK = "attack";
constexpr const char* HIT = "hit";
constexpr const char* DEATH = "death";
// Seconds after its throw was due that a shot still hidden is taken away.
constexpr float UNTHROWN_GRACE = 0.1f;
// On the hidden shot: its timer to be taken away should the throw never come.
constexpr int UNTHROWN_TIMER_TAG = 213;

// The battle field's measures (the battle grid layer's space).
struct Field {
    // The field is narrower and lower than the screen: a visible size of 1000 x 600 gives a field
    // of 800 x 360, columns 85.33 wide and rows 34.56 apart.
    float visibleWidth, visibleHeight;
    float width() const { return visibleWidth - 0.2f * visibleWidth; }
    float height() const { return visibleHeight - 2.f * 0.2f * visibleHeight; }
    float columnWidth() const { return width() * 0.96f / 9.f; }
    float rowStep() const { return height() * 0.96f / 10.f; }
};

// Measured afresh on each call, so sizes follow the director's current visible size instead of a
// stored copy.
Field field() {
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    return Field{visible.width, visible.height};
}

// The stored theme is clamped because buildShadow puts the number into an image name; a setting
// out of range would otherwise ask for a picture of a theme outside the range.
int currentTheme() {
    const int theme = eng::Settings::getInstance().getIntegerForKey(ProfileKeys::CURRENT_SELECTED_THEME, 1);
    return std::clamp(theme, ProfileKeys::FIRST_THEME, ProfileKeys::LAST_THEME);
}

// Playing time at the skeleton's current time scale: a 1.4 s animation at scale 2 gives 0.7 s. A
// scale of zero or less counts as 1, and the fallback is returned as it is, unscaled.
float durationOf(eng::SkeletonAnimation* skeleton, const char* animation, float fallback) {
    if (!skeleton->hasAnimation(animation)) return fallback;
    const float scale = skeleton->getTimeScale();
    return skeleton->getAnimationDuration(animation) / (scale > 0.f ? scale : 1.f);
}
}  // namespace

eng::RefPtr<ZombieLayer> ZombieLayer::create(int kind, int row) {
    return eng::makeInit<ZombieLayer>(kind, row);
}

// The order matters: copyKindValues sets the kind and scales that the build steps read, and the
// content size must be set before the skeleton is centred and the text bubble is placed.
bool ZombieLayer::init(int kindValue, int rowValue) {
    if (!initWithColor(eng::Color4B(0, 255, 0, 0))) return false;
    const Field f = field();
    // Starts a tenth of a column beyond the field's right edge. On a 1000 x 600 screen, row 1
    // gives x = 808.5 and y = 7.2 + 34.56 = 41.76.
    setPosition(f.width() + 0.1f * f.columnWidth(), 0.02f * f.height() + rowValue * f.rowStep());

    hitWeapons.clear();
    row = rowValue;
    // An unknown kind is replaced here, so the kind field holds a valid table number from now on.
    copyKindValues(ZombieKindTable::isValid(kindValue) ? kindValue : ZombieKindTable::DEFAULT_KIND);
    const ZombieKindInfo& info = ZombieKindTable::get(kind);
    const float bodyHeight = info.bodyHeight * f.visibleHeight;

    buildFigure(info);
    // The layer is half as wide as it is tall. Muzzle offsets, the aiming pivot and the ice are
    // all worked out from this box, not from the drawn figure.
    setContentSize(eng::Size(0.5f * bodyHeight, bodyHeight));
    buildShadow(bodyHeight);
    bodySkeleton->setPosition(getBoundingBox().size.width / 2.f, 0.f);
    buildHealthBar(bodyHeight);
    // Must come before measureDurations, which divides the animation lengths by the time scale in
    // force.
    bodySkeleton->setTimeScale(walkTimeScale);
    buildTextBubble(bodyHeight);

    // Kinds with a toggle interval start with the flag off, as copyKindValues left it, and flip it
    // on a timer; the others keep it on from the start.
    if (attackToggleInterval > 0.f)
        schedule([this](float) { toggleAttack(); }, attackToggleInterval, ATTACK_TOGGLE_KEY);
    else
        isContinueAttack = true;
    measureDurations();
    return true;
}

// Resets the state flags and fills health, too, so calling this on a living zombie would heal it
// and forget that its firing loop had started.
void ZombieLayer::copyKindValues(int kindValue) {
    const ZombieKindInfo& info = ZombieKindTable::get(kindValue);
    kind = info.kind;
    category = info.category;
    side = ZOMBIE_SIDE;
    isMoving = true;
    isFrozen = false;
    isRangeFiringStarted = false;
    hasReachedDestination = false;
    isInnocentDying = false;
    isContinueAttack = false;
    maxHealth = info.health;
    health = maxHealth;
    // Speed is per visible width, not per field width: crossing in 20 s on a 1000-wide screen is
    // 50 units a second, wherever the walk ends.
    speed = field().visibleWidth / info.crossingTime;
    meleeDamage = info.meleeDamage;
    rangedDamage = info.rangedDamage;
    // Innocents have no ranged attack, but their action timer runs on this same interval.
    attackInterval = info.rangedInterval;
    throwDelay = info.throwDelay;
    attackTimeScale = ATTACK_TIME_SCALE;
    walkTimeScale = info.walkTimeScale;
    meleeTimeScale = info.meleeTimeScale;
    skeletonScale = info.skeletonScale;
    aimsGunBone = info.aimsGunBone;
    attackToggleInterval = info.attackToggle;
}

void ZombieLayer::buildFigure(const ZombieKindInfo& info) {
    const std::string stem = info.skeleton;
    auto skeleton = FigureLighting::create(stem);
    // Blends from walk to attack over 0.4 s, so the change of pose does not jump.
    skeleton->setMix(WALK, ATTACK, 0.4f);
    skeleton->setAnimation(0, WALK, true);
    // The table's scale is relative to the screen: 0.005 at a visible height of 600 gives 0.005 x
    // 72 = 0.36.
    skeleton->setScale(skeletonScale * 0.12f * field().visibleHeight);
    // The figure a player must pick out on the road (the gallery measures it against it).
    skeleton->setNote("figure", stem);
    addChild(skeleton.get(), 1);
    bodySkeleton = skeleton.get();
}

// The shadow is a quarter of the body's height and sits at the middle of the layer's foot. Kinds
// without one still get the sprite, only hidden, so the shadow field is set for them as well.
void ZombieLayer::buildShadow(float bodyHeight) {
    char name[64];
    std::snprintf(name, sizeof name, "zombie_shadow_theme_%d.png", currentTheme());
    auto sprite = eng::Sprite::create(name);
    const float imageHeight = sprite->getContentSize().height;
    if (imageHeight > 0.f) sprite->setScale(0.25f * bodyHeight / imageHeight);
    sprite->setPosition(0.25f * bodyHeight, 0.f);
    sprite->setVisible(ZombieKindTable::get(kind).hasShadow);
    // Child layers from back to front: shadow 0, body 1, health bar 2, text bubble 3, frozen
    // picture 5.
    addChild(sprite.get(), 0);
    shadow = sprite.get();
}

// If the bar cannot be made the zombie goes on without one; decreaseZombieHealth checks for it
// before use.
void ZombieLayer::buildHealthBar(float bodyHeight) {
    auto bar = CustomProgressTimer::create("healthbar_bg.png", "zombie_healthbar.png", 0.f, 100.f);
    if (!bar) return;
    bar->setScale(0.6f);
    bar->setAnchorPoint(eng::Vec2(0.f, 0.f));
    bar->setType(eng::ProgressTimer::Type::Bar);
    // With the midpoint at the left edge and change along x only, the bar empties from right to
    // left.
    bar->setMidpoint(eng::Vec2(0.f, 0.5f));
    bar->setBarChangeRate(eng::Vec2(1.f, 0.f));
    bar->setPercentage(100.f);
    bar->setPosition(0.f, bodyHeight + 0.005f * field().visibleHeight);
    // The enemy's red bar would mark one the player must not shoot as a target.
    bar->setVisible(ZombieKindTable::get(kind).killPenalty == 0);
    addChild(bar.get(), 2);
    healthBar = bar.get();
}

void ZombieLayer::buildTextBubble(float bodyHeight) {
    auto text = eng::SkeletonAnimation::createWithFile(std::string(TEXT_SKELETON) + ".json",
                                                       std::string(TEXT_SKELETON) + ".atlas", 1.f);
    // Amounts to 0.12 divided by the kind's body height, so taller zombies get a smaller scale:
    // 0.48 for a body of 0.25 and about 0.86 for one of 0.14.
    text->setScale(0.12f * field().visibleHeight / bodyHeight);
    text->setPosition(-0.3f * getContentSize().width, 1.2f * bodyHeight);
    text->setVisible(false);
    addChild(text.get(), 3);
    textSkeleton = text.get();
}

void ZombieLayer::measureDurations() {
    hitDuration = durationOf(bodySkeleton, HIT, 0.3f);
    deathDuration = durationOf(bodySkeleton, DEATH, 0.7f);
    attackDuration = durationOf(bodySkeleton, ATTACK, 0.5f);
}

bool ZombieLayer::isFlyer() const { return category == ZombieKindTable::FLYER; }

// The x at which the walk ends, in the parent's space. On a 1000-wide screen helicopters stop at
// 640, mid-field kinds at 320, and the rest leave the screen at -150.
float ZombieLayer::getDestinationX() const {
    const Field f = field();
    switch (ZombieKindTable::get(kind).walkEnd) {
    case WalkEnd::BackOfField: return 0.8f * f.width();
    case WalkEnd::MidField: return 0.4f * f.width();
    case WalkEnd::PastTheHero: break;
    }
    return -0.15f * f.visibleWidth;
}

void ZombieLayer::moveZombieTowardsDestination() {
    if (getActionByTag(WALK_ACTION_TAG)) return;
    isMoving = true;
    const eng::Vec2 destination(getDestinationX(), getPositionY());
    const float distance = std::max(0.f, getPositionX() - destination.x);
    // A speed of zero or less gives a duration of 0, not a division by zero.
    const float seconds = speed > 0.f ? distance / speed : 0.f;
    // A zombie already past its stop point stays where it is.
    const eng::Vec2 end = distance > 0.f ? destination : getPosition();
    // The arrival flag is set only when the walk runs to its end; a walk that is stopped leaves it
    // unset. A zombie already past its stop point gets a walk of no length and so still counts as
    // arrived.
    auto walk = eng::Sequence::create({eng::MoveTo::create(seconds, end).get(),
                                       eng::CallFunc::create([this] { hasReachedDestination = true; }).get()});
    walk->setTag(WALK_ACTION_TAG);
    runAction(walk.get());
}

// After arrival the flag is set on and stays on; before that, each tick flips it.
void ZombieLayer::toggleAttack() {
    isContinueAttack = hasReachedDestination ? true : !isContinueAttack;
}

// Returns the health left, never below 0. Negative damage counts as 0, and damage equal to the
// health kills: 30 against 30 takes the second branch. A bandit at 150 hit for 30 keeps 120, and
// its bar shows 80 percent.
int ZombieLayer::decreaseZombieHealth(int damage) {
    damage = std::max(0, damage);
    // A spark on the body says the shot struck home.
    const float h = getContentSize().height;
    if (damage > 0) ShotEffects::hitSpark(this, eng::Vec2(0.25f * h, 0.6f * h), HIT_SPARK_SIZE * h);
    if (damage < health) {
        // About one hit in three that the zombie survives brings up a text bubble, unless one is
        // already showing.
        const int r = static_cast<int>(Common::getRandomNumber(1, 101));
        if (r % 3 == 0 && textSkeleton && !textSkeleton->isVisible()) playTxtAnimation();
        health -= damage;
    } else {
        health = 0;
    }
    if (healthBar && maxHealth > 0)
        healthBar->setPercentage(static_cast<float>(health) * 100.f / static_cast<float>(maxHealth));
    return health;
}

void ZombieLayer::playTxtAnimation() {
    if (!textSkeleton) return;
    const int bubble = static_cast<int>(Common::getRandomNumber(1, 10));
    const float tilt = Common::getRandomNumber(-10, 10);
    // Drops the delayed hide of an earlier bubble, which would otherwise cut the new one short.
    textSkeleton->stopAllActions();
    textSkeleton->setVisible(true);
    textSkeleton->setAnimation(0, std::to_string(bubble), false);
    textSkeleton->setRotation(tilt);
    textSkeleton->runAction(eng::Sequence::create({eng::DelayTime::create(TEXT_BUBBLE_SECONDS).get(),
                                                   eng::Hide::create().get()})
                                .get());
}

void ZombieLayer::setZombieWalkAniamtion() {
    // While frozen the request is ignored, so the ice animation is not replaced; thaw clears the
    // flag before it calls this.
    if (isFrozen || !bodySkeleton) return;
    bodySkeleton->setToSetupPose();
    bodySkeleton->setAnimation(0, isMoving ? WALK : ATTACK, true);
}

// Besides stopping the action, stopping the walk tag clears isMoving, which makes
// setZombieWalkAniamtion choose the attack pose. The throw in startRangeFireSkeletonAnimation
// carries the same tag, so this cancels a pending throw too.
void ZombieLayer::stopActionByTag(int tag) {
    eng::Node::stopActionByTag(tag);
    if (tag == WALK_ACTION_TAG) isMoving = false;
}

// On a frozen zombie this leaves the zombie's own actions and its body held and resumes only the
// other children, so a general resume does not thaw it.
void ZombieLayer::resumeSchedulerAndActions() {
    if (!isFrozen) eng::Node::resume();
    // Copy: resuming may run nothing now, but keep the walk safe from changes to the list.
    const std::vector<eng::RefPtr<eng::Node>> children = getChildren();
    for (const auto& child : children) {
        if (isFrozen && child.get() == bodySkeleton) continue;
        child->resumeTree();
    }
}

void ZombieLayer::startRangeFiring(eng::Node* target, ZombieCallback callback) {
    (void)target;
    // One loop per zombie: later calls are ignored. A kind with no ranged damage, such as the
    // bulldozer, starts none even though its category is shooter.
    if (rangedDamage <= 0 || isRangeFiringStarted) return;
    auto fire = eng::CallFunc::create([this, callback] {
        if (callback) callback(this);
    });
    // The delay comes first, so the first callback arrives one full interval after the start.
    auto loop = eng::RepeatForever::create(
        eng::Sequence::create({eng::DelayTime::create(attackInterval).get(), fire.get()}).get());
    loop->setTag(RANGED_ACTION_TAG);
    runAction(loop.get());
    isRangeFiringStarted = true;
}

// Does not test rangedDamage, which is 0 for innocents. It shares its tag with the firing loop, so
// either kind of loop is replaced here.
void ZombieLayer::innocentZombiesAttackMethodCall(eng::Node* target, ZombieCallback callback) {
    (void)target;
    // One timer per zombie: a second call replaces the first.
    eng::Node::stopActionByTag(RANGED_ACTION_TAG);
    auto act = eng::CallFunc::create([this, callback] {
        if (callback) callback(this);
    });
    auto loop = eng::RepeatForever::create(
        eng::Sequence::create({eng::DelayTime::create(attackInterval).get(), act.get()}).get());
    loop->setTag(RANGED_ACTION_TAG);
    runAction(loop.get());
}

// Flyers fire only once they hover at their stop point. The others may fire from the left half of
// the field, so a mid-field kind (stop at 0.4 of the width) can open fire at 0.5, before its walk
// is over. A zombie still hidden never fires.
bool ZombieLayer::mayFireNow() const {
    if (!isVisible()) return false;
    if (isFlyer()) return hasReachedDestination;
    return getPositionX() < 0.5f * field().width();
}

void ZombieLayer::startRangeFireSkeletonAnimation(eng::Node* battle) {
    if (!mayFireNow()) return;
    // Ends the walk and also any earlier throw still waiting; that throw's hidden shot is then
    // taken away by its own timer.
    stopActionByTag(WALK_ACTION_TAG);
    eng::Node* target = BattleActorHost::firstFriendlyUnitInRow(battle, this, row);
    eng::Node* parent = getParent();
    if (!target || !parent || !target->getParent()) return;
    const ZombieKindInfo& info = ZombieKindTable::get(kind);
    if (!info.projectileImage) return;

    WeaponLayer* projectile = makeProjectile(parent);
    if (!projectile) return;
    // The shot is a child of the zombie's parent, so the target's box is converted to that space.
    // Shots fly leftwards, so aiming at the left edge carries them across the whole target before
    // they land.
    const eng::Rect box = Common::getBoundingBoxToNodeSpace(target->getParent(), target, parent);
    const eng::Vec2 aim(box.getMinX(), box.getMidY());

    // The pose is reset before the gun is turned, or the reset would undo the aim.
    bodySkeleton->setToSetupPose();
    bodySkeleton->setAnimation(0, ATTACK, false);
    bodySkeleton->setTimeScale(attackTimeScale);
    aimProjectile(projectile, aim);

    // The action holds a reference, so a shot that leaves its parent during the wind-up still
    // exists when createAndThrowWeapon checks it.
    eng::RefPtr<WeaponLayer> keep(projectile);
    // The attack animation runs at attackTimeScale, so the delay is divided by it to keep the
    // release on the same moment of the animation.
    auto throwLater = eng::Sequence::create(
        {eng::DelayTime::create(throwDelay / attackTimeScale).get(),
         eng::CallFunc::create([this, aim, keep] { createAndThrowWeapon(aim, keep.get()); }).get()});
    // With the walk tag, the throw blocks moveZombieTowardsDestination until it is done.
    throwLater->setTag(WALK_ACTION_TAG);
    runAction(throwLater.get());
}

// Returns a hidden shot at the muzzle, already in the parent and in the flight list, or null if it
// could not be created. The caller must aim and throw it; otherwise its timer removes it.
WeaponLayer* ZombieLayer::makeProjectile(eng::Node* parent) {
    const ZombieKindInfo& info = ZombieKindTable::get(kind);
    auto projectile = WeaponLayer::create(info.projectileImage, WeaponLayer::ZOMBIE_SIDE, kind,
                                          rangedDamage, row);
    if (!projectile) return nullptr;
    const float width = projectile->getContentSize().width;
    // Sized in columns: 0.3 on a 1000-wide screen makes the picture 25.6 units wide, whatever the
    // size of the image.
    if (width > 0.f) projectile->setScale(info.projectileWidth * field().columnWidth() / width);
    const eng::Vec2 base = getNodeToParentTransform().apply(bodySkeleton->getPosition());
    const eng::Size size = getBoundingBox().size;
    // Offsets run left and up from the body's foot point. The cannon man at a visible height of
    // 600 has a box of 78 x 156, so its muzzle is 62.4 to the left and about 129.5 up.
    projectile->setPosition(base.x - info.muzzleX * size.width, base.y + info.muzzleY * size.height);
    projectile->setWeaponTypeOfAttack(aimsGunBone ? 1 : 0);
    projectile->setVisible(false);
    // Zombies shoot leftwards: the picture is mirrored.
    projectile->setScaleX(-projectile->getScaleX());
    parent->addChild(projectile.get());
    WeaponLayer::addToFlightList(projectile.get());
    armUnthrownTimer(projectile.get());
    // Remembered until the throw, so that freeze and thaw can stop and restart the shot's removal
    // timer.
    pendingShot_ = projectile;
    return projectile.get();
}

// Removes an earlier timer first, so thaw can call this again for the same shot without leaving
// two running.
void ZombieLayer::armUnthrownTimer(WeaponLayer* projectile) {
    // Should the throw never come (the zombie stopped or died first), the hidden shot must not
    // stay behind where it could still hit the hero. A freeze holds this timer with the throw.
    projectile->stopActionByTag(UNTHROWN_TIMER_TAG);
    auto timer = eng::Sequence::create({eng::DelayTime::create(throwDelay / attackTimeScale + UNTHROWN_GRACE).get(),
                                        eng::CallFuncN::create([](eng::Node* node) {
                                            // A visible shot has been thrown, and its own flight
                                            // action will land it; only one still hidden is
                                            // removed here.
                                            if (!node->isVisible()) WeaponLayer::land(static_cast<WeaponLayer*>(node));
                                        }).get()});
    timer->setTag(UNTHROWN_TIMER_TAG);
    projectile->runAction(timer.get());
}

// Turns the muzzle position about the middle of the zombie's foot line and gives the picture, and
// the gun bone where there is one, the same angle, so shot and barrel stay in line.
void ZombieLayer::aimProjectile(WeaponLayer* projectile, const eng::Vec2& target) {
    const float angle = Common::findAngleToRotate(target, getPosition());
    const eng::Vec2 pivot(getPositionX() + getBoundingBox().size.width / 2.f, getPositionY());
    projectile->setPosition(rotatePointAbout(projectile->getPosition(), pivot, angle));
    projectile->setRotation(-angle);
    if (aimsGunBone)
        if (eng::Bone* gun = bodySkeleton->findBone(GUN_BONE)) gun->rotation = -angle;
}

void ZombieLayer::createAndThrowWeapon(const eng::Vec2& target, WeaponLayer* projectile) {
    // Compared first, since a newer shot may have taken the place; only this shot's own entry is
    // cleared.
    if (pendingShot_.get() == projectile) pendingShot_ = nullptr;
    // A projectile that already hit something while it waited has nothing left to throw.
    if (!projectile || !projectile->getParent()) {
        // The attack's time scale must be undone here as well, or the next walk animation would
        // play at attack speed.
        if (bodySkeleton) bodySkeleton->setTimeScale(walkTimeScale);
        return;
    }
    Common::playEffectSound(ZombieKindTable::get(kind).attackSound);
    projectile->setVisible(true);
    // Flight speed is four field widths a second whatever the distance: 400 units on an 800-wide
    // field take 0.125 s.
    const float seconds = projectile->getPosition().distance(target) / (4.f * field().width());
    eng::RefPtr<eng::FiniteTimeAction> flight;
    // The arc's height grows with the flight time: 0.125 s at a visible height of 600 rises 45
    // units.
    if (ZombieKindTable::get(kind).lobbedShot)
        flight = eng::JumpTo::create(seconds, target, 0.6f * field().visibleHeight * seconds, 1);
    else
        flight = eng::MoveTo::create(seconds, target);
    // The landing must not need the zombie: it may be gone before its shot arrives.
    projectile->runAction(
        eng::Sequence::create({flight.get(), eng::CallFuncN::create([](eng::Node* node) {
                                   WeaponLayer::land(static_cast<WeaponLayer*>(node));
                               }).get()})
            .get());
    bodySkeleton->setTimeScale(walkTimeScale);
}

void ZombieLayer::rangedWeaponReachedDestination(WeaponLayer* projectile) {
    WeaponLayer::land(projectile);
}

// Freezing takes one of two forms. Kinds with a frozen picture have the body made transparent and
// a sprite put in its place; the others play their ice animation inside a crust. Both end with the
// zombie's own actions paused, walk and throw included.
void ZombieLayer::freeze() {
    isFrozen = true;
    // The throw waits with the zombie (its action is paused below); so does the shot's timer,
    // or the shot would be taken away before the thaw lets the throw come.
    if (pendingShot_ && pendingShot_->getParent() && !pendingShot_->isVisible())
        pendingShot_->stopActionByTag(UNTHROWN_TIMER_TAG);
    if (ZombieKindTable::get(kind).freezesAsPicture) {
        Common::pauseActionAndScheduler(this);
        if (bodySkeleton) bodySkeleton->setOpacity(0);
        auto ice = eng::Sprite::create(std::string("freeze_") + ZombieKindTable::get(kind).skeleton + ".png");
        // Scaled to the body's height; the lower bound of 1 avoids dividing by zero when the image
        // has no height.
        ice->setScale(getContentSize().height / std::max(1.f, ice->getContentSize().height));
        ice->setAnchorPoint(eng::Vec2(0.5f, 0.1f));
        if (bodySkeleton) ice->setPosition(bodySkeleton->getPosition());
        // The frozen picture stands in for the figure while the body is hidden.
        ice->setNote("figure", "ice");
        addChild(ice.get(), 5);
        freezeSprite = ice.get();
        return;
    }
    if (bodySkeleton) bodySkeleton->setAnimation(0, "ice", true);
    // The blue tint alone reads as a shadow; a shell of ice reads as frozen.
    // As wide as the figure itself (a scorpion is long, a bandit narrow), from its skeleton.
    const eng::Size box = getContentSize();
    const eng::Size figure = ShotEffects::figureSize(ZombieKindTable::get(kind).skeleton);
    const float scale = bodySkeleton ? bodySkeleton->getScale() : 0.f;
    // If the figure's size or the scale is unknown, the crust is 1.3 times the layer's width
    // instead: 97.5 for a box 75 wide.
    const float width = figure.width > 0.f && scale > 0.f ? 1.1f * figure.width * scale : 1.3f * box.width;
    iceCrust = ShotEffects::iceCrust(this, eng::Vec2(bodySkeleton ? bodySkeleton->getPositionX() : 0.5f * box.width, 0.f),
                                     eng::Size(width, 1.05f * box.height));
    pause();
}

namespace {
// Works down through all levels but leaves out the node it is given, which thaw has already
// resumed.
void resumeDescendants(eng::Node* node) {
    for (const auto& child : node->getChildren()) {
        child->resume();
        resumeDescendants(child.get());
    }
}
}  // namespace

void ZombieLayer::thaw(bool stillFighting) {
    // Must be cleared first: resumeSchedulerAndActions and setZombieWalkAniamtion both hold back
    // while it is set.
    isFrozen = false;
    // The throw goes on from where the freeze held it; the shot's timer starts again (a whole
    // wind-up long), so it is still there for the throw, and taken away if none comes.
    if (pendingShot_ && pendingShot_->getParent() && !pendingShot_->isVisible()) armUnthrownTimer(pendingShot_.get());
    if (ZombieKindTable::get(kind).freezesAsPicture) {
        if (freezeSprite) {
            freezeSprite->removeFromParent();
            freezeSprite = nullptr;
        }
        // The body was only made transparent and its animation never replaced, so this branch
        // returns without choosing a new one.
        if (bodySkeleton) bodySkeleton->setOpacity(255);
        resumeSchedulerAndActions();
        resumeDescendants(this);
        return;
    }
    if (iceCrust) {
        iceCrust->removeFromParent();
        iceCrust = nullptr;
    }
    resumeSchedulerAndActions();
    // A zombie that died frozen only finishes its end.
    if (stillFighting) setZombieWalkAniamtion();
}

// Columns count from 0 at the field's left edge. The cast cuts towards zero, so x = 808.5 with
// columns of 85.33 gives 9, and x = -50 still gives 0.
int ZombieLayer::getCurrentColumnNum() const {
    return static_cast<int>(getPositionX() / field().columnWidth());
}
