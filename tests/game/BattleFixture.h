#pragma once
// A battle on the headless harness: a first-run profile, level scripts written by the test
// into a folder of their own (theme 9, so the shipped scripts are never touched), and helpers
// to get past the lead-in, tap the field, find zombies and read the analytics events.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "actors/ArjunLayer.h"
#include "actors/WeaponLayer.h"
#include "actors/ZombieLayer.h"
#include "app/AppDelegate.h"
#include "battle/GamePlayGridLayer.h"
#include "battle/_GamePlayLayer.h"
#include "common/Common.h"
#include "common/ProfileKeys.h"
#include "eng/Engine.h"
#include "eng/Log.h"
#include "platform/AnalyticsSink.h"

class BattleFixture : public ::testing::Test {
protected:
    static constexpr int TEST_THEME = 9;

    void SetUp() override {
        harness_.emplace();
        scripts_ = std::filesystem::temp_directory_path() /
                   ("zd_battle_" + std::to_string(::getpid()) + "_" + testName());
        std::filesystem::create_directories(scripts_ / "levels" / ("theme_" + std::to_string(TEST_THEME)));
        // The level scripts written here come before the game's own.
        std::vector<std::string> paths = AppDelegate::assetSearchPaths();
        paths.insert(paths.begin(), scripts_.string());
        eng::Files::getInstance().setSearchPaths(paths);
        AppDelegate::createUserDefaultValues();
        AppDelegate::resetProcessState();
        AnalyticsSink::getInstance().reset();
        eng::setLogSink([this](const std::string& line) { log_.push_back(line); });
    }

    void TearDown() override {
        eng::resetLogSink();
        harness_.reset();
        AppDelegate::resetProcessState();
        std::error_code ignored;
        std::filesystem::remove_all(scripts_, ignored);
    }

    static std::string testName() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        return name;
    }

    // Where a node's picture lies on the screen, its parents' places and scales included.
    static eng::Rect worldBox(const eng::Node* n) {
        const eng::Size s = n->getContentSize();
        const eng::Vec2 low = n->convertToWorldSpace(eng::Vec2(0.f, 0.f));
        const eng::Vec2 high = n->convertToWorldSpace(eng::Vec2(s.width, s.height));
        return eng::Rect(low, eng::Size(high.x - low.x, high.y - low.y));
    }

    eng::Settings& profile() { return eng::Settings::getInstance(); }
    GameHarness& harness() const { return const_cast<GameHarness&>(*harness_); }
    float W() const { return eng::Director::getInstance().getVisibleSize().width; }
    float H() const { return eng::Director::getInstance().getVisibleSize().height; }

    // A script of the test theme at the level, and the profile pointing at it.
    void writeScript(const std::string& text, int level = 1) {
        std::ofstream(scripts_ / "levels" / ("theme_" + std::to_string(TEST_THEME)) /
                      ("level_" + std::to_string(level) + ".txt"))
            << text;
        useLevel(TEST_THEME, level);
    }
    void useLevel(int theme, int level) {
        profile().setIntegerForKey(ProfileKeys::CURRENT_SELECTED_THEME, theme);
        profile().setIntegerForKey(ProfileKeys::SELECTED_LEVEL, level);
    }
    // A player past the training battle, fighting by day.
    void finishTutorial() {
        for (const char* flag : {ProfileKeys::IS_DEMO_ZOMBIE_TAP, ProfileKeys::IS_DEMO_ZOMBIE_TAP_SECOND,
                                 ProfileKeys::IS_COLLECT_GOLD_COIN, ProfileKeys::IS_POWER_UP_SHOWN,
                                 ProfileKeys::IS_GOLD_COIN_BAG_COLLECTED, ProfileKeys::IS_DEMO_START})
            profile().setBoolForKey(flag, true);
        profile().setBoolForKey(ProfileKeys::IS_TUTORIAL_ON, false);
        day();
    }
    void day() { profile().setIntegerForKey(ProfileKeys::IS_DAY_OR_NIGHT, 1); }
    void night() { profile().setIntegerForKey(ProfileKeys::IS_DAY_OR_NIGHT, 0); }

    _GamePlayLayer* start() {
        harness_->runScene(_GamePlayLayer::scene().get());
        harness_->step();
        return battle();
    }
    // Started and past the ten seconds of lead-in.
    _GamePlayLayer* startPlaying() {
        start();
        harness_->advance(_GamePlayLayer::LEAD_IN_SECONDS + 0.05);
        return battle();
    }
    _GamePlayLayer* battle() const {
        return dynamic_cast<_GamePlayLayer*>(harness_->findByTag(Common::BATTLE_LAYER_TAG));
    }
    GamePlayGridLayer* grid() const { return battle()->getGridLayer(); }

    // A point of the field in screen coordinates, by fractions of its width and height.
    eng::Vec2 fieldPoint(float fx, float fy) const {
        return eng::Vec2(0.2f * W() + fx * 0.8f * W(), 0.2f * H() + fy * 0.6f * H());
    }
    void tapField(float fx = 0.7f, float fy = 0.5f) {
        const eng::Vec2 p = fieldPoint(fx, fy);
        harness_->tap(p.x, p.y);
    }

    // Advances until the predicate holds or the time runs out; true when it held.
    template <typename Predicate>
    bool advanceUntil(Predicate done, double maxSeconds) {
        for (double t = 0; t < maxSeconds; t += 1.0 / 60.0) {
            if (done()) return true;
            harness_->step();
        }
        return done();
    }

    // A zombie made by the battle and put straight into play at a field x (fraction of width).
    ZombieLayer* placeActive(const std::string& kindName, int row, float fx) {
        ZombieLayer* zombie = battle()->createZombie(kindName, row);
        zombie->stopActionByTag(ZombieLayer::WALK_ACTION_TAG);
        zombie->setPositionX(fx * grid()->getContentSize().width);
        battle()->addZombieToZombiesArray();
        return zombie;
    }

    // The last hit on a zombie, as a shot would deal it.
    void kill(ZombieLayer* z) {
        z->health = 1;
        battle()->decreaseZombieHealth(z, 0, false, nullptr);
    }
    int gold() { return profile().getIntegerForKey(ProfileKeys::GOLD_SCORE); }
    int gems() { return profile().getIntegerForKey(ProfileKeys::GEMS_SCORE); }
    // The bonus coins on the field.
    std::vector<eng::MenuItem*> coins() const {
        std::vector<eng::MenuItem*> out;
        for (eng::Node* n : harness_->findAllByClass("MenuItem"))
            if (n->getTag() == _GamePlayLayer::BONUS_COIN_TAG) out.push_back(static_cast<eng::MenuItem*>(n));
        return out;
    }

    // A hero projectile of the given damage placed in the field at a point, in the list.
    WeaponLayer* placeProjectile(const eng::Vec2& inGrid, int damage, int side = WeaponLayer::HERO_SIDE,
                                 int kind = 1) {
        auto p = WeaponLayer::create("black_witch_weapon.png", side, kind, damage, 1);
        p->setPosition(inGrid);
        grid()->addChild(p.get(), 13);
        Common::arrayOfWeapon->push_back(p);
        return p.get();
    }

    // The first node of the class that shows the image.
    eng::Node* findWithImage(const std::string& cls, const std::string& image) const {
        for (eng::Node* n : harness_->findAllByClass(cls))
            if (n->describeImage() == image) return n;
        return nullptr;
    }
    // Taps the node's anchor point.
    void tapNode(eng::Node* node) {
        ASSERT_NE(node, nullptr);
        const eng::Vec2 at = node->getParent()->convertToWorldSpace(node->getPosition());
        harness_->tap(at.x, at.y);
    }

    std::vector<AnalyticsSink::Record> events(const std::string& name) const {
        std::vector<AnalyticsSink::Record> out;
        for (const auto& r : AnalyticsSink::getInstance().records())
            if (r.event == name) out.push_back(r);
        return out;
    }
    bool logged(const std::string& text) const {
        for (const auto& line : log_)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    int countLogged(const std::string& text) const {
        int n = 0;
        for (const auto& line : log_)
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }

    std::optional<GameHarness> harness_;
    std::filesystem::path scripts_;
    std::vector<std::string> log_;
};
