// The level script: reading it, releasing its entries second by second, creating and
// promoting zombies.
#include "BattleFixture.h"
#include "common/CustomProgressTimer.h"

namespace {

// Follows a level script from its text to the zombies on the field. Each complete line becomes a
// kind, a row and a second at the same index of three lists; when the battle clock reaches that
// second the zombie is created as pending, and the frame loop later brings it into play. Tests
// that need a certain zombie call createZombie() directly, before second 1 can release the
// scripted one. Others check what creation decides: tag, drawing order, health, health bar and
// warning sound.
struct ReadCase {
    const char* name;
    const char* text;
    std::vector<std::string> kinds;
    std::vector<int> rows;
    std::vector<int> times;
    int lastRelease;
};

// The expected last release is the time on the last line read, even if an earlier one is larger: 5
// after 42. Numbers follow atoi: " 2x" gives 2, "abc" gives 0, "+7" gives 7, and the carriage
// return after -3 ends the number. Parts after the third are ignored. A line counts only when a
// line feed ends it, so a complete last line without one is dropped.
const ReadCase READ_CASES[] = {
    {"TwoLines", "bombZombie_3_42\nbanditZombie_1_5\n", {"bombZombie", "banditZombie"}, {3, 1}, {42, 5}, 5},
    {"LastLineWithoutLineFeedIsLost", "bombZombie_3_42\nbanditZombie_1_5", {"bombZombie"}, {3}, {42}, 42},
    {"NumbersReadLikeTheCLibrary", "guitarZombie_ 2x_-3\r\nrobotZombie_abc_+7_extra\n", {"guitarZombie", "robotZombie"},
     {2, 0}, {-3, 7}, 7},
    {"IncompleteLineSkipped", "bombZombie_3\nbanditZombie_1_5\n", {"banditZombie"}, {1}, {5}, 5},
    {"Empty", "", {}, {}, {}, 0},
};

class BattleScriptRead : public BattleFixture, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(BattleScriptRead, EntriesComeOutInFileOrder) {
    const ReadCase& c = GetParam();
    finishTutorial();
    writeScript(c.text);
    // The script is already read during the lead-in, so there is no need to wait for the battle to
    // start.
    _GamePlayLayer* b = start();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getScriptKindNames(), c.kinds);
    EXPECT_EQ(b->getScriptRows(), c.rows);
    EXPECT_EQ(b->getScriptTimes(), c.times);
    EXPECT_EQ(b->getScriptEntryCount(), static_cast<int>(c.kinds.size()));
    EXPECT_EQ(b->getLastReleaseTime(), c.lastRelease);
}

// The name field becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BattleScriptRead, ::testing::ValuesIn(READ_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

using BattleScriptTest = BattleFixture;

TEST_F(BattleScriptTest, IncompleteLineIsLoggedWithFileAndLine) {
    finishTutorial();
    writeScript("banditZombie_1_5\nbombZombie_3\n\n");
    start();
    EXPECT_TRUE(logged("levels/theme_9/level_1.txt line 2"));
    EXPECT_EQ(countLogged("needs kind_row_second"), 2);
}

TEST_F(BattleScriptTest, MissingScriptRunsABattleWithoutEntries) {
    finishTutorial();
    // Chooses a level without writing a script for it.
    useLevel(TEST_THEME, 7);
    _GamePlayLayer* b = startPlaying();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getScriptEntryCount(), 0);
    EXPECT_TRUE(logged("has no entries"));
    harness().advance(5);
    EXPECT_TRUE(b->getPendingZombies().empty());
    // No entries and no kills are equal counts, yet that must not pass for a win.
    EXPECT_FALSE(b->isWon());
}

TEST_F(BattleScriptTest, FirstReleaseComesOneSecondAfterTheLeadIn) {
    finishTutorial();
    writeScript("scorpionZombie_2_1\n");
    _GamePlayLayer* b = start();
    // The lead-in takes ten seconds and the first tick comes one second later: at 10.9 s the clock
    // still reads 0, at 11.1 s it reads 1.
    harness().advance(10.9);
    EXPECT_EQ(b->getElapsedSeconds(), 0);
    EXPECT_TRUE(b->getPendingZombies().empty() && b->getActiveZombies().empty());
    harness().advance(0.2);
    EXPECT_EQ(b->getElapsedSeconds(), 1);
    // A released zombie may be pending or already in play by now, so both lists are added up.
    EXPECT_EQ(b->getPendingZombies().size() + b->getActiveZombies().size(), 1u);
}

TEST_F(BattleScriptTest, EntriesReleaseAtTheirOwnSecondWhateverTheirOrder) {
    finishTutorial();
    // Second 1 releases one zombie, second 2 none, and second 3 both the first and the third line,
    // which gives the totals 1, 1 and 3. The clock begins at 1, so the entries for 0 and -2 never
    // match it.
    writeScript("guitarZombie_1_3\nbanditZombie_2_1\nscorpionZombie_3_3\nbombZombie_4_0\nrobotZombie_5_-2\n");
    _GamePlayLayer* b = startPlaying();
    auto released = [b] { return b->getPendingZombies().size() + b->getActiveZombies().size(); };
    harness().advance(1.0);
    EXPECT_EQ(released(), 1u);
    harness().advance(1.0);
    EXPECT_EQ(released(), 1u);
    harness().advance(1.0);
    EXPECT_EQ(released(), 3u);
    harness().advance(10.0);
    // Seconds 0 and below never come.
    EXPECT_EQ(released(), 3u);
}

TEST_F(BattleScriptTest, TagsCountFromThreeThousandAndTheDaemonHides) {
    finishTutorial();
    writeScript("banditZombie_0_1\n");
    _GamePlayLayer* b = startPlaying();
    ZombieLayer* first = b->createZombie("banditZombie", 2);
    ZombieLayer* daemon = b->createZombie("daemonZombie", 3);
    ZombieLayer* third = b->createZombie("noSuchZombie", 1);
    EXPECT_EQ(first->getTag(), 3000);
    // The hidden daemon has a fixed tag of its own but still uses up a number, so the next zombie
    // gets 3002 and not 3001.
    EXPECT_EQ(daemon->getTag(), _GamePlayLayer::HIDDEN_DAEMON_TAG);
    EXPECT_FALSE(daemon->isVisible());
    EXPECT_EQ(third->getTag(), 3002);
    // An unknown kind name still yields a zombie, of kind 1.
    EXPECT_EQ(third->kind, 1);
}

TEST_F(BattleScriptTest, LowerRowsDrawOverHigherOnesAndFlyersOverAll) {
    finishTutorial();
    writeScript("banditZombie_0_1\n");
    _GamePlayLayer* b = startPlaying();
    // Each row further up lowers the order by two: 11 for row 0, 11 - 2 * 4 = 3 for row 4. The gap
    // leaves room for a small figure one above its own row: 4 in row 4, below the 5 of row 3.
    EXPECT_EQ(b->createZombie("banditZombie", 0)->getLocalZOrder(), 11);
    EXPECT_EQ(b->createZombie("banditZombie", 4)->getLocalZOrder(), 3);
    // A flyer's order does not depend on its row; by the walkers' rule row 2 would give 7.
    EXPECT_EQ(b->createZombie("helicopterZombie", 2)->getLocalZOrder(), 1000);
    // A small figure stands in front of its own row, still behind the row below it.
    EXPECT_EQ(b->createZombie("scorpionZombie", 4)->getLocalZOrder(), 4);
}

// The girl must not be shot: she wears no enemy bar and no zombie of any row walks over her.
TEST_F(BattleScriptTest, TheGirlShowsNoEnemyBarAndDrawsOverEveryWalkingZombie) {
    finishTutorial();
    writeScript("banditZombie_0_1\n");
    _GamePlayLayer* b = startPlaying();
    // The girl is put in a high row and the giant in row 0, the worst case for her: by row alone
    // he would be drawn over her.
    ZombieLayer* girl = b->createZombie("innocentGirlZombie", 5);
    ZombieLayer* below = b->createZombie("chainGiantZombie", 0);
    ZombieLayer* flyer = b->createZombie("helicopterZombie", 2);
    harness().advance(0.2);
    EXPECT_FALSE(girl->healthBar->isVisible());
    // An ordinary zombie's bar is visible at the same moment, so the girl's hidden bar is not just
    // one that has yet to appear.
    EXPECT_TRUE(below->healthBar->isVisible());
    EXPECT_GT(girl->getLocalZOrder(), below->getLocalZOrder());
    EXPECT_LT(girl->getLocalZOrder(), flyer->getLocalZOrder());
}

// Where zombies crowd, the figures in front must not hide the bars of those behind: every bar
// is drawn over every figure, stays on its zombie as it walks, shows only while the zombie
// shows, and goes when the zombie goes.
TEST_F(BattleScriptTest, HealthBarsDrawOverEveryFigureAndGoWithTheirZombie) {
    finishTutorial();
    writeScript("banditZombie_0_1\n");
    _GamePlayLayer* b = startPlaying();
    ZombieLayer* zombie = b->createZombie("banditZombie", 0);
    ZombieLayer* flyer = b->createZombie("helicopterZombie", 2);
    ZombieLayer* daemon = b->createZombie("daemonZombie", 3);
    eng::Node* grid = b->getGridLayer();
    // Drawing orders compare only between children of one parent, so this climbs from the node to
    // its ancestor directly under the grid. The node must lie inside the grid, or the climb runs
    // past the root.
    auto zInGrid = [grid](eng::Node* n) {
        while (n->getParent() != grid) n = n->getParent();
        return n->getLocalZOrder();
    };
    EXPECT_GT(zInGrid(zombie->healthBar), zInGrid(flyer));
    // The bar is not measured in the zombie's own coordinates; both origins are taken to world
    // space and subtracted, which gives an offset that ignores walking.
    const auto barOffset = [zombie] {
        const eng::Vec2 bar = zombie->healthBar->convertToWorldSpace(eng::Vec2(0.f, 0.f));
        const eng::Vec2 body = zombie->convertToWorldSpace(eng::Vec2(0.f, 0.f));
        return eng::Vec2(bar.x - body.x, bar.y - body.y);
    };
    const eng::Vec2 before = barOffset();
    const float startX = zombie->getPositionX();
    harness().advance(2.0);
    // Without proof that the zombie has walked, an unchanged offset would say nothing.
    ASSERT_LT(zombie->getPositionX(), startX);
    EXPECT_NEAR(barOffset().x, before.x, 0.01f);
    EXPECT_NEAR(barOffset().y, before.y, 0.01f);
    // The daemon's bar is hidden through its parent node, so that is the one to ask.
    EXPECT_FALSE(daemon->healthBar->getParent()->isVisible());

    // The reference keeps the bar alive after its zombie is removed, so that it can still be asked
    // whether it is running.
    eng::RefPtr<eng::Node> bar(zombie->healthBar);
    zombie->removeFromParent();
    harness().advance(0.1);
    EXPECT_FALSE(bar->isRunning());
}

// Two zombies of one kind in one row stand on one spot; their bars must not read as one.
TEST_F(BattleScriptTest, BarsOfZombiesOnOneSpotStackInsteadOfCovering) {
    finishTutorial();
    writeScript("banditZombie_0_1\n");
    _GamePlayLayer* b = startPlaying();
    ZombieLayer* first = b->createZombie("banditZombie", 1);
    ZombieLayer* second = b->createZombie("banditZombie", 1);
    harness().advance(0.5);
    // The case only counts if both figures really share one spot.
    ASSERT_EQ(first->getPosition(), second->getPosition());
    const eng::Rect a = worldBox(first->healthBar), c = worldBox(second->healthBar);
    EXPECT_FALSE(a.intersectsRect(c));
    EXPECT_NEAR(a.getMinX(), c.getMinX(), 0.01f);  // one above the other, over the same figure
    // The gap from the top of the first bar to the bottom of the second must be less than one
    // bar's height.
    EXPECT_LT(c.getMinY() - a.getMaxY(), a.size.height);  // and close: the crowd's bars stay on it
}

TEST_F(BattleScriptTest, TwoHelicoptersStartOneWarningLoop) {
    finishTutorial();
    // Two different kinds due in the same second. The first starts the loop and stores its sound
    // name; the second finds the name and starts nothing, which leaves one loop and one stored
    // name.
    writeScript("helicopterZombie_7_1\nwhiteHelicopterZombie_8_1\n");
    _GamePlayLayer* b = startPlaying();
    harness().advance(1.05);
    EXPECT_EQ(b->getPendingZombies().size() + b->getActiveZombies().size(), 2u);
    EXPECT_EQ(countLogged("Helicopter Coming sound play"), 1);
    EXPECT_EQ(countLogged("Already have this sound"), 1);
    const auto loops = harness().audio().loopingEffects();
    EXPECT_EQ(std::count(loops.begin(), loops.end(), "helicopter_coming.mp3"), 1);
    // The shared list of names is optional and may not exist, so it is checked before it is
    // dereferenced.
    ASSERT_TRUE(Common::zombieComingSoundPlayNameArray.has_value());
    EXPECT_EQ(Common::zombieComingSoundPlayNameArray->size(), 1u);
}

struct NightCase {
    const char* kindName;
    int dayHealth;
    int nightHealth;
};

class BattleNightHealth : public BattleFixture, public ::testing::WithParamInterface<NightCase> {};

// Night multiplies health by 1.5, as in 90 to 135. Both the maximum and the current value must
// rise, or the zombie would enter already wounded. night() comes before the start so that the
// battle is set up with it.
TEST_P(BattleNightHealth, NightZombiesAreHalfAgainAsTough) {
    finishTutorial();
    night();
    writeScript("banditZombie_0_1\n");
    _GamePlayLayer* b = startPlaying();
    ZombieLayer* zombie = b->createZombie(GetParam().kindName, 1);
    EXPECT_EQ(zombie->maxHealth, GetParam().nightHealth);
    EXPECT_EQ(zombie->health, GetParam().nightHealth);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BattleNightHealth,
                         ::testing::Values(NightCase{"cannonManZombie", 100, 150}, NightCase{"scorpionZombie", 90, 135},
                                           NightCase{"fighterJetZombie", 120, 180}),
                         [](const auto& info) { return std::string(info.param.kindName); });

TEST_F(BattleScriptTest, OnePendingZombieJoinsThePlayEachFrame) {
    finishTutorial();
    writeScript("banditZombie_0_1\n");
    _GamePlayLayer* b = startPlaying();
    for (int row = 0; row < 3; ++row) {
        ZombieLayer* z = b->createZombie("banditZombie", row);
        z->stopActionByTag(ZombieLayer::WALK_ACTION_TAG);
        // Halfway across, all three are far enough in to join at once, so only the limit of one
        // per frame holds them back. After two frames the third is still pending.
        z->setPositionX(0.5f * grid()->getContentSize().width);
    }
    const size_t before = b->getActiveZombies().size();
    harness().step();
    EXPECT_EQ(b->getActiveZombies().size(), before + 1);
    harness().step();
    EXPECT_EQ(b->getActiveZombies().size(), before + 2);
}

TEST_F(BattleScriptTest, WalkingInZombiesStayPendingUntilAQuarterColumnIn) {
    finishTutorial();
    writeScript("banditZombie_0_1\n");
    _GamePlayLayer* b = startPlaying();
    ZombieLayer* z = b->createZombie("banditZombie", 1);
    // Stopped so that only the positions set below decide, and not its own walking.
    z->stopActionByTag(ZombieLayer::WALK_ACTION_TAG);
    const float column = 0.8f * W() * 0.96f / 9.f;
    // 0.2 of a column inside the right edge is short of the 0.25 needed, so even three frames
    // leave it pending. At 0.3 a single frame is enough.
    z->setPositionX(grid()->getContentSize().width - 0.2f * column);
    harness().step(3);
    EXPECT_EQ(b->getPendingZombies().size(), 1u);
    z->setPositionX(grid()->getContentSize().width - 0.3f * column);
    harness().step();
    EXPECT_TRUE(b->getPendingZombies().empty());
}

}  // namespace
