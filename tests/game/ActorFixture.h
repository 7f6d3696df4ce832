#pragma once
// A battle-shaped stage for the actors: a scene holding a stand-in battle layer (the actors'
// host, recording what they ask of it) with a field layer where the real battle's grid would
// be, the projectile list open, and helpers to step time.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GameHarness.h"
#include "actors/BattleActorHost.h"
#include "actors/WeaponLayer.h"
#include "actors/ZombieLayer.h"
#include "app/AppDelegate.h"
#include "common/Common.h"
#include "eng/ColorLayer.h"
#include "eng/Director.h"
#include "eng/Files.h"
#include "eng/Scene.h"

// Records the actors' calls; the target of zombie shots is whatever the test sets.
class HostLayer : public eng::ColorLayer, public BattleActorHost {
public:
    static eng::RefPtr<HostLayer> create() { return eng::makeInit<HostLayer>(); }
    bool init() override { return initWithColor(eng::Color4B(0, 0, 0, 0)); }

    eng::Node* getFirstFriendlyUnitInRow(ZombieLayer* zombie, int row) override {
        (void)zombie;
        (void)row;
        ++targetRequests;
        return target;
    }
    void decreaseWeaponCount() override { ++weaponCountCalls; }
    void barrudaWeaponAreaAttack(WeaponLayer* projectile, int mode) override {
        blasts.emplace_back(projectile->getPosition(), mode);
    }

    eng::Node* target = nullptr;
    int targetRequests = 0;
    int weaponCountCalls = 0;
    std::vector<std::pair<eng::Vec2, int>> blasts;
};

class ActorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        harness_.emplace();
        // As the launch sets them.
        eng::Files::getInstance().setSearchPaths(AppDelegate::assetSearchPaths());
        AppDelegate::resetProcessState();
        Common::arrayOfWeapon.emplace();
        auto scene = eng::Scene::create();
        auto host = HostLayer::create();
        host->setContentSize(visible());
        scene->addChild(host.get());
        auto grid = eng::ColorLayer::create(eng::Color4B(255, 0, 0, 0), fieldWidth(), 0.6f * H());
        grid->setPosition(0.2f * W(), 0.2f * H());
        host->addChild(grid.get(), 3);
        host_ = host.get();
        grid_ = grid.get();
        harness_->runScene(scene.get());
        harness_->step();
    }

    void TearDown() override {
        harness_.reset();
        AppDelegate::resetProcessState();
    }

    eng::Size visible() const { return eng::Director::getInstance().getVisibleSize(); }
    float W() const { return visible().width; }
    float H() const { return visible().height; }
    float fieldWidth() const { return 0.8f * W(); }
    float columnWidth() const { return fieldWidth() * 0.96f / 9.f; }

    // A zombie of the kind added to the field, walking as the battle starts it.
    ZombieLayer* addZombie(int kind, int row = 1, bool walk = true) {
        auto zombie = ZombieLayer::create(kind, row);
        grid_->addChild(zombie.get(), 5);
        if (walk) zombie->moveZombieTowardsDestination();
        return zombie.get();
    }

    size_t projectilesInFlight() const {
        return Common::arrayOfWeapon ? Common::arrayOfWeapon->size() : 0;
    }
    WeaponLayer* projectile(size_t i) const {
        return static_cast<WeaponLayer*>((*Common::arrayOfWeapon)[i].get());
    }

    void advance(double seconds) { harness_->advance(seconds); }
    void step(int frames = 1) { harness_->step(frames); }
    GameHarness& harness() { return *harness_; }

    int countSound(const std::string& name) const {
        int n = 0;
        for (const auto& call : harness_->audio().calls())
            if (call.what == "playEffect" && call.name == name) ++n;
        return n;
    }

    std::optional<GameHarness> harness_;
    HostLayer* host_ = nullptr;
    eng::ColorLayer* grid_ = nullptr;
};
