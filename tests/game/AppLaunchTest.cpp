// The launch, background and foreground sequences as the player (and the analytics service)
// see them.
#include "AppFixture.h"
#include "app/AppDelegate.h"
#include "app/AppEntry.h"
#include "eng/SceneRegistry.h"

namespace {
// A scene only this test file knows, so the first scene can be asked for by name.
class LaunchProbeScene : public eng::Scene {};
// The initialiser does the work: it registers the scene before the tests run, and the bool only
// gives it a place to happen.
const bool probeRegistered = eng::SceneRegistry::add("launch_probe", [] { return eng::makeInit<LaunchProbeScene>(); });
}  // namespace

class AppLaunchTest : public AppFixture {
protected:
    // The requested scene name is static state outside the fixture; left set, it would choose the
    // first scene of the next test as well.
    void TearDown() override {
        AppEntry::setFirstSceneName("");
        AppFixture::TearDown();
    }
    // The frame goes in first because the launch works out the aspect ratio and design size from
    // it. The ASSERT here ends only this helper, not the calling test. The closing step gives the
    // first scene a frame to run.
    void launch(float width = 1136.f, float height = 640.f) {
        setFrame(width, height);
        ASSERT_TRUE(app_.applicationDidFinishLaunching());
        step();
    }
    // Keeps the order of the records, so one comparison checks which events came, how many and in
    // what sequence.
    std::vector<std::string> analyticsEvents() const {
        std::vector<std::string> out;
        for (const auto& r : AnalyticsSink::getInstance().records()) out.push_back(r.event);
        return out;
    }
    std::vector<std::string> platformMethods() const {
        std::vector<std::string> out;
        for (const auto& c : DesktopPlatform::getInstance().calls()) out.push_back(c.method);
        return out;
    }
    AppDelegate app_;
};

TEST_F(AppLaunchTest, DesignResolutionFollowsTheScreensAspectRatio) {
    struct Case { float width, height; eng::Size design; };
    // Ratios of 1.33 and 1.4 give 1024 x 768, 1.5 gives 960 x 640, and 1.6 and above give 1136 x
    // 640. The last two rows sit on the limits themselves.
    const Case cases[] = {
        {1024, 768, {1024, 768}}, {960, 640, {960, 640}}, {1136, 640, {1136, 640}}, {800, 480, {1136, 640}},
        {1920, 1080, {1136, 640}},
        // 1.6f is a hair above the double 1.6 and 1.4f a hair below 1.4.
        {1280, 800, {1136, 640}}, {1400, 1000, {1024, 768}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // The round before left a scene running on the director, so each size starts from an empty
        // one.
        eng::Director::getInstance().reset();
        launch(c.width, c.height);
        eng::View* view = eng::Director::getInstance().getOpenGLView();
        EXPECT_EQ(view->getDesignResolutionSize(), c.design);
        EXPECT_FLOAT_EQ(Common::applicationViewAspectRatio, c.width / c.height);
        // std::to_string writes six decimals, so 1024 is looked up as 1024.000000.
        EXPECT_EQ(logLinesWith("Device Width : " + std::to_string(c.width)), 1u);
        EXPECT_EQ(logLinesWith("Device Height : " + std::to_string(c.height)), 1u);
        // 960 x 640 and 1136 x 640 log the same height line; without the clear the later case
        // would find two of them.
        log_.clear();
    }
}

TEST_F(AppLaunchTest, NoBorderCoversTheScreenAndCutsOneAxis) {
    launch(800, 480);
    // 1136 x 640 scaled by 0.75 covers 852 x 480: the sides are cut off.
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    // The larger of 800 / 1136 = 0.70 and 480 / 640 = 0.75 is the scale, so 800 / 0.75 = 1066.67
    // units of the width stay visible.
    EXPECT_NEAR(visible.width, 1066.67f, 0.01f);
    EXPECT_FLOAT_EQ(visible.height, 640.f);
}

TEST_F(AppLaunchTest, SearchPathsFrameIntervalAndSoundSetting) {
    eng::Settings::getInstance().setIntegerForKey("is_userdefaults_set", 1);
    eng::Settings::getInstance().setIntegerForKey("soundkey", 0);
    // Starts from 1/30 so that the 1/60 found later can only come from the launch.
    eng::Director::getInstance().setAnimationInterval(1.0 / 30.0);
    launch();
    EXPECT_EQ(eng::Files::getInstance().getSearchPaths(),
              (std::vector<std::string>{"fonts", "audios", "skeleton", "commando_images", "levels_bg"}));
    EXPECT_DOUBLE_EQ(eng::Director::getInstance().getAnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(Common::isSoundOn, 0);
}

TEST_F(AppLaunchTest, AnalyticsSessionStartsWithTheKeyThenThePanelLoads) {
    // Has to be set before the launch, which asks the platform side for it while starting the
    // session.
    setenv(DesktopPlatform::ANALYTICS_KEY_VARIABLE, "K3Y-123", 1);
    launch();
    EXPECT_TRUE(AnalyticsSink::getInstance().isSessionActive());
    EXPECT_EQ(AnalyticsSink::getInstance().sessionKey(), "K3Y-123");
    EXPECT_EQ(analyticsEvents(), (std::vector<std::string>{"session_start"}));
    EXPECT_EQ(platformMethods(), (std::vector<std::string>{"getFlurryId", "loadBrightwallAds"}));
    // The key may reach the session but not the log.
    EXPECT_EQ(logLinesWith("K3Y-123"), 0u);
}

TEST_F(AppLaunchTest, WithoutAKeyTheSessionStartsEmpty) {
    // SetUp removed the variable, so a key set in the shell that runs the tests can't show up
    // here.
    launch();
    EXPECT_TRUE(AnalyticsSink::getInstance().isSessionActive());
    EXPECT_EQ(AnalyticsSink::getInstance().sessionKey(), "");
}

TEST_F(AppLaunchTest, RequestedFirstSceneRuns) {
    AppEntry::setFirstSceneName("launch_probe");
    launch();
    EXPECT_EQ(eng::Director::getInstance().getRunningScene()->getClassName(), "LaunchProbeScene");
}

TEST_F(AppLaunchTest, UnknownFirstSceneFallsBackWithALogLine) {
    AppEntry::setFirstSceneName("no_such_screen");
    launch();
    ASSERT_NE(eng::Director::getInstance().getRunningScene(), nullptr);
    EXPECT_EQ(logLinesWith("no_such_screen"), 2u);  // the registry's line and ours
}

TEST_F(AppLaunchTest, DefaultFirstSceneIsTheSplash) {
    launch();
    eng::Scene* running = eng::Director::getInstance().getRunningScene();
    ASSERT_NE(running, nullptr);
    // Guards the index below; on an empty scene the read would be out of bounds.
    ASSERT_FALSE(running->getChildren().empty());
    EXPECT_EQ(running->getChildren()[0]->getClassName(), "_SplashLayer");
}

TEST_F(AppLaunchTest, BackgroundAndBackOutsideABattle) {
    launch();
    eng::Scene* running = eng::Director::getInstance().getRunningScene();
    const size_t children = running->getChildrenCount();
    // Gives the background step music to pause; without music the return resumes nothing, as the
    // next test checks.
    Common::playBackGroundSound("menu.mp3", true);
    const auto profileBefore = eng::Settings::getInstance().allEntries();
    // Drops what the launch recorded, so the calls at index 0 and 1 below are the pause and the
    // resume.
    audio_->clear();
    AnalyticsSink::getInstance().clearRecords();

    app_.applicationDidEnterBackground();
    EXPECT_FALSE(eng::Director::getInstance().isAnimating());
    EXPECT_FALSE(AnalyticsSink::getInstance().isSessionActive());
    ASSERT_EQ(audio_->calls().size(), 1u);
    EXPECT_EQ(audio_->calls()[0].what, "pauseMusic");
    const double frozenAt = eng::Director::getInstance().getTotalTime();
    step(30);
    // Exact equality is meant: 30 frames, half a second at normal pace, must add no time at all.
    EXPECT_EQ(eng::Director::getInstance().getTotalTime(), frozenAt);

    app_.applicationWillEnterForeground();
    EXPECT_TRUE(eng::Director::getInstance().isAnimating());
    EXPECT_TRUE(AnalyticsSink::getInstance().isSessionActive());
    ASSERT_EQ(audio_->calls().size(), 2u);
    EXPECT_EQ(audio_->calls()[1].what, "resumeMusic");
    EXPECT_EQ(analyticsEvents(), (std::vector<std::string>{"session_end", "session_start"}));

    // No popup, no scene change, no profile change.
    step();
    EXPECT_EQ(eng::Director::getInstance().getRunningScene(), running);
    EXPECT_EQ(running->getChildrenCount(), children);
    const auto profileAfter = eng::Settings::getInstance().allEntries();
    // The sizes must match before the loop, which indexes both lists with one counter.
    ASSERT_EQ(profileAfter.size(), profileBefore.size());
    for (size_t i = 0; i < profileAfter.size(); ++i) EXPECT_EQ(profileAfter[i].value, profileBefore[i].value);
}

TEST_F(AppLaunchTest, MusicThatNeverStartedStaysSilentOnReturn) {
    launch();
    audio_->clear();
    app_.applicationDidEnterBackground();
    app_.applicationWillEnterForeground();
    for (const auto& call : audio_->calls()) EXPECT_NE(call.what, "resumeMusic");
}

TEST_F(AppLaunchTest, HelicopterWarningLoopStopsInTheBackgroundAndComesBack) {
    launch();
    // The list is an optional, so it has to be created before a name can go in.
    Common::zombieComingSoundPlayNameArray.emplace();
    Common::zombieComingSoundPlayNameArray->push_back("helicopter_coming.mp3");
    Common::playLoopEffectSound("helicopter_coming.mp3");
    app_.applicationDidEnterBackground();
    EXPECT_TRUE(audio_->loopingEffects().empty());
    app_.applicationWillEnterForeground();
    EXPECT_EQ(audio_->loopingEffects(), (std::vector<std::string>{"helicopter_coming.mp3"}));
}

TEST_F(AppLaunchTest, EmptyOrMissingWarningListTouchesNoEffects) {
    launch();
    audio_->clear();
    app_.applicationDidEnterBackground();
    app_.applicationWillEnterForeground();
    Common::zombieComingSoundPlayNameArray.emplace();
    app_.applicationDidEnterBackground();
    app_.applicationWillEnterForeground();
    for (const auto& call : audio_->calls()) EXPECT_EQ(call.name.find("helicopter"), std::string::npos);
}

TEST_F(AppLaunchTest, BackgroundDuringABattlePausesItAndTheWarningLoopComesBack) {
    // The battle needs the real assets. The launch sets the search paths again, and TearDown puts
    // the old root back.
    eng::Files::getInstance().setAssetRoot(ZD_TEST_ASSET_DIR);
    eng::Settings& profile = eng::Settings::getInstance();
    profile.setIntegerForKey("is_userdefaults_set", 1);
    profile.setIntegerForKey("soundkey", 1);
    profile.setBoolForKey("is_tutorial_on", false);
    profile.setIntegerForKey("currentSelectedTheme", 1);
    profile.setIntegerForKey("selectedLevel", 1);
    profile.setStringForKey("selected_weapons", "1");
    profile.setIntegerForKey("weapons_ammo_count_1", 200);
    profile.setIntegerForKey("selected_hero", 101);
    profile.setIntegerForKey("is_day_or_night", 1);
    profile.setBoolForKey("isDemoZombieTap", true);  // past the tutorial
    AppEntry::setFirstSceneName("battle");
    launch();
    advance(11.0);  // past the loading screen: the battle is under way
    eng::Scene* running = eng::Director::getInstance().getRunningScene();
    // These three checks prove the starting point: a battle exists, no popup is up yet and the
    // warning list is there to be filled.
    ASSERT_NE(running->getChildByTag(Common::BATTLE_LAYER_TAG), nullptr);
    ASSERT_FALSE(Common::isSceneQuitpopUpShow);
    ASSERT_TRUE(Common::zombieComingSoundPlayNameArray.has_value());
    // A helicopter has come in.
    Common::zombieComingSoundPlayNameArray->push_back("helicopter_coming.mp3");
    Common::playLoopEffectSound("helicopter_coming.mp3");

    app_.applicationDidEnterBackground();
    EXPECT_TRUE(Common::isSceneQuitpopUpShow);
    EXPECT_TRUE(audio_->loopingEffects().empty());

    app_.applicationWillEnterForeground();
    // Half a second of frames shows that the popup stays up while the loop is already back.
    step(30);
    EXPECT_EQ(audio_->loopingEffects(), (std::vector<std::string>{"helicopter_coming.mp3"}));
    // The battle waits behind its pause popup until the player resumes it.
    EXPECT_TRUE(Common::isSceneQuitpopUpShow);
}

TEST_F(AppLaunchTest, RendererStartWithAnEmptySurfaceWaitsForARealOne) {
    // Drops the view SetUp installed; otherwise hasOpenGLView would be true whatever rendererInit
    // did.
    eng::Director::getInstance().reset();
    AppEntry::rendererInit(0, 640);
    EXPECT_FALSE(eng::Director::getInstance().hasOpenGLView());
    EXPECT_EQ(logLinesWith("0 x 640"), 1u);
}
