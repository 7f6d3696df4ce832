// The bomb's and the nitro's reach: two columns wide and four row bands high around where they
// land. A zombie whose box reaches just inside that area is caught; one just beyond it is not.
#include "../BattleFixture.h"

#include "battle/BattleTables.h"
#include "battle/PowerUpMenuItem.h"

namespace {

struct ReachCase {
    const char* name;
    int item;
    float columnsOut;  // the zombie's near edge, in columns from the landing point (x)
    float rowsOut;     // and in row bands (y)
    bool caught;
};

class BlastArea : public BattleFixture, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(BlastArea, ItCatchesWhatReachesIntoItsArea) {
    const ReachCase& c = GetParam();
    finishTutorial();
    for (int id = BattleTables::BOMB; id <= BattleTables::HEALTH_PACK; ++id)
        profile().setIntegerForKey(ProfileKeys::defenceCount(id), id == c.item ? 1 : 0);
    writeScript("banditZombie_0_500\nbanditZombie_0_500\n");
    _GamePlayLayer* b = startPlaying();
    ZombieLayer* z = placeActive("chainGiantZombie", 4, 0.5f);
    const eng::Vec2 landing = fieldPoint(0.4f, 0.5f);
    const eng::Vec2 inGrid = grid()->convertToNodeSpace(landing);
    const eng::Rect box = z->getBoundingBox();
    // Moves the zombie so its near edge (left edge going right, bottom going up) is where the
    // case puts it.
    float dx = 0.f, dy = 0.f;
    if (c.columnsOut > 0.f) dx = inGrid.x + c.columnsOut * b->getColumnWidth() - box.getMinX();
    else dx = inGrid.x - box.getMidX();
    if (c.rowsOut > 0.f) dy = inGrid.y + c.rowsOut * b->getRowBandHeight() - box.getMinY();
    else dy = inGrid.y - box.getMidY();
    z->setPosition(z->getPositionX() + dx, z->getPositionY() + dy);
    const int before = z->health;
    PowerUpMenuItem* button = nullptr;
    for (eng::Node* n : harness().findAllByClass("PowerUpMenuItem"))
        if (n->getTag() == c.item) button = static_cast<PowerUpMenuItem*>(n);
    ASSERT_NE(button, nullptr);
    tapNode(button);
    harness().advance(0.2);
    ASSERT_EQ(b->getArmedPowerUp(), c.item);
    harness().tap(landing.x, landing.y);
    harness().advance(1.1);
    if (c.item == BattleTables::BOMB) {
        EXPECT_EQ(z->health, c.caught ? before - BattleTables::BOMB_DAMAGE : before);
    } else {
        EXPECT_EQ(z->isFrozen, c.caught);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Edges, BlastArea,
    ::testing::Values(ReachCase{"BombJustInsideSideways", BattleTables::BOMB, 0.95f, 0.f, true},
                      ReachCase{"BombJustBeyondSideways", BattleTables::BOMB, 1.05f, 0.f, false},
                      ReachCase{"BombJustInsideAbove", BattleTables::BOMB, 0.f, 1.95f, true},
                      ReachCase{"BombJustBeyondAbove", BattleTables::BOMB, 0.f, 2.05f, false},
                      ReachCase{"NitroJustInsideSideways", BattleTables::LIQUID_NITRO, 0.95f, 0.f, true},
                      ReachCase{"NitroJustBeyondSideways", BattleTables::LIQUID_NITRO, 1.05f, 0.f, false},
                      ReachCase{"NitroJustInsideAbove", BattleTables::LIQUID_NITRO, 0.f, 1.95f, true},
                      ReachCase{"NitroJustBeyondAbove", BattleTables::LIQUID_NITRO, 0.f, 2.05f, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
