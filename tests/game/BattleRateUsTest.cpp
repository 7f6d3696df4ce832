// The rate-us prompt above a battle result.
#include "BattleFixture.h"

#include "screens/RateUsPopUpLayer.h"

namespace {

// Loses a battle on a level that asks for a rating and answers the prompt with real taps. The
// answer shows in the gold, in the profile flag that decides about later prompts, and in one
// analytics event. Two tests then tear the fixture down and set it up again to lose a second
// battle, so pointers taken before that point are no longer valid.
class BattleRateUsTest : public BattleFixture {
protected:
    void loseOnLevel(int level) {
        finishTutorial();
        // Marks the first defeat as already reported, so the popup underneath is that of a
        // returning player.
        profile().setBoolForKey(ProfileKeys::IS_DEMO_FIRST_LOOSE, true);
        writeScript("banditZombie_0_500\n", level);
        startPlaying();
        battle()->decreaseCommandoHealth(100000);
    }
    RateUsPopUpLayer* prompt() const {
        // A null result stays null through the cast, so tests can compare it directly to see
        // whether the prompt is up.
        return static_cast<RateUsPopUpLayer*>(harness().findByClass("RateUsPopUpLayer"));
    }
    int gold() { return profile().getIntegerForKey(ProfileKeys::GOLD_SCORE); }
};

TEST_F(BattleRateUsTest, AcceptingPaysOnceAndThePromptNeverReturns) {
    loseOnLevel(3);
    ASSERT_NE(prompt(), nullptr);
    const int before = gold();
    tapNode(findWithImage("CustomMenuItemImage", "sure_btn.png"));
    harness().advance(0.2);
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_EQ(gold(), before + 1000);
    EXPECT_TRUE(profile().getBoolForKey(ProfileKeys::IS_RATE_US_SHOW));
    ASSERT_EQ(events("RATE_US_ANALYTICS").size(), 1u);
    // The level is part of the event key, the answer is its value.
    EXPECT_EQ(events("RATE_US_ANALYTICS")[0].key, "RATEUS_3");
    EXPECT_EQ(events("RATE_US_ANALYTICS")[0].value, "SURE");
    TearDown();
    SetUp();
    // Set by hand for the second battle instead of counting on the profile to outlive the restart.
    // Level 5 would otherwise ask.
    profile().setBoolForKey(ProfileKeys::IS_RATE_US_SHOW, true);
    loseOnLevel(5);
    EXPECT_EQ(prompt(), nullptr);
}

TEST_F(BattleRateUsTest, DecliningPaysNothingAndThePromptComesBack) {
    loseOnLevel(2);
    const int before = gold();
    tapNode(findWithImage("CustomMenuItemImage", "no_thanks_btn.png"));
    harness().advance(0.2);
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_EQ(gold(), before);
    EXPECT_FALSE(profile().getBoolForKey(ProfileKeys::IS_RATE_US_SHOW));
    ASSERT_EQ(events("RATE_US_ANALYTICS").size(), 1u);
    EXPECT_EQ(events("RATE_US_ANALYTICS")[0].key, "RATEUS_2");
    EXPECT_EQ(events("RATE_US_ANALYTICS")[0].value, "NOT_NOW");
    TearDown();
    SetUp();
    loseOnLevel(5);
    // The flag was left false by declining, and level 5 is one that asks, so the prompt is back.
    EXPECT_NE(prompt(), nullptr);
}

TEST_F(BattleRateUsTest, TheResultBeneathDoesNotReactWhileThePromptIsUp) {
    loseOnLevel(2);
    ASSERT_NE(prompt(), nullptr);
    const eng::Rect below = worldBox(findWithImage("CustomMenuItemImage", "victory_continue.png"));
    const eng::Rect sure = worldBox(findWithImage("CustomMenuItemImage", "sure_btn.png"));
    const eng::Rect later = worldBox(findWithImage("CustomMenuItemImage", "no_thanks_btn.png"));
    // A point of the continue button that no prompt button covers.
    bool tapped = false;
    // Tries a grid of 0.1, 0.3, 0.5, 0.7 and 0.9 along both sides of the continue button and taps
    // the first point outside both prompt buttons, then leaves both loops.
    for (float fx = 0.1f; fx < 1.f && !tapped; fx += 0.2f)
        for (float fy = 0.1f; fy < 1.f && !tapped; fy += 0.2f) {
            const eng::Vec2 p(below.origin.x + fx * below.size.width, below.origin.y + fy * below.size.height);
            if (sure.containsPoint(p) || later.containsPoint(p)) continue;
            harness().tap(p.x, p.y);
            tapped = true;
        }
    // Had the prompt's buttons covered all 25 points, no tap would have happened and the checks
    // below would pass without testing anything.
    ASSERT_TRUE(tapped);
    harness().advance(0.3);
    // The continue button's handler sets this flag on its first use, so a false value shows that
    // the tap did not get through.
    EXPECT_FALSE(profile().getBoolForKey(ProfileKeys::IS_SHOW_FIGHT_PRE_SCENE));
    EXPECT_NE(battle(), nullptr);
    EXPECT_NE(prompt(), nullptr);
}

}  // namespace
