// The pause, defeat and victory popups of a battle.
#include "BattleFixture.h"

#include "battle/popups/GameOverPopUpLayer.h"
#include "battle/popups/GamePauseLayer.h"
#include "battle/popups/NewHumanUnlockPopUpLayer.h"
#include "common/CustomMenuItemImage.h"
#include "eng/SceneRegistry.h"

namespace {

// Opens the pause popup through the back key or showResumePopUP(), and the result popups mostly by
// creating them directly on a running battle, without playing to a result. What a result popup
// shows and reports depends on flags that earlier popups left in the profile, so the number and
// order of popups opened within a test matter. Button handlers are reached by a tap or called
// directly, and leaving the battle is then judged by leftFor(), which copes with target scenes
// that are not registered.
class BattlePopupTest : public BattleFixture {
protected:
    // Two entries, so that one kill does not win the battle. The replay test needs this to kill a
    // zombie and still lose, and it checks the entry count of 2 afterwards.
    _GamePlayLayer* play(int level = 1) {
        finishTutorial();
        writeScript("banditZombie_0_500\nbanditZombie_0_501\n", level);
        return startPlaying();
    }
    size_t count(const char* cls) const { return harness().findAllByClass(cls).size(); }
    // Either the named scene replaced the battle, or (not built yet) the attempt was logged.
    bool leftFor(const std::string& scene) const {
        // With the scene registered, success means the battle is no longer the running scene. The
        // result thus depends on which scenes are registered in the test build.
        if (eng::SceneRegistry::has(scene)) return battle() == nullptr;
        return logged("no scene \"" + scene + "\"");
    }
    // Opens a defeat popup with 77 earned gold without harming the hero, so the battle itself is
    // not lost. The local owner ends on return; the raw pointer is good for as long as the battle
    // keeps the popup as its child.
    GameOverPopUpLayer* defeat() {
        auto popup = GameOverPopUpLayer::create(77, true);
        battle()->addChild(popup.get(), _GamePlayLayer::DEFEAT_POPUP_Z);
        return popup.get();
    }
    // The same for a victory, with 55 earned gold. The level goes to the popup alone and decides
    // its bonus; it need not match the level being played.
    NewHumanUnlockPopUpLayer* victory(int level) {
        auto popup = NewHumanUnlockPopUpLayer::create(level, 55, true);
        battle()->addChild(popup.get(), _GamePlayLayer::VICTORY_POPUP_Z);
        return popup.get();
    }
    // Lists the images in child order, so comparing with the result checks which buttons exist and
    // also their sequence.
    static std::vector<std::string> menuImages(eng::Menu* menu) {
        std::vector<std::string> out;
        for (const auto& child : menu->getChildren()) out.push_back(child->describeImage());
        return out;
    }
};

TEST_F(BattlePopupTest, TheBackKeyPausesAndASecondOneResumes) {
    _GamePlayLayer* b = play();
    harness().advance(2.0);
    harness().back();
    ASSERT_EQ(count("GamePauseLayer"), 1u);
    EXPECT_TRUE(Common::isSceneQuitpopUpShow);
    // Nothing of the battle, the power-up buttons included, is drawn over the popup.
    EXPECT_GT(harness().findByClass("GamePauseLayer")->getLocalZOrder(), b->getPowerUpPanel()->getLocalZOrder());
    // The clock is read while paused. Three seconds under the popup add nothing, and one second
    // after resuming adds exactly one: the battle carries on from where it was and does not catch
    // up.
    const int seconds = b->getElapsedSeconds();
    harness().advance(3.0);
    EXPECT_EQ(b->getElapsedSeconds(), seconds);
    harness().back();
    harness().advance(0.3);
    EXPECT_EQ(count("GamePauseLayer"), 0u);
    EXPECT_FALSE(Common::isSceneQuitpopUpShow);
    // The static pointer has to be cleared along with the popup, or it would go on pointing at a
    // layer that has been closed.
    EXPECT_EQ(_GamePlayLayer::getGamePauseLayer(), nullptr);
    harness().advance(1.0);
    EXPECT_EQ(b->getElapsedSeconds(), seconds + 1);
}

// Both calls come before a frame is stepped, so the second must notice a popup opened in the very
// same frame.
TEST_F(BattlePopupTest, GoingToTheBackgroundTwiceOpensOnePopup) {
    _GamePlayLayer* b = play();
    b->showResumePopUP();
    b->showResumePopUP();
    harness().step();
    EXPECT_EQ(count("GamePauseLayer"), 1u);
}

TEST_F(BattlePopupTest, TapsBesideThePauseButtonsDoNothing) {
    play();
    harness().back();
    harness().step();
    // This point lies in the field, where a tap normally fires. The ammunition staying at 200
    // shows the popup swallowed it.
    tapField(0.7f, 0.5f);
    harness().advance(0.5);
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::weaponAmmoCount(1)), 200);
    EXPECT_EQ(count("GamePauseLayer"), 1u);
}

TEST_F(BattlePopupTest, ResumeButtonClosesThePopupAndTheBattleGoesOn) {
    _GamePlayLayer* b = play();
    harness().back();
    harness().advance(0.3);
    tapNode(findWithImage("CustomMenuItemImage", "cancel_green.png"));
    harness().advance(0.5);
    EXPECT_EQ(count("GamePauseLayer"), 0u);
    // The same point as in the test before, now with the popup gone: the shot goes off and the
    // count drops from 200 to 199.
    tapField(0.7f, 0.5f);
    harness().advance(0.3);
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::weaponAmmoCount(1)), 199);
    (void)b;
}

TEST_F(BattlePopupTest, ExitLeavesForTheLevelMap) {
    play();
    harness().back();
    harness().advance(0.3);
    tapNode(findWithImage("CustomMenuItemImage", "okay_red.png"));
    harness().advance(0.4);
    EXPECT_FALSE(Common::isSceneQuitpopUpShow);
    EXPECT_TRUE(leftFor("map"));
    // Leaving drops the projectiles; with nowhere to go the battle plays on with them.
    EXPECT_EQ(Common::arrayOfWeapon.has_value(), !eng::SceneRegistry::has("map"));
}

TEST_F(BattlePopupTest, TheBackKeyIsIgnoredInTheTrainingBattle) {
    finishTutorial();
    // Level 0 with this flag still false puts the battle in its training state, where the back key
    // must not open the pause popup.
    profile().setBoolForKey(ProfileKeys::IS_DEMO_ZOMBIE_TAP, false);
    writeScript("banditZombie_0_1\n", 0);
    startPlaying();
    harness().back();
    harness().step();
    EXPECT_EQ(count("GamePauseLayer"), 0u);
}

// On a fresh profile the replay button is left out, and the popup shows the 77 gold it was given
// beside a bonus of 0.
TEST_F(BattlePopupTest, TheFirstDefeatShowsOnlyContinue) {
    play();
    GameOverPopUpLayer* popup = defeat();
    EXPECT_EQ(menuImages(popup->buttonMenu), std::vector<std::string>{"victory_continue.png"});
    EXPECT_NEAR(popup->continueButton->getPositionX(), 0.6f * popup->background->getContentSize().width, 0.01f);
    EXPECT_EQ(popup->bonusLabel->getString(), "0");
    EXPECT_EQ(popup->earnedGoldLabel->getString(), "77");
    EXPECT_EQ(events("DEMO_FIRST_LOOSE").size(), 1u);
}

TEST_F(BattlePopupTest, EachResultEventIsSentOnceInAPlayersLife) {
    play();
    defeat();
    // The first defeat has left its mark in the profile, so this one also offers replay.
    GameOverPopUpLayer* second = defeat();
    EXPECT_EQ(menuImages(second->buttonMenu),
              (std::vector<std::string>{"victory_continue.png", "victory_replay.png"}));
    // Four defeats in total by now. Counts of one below show that the flags hold the events back
    // on later defeats.
    defeat();
    defeat();
    EXPECT_EQ(events("DEMO_FIRST_LOOSE").size(), 1u);
    EXPECT_EQ(events("DEMO_FIRST_LEVEL_LOOSE").size(), 1u);
    ASSERT_EQ(events("DEMO_ONE_MORE_GAME").size(), 1u);
    EXPECT_EQ(events("DEMO_ONE_MORE_GAME")[0].value, "LOOSE");
}

TEST_F(BattlePopupTest, TheFirstContinueLeadsToThePreparationScreen) {
    play(4);
    GameOverPopUpLayer* popup = defeat();
    // The handler is called directly. On this first use it sets the preparation flag, and it
    // selects level 1 although level 4 was played.
    popup->exitToMapScreenBtnClicked(nullptr);
    EXPECT_TRUE(profile().getBoolForKey(ProfileKeys::IS_SHOW_FIGHT_PRE_SCENE));
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::SELECTED_LEVEL), 1);
    // The projectile list is dropped in the handler itself, before any frame is stepped. The scene
    // change is looked for after the step.
    EXPECT_FALSE(Common::arrayOfWeapon.has_value());
    harness().step();
    EXPECT_TRUE(leftFor("prep"));
}

TEST_F(BattlePopupTest, LaterContinuesLeadToTheLevelMap) {
    play();
    // With the flag already set, as an earlier continue would have left it, the same button leads
    // to the map instead.
    profile().setBoolForKey(ProfileKeys::IS_SHOW_FIGHT_PRE_SCENE, true);
    defeat()->exitToMapScreenBtnClicked(nullptr);
    harness().step();
    EXPECT_TRUE(leftFor("map"));
}

TEST_F(BattlePopupTest, ReplayStartsAFreshBattleOfTheSameLevel) {
    _GamePlayLayer* first = play(2);
    ZombieLayer* z = placeActive("banditZombie", 2, 0.5f);
    // One kill makes the counter non-zero, so the 0 read from the new battle really shows a reset.
    // It does not win, because the script has two entries.
    z->health = 1;
    first->decreaseZombieHealth(z, 0, false, nullptr);
    first->decreaseCommandoHealth(5000);
    ASSERT_TRUE(_GamePlayLayer::isBattleLost());
    profile().setBoolForKey(ProfileKeys::IS_DEMO_FIRST_LOOSE, true);
    auto* popup = static_cast<GameOverPopUpLayer*>(harness().findByClass("GameOverPopUpLayer"));
    // Calling the handler directly works whether or not this popup displays a replay button.
    popup->replayBtnClicked(nullptr);
    harness().step(2);
    // Fetched afresh, because the replay puts a new battle in place of the old one; the earlier
    // pointers must not be used from here on.
    _GamePlayLayer* again = battle();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(_GamePlayLayer::isBattleLost());
    EXPECT_EQ(again->getLevel(), 2);
    EXPECT_EQ(again->getZombiesKilled(), 0);
    EXPECT_EQ(again->getScriptEntryCount(), 2);
    EXPECT_TRUE(Common::arrayOfWeapon.has_value());
}

// The 1100 bonus for level 3 is paid each time a popup opens, so two make 2200. The 55 earned gold
// is displayed but not added here, which is why the balance rises by the bonus alone.
TEST_F(BattlePopupTest, TheVictoryPaysTheLevelBonusAsItOpens) {
    play(3);
    const int before = profile().getIntegerForKey(ProfileKeys::GOLD_SCORE);
    NewHumanUnlockPopUpLayer* popup = victory(3);
    EXPECT_EQ(popup->bonusLabel->getString(), "1100");
    EXPECT_EQ(popup->earnedGoldLabel->getString(), "55");
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::GOLD_SCORE), before + 1100);
    victory(3);
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::GOLD_SCORE), before + 2200);
}

TEST_F(BattlePopupTest, TheThreeStarsPopInHalfASecondApart) {
    play();
    NewHumanUnlockPopUpLayer* popup = victory(1);
    // Counts the stars among the background's children at the moment of the call, so it can be
    // asked again after each wait.
    auto stars = [popup] {
        int n = 0;
        for (const auto& child : popup->background->getChildren()) n += child->describeImage() == "victory_star.json";
        return n;
    };
    // Each round checks first and waits afterwards: 0 stars at 0 s, 1 at 0.5 s, 2 at 1.0 s and 3
    // at 1.5 s.
    for (int expected : {0, 1, 2, 3}) {
        EXPECT_EQ(stars(), expected);
        harness().advance(0.5);
    }
}

// Mirrors the defeat: the first popup has no replay button and the next one does. The
// one-more-game event is shared by both results and differs in its value, WIN or LOOSE.
TEST_F(BattlePopupTest, TheFirstVictoryShowsOnlyContinueAndLaterOnesReport) {
    play();
    NewHumanUnlockPopUpLayer* first = victory(1);
    EXPECT_EQ(menuImages(first->buttonMenu), std::vector<std::string>{"victory_continue.png"});
    NewHumanUnlockPopUpLayer* second = victory(1);
    EXPECT_EQ(menuImages(second->buttonMenu),
              (std::vector<std::string>{"victory_continue.png", "victory_replay.png"}));
    victory(1);
    EXPECT_EQ(events("DEMO_FIRST_WIN").size(), 1u);
    EXPECT_EQ(events("DEMO_FIRST_LEVEL_WIN").size(), 1u);
    ASSERT_EQ(events("DEMO_ONE_MORE_GAME").size(), 1u);
    EXPECT_EQ(events("DEMO_ONE_MORE_GAME")[0].value, "WIN");
}

}  // namespace
