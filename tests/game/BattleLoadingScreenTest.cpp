// The loading screen over a starting battle and its talking person.
#include "BattleFixture.h"

#include "common/CustomProgressTimer.h"
#include "common/LoadingLayer.h"
#include "eng/Texture.h"
#include "platform/DesktopPlatform.h"

namespace {

// Starts a battle and watches the screen laid over it during the ten seconds of lead-in: its typed
// tip, its progress bar, the pictures it holds in memory, the touches it blocks and what it
// reports. The tests call start() and advance the clock themselves, because startPlaying() would
// run past the screen's life. The screen is looked up by tag each time, so a null result is how a
// test sees that it has gone. Texture cache and profile are shared state, which some tests must
// prepare before the start.
class BattleLoadingScreenTest : public BattleFixture {
protected:
    LoadingLayer* loading() const { return dynamic_cast<LoadingLayer*>(harness().findByTag(Common::LOADING_LAYER_TAG)); }
    // Needs the screen to be up. Before the paper label exists the text counts as empty.
    std::string typed() const {
        const auto* label = loading()->getPresenter().getPaperLabel();
        return label ? label->getString() : std::string();
    }
};

struct TipCase {
    int theme;
    int level;
    const char* tip;
};

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class BattleLoadingTip : public BattleLoadingScreenTest, public ::testing::WithParamInterface<TipCase> {};

TEST_P(BattleLoadingTip, TheTipDependsOnLevelTimesTheme) {
    finishTutorial();
    useLevel(GetParam().theme, GetParam().level);
    start();
    ASSERT_NE(loading(), nullptr);
    // Late enough for the longest tip, 89 letters or about 3.6 s of typing, and still before the
    // screen leaves at ten seconds. The person listens again once the typing is over.
    harness().advance(9.0);
    EXPECT_EQ(typed(), GetParam().tip);
    EXPECT_EQ(loading()->getPresenter().getPerson()->getCurrentAnimation(), "listening");
}

INSTANTIATE_TEST_SUITE_P(
    Levels, BattleLoadingTip,
    ::testing::Values(TipCase{1, 0, "Hold up soldier while we set up your training..."},
                      TipCase{2, 3, "Its getting hot in here. Is it the desert or is it just me ?"},
                      TipCase{1, 3, "Not all men are equal. Nor are guns. Spend gold on buying different ones to find out how."},
                      TipCase{2, 5, "This is the final level of this theme. Have you purchased enough guns and power ups ?"},
                      TipCase{3, 4, ""}));

TEST_F(BattleLoadingScreenTest, TheTipIsTypedOneLetterEveryFourHundredthsAfterTheSlides) {
    finishTutorial();
    useLevel(1, 1);
    start();
    EXPECT_EQ(loading()->getTag(), 900);
    EXPECT_EQ(loading()->getLocalZOrder(), 100);
    harness().advance(1.0);
    EXPECT_EQ(loading()->getPresenter().getPerson()->getCurrentAnimation(), "talking");
    const size_t early = typed().size();
    harness().advance(0.4);
    // 0.4 s at 0.04 s a letter makes 10 letters; one more or less is allowed for where the frames
    // fall.
    EXPECT_NEAR(static_cast<double>(typed().size() - early), 10.0, 1.0);
    EXPECT_EQ(typed(), std::string(LoadingLayer::tipForProduct(1)).substr(0, typed().size()));
}

TEST_F(BattleLoadingScreenTest, TheBarFillsAsTheBattlesPicturesAreRead) {
    finishTutorial();
    useLevel(1, 1);
    start();
    ASSERT_NE(loading()->getProgressBar(), nullptr);
    std::vector<float> shares;
    for (int frame = 0; frame < 4; ++frame) {
        harness().step();
        shares.push_back(loading()->getLoadedShare());
    }
    EXPECT_GT(shares.front(), 0.f) << "reading starts at the first frame";
    EXPECT_LT(shares.back(), 1.f) << "a few pictures a frame, not all at once";
    // Strict growth means that each of these frames read something and that the reading was not
    // finished within them.
    for (size_t i = 1; i < shares.size(); ++i) EXPECT_GT(shares[i], shares[i - 1]) << "frame " << i;
    EXPECT_NEAR(loading()->getProgressBar()->getRangePercentage(), 100.f * shares.back(), 0.01f);
    harness().advance(2.0);
    EXPECT_FLOAT_EQ(loading()->getLoadedShare(), 1.f);
    EXPECT_FLOAT_EQ(loading()->getProgressBar()->getRangePercentage(), 100.f);
}

// By night the hero's night page is read ahead, not the day's; as the screen goes, its own
// art (the talking person's page alone is 6.5 MB) leaves memory, the battle's stays.
TEST_F(BattleLoadingScreenTest, AsItGoesThePicturesOnlyItShowedLeaveMemory) {
    // The cache lasts for the whole process. A day page left from another test would spoil the
    // check below that it was not read.
    eng::TextureCache::getInstance().removeUnused();  // what earlier tests in this process read
    finishTutorial();
    // Must come after finishTutorial, which ends by setting day.
    night();
    writeScript("banditZombie_0_500\n");
    start();
    harness().advance(2.0);
    std::vector<std::uint8_t> rgb;
    int width = 0, height = 0;
    harness().captureRgb(rgb, width, height);  // the talking person drawn
    eng::TextureCache& cache = eng::TextureCache::getInstance();
    const std::string person = "skeleton/hero1_front_face.png";
    // Asking the cache for a picture does not decode it, as the zero for the day page shows, so
    // these calls can test what is in memory. This one must be above zero, or the zero after the
    // screen has gone would prove nothing.
    ASSERT_GT(cache.addImage(person)->decodedBytes(), 0u);
    EXPECT_GT(cache.addImage("skeleton/all_heroes_animation_american_night.png")->decodedBytes(), 0u);
    EXPECT_EQ(cache.addImage("skeleton/all_heroes_animation_american.png")->decodedBytes(), 0u);

    harness().advance(8.5);
    ASSERT_EQ(loading(), nullptr);
    EXPECT_EQ(cache.addImage(person)->decodedBytes(), 0u);
    EXPECT_EQ(cache.addImage("loading_logo.png")->decodedBytes(), 0u);
    EXPECT_GT(cache.addImage("bone.png")->decodedBytes(), 0u) << "gore read ahead stays for the first kill";
    EXPECT_GT(cache.addImage("skeleton/all_heroes_animation_american_night.png")->decodedBytes(), 0u);
}

TEST_F(BattleLoadingScreenTest, NothingBehindItCanBeTouchedAndItLeavesAfterTenSeconds) {
    finishTutorial();
    writeScript("banditZombie_0_500\n");
    start();
    harness().advance(5.0);
    tapField(0.7f, 0.5f);
    harness().advance(0.5);
    // A tap that got through would fire and use ammunition, so the full 200 shows that it was
    // stopped.
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::weaponAmmoCount(1)), 200);
    // The clock now stands at 9.8 s and the next step takes it to 10.1 s, one on each side of the
    // leaving time.
    harness().advance(4.3);
    EXPECT_NE(loading(), nullptr);
    harness().advance(0.3);
    EXPECT_EQ(loading(), nullptr);
}

TEST_F(BattleLoadingScreenTest, OnlyTheFirstLoadingScreenReportsTheStart) {
    finishTutorial();
    // Set after finishTutorial, which marks the start as already reported.
    profile().setBoolForKey(ProfileKeys::IS_DEMO_START, false);
    writeScript("banditZombie_0_500\n");
    start();
    harness().advance(10.1);
    EXPECT_EQ(events("DEMO_START").size(), 1u);
    ASSERT_EQ(events("DEMO_ANALYTICS").size(), 1u);
    EXPECT_EQ(events("DEMO_ANALYTICS")[0].key, "DEMO_START");
    EXPECT_TRUE(profile().getBoolForKey(ProfileKeys::IS_DEMO_START));
    // The replay brings a second loading screen. The profile flag set by the first one keeps it
    // from reporting again, so the count stays at one.
    battle()->resetGame();
    harness().advance(10.2);
    EXPECT_EQ(events("DEMO_START").size(), 1u);
}

TEST_F(BattleLoadingScreenTest, ItRegistersWithTheCrossPromotionPanelAfterOneSecond) {
    finishTutorial();
    writeScript("banditZombie_0_500\n");
    start();
    auto registrations = [] {
        int n = 0;
        for (const auto& call : DesktopPlatform::getInstance().calls()) n += call.method == "registerOnBrightwall";
        return n;
    };
    harness().advance(0.9);
    EXPECT_EQ(registrations(), 0);
    harness().advance(0.2);
    EXPECT_EQ(registrations(), 1);
    // At about 6 s the count is still one: the registration happens once and is not repeated each
    // second.
    harness().advance(5.0);
    EXPECT_EQ(registrations(), 1);
}

}  // namespace
