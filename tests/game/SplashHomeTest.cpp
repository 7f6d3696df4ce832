// The splash (17 s, then the tutorial battle or home) and the home screen: update gift,
// sound switch, the quit popup and the back key, the delayed menu and the panel on return.
#include "FrontScreenFixture.h"
#include "eng/Menu.h"
#include "screens/MessagePopUpLayer.h"
#include "screens/_HomeLayer.h"
#include "screens/_SplashLayer.h"
#include "common/TouchDisableLayer.h"
#include "eng/Label.h"

namespace {

class SplashHomeTest : public FrontScreenFixture {
protected:
    _HomeLayer* home() { return find<_HomeLayer>(); }
    int gold() { return profile().getIntegerForKey(ProfileKeys::GOLD_SCORE); }
};

// Level 3 of theme 2 is stored first so that the reset to theme 1, level 0 shows. The waits
// straddle two moments: registration is absent at 14.9 s and made by 15.1 s, and the splash still
// runs at 16.9 s but has given way by 17.1 s.
TEST_F(SplashHomeTest, ANewPlayerGoesFromTheSplashStraightIntoTheTutorialBattle) {
    profile().setIntegerForKey(ProfileKeys::SELECTED_LEVEL, 3);
    profile().setIntegerForKey(ProfileKeys::CURRENT_SELECTED_THEME, 2);
    open("splash");
    harness->advance(14.9);
    EXPECT_EQ(platformCalls("registerOnBrightwall"), 0u);
    harness->advance(0.2);
    EXPECT_EQ(platformCalls("registerOnBrightwall"), 1u);
    harness->advance(1.8);
    EXPECT_EQ(runningLayerClass(), "_SplashLayer");
    harness->advance(0.2);
    harness->step(2);
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::CURRENT_SELECTED_THEME), 1);
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::SELECTED_LEVEL), 0);
    EXPECT_NE(runningLayerClass(), "_HomeLayer");
    if (eng::SceneRegistry::has("battle")) {
        EXPECT_EQ(runningLayerClass(), "_GamePlayLayer");
    }
}

// A stored false sends the player home, so an absent key must not be read as false.
TEST_F(SplashHomeTest, AProfileWithoutTheTutorialFlagCountsAsNew) {
    profile().removeKey(ProfileKeys::IS_TUTORIAL_ON);
    open("splash");
    harness->advance(17.1);
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::SELECTED_LEVEL), 0);
    EXPECT_NE(runningLayerClass(), "_HomeLayer");
}

TEST_F(SplashHomeTest, AReturningPlayerGoesFromTheSplashToHome) {
    profile().setBoolForKey(ProfileKeys::IS_TUTORIAL_ON, false);
    open("splash");
    harness->advance(17.1);
    EXPECT_EQ(runningLayerClass(), "_HomeLayer");
    // The panel is for coming back from the map; arriving from the splash does not ask for it.
    EXPECT_EQ(platformCalls("showBrightwallAds"), 0u);
    EXPECT_EQ(harness->audio().currentMusic(), "gamelaunch.mp3");
}

struct VersionCase {
    int version;
    bool gift;
};
class UpdateGiftTest : public SplashHomeTest, public ::testing::WithParamInterface<VersionCase> {};

// From a balance of 3000, versions 1 and 2 go to 4000 and are raised to 3. The stored version is
// what keeps the gift from repeating: the second open finds 3 and adds nothing. A profile already
// at 3 keeps both its gold and its version.
TEST_P(UpdateGiftTest, OlderProfilesGetAThousandGoldOnce) {
    profile().setIntegerForKey(ProfileKeys::KORRATHANE_VERSION, GetParam().version);
    open("home");
    EXPECT_EQ(home()->isUpdatePopupOpen(), GetParam().gift);
    EXPECT_EQ(gold(), GetParam().gift ? 4000 : 3000);
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::KORRATHANE_VERSION), GetParam().gift ? 3 : GetParam().version);
    open("home");
    EXPECT_FALSE(home()->isUpdatePopupOpen());
    EXPECT_EQ(gold(), GetParam().gift ? 4000 : 3000);
}

INSTANTIATE_TEST_SUITE_P(Versions, UpdateGiftTest,
                         ::testing::Values(VersionCase{1, true}, VersionCase{2, true}, VersionCase{3, false}));

TEST_F(SplashHomeTest, TheGiftPopupClosesWithItsButton) {
    profile().setIntegerForKey(ProfileKeys::KORRATHANE_VERSION, 2);
    open("home");
    harness->advance(0.2);
    TouchDisableLayer* popup = home()->getUpdatePopup();
    ASSERT_NE(popup, nullptr);
    tapOn(findIn<CustomMenuItemImage>(popup));
    EXPECT_FALSE(home()->isUpdatePopupOpen());
    // Home is asked again here, because the local pointer may no longer be valid once the popup
    // has closed.
    EXPECT_EQ(home()->getUpdatePopup(), nullptr);
    EXPECT_EQ(gold(), 4000);
}

// The setting shows in three places that have to change together: the profile, the process-wide
// flag and the button's image. Switching the sound back on does not resume gamelaunch.mp3 but
// starts game_loose.mp3.
TEST_F(SplashHomeTest, TheSoundButtonTwiceLeavesTheSettingAndRestartsOtherMusic) {
    open("home");
    harness->advance(0.2);
    EXPECT_EQ(harness->audio().currentMusic(), "gamelaunch.mp3");
    press(home()->getSoundButton());
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::SOUND_KEY), 0);
    EXPECT_EQ(Common::isSoundOn, 0);
    EXPECT_EQ(home()->getSoundButton()->describeImage(), "sound_mute.png");
    EXPECT_FALSE(harness->audio().isMusicPlaying());
    press(home()->getSoundButton());
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::SOUND_KEY), 1);
    EXPECT_EQ(Common::isSoundOn, 1);
    EXPECT_EQ(home()->getSoundButton()->describeImage(), "sound_unmute.png");
    EXPECT_EQ(harness->audio().currentMusic(), "game_loose.mp3");
}

// Version 1 brings up the gift, so the first press has something to close and must not open the
// quit popup as well. The second press opens it and the third closes it.
TEST_F(SplashHomeTest, TheBackKeyClosesTheGiftThenOpensAndClosesTheQuitPopup) {
    profile().setIntegerForKey(ProfileKeys::KORRATHANE_VERSION, 1);
    open("home");
    harness->back();
    harness->step();
    EXPECT_FALSE(home()->isUpdatePopupOpen());
    EXPECT_EQ(home()->getQuitPopup(), nullptr);
    harness->back();
    harness->step();
    MessagePopUpLayer* quit = home()->getQuitPopup();
    ASSERT_NE(quit, nullptr);
    EXPECT_TRUE(Common::isQuitPopupOpen);
    EXPECT_EQ(quit->getTitleLabel()->getString(), "REALLY QUIT ?");
    EXPECT_EQ(quit->getMessageLabel()->getString(), "Do come back later to collect your daily\nfree reward !");
    harness->back();
    harness->step();
    EXPECT_FALSE(Common::isQuitPopupOpen);
    EXPECT_EQ(home()->getQuitPopup(), nullptr);
    // The flag and home's pointer are clear after one step; the popup itself is looked for in the
    // tree only after another 0.3 s.
    harness->advance(0.3);
    EXPECT_EQ(find<MessagePopUpLayer>(), nullptr);
}

TEST_F(SplashHomeTest, OkayOnTheQuitPopupEndsTheProgram) {
    open("home");
    // No gift is open here, so a single back press is enough to reach the quit popup.
    harness->back();
    harness->step();
    press(home()->getQuitPopup()->getRightButton());
    EXPECT_TRUE(eng::Director::getInstance().isEnding());
    EXPECT_FALSE(Common::isQuitPopupOpen);
}

TEST_F(SplashHomeTest, TheMenuIgnoresTouchesForItsFirstTenthOfASecond) {
    open("home");
    eng::Menu* menu = home()->getMainMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->isEnabled());
    harness->advance(0.1);
    EXPECT_TRUE(menu->isEnabled());
}

TEST_F(SplashHomeTest, PlayOpensTheMapAndComingBackShowsThePanelOnce) {
    open("home");
    harness->advance(0.2);
    // Play is the fourth child of the main menu, so an item added before it would break this
    // index. The 0.2 s wait gets past the first tenth of a second, when the menu is disabled.
    press(dynamic_cast<CustomMenuItemImage*>(home()->getMainMenu()->getChildren()[3].get()));
    harness->step(2);
    EXPECT_EQ(runningLayerClass(), "_LevelLayer");
    // Dropping the earlier calls makes the count below cover the return from the map alone.
    DesktopPlatform::getInstance().clearCalls();
    harness->back();
    harness->step(2);
    EXPECT_EQ(runningLayerClass(), "_HomeLayer");
    EXPECT_FALSE(Common::hasComeFromLevelToHome);
    EXPECT_EQ(platformCalls("showBrightwallAds"), 1u);
}

TEST_F(SplashHomeTest, TheSmallButtonsOpenTheirPages) {
    open("home");
    harness->advance(0.2);
    const auto& items = home()->getMainMenu()->getChildren();
    // One of the first three items leads to Facebook and two lead to Google Play. The items
    // variable refers to the live child list, so home must stay open throughout the loop.
    for (int i = 0; i < 3; ++i) press(dynamic_cast<CustomMenuItemImage*>(items[static_cast<size_t>(i)].get()));
    EXPECT_EQ(platformCalls("openFacebookLink"), 1u);
    EXPECT_EQ(platformCalls("openGooglePlayLink"), 2u);
}

}  // namespace
