#pragma once
// One zombie of the battle: its figure, shadow, health bar and text bubble, its walk along a
// row, its ranged attack, its health, and how it freezes and thaws. The battle creates it by
// kind and row and decides melee contact, hits, when it freezes, and death.
#include <functional>
#include <string>
#include <vector>

#include "eng/ColorLayer.h"
#include "eng/Skeleton.h"
#include "eng/Sprite.h"

class CustomProgressTimer;
class WeaponLayer;
struct ZombieKindInfo;

class ZombieLayer;
// A timer call-back of the battle that receives the zombie.
using ZombieCallback = std::function<void(ZombieLayer*)>;

class ZombieLayer : public eng::ColorLayer {
public:
    using eng::ColorLayer::init;
    // Action tags: the walk and the delayed throw; the battle's melee loop; the repeating
    // ranged attack or innocent action.
    static constexpr int WALK_ACTION_TAG = 210;
    static constexpr int MELEE_ACTION_TAG = 211;
    static constexpr int RANGED_ACTION_TAG = 212;
    static constexpr int ZOMBIE_SIDE = 2;
    static constexpr float ATTACK_TIME_SCALE = 1.f;
    static constexpr float TEXT_BUBBLE_SECONDS = 0.6f;
    static constexpr float HIT_SPARK_SIZE = 0.6f;  // of the body's height
    static constexpr const char* TEXT_SKELETON = "skeleton_textanimation";
    static constexpr const char* GUN_BONE = "top_wrapper";

    static eng::RefPtr<ZombieLayer> create(int kind, int row);
    // An unknown kind builds kind 1.
    virtual bool init(int kind, int row);

    // Starts or restarts the walk; nothing while a walk or a throw is pending.
    virtual void moveZombieTowardsDestination();
    // Applies damage and returns the remaining health (never below 0).
    virtual int decreaseZombieHealth(int damage);
    // Resumes after a pause without undoing a freeze.
    virtual void resumeSchedulerAndActions();
    // A frozen zombie stays frozen when the battle around it resumes.
    void resumeTree() override { resumeSchedulerAndActions(); }

    // Every attackInterval seconds runs the callback with this zombie (tag 212), once only,
    // and only for kinds with ranged damage. target is the battle.
    void startRangeFiring(eng::Node* target, ZombieCallback callback);
    // One ranged attack at the target the battle names.
    void startRangeFireSkeletonAnimation(eng::Node* battle);
    // Every attackInterval seconds runs the callback with this zombie (tag 212).
    void innocentZombiesAttackMethodCall(eng::Node* target, ZombieCallback callback);
    // Unless frozen: from the set-up pose, loops "walk" while moving, else "attack".
    void setZombieWalkAniamtion();
    // Ice: an "ice" animation and a pause, or for some kinds a frozen picture over a paused
    // figure (the kind table says which).
    void freeze();
    // Undoes freeze(); one still fighting walks or attacks again, one that died only ends.
    void thaw(bool stillFighting);
    // Stops the action with the tag; 210 also clears isMoving.
    void stopActionByTag(int tag);
    // Shows a random text bubble for 0.6 s.
    void playTxtAnimation();
    // The delayed part of a ranged attack: the projectile leaves for the target point.
    void createAndThrowWeapon(const eng::Vec2& target, WeaponLayer* projectile);
    void rangedWeaponReachedDestination(WeaponLayer* projectile);

    int getZombieType() const { return kind; }
    int getRowNum() const { return row; }
    bool getZombieMovingFlag() const { return isMoving; }
    // x divided by the column width, truncated.
    int getCurrentColumnNum() const;
    // Where the walk of this kind ends, in the battle grid layer's x.
    float getDestinationX() const;
    bool isFlyer() const;

    int kind = 1;
    int category = 100;
    int side = ZOMBIE_SIDE;
    int maxHealth = 0;
    int health = 0;
    int row = 0;
    // Projectiles now overlapping the zombie; hit resolution keeps it so a shot hits once.
    std::vector<eng::RefPtr<WeaponLayer>> hitWeapons;
    float speed = 0.f;
    bool isMoving = true;
    bool isFrozen = false;
    eng::Sprite* freezeSprite = nullptr;
    eng::Sprite* iceCrust = nullptr;  // the shell of ice over a frozen figure that keeps its skeleton
    bool isRangeFiringStarted = false;
    int meleeDamage = 0;
    int rangedDamage = 0;
    float attackInterval = 1.f;
    float throwDelay = 0.f;
    float attackTimeScale = ATTACK_TIME_SCALE;
    float walkTimeScale = 1.f;
    float meleeTimeScale = 1.f;
    float skeletonScale = 1.f;
    bool aimsGunBone = false;
    float attackToggleInterval = 0.f;
    bool isContinueAttack = false;
    bool hasReachedDestination = false;
    bool isInnocentDying = false;
    eng::SkeletonAnimation* bodySkeleton = nullptr;
    eng::SkeletonAnimation* textSkeleton = nullptr;
    CustomProgressTimer* healthBar = nullptr;
    eng::Sprite* shadow = nullptr;
    float hitDuration = 0.3f;
    float deathDuration = 0.7f;
    float attackDuration = 0.5f;

private:
    void copyKindValues(int kind);
    void buildFigure(const ZombieKindInfo& info);
    void buildShadow(float bodyHeight);
    void buildHealthBar(float bodyHeight);
    void buildTextBubble(float bodyHeight);
    void measureDurations();
    void toggleAttack();
    bool mayFireNow() const;
    WeaponLayer* makeProjectile(eng::Node* parent);
    void aimProjectile(WeaponLayer* projectile, const eng::Vec2& target);
    // The timer that takes the hidden shot away should the throw never come.
    void armUnthrownTimer(WeaponLayer* projectile);
    void hideTextBubble();

    // The shot being wound up (hidden until the throw), kept so that a freeze pauses its
    // timer with the throw and the thaw starts it again.
    eng::RefPtr<WeaponLayer> pendingShot_;
};
