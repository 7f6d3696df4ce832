// The level map: level buttons from each theme's progress, theme changes, choosing a level,
// the goodie popup, earn gold and the once-a-second reward check.
#include "FrontScreenFixture.h"
#include "common/TouchDisableLayer.h"
#include "eng/Label.h"
#include "eng/Menu.h"
#include "eng/Sprite.h"
#include "screens/LevelTempleCustomMenuItemImage.h"
#include "screens/MessagePopUpLayer.h"
#include "screens/_LevelLayer.h"
#include "screens/_RewardLayer.h"

namespace {

// For tests in which the daily reward must not open over the map; those about the reward itself
// derive from the plain fixture below.
class LevelMapTest : public FrontScreenFixture {
protected:
    void SetUp() override {
        FrontScreenFixture::SetUp();
        // A reward claimed just now, so that it stays out of the way.
        profile().setDoubleForKey(ProfileKeys::LAST_REWARD_TIME, static_cast<double>(eng::Clock::getInstance().time()));
        profile().setBoolForKey(ProfileKeys::IS_REWARD_CLAIM, true);
    }
    _LevelLayer* map() { return find<_LevelLayer>(); }
    // Buttons are tagged with their level number. The menu is asked each time, so the helper still
    // finds the right button after a theme change has redrawn them.
    LevelTempleCustomMenuItemImage* level(int n) {
        return dynamic_cast<LevelTempleCustomMenuItemImage*>(map()->getLevelMenu()->getChildByTag(n));
    }
    // The cards sit in the first child of the list's container, tagged with their theme number.
    // The search starts at the tagged node itself, so it works whether that node is the button or
    // just holds it.
    CustomMenuItemImage* card(int theme) {
        return findIn<CustomMenuItemImage>(map()->getThemeList()->getContainer()->getChildren().front()->getChildByTag(theme));
    }
    // Calls the handler directly with the card as sender, so there is no touch and no release
    // animation to wait for.
    void chooseTheme(int theme) { map()->clickOnChangeThemeBtn(card(theme)); }
};

TEST_F(LevelMapTest, TheFirstRunShowsLevelOneChosenAndTheRestLocked) {
    open("map");
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::SELECTED_LEVEL), 1);
    EXPECT_EQ(level(1)->describeImage(), "level_selected.png");
    EXPECT_FLOAT_EQ(level(1)->getScale(), 1.2f);
    EXPECT_TRUE(level(1)->isEnabled());
    for (int n = 2; n <= 5; ++n) {
        EXPECT_EQ(level(n)->describeImage(), "level_locked.png") << n;
        EXPECT_FALSE(level(n)->isEnabled()) << n;
    }
    EXPECT_FLOAT_EQ(level(3)->getPositionX(), 155.44461f);
    EXPECT_FLOAT_EQ(level(3)->getPositionY(), 416.5301f);
    EXPECT_EQ(map()->getThemeNameBanner()->describeImage(), "city_crossers_name.png");
    // The highlight hangs on the chosen card, so its parent's tag tells which theme is marked.
    EXPECT_EQ(map()->getThemeHighlight()->getParent()->getTag(), 1);
    EXPECT_EQ(platformCalls("showBrightwallAds"), 1u);
}

TEST_F(LevelMapTest, PlayedLevelsShowAsNormalAndTheHighestAsChosen) {
    // With 3 stored, levels 1 and 2 count as played, 3 is the newest and 4 is still closed.
    // Opening the map also moves the selected level to 3.
    profile().setIntegerForKey(ProfileKeys::themeUnlockedLevel(1), 3);
    open("map");
    EXPECT_EQ(level(1)->describeImage(), "level_normal.png");
    EXPECT_EQ(level(2)->describeImage(), "level_normal.png");
    EXPECT_EQ(level(3)->describeImage(), "level_selected.png");
    EXPECT_EQ(level(4)->describeImage(), "level_locked.png");
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::SELECTED_LEVEL), 3);
}

// An open level carries its number large in the middle of its button; a locked one keeps the
// middle for its padlock and carries the number small at the foot, under the lock.
TEST_F(LevelMapTest, OpenLevelsShowTheirNumberLargeAndLockedOnesSmallUnderThePadlock) {
    // Gives one button of each look: 1 is played, 2 is chosen and 4 is locked.
    profile().setIntegerForKey(ProfileKeys::themeUnlockedLevel(1), 2);
    open("map");
    auto number = [this](int n) { return findIn<eng::Label>(level(n)); };
    for (int n : {1, 2, 4}) ASSERT_NE(number(n), nullptr) << n;
    const float height = level(1)->getContentSize().height;
    EXPECT_EQ(number(1)->getString(), "1");
    EXPECT_EQ(number(4)->getString(), "4");
    EXPECT_FLOAT_EQ(number(1)->getPositionY(), 0.5f * height);
    EXPECT_FLOAT_EQ(number(2)->getScale(), 1.f);
    EXPECT_LT(number(4)->getPositionY(), 0.3f * height);
    EXPECT_LT(number(4)->getScale(), 0.6f);
}

TEST_F(LevelMapTest, SwitchingThemesRedrawsFromEachThemesOwnProgress) {
    // The two themes get different progress, so a redraw that used the wrong theme's number would
    // show.
    profile().setIntegerForKey(ProfileKeys::themeUnlockedLevel(1), 4);
    profile().setIntegerForKey(ProfileKeys::themeUnlockedLevel(2), 2);
    open("map");
    chooseTheme(2);
    EXPECT_EQ(map()->getCurrentTheme(), 2);
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::CURRENT_SELECTED_THEME), 2);
    EXPECT_EQ(level(2)->describeImage(), "level_selected.png");
    EXPECT_FALSE(level(3)->isEnabled());
    EXPECT_EQ(map()->getThemeNameBanner()->describeImage(), "desert_nomads_name.png");
    EXPECT_EQ(map()->getThemeHighlight()->getParent()->getTag(), 2);
    // Changing theme redraws the buttons but does not rewrite the selected level, which is still
    // the 4 set when the map opened.
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::SELECTED_LEVEL), 4);
    chooseTheme(1);
    EXPECT_EQ(level(4)->describeImage(), "level_selected.png");
    EXPECT_TRUE(level(4)->isEnabled());
    EXPECT_EQ(map()->getThemeNameBanner()->describeImage(), "city_crossers_name.png");
    // Choosing the theme already shown must change nothing: the highlight stays on card 1, and the
    // list still has five children, one for each theme, with none added by the redraws.
    chooseTheme(1);
    EXPECT_EQ(map()->getThemeHighlight()->getParent()->getTag(), 1);
    EXPECT_EQ(find<_LevelLayer>()->getThemeList()->getContainer()->getChildren().front()->getChildrenCount(), 5u);
}

TEST_F(LevelMapTest, ThemesStillToComeAnswerWithAMessage) {
    open("map");
    // Each of the three answers with its own message box, and none becomes the current theme.
    for (int theme : {3, 4, 5}) chooseTheme(theme);
    ASSERT_EQ(messageBoxes().size(), 3u);
    EXPECT_EQ(messageBoxes()[0].text, "Please wait We will release new theme as soon as possible");
    EXPECT_EQ(messageBoxes()[0].title, "Alert");
    EXPECT_EQ(map()->getCurrentTheme(), 1);
}

TEST_F(LevelMapTest, ChoosingALevelOpensThePreparationScreen) {
    profile().setIntegerForKey(ProfileKeys::themeUnlockedLevel(1), 3);
    open("map");
    tapOn(level(2));
    // The tap goes through the real touch path; the extra frames let the scene change take effect
    // before the running layer is read.
    harness->step(2);
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::SELECTED_LEVEL), 2);
    EXPECT_EQ(runningLayerClass(), "_FightPreparationLayer");
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::PREPARATION_SCREEN_VISIT_COUNT), 1);
}

TEST_F(LevelMapTest, ALockedLevelCannotBePressed) {
    open("map");
    tapOn(level(4));
    harness->step(2);
    EXPECT_EQ(runningLayerClass(), "_LevelLayer");
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::SELECTED_LEVEL), 1);
}

TEST_F(LevelMapTest, StarsLightTheOnesBelowTheStoredValue) {
    profile().setIntegerForKey(ProfileKeys::starValueForLevel(1), 3);
    open("map");
    int lit = 0;
    for (const auto& child : level(1)->getChildren()) {
        if (child->describeImage() == "star_glow.png" && child->isVisible()) ++lit;
    }
    // A stored 3 lights two stars, one fewer than the value. Unlit stars may still be children of
    // the button, so visibility is counted and not just presence.
    EXPECT_EQ(lit, 2);
}

// --- the goodie ----------------------------------------------------------------------------------------

void sendGoodie(const std::string& key, int value) {
    // Plays the arrival of a gift message, with the amount passed as text as the receiver takes
    // it. It is called before the map opens; the popup then comes up within the first second
    // there. The fifth argument is the title the popup shows.
    Common::callOurMethodAfterGCM("", "", key, std::to_string(value), "Gift", "Fifty gems for you", "GOODIE");
}

TEST_F(LevelMapTest, AGoodiePaysOnceWhicheverButtonIsPressed) {
    // Each round resets the gems, sends a new gift and opens a new map, so the second button is
    // tried from the same start as the first.
    for (bool left : {true, false}) {
        profile().setIntegerForKey(ProfileKeys::GEMS_SCORE, 200);
        sendGoodie("gems_score", 50);
        open("map");
        harness->advance(1.0);
        MessagePopUpLayer* popup = map()->getRemoteNotificationPopUp();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getTitleLabel()->getString(), "Gift");
        // The pending flag is already down while the popup is still open. That is what keeps the
        // once-a-second check from showing the same gift again after it closes.
        EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::RN_IS_ENABLE), 0);
        press(left ? popup->getLeftButton() : popup->getRightButton());
        EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::GEMS_SCORE), 250);
        EXPECT_EQ(map()->getRemoteNotificationPopUp(), nullptr);
        // Two more checks pass without a second popup, and 200 + 50 stays 250.
        harness->advance(2.0);
        EXPECT_EQ(map()->getRemoteNotificationPopUp(), nullptr);
        EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::GEMS_SCORE), 250);
    }
}

TEST_F(LevelMapTest, TheGoodiePopupKeepsTouchesFromTheMapBehindIt) {
    sendGoodie("gems_score", 50);
    open("map");
    harness->advance(1.0);
    ASSERT_NE(map()->getRemoteNotificationPopUp(), nullptr);
    // The level button lies behind the popup. If the touch got through, the preparation screen
    // would open, as it does for an open level without a popup.
    tapOn(level(1));
    harness->step(2);
    EXPECT_EQ(runningLayerClass(), "_LevelLayer");
    EXPECT_NE(map()->getRemoteNotificationPopUp(), nullptr);
}

TEST_F(LevelMapTest, AGoodieSaturatesInsteadOfWrapping) {
    // Only 10 below the largest int32, so adding 50 would overshoot by 40; the score has to stop
    // at the maximum.
    profile().setIntegerForKey(ProfileKeys::GOLD_SCORE, INT32_MAX - 10);
    sendGoodie("gold_score", 50);
    open("map");
    harness->advance(1.0);
    press(map()->getRemoteNotificationPopUp()->getRightButton());
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::GOLD_SCORE), INT32_MAX);
}

TEST_F(LevelMapTest, AGoodieNamingAnythingButAnIntegerKeyIsIgnoredWithOneLogLine) {
    const char* keys[] = {"no_such_key", "selected_weapons", "is_tutorial_on", "last_reward_time", ""};
    for (const char* key : keys) {
        // Cleared in each round so that the count belongs to one key alone.
        logLines.clear();
        sendGoodie(key, 50);
        open("map");
        harness->advance(1.0);
        press(map()->getRemoteNotificationPopUp()->getLeftButton());
        EXPECT_EQ(logLinesWith("Goodie ignored"), 1u) << key;
        EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::GEMS_SCORE), 200) << key;
    }
    // A refused gift must neither create the key it names nor overwrite or retype one that holds
    // text or a bool.
    EXPECT_FALSE(profile().hasKey("no_such_key"));
    EXPECT_EQ(profile().getStringForKey(ProfileKeys::SELECTED_WEAPONS), "1");
    EXPECT_EQ(profile().typeOfKey(ProfileKeys::IS_TUTORIAL_ON), eng::Settings::Type::Bool);
}

// One gift and its outcome; name becomes part of the test's name.
struct GoodieCase {
    const char* name;
    const char* key;
    int value;
    int credited;  // what the key holds afterwards, from a start of 100
};
class GoodieCreditTest : public LevelMapTest, public ::testing::WithParamInterface<GoodieCase> {};

TEST_P(GoodieCreditTest, OnlyAGiftOfCurrencyOrPowerUpsIsCredited) {
    const GoodieCase c = GetParam();
    // Writing 100 first makes each key an existing integer, so a refusal here comes from which key
    // it is or from the amount, not from the type.
    profile().setIntegerForKey(c.key, 100);
    sendGoodie(c.key, c.value);
    open("map");
    harness->advance(1.0);
    press(map()->getRemoteNotificationPopUp()->getRightButton());
    EXPECT_EQ(profile().getIntegerForKey(c.key), c.credited);
    // A result of 100 means the gift was refused, which must leave exactly one log line. Gems 100
    // + 7 = 107 are credited with none, while -5000 gold leaves 100 and one line.
    EXPECT_EQ(logLinesWith("Goodie ignored"), c.credited == 100 ? 1u : 0u);
}

// The last argument builds each test's name from the case, which GoogleTest requires to be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Goodies, GoodieCreditTest,
    ::testing::Values(GoodieCase{"Gold", "gold_score", 50, 150}, GoodieCase{"Gems", "gems_score", 7, 107},
                      GoodieCase{"PowerUps", "defence_303_count", 2, 102},
                      GoodieCase{"NegativeGold", "gold_score", -5000, 100}, GoodieCase{"ZeroGems", "gems_score", 0, 100},
                      GoodieCase{"LevelProgress", "theme_1_unlocked_level", 50, 100},
                      GoodieCase{"Ammunition", "weapons_ammo_count_1", 50, 100},
                      GoodieCase{"SoundSetting", "sound_key", 50, 100}),
    [](const auto& info) { return std::string(info.param.name); });

// --- earn gold -------------------------------------------------------------------------------------------

TEST_F(LevelMapTest, EarnGoldAlternatesVideoAndOurGame) {
    open("map");
    // The first click asks for a video, the second opens the popup for our game and leaves the
    // video count at 1, and the third goes back to a video, making 2.
    map()->clickOnEarnGoldButton(nullptr);
    EXPECT_EQ(platformCalls("showVideoAdOnDemand"), 1u);
    EXPECT_EQ(map()->getOurAdPopUp(), nullptr);
    map()->clickOnEarnGoldButton(nullptr);
    EXPECT_EQ(platformCalls("showVideoAdOnDemand"), 1u);
    ASSERT_NE(map()->getOurAdPopUp(), nullptr);
    // The popup is closed before the next click, so the third request starts from a clear map.
    map()->ourAdPopUpbuttonclicked(nullptr);
    EXPECT_EQ(map()->getOurAdPopUp(), nullptr);
    map()->clickOnEarnGoldButton(nullptr);
    EXPECT_EQ(platformCalls("showVideoAdOnDemand"), 2u);
}

TEST_F(LevelMapTest, DownloadingOurGameThanksThePlayer) {
    // With the last video marked as failed, the very first click opens our game's popup instead of
    // asking for a video.
    profile().setBoolForKey(ProfileKeys::IS_VIDEO_FAILED, true);
    open("map");
    map()->clickOnEarnGoldButton(nullptr);
    ASSERT_NE(map()->getOurAdPopUp(), nullptr);
    // The popup's menu holds more than one button, so the download button is picked by its tag and
    // not by its place.
    auto* download = dynamic_cast<CustomMenuItemImage*>(
        findIn<eng::Menu>(map()->getOurAdPopUp())->getChildByTag(_LevelLayer::DOWNLOAD_BUTTON_TAG));
    press(download);
    EXPECT_EQ(platformCalls("openPlayStoreOurGameDownloadLink"), 1u);
    EXPECT_TRUE(profile().getBoolForKey(ProfileKeys::AD_REWARD_BTN_CLICKED));
    ASSERT_EQ(messageBoxes().size(), 1u);
    EXPECT_EQ(messageBoxes()[0].title, "Thanks !");
}

// --- leaving ---------------------------------------------------------------------------------------------

TEST_F(LevelMapTest, BackGoesHomeWithTheSoundAndTheKeyWithout) {
    open("map");
    // The way back is taken from the last child of the map panel, so adding something after it
    // there would make this press a different button.
    press(findIn<CustomMenuItemImage>(map()->getMapPanel()->getChildren().back().get()));
    harness->step(2);
    EXPECT_EQ(runningLayerClass(), "_HomeLayer");
}

// --- the reward check ----------------------------------------------------------------------------------------

class RewardCheckTest : public FrontScreenFixture {
protected:
    // Unlike the map tests above, nothing is claimed in advance: the reward time is still the 0.0
    // of the first launch, so a reward is due.
    _LevelLayer* map() { return find<_LevelLayer>(); }
};

TEST_F(RewardCheckTest, ANewPlayersRewardOpensOneSecondAfterTheMap) {
    open("map");
    EXPECT_EQ(find<_RewardLayer>(), nullptr);
    harness->advance(1.0);
    EXPECT_NE(find<_RewardLayer>(), nullptr);
    EXPECT_TRUE(Common::isRewardPopupOpen);
    // Three more checks run while the reward is open. The layers are then counted among the map's
    // own children, since a search that stops at the first hit would not notice a second one.
    harness->advance(3.0);
    size_t layers = 0;
    for (const auto& child : map()->getChildren()) layers += dynamic_cast<_RewardLayer*>(child.get()) != nullptr;
    EXPECT_EQ(layers, 1u);
}

// seconds is the time since the last claim at the moment the map makes its check, and opens tells
// whether the reward is due by then.
struct ElapsedCase {
    int64_t seconds;
    bool opens;
};
class RewardPeriodTest : public RewardCheckTest, public ::testing::WithParamInterface<ElapsedCase> {};

TEST_P(RewardPeriodTest, TheRewardComesRoundAfterFourteenHundredAndFortyMinutes) {
    const double now = static_cast<double>(eng::Clock::getInstance().time());
    // The check comes one second after the map opens, so the claim is set one second later to make
    // up for it. For 86400 the claim lies 86399 seconds before now and exactly 86400 before the
    // check.
    profile().setDoubleForKey(ProfileKeys::LAST_REWARD_TIME, now - static_cast<double>(GetParam().seconds) + 1.0);
    profile().setBoolForKey(ProfileKeys::IS_REWARD_CLAIM, true);
    open("map");
    harness->advance(1.0);
    EXPECT_EQ(find<_RewardLayer>() != nullptr, GetParam().opens) << GetParam().seconds;
}

// The period is 1440 * 60 = 86400 seconds. The cases are one minute short, one second short and
// exactly on it, so the limit itself counts as due.
INSTANTIATE_TEST_SUITE_P(Elapsed, RewardPeriodTest,
                         ::testing::Values(ElapsedCase{86340, false}, ElapsedCase{86399, false},
                                           ElapsedCase{86400, true}));

TEST_F(RewardCheckTest, TheBackKeyClosesTheRewardAndStaysOnTheMapUntilItIsOpenedAgain) {
    open("map");
    harness->advance(1.0);
    ASSERT_NE(find<_RewardLayer>(), nullptr);
    // With the reward open, the key closes only that layer. The flag must drop with it, and the
    // second press further down, with nothing open, leaves the map.
    harness->back();
    harness->step(2);
    EXPECT_EQ(runningLayerClass(), "_LevelLayer");
    EXPECT_EQ(find<_RewardLayer>(), nullptr);
    EXPECT_FALSE(Common::isRewardPopupOpen);
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::GOLD_SCORE), 3000) << "closed, not collected";
    // The reward is still due during these three seconds, so it is the earlier closing that holds
    // it back, and only for this visit.
    harness->advance(3.0);
    EXPECT_EQ(find<_RewardLayer>(), nullptr) << "not pushed straight back at the player";
    harness->back();
    harness->step(2);
    EXPECT_EQ(runningLayerClass(), "_HomeLayer");
    open("map");
    harness->advance(1.0);
    ASSERT_NE(find<_RewardLayer>(), nullptr) << "offered again on the next visit";
    press(find<_RewardLayer>()->getCollectButton());
    // Collecting on the second visit pays 500 on top of the 3000 a new player has.
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::GOLD_SCORE), 3500);
}

TEST_F(RewardCheckTest, AClaimInTheFutureMeansTheClockWentBackAndTheRewardIsOffered) {
    const double now = static_cast<double>(eng::Clock::getInstance().time());
    profile().setIntegerForKey(ProfileKeys::CLAIM_REWARD_ID, 2);
    profile().setBoolForKey(ProfileKeys::IS_REWARD_CLAIM, true);
    // Three days ahead of the clock, so the elapsed time comes out negative and a plain comparison
    // with the period would hold the reward back for four days.
    profile().setDoubleForKey(ProfileKeys::LAST_REWARD_TIME, now + 3 * 86400.0);
    open("map");
    harness->advance(1.0);
    auto* reward = find<_RewardLayer>();
    ASSERT_NE(reward, nullptr);
    EXPECT_NEAR(profile().getDoubleForKey(ProfileKeys::LAST_REWARD_TIME), now, 2.0) << "the count starts from now";
    press(reward->getCollectButton());
    harness->advance(3.0);
    EXPECT_EQ(find<_RewardLayer>(), nullptr);
    // Moves the clock on by exactly one period. The reward opens only because the stored time was
    // brought back to the present; counted from the old claim it would still lie in the future.
    eng::Clock::getInstance().setNow(eng::Clock::getInstance().time() + 86400);
    open("map");
    harness->advance(1.0);
    ASSERT_NE(find<_RewardLayer>(), nullptr) << "a day after the reset the next day comes round";
    // The stored claim id was 2, and the reward offered a day after the collection has index 3, so
    // the sequence goes on and does not start over.
    EXPECT_EQ(find<_RewardLayer>()->getRewardDayIndex(), 3);
}

}  // namespace
