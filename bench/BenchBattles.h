#pragma once
// The battles the benchmarks time: a stressed battle on the real battle layer (zombies that
// walk in and are killed, the hero's projectiles in flight, gore thrown on every hit and kept
// topped up) and level 1 played by a scripted thumb. Both run headless on the bench boot.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "actors/ArjunLayer.h"
#include "actors/ZombieKindTable.h"
#include "actors/ZombieLayer.h"
#include "app/AppDelegate.h"
#include "battle/GamePlayGridLayer.h"
#include "battle/_GamePlayLayer.h"
#include "common/Common.h"
#include "common/ProfileKeys.h"
#include "BenchBoot.h"
#include "eng/Engine.h"

namespace bench {

constexpr float kFrame = 1.f / 60.f;

// Medians and p90 of per-frame times, in milliseconds.
struct FrameTimes {
    std::vector<double> ms;
    void add(double value) { ms.push_back(value); }
    double at(double fraction) {
        if (ms.empty()) return 0.0;
        std::sort(ms.begin(), ms.end());
        return ms[std::min(ms.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(ms.size())))];
    }
};

inline void setBattleFlags() {
    AppDelegate::createUserDefaultValues();
    auto& profile = eng::Settings::getInstance();
    for (const char* flag : {ProfileKeys::IS_DEMO_ZOMBIE_TAP, ProfileKeys::IS_DEMO_ZOMBIE_TAP_SECOND,
                             ProfileKeys::IS_COLLECT_GOLD_COIN, ProfileKeys::IS_POWER_UP_SHOWN,
                             ProfileKeys::IS_DEMO_START, ProfileKeys::IS_GOLD_COIN_BAG_COLLECTED})
        profile.setBoolForKey(flag, true);
    profile.setBoolForKey(ProfileKeys::IS_TUTORIAL_ON, false);
    profile.setIntegerForKey(ProfileKeys::IS_DAY_OR_NIGHT, 1);
}

inline _GamePlayLayer* battleOf(eng::Scene* scene) {
    return scene ? dynamic_cast<_GamePlayLayer*>(scene->getChildByTag(Common::BATTLE_LAYER_TAG)) : nullptr;
}

// A battle of the city on a level without a script, so the crowd the bench keeps up is all
// there is, on the city's own ground and shadows.
class StressBattle {
public:
    // Walkers only: shooters would add projectiles of their own as the run goes on.
    static constexpr const char* WALKERS[] = {"scorpionZombie", "banditZombie", "guitarZombie",
                                              "womanWithBottleZombie", "chainGiantZombie", "polarBearZombie",
                                              "golemZombie"};
    static constexpr int ROWS = 7;
    static constexpr int CROSSING_EVERY = 6;

    StressBattle(int zombies, int projectiles, int gore) : zombies_(zombies), projectiles_(projectiles), gore_(gore) {
        bootBenchEngine(3);
        setBattleFlags();
        auto& profile = eng::Settings::getInstance();
        profile.setIntegerForKey(ProfileKeys::CURRENT_SELECTED_THEME, 1);
        profile.setIntegerForKey(ProfileKeys::SELECTED_LEVEL, 9);
        eng::Director& d = eng::Director::getInstance();
        scene_ = _GamePlayLayer::scene();
        d.runWithScene(scene_.get());
        for (int i = 0; i < 610; ++i) d.mainLoop(kFrame);
        battle_ = battleOf(scene_.get());
        grid_ = battle_->getGridLayer();
        field_ = grid_->getContentSize();
        // The first crowd spread over the right two thirds of the field, walking.
        for (int i = 0; i < zombies_; ++i) {
            ZombieLayer* zombie = battle_->createZombie(WALKERS[i % std::size(WALKERS)], i % ROWS);
            zombie->stopActionByTag(ZombieLayer::WALK_ACTION_TAG);
            zombie->setPositionX((0.35f + 0.65f * static_cast<float>(i % 97) / 97.f) * field_.width);
            zombie->moveZombieTowardsDestination();
        }
        for (int i = 0; i < zombies_; ++i) battle_->addZombieToZombiesArray();
        crowdTop_ = 0.f;
        for (const auto& z : battle_->getActiveZombies()) crowdTop_ = std::max(crowdTop_, z->getBoundingBox().getMaxY());
        // The first volley spread along the way, later ones leave from the hero's side.
        for (int i = 0; i < projectiles_; ++i) fire(0.05f + 0.5f * static_cast<float>(i % 50) / 50.f);
        topUp();
        d.mainLoop(kFrame);
    }
    ~StressBattle() {
        eng::Director::getInstance().reset();
        scene_.reset();
        Common::arrayOfWeapon.reset();
        eng::resetLogSink();
    }

    // One battle frame with the crowd, the volley and the gore kept at their sizes.
    void frame() {
        topUp();
        eng::Director::getInstance().mainLoop(kFrame);
    }

    int goreCount() const { return battle_->getWorld()->GetBodyCount() - 1; }
    std::size_t zombieCount() const { return battle_->getActiveZombies().size() + battle_->getPendingZombies().size(); }
    std::size_t projectileCount() const { return Common::arrayOfWeapon->size(); }
    int kills() const { return battle_->getZombiesKilled(); }
    _GamePlayLayer* battle() const { return battle_; }

private:
    void topUp() {
        if (ArjunLayer* hero = battle_->getHero()) hero->health = 1 << 30;  // the crowd never wins
        for (std::size_t n = zombieCount(); n < static_cast<std::size_t>(zombies_); ++n)
            battle_->createZombie(WALKERS[next_ % std::size(WALKERS)], next_ % ROWS), ++next_;
        bool crossing = ++frames_ % CROSSING_EVERY == 0;
        for (std::size_t n = projectileCount(); n < static_cast<std::size_t>(projectiles_); ++n) {
            fire(0.02f, crossing);
            crossing = false;
        }
        while (goreCount() < gore_) {
            const float x = 0.3f * 1136.f + static_cast<float>(goreCount() % 17) * 30.f;
            battle_->addSpriteWithBody(0, eng::Vec2(x, 0.5f * 640.f), std::min(10, gore_ - goreCount()));
        }
    }
    // A shot from the fraction x of the field to past its right edge, either across the crowd's
    // rows (it hits) or over the crowd, where it still goes through the hit pass but meets
    // nobody. Only one shot every CROSSING_EVERY frames crosses: hitting with all of them
    // would throw thousands of gore pieces (every hit throws one to three, a kill ten), which
    // is not the scene being measured.
    void fire(float fromX, bool crossing = false) {
        ArjunLayer* hero = battle_->getHero();
        const float low = crossing ? 0.05f * field_.height : crowdTop_ + 0.15f * field_.height;
        const float high = crossing ? crowdTop_ : crowdTop_ + 0.45f * field_.height;
        const float y = low + (high - low) * static_cast<float>(shot_ % 25) / 25.f;
        ++shot_;
        const eng::Vec2 start(fromX * field_.width, y), aim(1.05f * field_.width, y);
        hero->fireArrowInGivenDirection(0.f, 0.f, start, aim, grid_);
    }

    int zombies_, projectiles_, gore_;
    int next_ = 0, shot_ = 0, frames_ = 0;
    eng::RefPtr<eng::Scene> scene_;
    _GamePlayLayer* battle_ = nullptr;
    GamePlayGridLayer* grid_ = nullptr;
    eng::Size field_;
    float crowdTop_ = 0.f;
};

// Level 1 played by a thumb that taps the zombie nearest the hero every 0.3 s (never the girl,
// whose death loses the battle, nor a zombie still hidden) and collects the coin bag once the
// battle is won.
class LevelOneRun {
public:
    static constexpr double TAP_INTERVAL = 0.3;

    LevelOneRun() {
        bootBenchEngine(11);
        setBattleFlags();
        auto& profile = eng::Settings::getInstance();
        profile.setIntegerForKey(ProfileKeys::CURRENT_SELECTED_THEME, 1);
        profile.setIntegerForKey(ProfileKeys::SELECTED_LEVEL, 1);
        // What the armoury's first visit leaves a new player with: the M15 and its first pack.
        profile.setStringForKey(ProfileKeys::UNLOCKED_WEAPONS, "1,2");
        profile.setStringForKey(ProfileKeys::SELECTED_WEAPONS, "1,2");
        profile.setIntegerForKey(ProfileKeys::weaponAmmoCount(2), 100);
        scene_ = _GamePlayLayer::scene();
        eng::Director::getInstance().runWithScene(scene_.get());
    }
    ~LevelOneRun() {
        eng::Director::getInstance().reset();
        scene_.reset();
        Common::arrayOfWeapon.reset();
    }

    // One frame and the thumb; false once the battle is over (won with its popup, or lost).
    bool frame() {
        eng::Director::getInstance().mainLoop(kFrame);
        gameSeconds_ += kFrame;
        _GamePlayLayer* battle = battleOf(scene_.get());
        if (!battle || _GamePlayLayer::isBattleLost()) return false;
        for (const auto& child : battle->getChildren())
            if (child->getClassName() == "NewHumanUnlockPopUpLayer") {
                won_ = true;
                return false;
            }
        if (!sawZombie_) sawZombie_ = !battle->getActiveZombies().empty() || !battle->getPendingZombies().empty();
        sinceTap_ += kFrame;
        if (sinceTap_ >= TAP_INTERVAL) {
            sinceTap_ = 0.0;
            playOneTap(battle);
        }
        return true;
    }
    bool sawZombie() const { return sawZombie_; }
    bool won() const { return won_; }
    double gameSeconds() const { return gameSeconds_; }

private:
    static void tap(eng::Vec2 at) {
        static int id = 1;
        auto& touches = eng::Director::getInstance().getTouchDispatcher();
        touches.touchBegan(id, at);
        touches.touchEnded(id, at);
        ++id;
    }
    static void playOneTap(_GamePlayLayer* battle) {
        GamePlayGridLayer* grid = battle->getGridLayer();
        if (!grid) return;
        if (battle->isWon()) {
            for (const auto& child : battle->getChildren())
                if (child->getLocalZOrder() == 9000 && !child->getChildren().empty())
                    tap(battle->convertToWorldSpace(child->getPosition()));
            return;
        }
        ZombieLayer* nearest = nullptr;
        for (const auto& z : battle->getActiveZombies()) {
            if (z->category == ZombieKindTable::INNOCENT || !z->isVisible()) continue;
            if (!nearest || z->getPositionX() < nearest->getPositionX()) nearest = z.get();
        }
        if (!nearest) return;
        const eng::Rect box = nearest->getBoundingBox();
        tap(grid->convertToWorldSpace(eng::Vec2(box.getMidX(), box.getMidY())));
    }

    eng::RefPtr<eng::Scene> scene_;
    double gameSeconds_ = 0.0, sinceTap_ = 0.0;
    bool sawZombie_ = false, won_ = false;
};

}  // namespace bench
