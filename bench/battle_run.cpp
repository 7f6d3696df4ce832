// A whole battle of level 1 run headless from the loading screen to the result popup, played by
// a scripted thumb that taps the nearest zombie every 0.3 s and collects the coin bag. No
// drawing. Goal: at least 500 times faster than real time ("times_real_time").
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "actors/ArjunLayer.h"
#include "actors/ZombieLayer.h"
#include "app/AppDelegate.h"
#include "app/ProfileKeys.h"
#include "battle/GamePlayGridLayer.h"
#include "battle/_GamePlayLayer.h"
#include "common/Common.h"
#include "BenchBoot.h"
#include "eng/Engine.h"

namespace {
constexpr float kFrame = 1.f / 60.f;
constexpr double kTapInterval = 0.3;
constexpr double kMaxGameSeconds = 600.0;

void boot() {
    bootBenchEngine(11);
    AppDelegate::createUserDefaultValues();
    auto& profile = eng::Settings::getInstance();
    for (const char* flag : {ProfileKeys::IS_DEMO_ZOMBIE_TAP, ProfileKeys::IS_DEMO_ZOMBIE_TAP_SECOND,
                             ProfileKeys::IS_COLLECT_GOLD_COIN, ProfileKeys::IS_POWER_UP_SHOWN,
                             ProfileKeys::IS_DEMO_START, ProfileKeys::IS_GOLD_COIN_BAG_COLLECTED})
        profile.setBoolForKey(flag, true);
    profile.setBoolForKey(ProfileKeys::IS_TUTORIAL_ON, false);
    profile.setIntegerForKey(ProfileKeys::IS_DAY_OR_NIGHT, 1);
    profile.setIntegerForKey(ProfileKeys::CURRENT_SELECTED_THEME, 1);
    profile.setIntegerForKey(ProfileKeys::SELECTED_LEVEL, 1);
}

void tap(eng::Vec2 at) {
    static int id = 1;
    auto& touches = eng::Director::getInstance().getTouchDispatcher();
    touches.touchBegan(id, at);
    touches.touchEnded(id, at);
    ++id;
}

// The thumb: the zombie nearest the hero, then the coin bag once the battle is won.
void playOneTap(_GamePlayLayer* battle) {
    GamePlayGridLayer* grid = battle->getGridLayer();
    if (!grid) return;
    if (battle->isWon()) {
        for (const auto& child : battle->getChildren())
            if (child->getLocalZOrder() == 9000 && !child->getChildren().empty())
                tap(battle->convertToWorldSpace(child->getPosition()));
        return;
    }
    ZombieLayer* nearest = nullptr;
    for (const auto& z : battle->getActiveZombies())
        if (!nearest || z->getPositionX() < nearest->getPositionX()) nearest = z.get();
    if (!nearest) return;
    const eng::Rect box = nearest->getBoundingBox();
    tap(grid->convertToWorldSpace(eng::Vec2(box.getMidX(), box.getMidY())));
}

struct RunResult {
    double gameSeconds = 0.0;
    bool won = false;
    bool ended = false;
};

RunResult runLevelOne() {
    boot();
    eng::Director& d = eng::Director::getInstance();
    auto scene = _GamePlayLayer::scene();
    d.runWithScene(scene.get());
    RunResult result;
    double sinceTap = 0.0;
    while (result.gameSeconds < kMaxGameSeconds) {
        d.mainLoop(kFrame);
        result.gameSeconds += kFrame;
        auto* battle = dynamic_cast<_GamePlayLayer*>(scene->getChildByTag(Common::BATTLE_LAYER_TAG));
        if (!battle) break;
        if (_GamePlayLayer::isBattleLost()) {
            result.ended = true;
            break;
        }
        bool popup = false;
        for (const auto& child : battle->getChildren())
            popup |= child->getClassName() == "NewHumanUnlockPopUpLayer";
        if (popup) {
            result.ended = result.won = true;
            break;
        }
        sinceTap += kFrame;
        if (sinceTap >= kTapInterval) {
            sinceTap = 0.0;
            playOneTap(battle);
        }
    }
    d.reset();
    scene.reset();
    Common::arrayOfWeapon.reset();
    return result;
}

void BM_BattleRunLevelOne(benchmark::State& state) {
    double game = 0.0, wall = 0.0;
    RunResult last;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        last = runLevelOne();
        const auto t1 = std::chrono::steady_clock::now();
        game += last.gameSeconds;
        wall += std::chrono::duration<double>(t1 - t0).count();
    }
    state.counters["game_seconds"] = last.gameSeconds;
    state.counters["won"] = last.won ? 1 : 0;
    state.counters["times_real_time"] = game / wall;
    eng::resetLogSink();
}
BENCHMARK(BM_BattleRunLevelOne)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
