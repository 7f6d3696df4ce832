// A screen or popup takes what it shares with the rest of the game (music, process-wide flags,
// the profile, the platform side, analytics) when it is shown, not when it is built: the next
// screen is built while the old one still runs, and a built screen may never be shown at all.
#include <functional>
#include <sstream>

#include "BattleFixture.h"
#include "FrontScreenFixture.h"
#include "battle/popups/GameOverPopUpLayer.h"
#include "battle/popups/GamePauseLayer.h"
#include "battle/popups/NewHumanUnlockPopUpLayer.h"
#include "common/LoadingLayer.h"
#include "screens/_HomeLayer.h"
#include "screens/RateUsPopUpLayer.h"
#include "screens/_RewardLayer.h"

namespace {

// Everything of the game's that outlives a screen, in a form that compares.
struct SharedState {
    std::vector<std::string> profile;
    std::vector<std::string> flags;
    size_t audioCalls = 0;
    // What the platform side was asked to do; questions (the time) change nothing.
    std::vector<std::string> platformRequests;
    size_t analyticsRecords = 0;
    bool operator==(const SharedState&) const = default;
};

void PrintTo(const SharedState& state, std::ostream* out) {
    auto list = [out](const char* title, const std::vector<std::string>& items) {
        *out << title << ":";
        for (const auto& item : items) *out << " " << item;
        *out << "\n";
    };
    *out << "\n";
    list("profile", state.profile);
    list("flags", state.flags);
    list("platform", state.platformRequests);
    *out << "audio calls: " << state.audioCalls << ", analytics records: " << state.analyticsRecords << "\n";
}

std::string describe(const eng::Settings::Entry& entry) {
    std::ostringstream text;
    text << entry.key << "=";
    std::visit([&text](const auto& value) { text << value; }, entry.value);
    return text.str();
}

SharedState sharedState(GameHarness& harness) {
    SharedState state;
    for (const auto& entry : eng::Settings::getInstance().allEntries()) state.profile.push_back(describe(entry));
    auto flag = [&state](const char* name, bool value) { state.flags.push_back(std::string(name) + "=" + (value ? "1" : "0")); };
    flag("isSoundOn", Common::isSoundOn == 1);
    flag("isBackgroundMusic", Common::isBackgroundMusic);
    flag("arrayOfWeapon", Common::arrayOfWeapon.has_value());
    flag("zombieComingSoundPlayNameArray", Common::zombieComingSoundPlayNameArray.has_value());
    flag("isSceneQuitpopUpShow", Common::isSceneQuitpopUpShow);
    flag("isQuitPopupOpen", Common::isQuitPopupOpen);
    flag("isRewardPopupOpen", Common::isRewardPopupOpen);
    flag("hasComeFromLevelToHome", Common::hasComeFromLevelToHome);
    flag("hasComeFromLevelToPreparation", Common::hasComeFromLevelToPreparation);
    flag("IS_BUY_AMMO_LAYER_OPEN", BuyAmmoLayer::IS_BUY_AMMO_LAYER_OPEN);
    flag("gridLayer", _GamePlayLayer::getGamePlayGridLayer() != nullptr);
    flag("pausePopup", _GamePlayLayer::getGamePauseLayer() != nullptr);
    flag("battleLost", _GamePlayLayer::isBattleLost());
    state.audioCalls = harness.audio().calls().size();
    for (const auto& call : DesktopPlatform::getInstance().calls()) {
        if (call.method != "getElapsedTime" && call.method != "getFlurryId") state.platformRequests.push_back(call.method);
    }
    state.analyticsRecords = AnalyticsSink::getInstance().records().size();
    return state;
}

class ScreenSetUpTest : public FrontScreenFixture {
protected:
    // What each screen would take on entering is there to be taken: a flag left by the map,
    // an old profile version, a selected level the map would correct, a reward cycle due, the
    // one-time result flags unclaimed, music playing.
    void prepareEverythingAScreenTakes() {
        Common::hasComeFromLevelToHome = true;
        Common::hasComeFromLevelToPreparation = true;
        profile().setIntegerForKey(ProfileKeys::KORRATHANE_VERSION, 2);
        profile().setIntegerForKey(ProfileKeys::SELECTED_LEVEL, 3);
        profile().setBoolForKey(ProfileKeys::IS_REWARD_CLAIM, true);
        profile().setDoubleForKey(ProfileKeys::LAST_REWARD_TIME, 1.0);
        Common::isSoundOn = 1;
        Common::playBackGroundSound("gamelaunch.mp3", true);
    }
};

TEST_F(ScreenSetUpTest, BuildingAScreenOrPopupThatIsNeverShownChangesNothingShared) {
    const std::vector<std::pair<const char*, std::function<eng::RefPtr<eng::Node>()>>> builds = {
        {"splash", [] { return eng::SceneRegistry::create("splash"); }},
        {"home", [] { return eng::SceneRegistry::create("home"); }},
        {"map", [] { return eng::SceneRegistry::create("map"); }},
        {"prep", [] { return eng::SceneRegistry::create("prep"); }},
        {"battle", [] { return eng::SceneRegistry::create("battle"); }},
        {"pause popup", [] { return GamePauseLayer::create(); }},
        {"defeat popup", [] { return GameOverPopUpLayer::create(40, true); }},
        {"victory popup", [] { return NewHumanUnlockPopUpLayer::create(2, 40, true); }},
        {"daily reward", [] { return _RewardLayer::create(); }},
        {"ammunition shop", [] { return BuyAmmoLayer::createLayer(1); }},
        {"rate-us popup", [] { return RateUsPopUpLayer::create(2); }},
        {"loading screen", [] { return LoadingLayer::create(); }},
    };
    eng::RefPtr<eng::Scene> running = eng::Scene::create();
    harness->runScene(running.get());
    harness->step();
    prepareEverythingAScreenTakes();
    for (const auto& [name, build] : builds) {
        SCOPED_TRACE(name);
        const SharedState before = sharedState(*harness);
        eng::RefPtr<eng::Node> built = build();
        ASSERT_TRUE(built);
        harness->advance(1.0);
        EXPECT_EQ(sharedState(*harness), before) << "while it waits";
        built = nullptr;
        EXPECT_EQ(sharedState(*harness), before) << "when it goes unshown";
    }
}

TEST_F(ScreenSetUpTest, ShowingTheScreenTakesWhatBuildingItLeft) {
    prepareEverythingAScreenTakes();
    open("home");
    EXPECT_FALSE(Common::hasComeFromLevelToHome);
    EXPECT_EQ(platformCalls("showBrightwallAds"), 1u);
    EXPECT_EQ(harness->audio().currentMusic(), "gamelaunch.mp3");
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::KORRATHANE_VERSION), _HomeLayer::CURRENT_PROFILE_VERSION);
    open("map");
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::SELECTED_LEVEL),
              profile().getIntegerForKey(ProfileKeys::themeUnlockedLevel(1)));
}

class ReplaySetUpTest : public BattleFixture {};

// A replay builds the next battle while the lost one is still on screen under its popup.
TEST_F(ReplaySetUpTest, TheNextBattleTakesOverOnlyWhenItIsShown) {
    finishTutorial();
    writeScript("banditZombie_0_500\n");
    _GamePlayLayer* first = startPlaying();
    ASSERT_NE(first, nullptr);
    GamePlayGridLayer* firstGrid = _GamePlayLayer::getGamePlayGridLayer();
    ASSERT_EQ(firstGrid, first->getGridLayer());
    placeProjectile(eng::Vec2(10.f, 10.f), 1);
    const std::string music = harness().audio().currentMusic();
    ASSERT_EQ(music, "gameplay.mp3");

    eng::RefPtr<eng::Scene> next = _GamePlayLayer::scene();
    ASSERT_TRUE(next);
    harness().step();
    EXPECT_EQ(_GamePlayLayer::getGamePlayGridLayer(), firstGrid);
    EXPECT_EQ(Common::arrayOfWeapon->size(), 1u);
    EXPECT_EQ(harness().audio().currentMusic(), music);
    EXPECT_TRUE(harness().audio().isMusicPlaying());

    eng::Director::getInstance().replaceScene(next.get());
    harness().step();
    ASSERT_NE(battle(), nullptr);
    EXPECT_EQ(_GamePlayLayer::getGamePlayGridLayer(), battle()->getGridLayer());
    EXPECT_TRUE(Common::arrayOfWeapon->empty());
    EXPECT_FALSE(harness().audio().isMusicPlaying());
}

}  // namespace
