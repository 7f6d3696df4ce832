// The built-in player's taps as the screen receives them: a power-up thrown by a press on its
// button and then a tap on the field, the second waiting for the first to act, so the bomb
// lands where the player aimed and no shot goes off in its place.
#include "../BattleFixture.h"

#include "autoplay/AutoPlaySkill.h"
#include "autoplay/AutoPlayer.h"
#include "autoplay/BattleView.h"
#include "battle/BattleTables.h"
#include "battle/WeaponIconMenuItemImage.h"
#include "common/CustomMenuItemImage.h"
#include "eng/Touch.h"

namespace {

// Sees every touch before anyone else and claims none.
class TapRecorder : public eng::TargetedTouchHandler {
public:
    struct Tap {
        int frame;
        eng::Vec2 at;
    };
    explicit TapRecorder(const int& frame) : frame_(frame) {
        eng::Director::getInstance().getTouchDispatcher().addTargetedHandler(
            this, eng::TouchDispatcher::HIGHEST_PRIORITY, false);
    }
    ~TapRecorder() override { eng::Director::getInstance().getTouchDispatcher().removeHandler(this); }
    bool onTouchBegan(eng::Touch* touch) override {
        taps.push_back({frame_, touch->getLocation()});
        return false;
    }
    std::vector<Tap> taps;

private:
    const int& frame_;
};

class AutoPlayerTapsTest : public BattleFixture {};

TEST_F(AutoPlayerTapsTest, TheFieldTapOfABombWaitsForItsButtonToAct) {
    finishTutorial();
    // The bomb is the only power-up owned, so a crowd is what the player answers with it.
    for (int item : {BattleTables::LIQUID_NITRO, BattleTables::AIR_STRIKE, BattleTables::HEALTH_PACK})
        profile().setIntegerForKey(ProfileKeys::defenceCount(item), 0);
    profile().setIntegerForKey(ProfileKeys::defenceCount(BattleTables::BOMB), 2);
    writeScript("banditZombie_0_500\nbanditZombie_0_500\nbanditZombie_0_500\nbanditZombie_0_500\n");
    _GamePlayLayer* b = startPlaying();
    // Three standing close together, far from the hero.
    for (float fx : {0.6f, 0.63f, 0.66f}) placeActive("banditZombie", 4, fx);
    eng::Node* bombButton = nullptr;
    for (eng::Node* n : harness().findAllByClass("PowerUpMenuItem"))
        if (n->getTag() == BattleTables::BOMB) bombButton = n;
    ASSERT_NE(bombButton, nullptr);
    const eng::Rect buttonBox = worldBox(bombButton);

    int frame = 0;
    TapRecorder recorder(frame);
    eng::RefPtr<AutoPlayer> player = AutoPlayer::start("skilled", 7, "", false);
    int armedFrame = -1;
    for (; frame < 120 && recorder.taps.size() < 2; ++frame) {
        harness().step();
        if (armedFrame < 0 && b->getArmedPowerUp() == BattleTables::BOMB) armedFrame = frame;
    }
    harness().step();
    player->stop();
    ASSERT_EQ(recorder.taps.size(), 2u);
    const auto& press = recorder.taps[0];
    const auto& aim = recorder.taps[1];
    EXPECT_TRUE(buttonBox.containsPoint(press.at)) << "the first tap is on the bomb's button";
    EXPECT_FALSE(buttonBox.containsPoint(aim.at));
    // The button acts after its press animation; the field tap comes after that.
    const double settle = CustomMenuItemImage::SCALE_ANIM_DURATION + 0.05;
    EXPECT_GE(aim.frame - press.frame, static_cast<int>(settle * 60.0) - 1);
    ASSERT_GE(armedFrame, 0) << "the press armed the bomb";
    EXPECT_LE(armedFrame, aim.frame);
    // The field tap threw it: one bomb left, nothing armed any more.
    EXPECT_EQ(b->getArmedPowerUp(), 0);
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::defenceCount(BattleTables::BOMB)), 1);
}

// What the player is shown of the weapon bar: a button for each chosen weapon, an empty one too
// (its tap says it is out of ammunition).
TEST_F(AutoPlayerTapsTest, ThePlayerSeesTheBarsPressableButtons) {
    finishTutorial();
    profile().setStringForKey(ProfileKeys::SELECTED_WEAPONS, "1,2,7");
    profile().setIntegerForKey(ProfileKeys::weaponAmmoCount(2), 10);
    profile().setIntegerForKey(ProfileKeys::weaponAmmoCount(7), 0);
    writeScript("banditZombie_0_500\n");
    _GamePlayLayer* b = startPlaying();
    std::vector<int> seen;
    for (WeaponIconMenuItemImage* button : BattleView::weaponButtons(*b)) seen.push_back(button->getWeaponType());
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 7}));
}


// A weapon whose clip is empty but whose reserve is not is still one to take up: a tap on it
// loads a round at once. Passed over, a hero left with the black witch fought on with it while
// the M15's rounds waited.
TEST_F(AutoPlayerTapsTest, AnEmptyClipWithRoundsInReserveIsTakenUpOverAWeakerLoadedWeapon) {
    finishTutorial();
    profile().setStringForKey(ProfileKeys::SELECTED_WEAPONS, "1,2");
    profile().setIntegerForKey(ProfileKeys::weaponAmmoCount(1), 40);
    profile().setIntegerForKey(ProfileKeys::weaponAmmoCount(2), 60);
    writeScript("banditZombie_0_500\n");
    _GamePlayLayer* b = startPlaying();
    WeaponIconMenuItemImage* witch = nullptr;
    WeaponIconMenuItemImage* m15 = nullptr;
    for (WeaponIconMenuItemImage* button : BattleView::weaponButtons(*b))
        (button->getWeaponType() == 1 ? witch : m15) = button;
    ASSERT_NE(witch, nullptr);
    ASSERT_NE(m15, nullptr);
    if (b->getSelectedWeaponButton() != witch) b->clickOnWeaponIcons(witch);
    ASSERT_EQ(b->getSelectedWeaponButton(), witch);
    m15->decreseClipSize(m15->getNumberOfRemainingClipAmmo());
    ASSERT_EQ(m15->getNumberOfRemainingClipAmmo(), 0);
    ASSERT_GT(m15->getNumberOfRemainingWeapons(), 0);
    placeActive("banditZombie", 1, 0.7f);
    const eng::Rect m15Box = worldBox(m15);

    int frame = 0;
    TapRecorder recorder(frame);
    eng::RefPtr<AutoPlayer> player = AutoPlayer::start("skilled", 3, "", false);
    for (; frame < 180 && recorder.taps.empty(); ++frame) harness().step();
    player->stop();
    // The button acts once its press animation is over.
    harness().advance(CustomMenuItemImage::SCALE_ANIM_DURATION + 0.1);
    ASSERT_FALSE(recorder.taps.empty()) << "the player acted";
    EXPECT_TRUE(m15Box.containsPoint(recorder.taps.front().at)) << "its first tap takes up the M15";
    EXPECT_EQ(b->getSelectedWeapon(), 2);
}

}  // namespace
