/*
 * Drives a menu through the touch dispatcher and checks which item it selects, activates or leaves
 * alone. Each test starts with a touch-counting layer under a menu of two items. A touch the menu
 * does not claim goes on to that layer, so its counter shows who took the touch. The items add
 * their tags to a list when activated, which records both the order and the number of activations.
 * The last two tests leave touches aside and look at layout and pictures.
 */
#include <string>
#include <vector>

#include "FrameFixture.h"
#include "eng/Layer.h"
#include "eng/Menu.h"
#include "eng/MenuItem.h"

using namespace eng;

namespace {
// A layer under the menu that counts the touches left to it.
class Catcher : public Layer {
public:
    static RefPtr<Catcher> create() { return makeInit<Catcher>(); }
    bool init() override {
        if (!Layer::init()) return false;
        // One-by-one mode delivers each touch to the single-touch handler below.
        setTouchMode(TouchMode::OneByOne);
        setTouchEnabled(true);
        return true;
    }
    int began = 0;
    bool onTouchBegan(Touch*) override {
        ++began;
        // Returning true claims the touch.
        return true;
    }
};

class MenuTest : public FrameFixture {
protected:
    RefPtr<Menu> menu;
    RefPtr<Catcher> below;
    std::vector<int> activated;

    // Two 100x50 items centred at (200, 100) and (400, 100), tags 1 and 2.
    void SetUp() override {
        // The base comes first, as it creates the scene that the layer and menu are added to.
        FrameFixture::SetUp();
        below = Catcher::create();
        scene->addChild(below);
        menu = Menu::create();
        // With the menu at the origin, item positions are also scene coordinates, so the tests can
        // tap at the same numbers.
        menu->setPosition(0.f, 0.f);
        for (int tag : {1, 2}) {
            RefPtr<MenuItem> item = MenuItem::create([this](Ref* sender) {
                // The sender is the activated item itself, which makes the cast to Node valid.
                activated.push_back(static_cast<Node*>(sender)->getTag());
            });
            item->setContentSize(Size(100.f, 50.f));
            item->setPosition(200.f * static_cast<float>(tag), 100.f);
            item->setTag(tag);
            menu->addChild(item);
        }
        // Added after the layer, the menu lies above it and is offered touches first.
        scene->addChild(menu);
    }
    void TearDown() override {
        // These references are dropped before the base resets the director, in the reverse order
        // of setup.
        menu = nullptr;
        below = nullptr;
        FrameFixture::TearDown();
    }
    MenuItem* item(int tag) { return static_cast<MenuItem*>(menu->getChildByTag(tag)); }
};
}  // namespace

TEST_F(MenuTest, ReleaseOnTheItemActivatesItOnce) {
    // The point is off centre but inside the item, which spans x from 150 to 250 and y from 75 to
    // 125.
    touches().touchBegan(1, {210.f, 110.f});
    EXPECT_TRUE(item(1)->isSelected());
    // Pressing only selects; the callback waits for the release.
    EXPECT_TRUE(activated.empty());
    touches().touchEnded(1, {210.f, 110.f});
    EXPECT_FALSE(item(1)->isSelected());
    EXPECT_EQ(activated, (std::vector<int>{1}));
    EXPECT_EQ(below->began, 0);
}

struct MissCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get the
    // menu and item passed in.
    void (*prepare)(Menu& menu, MenuItem& first);
};

class MenuMissTest : public MenuTest, public ::testing::WithParamInterface<MissCase> {};

TEST_P(MenuMissTest, TouchPassesThroughToTheLayerBelow) {
    GetParam().prepare(*menu, *item(1));
    tap(200.f, 100.f);
    EXPECT_TRUE(activated.empty());
    // An empty activation list alone could also mean that the touch was swallowed; the count shows
    // it reached the layer.
    EXPECT_EQ(below->began, 1);
}

INSTANTIATE_TEST_SUITE_P(
    NotClaimed, MenuMissTest,
    ::testing::Values(MissCase{"disabled_item", [](Menu&, MenuItem& i) { i.setEnabled(false); }},
                      MissCase{"hidden_item", [](Menu&, MenuItem& i) { i.setVisible(false); }},
                      MissCase{"hidden_menu", [](Menu& m, MenuItem&) { m.setVisible(false); }},
                      MissCase{"disabled_menu", [](Menu& m, MenuItem&) { m.setEnabled(false); }},
                      MissCase{"off_the_item", [](Menu&, MenuItem& i) { i.setPosition(700.f, 500.f); }}),
    [](const ::testing::TestParamInfo<MissCase>& info) { return std::string(info.param.name); });

TEST_F(MenuTest, HiddenAncestorHidesTheMenu) {
    RefPtr<Node> holder = Node::create();
    // The fixture's own reference keeps the menu alive between leaving the scene and joining the
    // holder.
    menu->removeFromParent();
    holder->addChild(menu);
    scene->addChild(holder);
    // Only the holder is hidden. The menu's own flag stays set, so the menu has to look up through
    // its parents.
    holder->setVisible(false);
    tap(200.f, 100.f);
    EXPECT_TRUE(activated.empty());
}

TEST_F(MenuTest, SlidingAcrossItemsMovesTheSelection) {
    touches().touchBegan(1, {200.f, 100.f});
    touches().touchMoved(1, {400.f, 100.f});
    EXPECT_FALSE(item(1)->isSelected());
    EXPECT_TRUE(item(2)->isSelected());
    touches().touchEnded(1, {400.f, 100.f});
    // The item under the finger at release counts, not the one where the touch began.
    EXPECT_EQ(activated, (std::vector<int>{2}));
}

TEST_F(MenuTest, ReleaseAwayFromEveryItemActivatesNothing) {
    touches().touchBegan(1, {200.f, 100.f});
    // The point (300, 300) is outside both items but the menu still follows the touch it claimed.
    touches().touchMoved(1, {300.f, 300.f});
    EXPECT_FALSE(item(1)->isSelected());
    touches().touchEnded(1, {300.f, 300.f});
    EXPECT_TRUE(activated.empty());
}

TEST_F(MenuTest, CancelledTouchUnselects) {
    touches().touchBegan(1, {200.f, 100.f});
    touches().touchCancelled(1, {200.f, 100.f});
    EXPECT_FALSE(item(1)->isSelected());
    EXPECT_TRUE(activated.empty());
}

TEST_F(MenuTest, ItemCallbackMayRemoveTheMenu) {
    // This takes the menu out of the scene while it is still handling the touch. The new callback
    // replaces the one that records tags.
    item(1)->setCallback([this](Ref*) { menu->removeFromParent(); });
    tap(200.f, 100.f);
    EXPECT_EQ(menu->getParent(), nullptr);
    tap(200.f, 100.f);
    // The first tap was claimed by the menu, so a count of 1 comes from the second tap alone.
    EXPECT_EQ(below->began, 1);
}

TEST_F(MenuTest, AlignHorizontallyCentresTheRow) {
    // The row is 100 + 20 + 100 = 220 wide and centred on the menu's origin. It starts at -110,
    // which puts the item centres at -60 and 60.
    menu->alignItemsHorizontallyWithPadding(20.f);
    EXPECT_FLOAT_EQ(item(1)->getPositionX(), -60.f);
    EXPECT_FLOAT_EQ(item(2)->getPositionX(), 60.f);
}

TEST_F(MenuTest, ImageItemShowsThePictureOfItsState) {
    RefPtr<MenuItemImage> image = MenuItemImage::create("normal.png", "pressed.png", "off.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->describeImage(), "normal.png");
    // The item takes its size from the normal picture.
    EXPECT_EQ(image->getContentSize(), image->getNormalImage()->getContentSize());
    image->selected();
    EXPECT_EQ(image->describeImage(), "pressed.png");
    EXPECT_TRUE(image->getSelectedImage()->isVisible());
    EXPECT_FALSE(image->getNormalImage()->isVisible());
    // The selection is undone before disabling, so the last check starts from the normal state.
    image->unselected();
    image->setEnabled(false);
    EXPECT_EQ(image->describeImage(), "off.png");
}
