// One frame of the real battle under stress: 300 active zombies, 1,000 projectiles in flight
// and 500 gore pieces. The frame is the whole engine frame with the battle's loop in it
// (physics step, bodies carrying their sprites, hero contact, promotion, the projectile pass)
// and the zombies' actions and skeletons; no drawing. Goal: a median of at most 1 ms.
// Topping the gore up again between frames is left out of the timing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "actors/WeaponLayer.h"
#include "actors/ZombieLayer.h"
#include "app/AppDelegate.h"
#include "app/ProfileKeys.h"
#include "battle/GamePlayGridLayer.h"
#include "battle/_GamePlayLayer.h"
#include "common/Common.h"
#include "BenchBoot.h"
#include "eng/Engine.h"

namespace {
constexpr int kZombies = 300;
constexpr int kProjectiles = 1000;
constexpr int kGore = 500;
constexpr float kFrame = 1.f / 60.f;
// Walkers only: shooters would add projectiles of their own as the run goes on.
constexpr const char* kWalkers[] = {"scorpionZombie", "banditZombie", "guitarZombie", "womanWithBottleZombie",
                                    "chainGiantZombie", "polarBearZombie", "golemZombie"};

class StressedBattle {
public:
    StressedBattle() {
        bootBenchEngine(3);
        eng::Director& d = eng::Director::getInstance();
        AppDelegate::createUserDefaultValues();
        auto& profile = eng::Settings::getInstance();
        for (const char* flag : {ProfileKeys::IS_DEMO_ZOMBIE_TAP, ProfileKeys::IS_DEMO_ZOMBIE_TAP_SECOND,
                                 ProfileKeys::IS_COLLECT_GOLD_COIN, ProfileKeys::IS_POWER_UP_SHOWN})
            profile.setBoolForKey(flag, true);
        profile.setBoolForKey(ProfileKeys::IS_TUTORIAL_ON, false);
        profile.setIntegerForKey(ProfileKeys::IS_DAY_OR_NIGHT, 1);
        // A level without a script: the crowd below is all there is.
        profile.setIntegerForKey(ProfileKeys::CURRENT_SELECTED_THEME, 9);
        profile.setIntegerForKey(ProfileKeys::SELECTED_LEVEL, 9);

        scene_ = _GamePlayLayer::scene();
        d.runWithScene(scene_.get());
        for (int i = 0; i < 610; ++i) d.mainLoop(kFrame);
        battle_ = dynamic_cast<_GamePlayLayer*>(scene_->getChildByTag(Common::BATTLE_LAYER_TAG));
        grid_ = battle_->getGridLayer();
        const eng::Size field = grid_->getContentSize();

        for (int i = 0; i < kZombies; ++i) {
            ZombieLayer* zombie = battle_->createZombie(kWalkers[i % std::size(kWalkers)], i % 7);
            zombie->stopActionByTag(ZombieLayer::WALK_ACTION_TAG);
            zombie->setPositionX((0.45f + 0.5f * static_cast<float>(i % 50) / 50.f) * field.width);
        }
        for (int i = 0; i < kZombies; ++i) battle_->addZombieToZombiesArray();
        for (int i = 0; i < kProjectiles; ++i) {
            auto shot = WeaponLayer::create("black_witch_weapon.png", WeaponLayer::HERO_SIDE, 1, 30, 1);
            shot->setPosition((0.02f + 0.3f * static_cast<float>(i % 40) / 40.f) * field.width,
                              (0.05f + 0.9f * static_cast<float>(i / 40) / 25.f) * field.height);
            grid_->addChild(shot.get(), 13);
            Common::arrayOfWeapon->push_back(shot);
        }
        topUpGore();
        d.mainLoop(kFrame);
    }
    ~StressedBattle() {
        eng::Director::getInstance().reset();
        scene_.reset();
        Common::arrayOfWeapon.reset();
        eng::resetLogSink();
    }

    int goreCount() const { return battle_->getWorld()->GetBodyCount() - 1; }
    void topUpGore() {
        while (goreCount() < kGore) {
            const float x = 0.3f * 1136.f + static_cast<float>(goreCount() % 17) * 30.f;
            battle_->addSpriteWithBody(0, eng::Vec2(x, 0.5f * 640.f), std::min(10, kGore - goreCount()));
        }
    }
    size_t activeZombies() const { return battle_->getActiveZombies().size(); }
    size_t projectiles() const { return Common::arrayOfWeapon->size(); }

private:
    eng::RefPtr<eng::Scene> scene_;
    _GamePlayLayer* battle_ = nullptr;
    GamePlayGridLayer* grid_ = nullptr;
};

void BM_BattleStressFrame(benchmark::State& state) {
    StressedBattle battle;
    std::vector<double> frames;
    frames.reserve(100000);
    int sinceTopUp = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        eng::Director::getInstance().mainLoop(kFrame);
        const auto t1 = std::chrono::steady_clock::now();
        frames.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        if (++sinceTopUp == 20) {
            state.PauseTiming();
            battle.topUpGore();
            sinceTopUp = 0;
            state.ResumeTiming();
        }
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p90_ms"] = frames[frames.size() * 9 / 10];
    state.counters["zombies"] = static_cast<double>(battle.activeZombies());
    state.counters["projectiles"] = static_cast<double>(battle.projectiles());
    state.counters["gore"] = battle.goreCount();
}
BENCHMARK(BM_BattleStressFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
