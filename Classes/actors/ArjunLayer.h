#pragma once
// The player's commando at the left of the battle field: shows the chosen hero with the
// weapon in hand, turns the gun to the tapped point, fires and carries a health bar. Its user
// object is the battle layer, told of every shot and of where a lobbed shot lands.
#include <string>

#include "eng/ColorLayer.h"
#include "eng/Skeleton.h"

class BattleActorHost;
class CustomProgressTimer;
class WeaponLayer;

class ArjunLayer : public eng::ColorLayer {
public:
    static constexpr const char* GUN_BONE = "top_wrapper";
    static constexpr float RELEASE_DELAY = 0.2f;
    static constexpr float RELOAD_SOUND_DELAY = 0.2f;
    static constexpr float MUZZLE_FLASH_SIZE = 0.45f;  // of the hero's width
    static constexpr int PROJECTILE_Z_ORDER = 13;
    static constexpr int HEALTH_PACK = 200;

    static eng::RefPtr<ArjunLayer> create();
    // Reads the hero from "selected_hero" and builds it with weapon 1.
    bool init() override;

    // Returns the remaining health (never below 0).
    virtual int decreaseHealth(int damage);
    // Releases the shot's projectiles towards the tap point into the layer.
    virtual void makeAndMoveRangedWeaponForHero(const eng::Vec2& tapPoint, eng::Node* layer);

    // One shot towards the tap point (world coordinates); nothing during the fire pause.
    void startFireSkeletonAnimation(const eng::Vec2& tapPoint, eng::Node* layer);
    void changeWeapon(int weapon);
    // Heals at most to maxHealth; returns the health.
    int increaseHealth(int amount);
    void enableFire();
    void reloadSoundEffect();
    void rangedWeaponReachedDestination(WeaponLayer* projectile);
    // One projectile from start towards aim, turned by spread degrees about start.
    void fireArrowInGivenDirection(float angle, float spread, const eng::Vec2& start,
                                   const eng::Vec2& aim, eng::Node* layer);
    // Degrees from one point to another, as Common::findAngleToRotate.
    static float findAngleToRotate(const eng::Vec2& from, const eng::Vec2& to);
    // Seconds of the fire pause for the current hero and weapon.
    float getFirePause() const;
    // The battle it fights in, told about its shots: a plain pointer, as the battle holds the
    // hero as a child. The battle sets it when it builds the hero and clears it on leaving.
    void setBattleHost(BattleActorHost* host) { battleHost_ = host; }
    // Also forgets the battle: it is no longer in one.
    void cleanup() override;

    int heroType = 101;
    int maxHealth = 0;
    int health = 0;
    int weapon = 1;
    int defaultWeapon = 1;
    bool isFireEnabled = true;
    float sizeUnit = 0.f;
    std::string standAnimation;
    std::string attackAnimation;
    eng::SkeletonAnimation* bodySkeleton = nullptr;
    CustomProgressTimer* healthBar = nullptr;

private:
    BattleActorHost* battleHost_ = nullptr;

    void buildAnimationNames();
    void updateHealthBar();
    eng::Vec2 aimPointFor(const eng::Vec2& from, const eng::Vec2& tap) const;
};
