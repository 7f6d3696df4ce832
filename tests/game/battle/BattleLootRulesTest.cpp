// What the loot promises a player beyond the kill gold: the gems of every third kill by day
// and by night, and a tapped bonus coin that takes no second tap.
#include "../BattleFixture.h"

#include <set>

namespace {

class BattleLootRulesTest : public BattleFixture {
protected:
    _GamePlayLayer* play(int entries) {
        finishTutorial();
        std::string script;
        for (int i = 0; i < entries; ++i) script += "banditZombie_0_500\n";
        writeScript(script);
        return startPlaying();
    }
    // The "+N" labels the gems rose with, as numbers.
    std::multiset<int> gemLabels() const {
        std::multiset<int> out;
        for (eng::Node* n : harness().findAllByClass("Label")) {
            auto* label = static_cast<eng::Label*>(n);
            if (label->getParent() != grid()) continue;
            const std::string text = label->getString();
            const auto plus = text.find('+');
            if (plus != std::string::npos) out.insert(std::stoi(text.substr(plus + 1)));
        }
        return out;
    }
};

struct GemsCase {
    const char* name;
    bool atNight;
    std::set<int> amounts;  // every amount a drop may have
};

class BattleGemsByTime : public BattleLootRulesTest, public ::testing::WithParamInterface<GemsCase> {};

// Ten drops (kills 1, 4, ..., 28): by day 5 to 9 gems each, by night half as many again,
// rounded down (7, 9, 10, 12, 13). The profile, the battle's count and the risen labels agree.
TEST_P(BattleGemsByTime, EveryThirdKillDropsTheGemsOfTheTimeOfDay) {
    finishTutorial();
    if (GetParam().atNight) night();
    std::string script;
    for (int i = 0; i < 40; ++i) script += "banditZombie_0_500\n";
    writeScript(script);
    _GamePlayLayer* b = startPlaying();
    const int start = gems();
    std::vector<int> drops;
    for (int k = 1; k <= 28; ++k) {
        const int before = gems();
        kill(placeActive("banditZombie", k % 5, 0.5f));
        const int gained = gems() - before;
        if ((k - 1) % 3 == 0) {
            drops.push_back(gained);
            EXPECT_TRUE(GetParam().amounts.count(gained)) << "kill " << k << " dropped " << gained;
        } else {
            EXPECT_EQ(gained, 0) << "kill " << k;
        }
    }
    ASSERT_EQ(drops.size(), 10u);
    int total = 0;
    for (int d : drops) total += d;
    EXPECT_EQ(gems(), start + total);
    EXPECT_EQ(b->getBattleGems(), total);
    // The kills came in one frame: every drop's label still rises.
    EXPECT_EQ(gemLabels(), std::multiset<int>(drops.begin(), drops.end()));
    harness().advance(2.0);
    EXPECT_EQ(b->getGemsLabel()->getString(), std::to_string(total));
}

INSTANTIATE_TEST_SUITE_P(TimesOfDay, BattleGemsByTime,
                         ::testing::Values(GemsCase{"ByDay", false, {5, 6, 7, 8, 9}},
                                           GemsCase{"AtNight", true, {7, 9, 10, 12, 13}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The coin flies half a second to the counter once tapped; a tap on it during the flight must
// neither pay again nor send it off anew.
TEST_F(BattleLootRulesTest, ATappedCoinTakesNoMoreTapsAndReachesTheCounterOnTime) {
    _GamePlayLayer* b = play(3);
    kill(placeActive("banditZombie", 2, 0.5f));
    ASSERT_EQ(coins().size(), 1u);
    eng::MenuItem* coin = coins()[0];
    EXPECT_FALSE(coin->isEnabled()) << "a falling coin is not collected yet";
    harness().advance(1.05);
    ASSERT_TRUE(coin->isEnabled());
    const int before = gold();
    const int battleBefore = b->getBattleGold();
    tapNode(coin);
    EXPECT_FALSE(coin->isEnabled());
    harness().advance(0.25);
    ASSERT_EQ(coins().size(), 1u);
    tapNode(coin);
    EXPECT_FALSE(coin->isEnabled());
    // 0.5 s of flight and a 0.05 s fade after the first tap, then it pays and goes.
    harness().advance(0.35);
    EXPECT_TRUE(coins().empty());
    const int paid = gold() - before;
    EXPECT_GE(paid, 2);
    EXPECT_LE(paid, 9);
    EXPECT_EQ(b->getBattleGold(), battleBefore + paid);
}

// The victory bag pays three coins of 20 x level + 60 and says the whole of it as it opens; a
// second tap pays nothing more.
class BattleBagByLevel : public BattleLootRulesTest, public ::testing::WithParamInterface<int> {};

TEST_P(BattleBagByLevel, TheBagPaysThreeCoinsOfItsLevelOnce) {
    const int level = GetParam();
    const int coin = 20 * level + 60;
    finishTutorial();
    writeScript("banditZombie_0_500\n", level);
    _GamePlayLayer* b = startPlaying();
    kill(placeActive("banditZombie", 2, 0.5f));
    ASSERT_TRUE(b->isWon());
    harness().advance(2.1);
    eng::Node* bag = findWithImage("CustomMenuItemImage", "potli.png");
    ASSERT_NE(bag, nullptr);
    const int before = gold();
    ASSERT_TRUE(static_cast<eng::MenuItem*>(bag)->isEnabled());
    tapNode(bag);
    // It acts once its press animation is over.
    harness().advance(0.2);
    EXPECT_FALSE(static_cast<eng::MenuItem*>(bag)->isEnabled()) << "an opened bag takes no more taps";
    bool said = false;
    for (eng::Node* n : harness().findAllByClass("Label")) said |= static_cast<eng::Label*>(n)->getString() == std::to_string(3 * coin);
    EXPECT_TRUE(said) << "the bag says " << 3 * coin;
    tapNode(bag);
    harness().advance(3.0);
    EXPECT_EQ(gold(), before + 3 * coin);
}

INSTANTIATE_TEST_SUITE_P(Levels, BattleBagByLevel, ::testing::Values(1, 5),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// Where a zombie falls its loot shows: the gems rise from it, and the coin it drops shows its
// spinning picture.
TEST_F(BattleLootRulesTest, TheLootShowsWhereTheZombieFell) {
    play(3);
    ZombieLayer* z = placeActive("banditZombie", 2, 0.5f);
    const eng::Rect box = worldBox(z);
    kill(z);
    eng::Node* gem = findWithImage("Sprite", "gems.png");
    ASSERT_NE(gem, nullptr);
    const eng::Vec2 at = gem->getParent()->convertToWorldSpace(gem->getPosition());
    EXPECT_GE(at.x, box.getMinX() - box.size.width);
    EXPECT_LE(at.x, box.getMaxX());
    EXPECT_GE(at.y, box.getMinY());
    EXPECT_LE(at.y, box.getMaxY() + box.size.height);
    ASSERT_EQ(coins().size(), 1u);
    int pictures = 0;
    for (const auto& child : coins()[0]->getChildren()) pictures += child->describeImage() == "skeleton_coin.json";
    EXPECT_EQ(pictures, 1);
}

}  // namespace
