// The power-up panel: which buttons show, arming and throwing, the air strike and the
// health pack.
#include "BattleFixture.h"

#include "battle/PowerUpMenuItem.h"
#include "common/ErrorMessageLayer.h"

namespace {

// Stocks the profile with power-ups, starts a battle and uses them through the panel's click
// handler. Bombs (301) and nitro (302) are armed by the click and thrown by the next tap on the
// field, while the air strike (303) and the health pack (304) act on the click itself. Results are
// read from the stored counts, the buttons, the zombies' health and the grid's children. Counts
// have to be in the profile before the battle starts, since the panel is built from them.
class BattlePowerUpTest : public BattleFixture {
protected:
    _GamePlayLayer* play(int bombs, int nitro, int strikes, int packs) {
        finishTutorial();
        const int counts[] = {bombs, nitro, strikes, packs};
        // The four counts go to ids 301 to 304 in order: play(0, 3, 0, 1) stores three of 302 and
        // one of 304.
        for (int i = 0; i < 4; ++i) profile().setIntegerForKey(ProfileKeys::defenceCount(301 + i), counts[i]);
        writeScript("banditZombie_0_500\n");
        return startPlaying();
    }
    // Also finds hidden buttons, which the last-bomb test relies on. An item not owned at the
    // start has no button and gives a null pointer, so ask for stocked ids only.
    PowerUpMenuItem* button(int id) const {
        for (eng::Node* n : harness().findAllByClass("PowerUpMenuItem"))
            if (n->getTag() == id) return static_cast<PowerUpMenuItem*>(n);
        return nullptr;
    }
    std::vector<int> shownIdsRightToLeft() const {
        std::vector<PowerUpMenuItem*> shown;
        for (eng::Node* n : harness().findAllByClass("PowerUpMenuItem"))
            if (n->isVisible()) shown.push_back(static_cast<PowerUpMenuItem*>(n));
        // Largest x first, so the first id returned belongs to the rightmost button. Hidden
        // buttons were dropped above.
        std::sort(shown.begin(), shown.end(),
                  [](auto* a, auto* b) { return a->getPositionX() > b->getPositionX(); });
        std::vector<int> ids;
        for (auto* s : shown) ids.push_back(s->getTag());
        return ids;
    }
    // Missiles are recognised by their image among the grid's direct children, so the number falls
    // back to 0 once they have been removed.
    int missiles() const {
        int n = 0;
        for (const auto& child : grid()->getChildren())
            if (child->describeImage() == "game_play_missile.png") ++n;
        return n;
    }
    std::string lastError() const {
        auto* layer = dynamic_cast<ErrorMessageLayer*>(harness().findByClass("ErrorMessageLayer"));
        // A missing layer and a layer without messages both give an empty string; otherwise it is
        // the newest message.
        return layer && !layer->messages.empty() ? layer->messages.back()->getString() : std::string();
    }
};

TEST_F(BattlePowerUpTest, NothingOwnedGivesAnEmptyPanel) {
    play(0, 0, 0, 0);
    EXPECT_TRUE(harness().findAllByClass("PowerUpMenuItem").empty());
    // The panel node exists even with no buttons in it, so other code may ask for it without
    // owning anything.
    EXPECT_NE(battle()->getPowerUpPanel(), nullptr);
}

TEST_F(BattlePowerUpTest, OwnedItemsLineUpFromTheRightEdge) {
    play(0, 3, 0, 1);
    EXPECT_EQ(shownIdsRightToLeft(), (std::vector<int>{302, 304}));
    EXPECT_EQ(button(302)->getCountValue(), 3);
}

TEST_F(BattlePowerUpTest, ThrowingTheLastBombHidesItsButtonOnly) {
    _GamePlayLayer* b = play(1, 0, 2, 1);
    b->clickonSpecialPowerMenuItem(button(301));
    // The armed id is the state between click and throw. The tap below spends the bomb and puts it
    // back to 0, which means nothing is armed.
    EXPECT_EQ(b->getArmedPowerUp(), 301);
    EXPECT_TRUE(button(301)->getSelectionFrame()->isVisible());
    tapField(0.5f, 0.5f);
    EXPECT_EQ(b->getArmedPowerUp(), 0);
    EXPECT_FALSE(button(301)->getSelectionFrame()->isVisible());
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::defenceCount(301)), 0);
    // The button of a used-up item stays in the tree, hidden and disabled. The other items keep
    // theirs.
    EXPECT_FALSE(button(301)->isVisible());
    EXPECT_FALSE(button(301)->isEnabled());
    EXPECT_TRUE(button(303)->isVisible());
    EXPECT_TRUE(button(304)->isVisible());
    EXPECT_TRUE(logged("Throw Mine"));
    // The throw is logged at once, the explosion only after the flight, which is over within 1.1
    // seconds.
    harness().advance(1.1);
    EXPECT_TRUE(logged("Bomb Attack"));
}

TEST_F(BattlePowerUpTest, ABombLandsWhereThePlayerTapped) {
    _GamePlayLayer* b = play(2, 0, 0, 0);
    ZombieLayer* z = placeActive("chainGiantZombie", 4, 0.5f);
    const eng::Rect box = z->getBoundingBox();
    b->clickonSpecialPowerMenuItem(button(301));
    // The zombie's box is in grid space and has to be turned into world coordinates before it can
    // be tapped.
    const eng::Vec2 at = grid()->convertToWorldSpace(eng::Vec2(box.getMidX(), box.getMidY()));
    harness().tap(at.x, at.y);
    harness().advance(1.1);
    // The air-strike test takes 900 as this kind's untouched health, so the bomb cost it 100.
    EXPECT_EQ(z->health, 800);
}

TEST_F(BattlePowerUpTest, TheHealthPackAtFullHealthKeepsItsCount) {
    _GamePlayLayer* b = play(0, 0, 0, 2);
    // At full health the click produces an error and the count stays 2. After 150 damage the same
    // click heals completely and the count drops to 1.
    b->clickonSpecialPowerMenuItem(button(304));
    EXPECT_EQ(lastError(), "Commando Health Already full");
    EXPECT_EQ(button(304)->getCountValue(), 2);
    b->getHero()->decreaseHealth(150);
    b->clickonSpecialPowerMenuItem(button(304));
    EXPECT_EQ(b->getHero()->health, b->getHero()->maxHealth);
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::defenceCount(304)), 1);
}

class BattleAirStrike : public BattlePowerUpTest, public ::testing::WithParamInterface<int> {};

TEST_P(BattleAirStrike, OneMissilePerZombieUpToTen) {
    const int zombies = GetParam();
    _GamePlayLayer* b = play(0, 0, 1, 0);
    // The steps of 0.04 run from 0.30 for the first zombie to 0.86 for the fifteenth, so no two
    // stand in the same place.
    for (int i = 0; i < zombies; ++i) placeActive("chainGiantZombie", i % 4, 0.3f + 0.04f * static_cast<float>(i));
    b->clickonSpecialPowerMenuItem(button(303));
    EXPECT_EQ(missiles(), std::min(zombies, 10));
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::defenceCount(303)), 0);
    harness().advance(5.0);
    int hit = 0;
    // Counts zombies hurt, not hits. Ten hurt out of fifteen therefore means ten missiles found
    // ten different targets.
    for (const auto& z : b->getActiveZombies()) hit += z->health < 900 ? 1 : 0;
    EXPECT_EQ(hit, std::min(zombies, 10));
    EXPECT_EQ(missiles(), 0);
}

// One crowd below the limit of ten missiles and one above it: 3 give 3, 15 give 10.
INSTANTIATE_TEST_SUITE_P(Crowds, BattleAirStrike, ::testing::Values(3, 15));

TEST_F(BattlePowerUpTest, AnAirStrikeWithoutZombiesDoesNothingButCounts) {
    _GamePlayLayer* b = play(0, 0, 2, 0);
    b->clickonSpecialPowerMenuItem(button(303));
    EXPECT_EQ(missiles(), 0);
    // The strike is spent even with nobody to hit: 2 becomes 1.
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::defenceCount(303)), 1);
    EXPECT_EQ(button(303)->getCountValue(), 1);
    EXPECT_TRUE(button(303)->isVisible()) << "one strike is still owned";
}

TEST_F(BattlePowerUpTest, ArmingTheBombThenAnAirStrikeCancelsTheArming) {
    _GamePlayLayer* b = play(2, 0, 1, 0);
    b->clickonSpecialPowerMenuItem(button(301));
    b->clickonSpecialPowerMenuItem(button(303));
    EXPECT_EQ(b->getArmedPowerUp(), 0);
    EXPECT_FALSE(button(301)->getSelectionFrame()->isVisible());
    // With the bomb no longer armed, this tap is an ordinary shot: the bombs stay at 2 and the
    // ammunition goes from 200 to 199.
    tapField(0.7f, 0.5f);
    harness().advance(0.3);
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::defenceCount(301)), 2);
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::weaponAmmoCount(1)), 199);
}

TEST_F(BattlePowerUpTest, NitroFreezesWhereItLands) {
    _GamePlayLayer* b = play(0, 1, 0, 0);
    ZombieLayer* z = placeActive("banditZombie", 4, 0.5f);
    const eng::Rect box = z->getBoundingBox();
    b->clickonSpecialPowerMenuItem(button(302));
    const eng::Vec2 at = grid()->convertToWorldSpace(eng::Vec2(box.getMidX(), box.getMidY()));
    harness().tap(at.x, at.y);
    harness().advance(1.1);
    // The freeze comes from the landing, not from the tap, hence the wait for the flight before
    // this check.
    EXPECT_TRUE(z->isFrozen);
}

}  // namespace
