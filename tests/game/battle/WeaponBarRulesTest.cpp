// The weapon bar at its edges: which of the chosen weapons starts (only the first three count,
// one round is enough), a button with its last round still taken, and the bar laid out as a
// row of slots on its panel at the foot of the screen.
#include "../BattleFixture.h"

#include "battle/WeaponIconMenuItemImage.h"
#include "common/ErrorMessageLayer.h"

namespace {

class WeaponBarRulesTest : public BattleFixture {
protected:
    _GamePlayLayer* play(const std::string& weapons, std::initializer_list<std::pair<int, int>> ammo) {
        finishTutorial();
        profile().setStringForKey(ProfileKeys::SELECTED_WEAPONS, weapons);
        for (auto [id, count] : ammo) profile().setIntegerForKey(ProfileKeys::weaponAmmoCount(id), count);
        writeScript("banditZombie_0_500\n");
        return startPlaying();
    }
    WeaponIconMenuItemImage* buttonOf(int weapon) const {
        for (eng::Node* n : harness().findAllByClass("WeaponIconMenuItemImage")) {
            auto* b = static_cast<WeaponIconMenuItemImage*>(n);
            if (b->getWeaponType() == weapon) return b;
        }
        return nullptr;
    }
    std::string lastError() const {
        auto* layer = dynamic_cast<ErrorMessageLayer*>(harness().findByClass("ErrorMessageLayer"));
        return layer && !layer->messages.empty() ? layer->messages.back()->getString() : std::string();
    }
};

struct StartCase {
    const char* name;
    const char* weapons;
    std::vector<std::pair<int, int>> ammo;
    int starts;
};

class StartingWeapon : public WeaponBarRulesTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartingWeapon, TheBestArmedOfTheFirstThreeStarts) {
    finishTutorial();
    profile().setStringForKey(ProfileKeys::SELECTED_WEAPONS, GetParam().weapons);
    for (auto [id, count] : GetParam().ammo) profile().setIntegerForKey(ProfileKeys::weaponAmmoCount(id), count);
    writeScript("banditZombie_0_500\n");
    _GamePlayLayer* b = startPlaying();
    EXPECT_EQ(b->getSelectedWeapon(), GetParam().starts);
    EXPECT_EQ(b->getHero()->weapon, GetParam().starts);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, StartingWeapon,
    ::testing::Values(StartCase{"FirstOfTheList", "7,1", {{7, 10}}, 7}, StartCase{"ThirdOfTheList", "1,2,7", {{2, 10}, {7, 10}}, 7},
                      StartCase{"AFourthIsNotChosen", "1,2,3,7", {{2, 10}, {3, 10}, {7, 10}}, 3},
                      StartCase{"OneRoundIsEnough", "1,7", {{7, 1}}, 7}, StartCase{"NoRoundIsNot", "1,7", {{7, 0}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Its last round still fires: the button takes the tap; an empty one says so and does not.
TEST_F(WeaponBarRulesTest, AButtonWithItsLastRoundIsTaken) {
    _GamePlayLayer* b = play("1,2", {{2, 1}});
    b->clickOnWeaponIcons(buttonOf(1));
    ASSERT_EQ(b->getSelectedWeapon(), 1);
    b->clickOnWeaponIcons(buttonOf(2));
    EXPECT_EQ(b->getSelectedWeapon(), 2);
    EXPECT_EQ(b->getHero()->weapon, 2);
    EXPECT_NE(lastError(), "Out of ammo");
}

// Switching shows the new weapon's clip at once: its size and what is loaded in it.
TEST_F(WeaponBarRulesTest, SwitchingShowsTheNewWeaponsClip) {
    _GamePlayLayer* b = play("1,2", {{2, 10}});
    b->clickOnWeaponIcons(buttonOf(1));
    ASSERT_EQ(b->getSelectedWeapon(), 1);
    EXPECT_EQ(b->getClipStrip()->getChildrenCount(), 12u);
    b->clickOnWeaponIcons(buttonOf(2));
    ASSERT_EQ(b->getSelectedWeapon(), 2);
    EXPECT_EQ(b->getClipStrip()->getChildrenCount(), 25u);
    int loaded = 0;
    for (const auto& icon : b->getClipStrip()->getChildren()) loaded += icon->describeImage() == "clip_enable.png";
    EXPECT_EQ(loaded, 10);
}

// The loaded rounds stand in one row on the top bar, the loaded ones to the right, each icon on
// its own; the M15's 25 fit as well as the starting weapon's 12.
TEST_F(WeaponBarRulesTest, TheClipsRoundsStandInARowOnTheTopBar) {
    _GamePlayLayer* b = play("1,2", {{2, 100}});
    ASSERT_EQ(b->getSelectedWeapon(), 2);
    b->decreaseWeaponCount();
    b->decreaseWeaponCount();
    const eng::Node* strip = b->getClipStrip();
    ASSERT_EQ(strip->getChildrenCount(), 25u);
    const eng::Node* bar = findWithImage("Sprite", "game_play_top_bg.png");
    ASSERT_NE(bar, nullptr);
    const eng::Rect barBox = worldBox(bar);
    std::vector<eng::Rect> icons;
    std::vector<std::string> images;
    for (const auto& icon : strip->getChildren()) {
        icons.push_back(worldBox(icon.get()));
        images.push_back(icon->describeImage());
    }
    std::vector<size_t> order(icons.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t x, size_t y) { return icons[x].getMinX() < icons[y].getMinX(); });
    for (size_t k = 0; k < order.size(); ++k) {
        const eng::Rect& r = icons[order[k]];
        EXPECT_TRUE(barBox.containsPoint(eng::Vec2(r.getMinX(), r.getMinY())) &&
                    barBox.containsPoint(eng::Vec2(r.getMaxX(), r.getMaxY())))
            << k;
        EXPECT_NEAR(r.getMinY(), icons[order[0]].getMinY(), 0.5f) << k;
        EXPECT_LT(r.size.height, 0.12f * H()) << k;
        if (k > 0) {
            EXPECT_GE(r.getMinX(), icons[order[k - 1]].getMaxX() - 0.5f) << k;
        }
        // Two shots: the two leftmost are empty, the rest loaded.
        EXPECT_EQ(images[order[k]], k < 2 ? "clip_disable.png" : "clip_enable.png") << k;
    }
}

// The slots stand in a row from the left, each on its own, on the bar's panel at the foot of
// the screen: a button per chosen weapon, then the empty slots.
class WeaponBarLayout : public WeaponBarRulesTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(WeaponBarLayout, TheSlotsStandInARowOnTheirPanelAtTheFootOfTheScreen) {
    _GamePlayLayer* b = play(GetParam(), {{2, 10}});
    eng::Node* panel = findWithImage("Sprite", "game_play_weapon_bg.png");
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->getParent(), b);
    const eng::Rect panelBox = worldBox(panel);
    EXPECT_NEAR(panelBox.size.height, 0.15f * H(), 1.f);
    EXPECT_NEAR(panelBox.getMinY(), 0.f, 1.f) << "the panel stands on the foot of the screen";
    EXPECT_LT(panelBox.getMinX(), 0.f) << "and runs in from its left edge";
    std::vector<eng::Rect> slots;
    for (int weapon : {1, 2})
        if (WeaponIconMenuItemImage* button = buttonOf(weapon)) slots.push_back(worldBox(button));
    for (const auto& child : b->getChildren())
        if (child->describeImage() == "game_play_weapon_default_icon.png") slots.push_back(worldBox(child.get()));
    ASSERT_EQ(slots.size(), 3u);
    for (size_t i = 0; i < slots.size(); ++i) {
        const eng::Rect& s = slots[i];
        EXPECT_GT(s.size.height, 0.1f * H()) << i;
        EXPECT_LT(s.size.height, 0.16f * H()) << i;
        EXPECT_LT(s.getMaxY(), 0.2f * H()) << i;
        EXPECT_GE(s.getMinY(), -1.f) << i;
        EXPECT_TRUE(panelBox.intersectsRect(s)) << i;
        if (i > 0) {
            EXPECT_GE(s.getMinX(), slots[i - 1].getMaxX() - 1.f) << i;
        }
    }
    EXPECT_LT(slots.front().getMinX(), 0.05f * W());
}

INSTANTIATE_TEST_SUITE_P(Choices, WeaponBarLayout, ::testing::Values("1", "1,2"),
                         [](const auto& info) { return std::string(std::string(info.param).size() > 1 ? "TwoWeapons" : "OneWeapon"); });

}  // namespace
