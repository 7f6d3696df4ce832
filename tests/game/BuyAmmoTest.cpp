// The ammunition shop: the two-press purchase, refusals, the counting label, the talking
// person and closing.
#include "FrontScreenFixture.h"
#include "armoury/WeaponScrollItem.h"
#include "armoury/_FightPreparationLayer.h"
#include "eng/Label.h"
#include "eng/Skeleton.h"
#include "eng/Sprite.h"

namespace {

// openShop reaches the shop through the preparation screen, as a player does, and the tests then
// press its buttons. Packs are numbered from 1, and that number also forms the tags of the
// selection frame and the red overlay and the selection code, 502 for pack 2. Gold and rounds are
// read back from the profile, the rest from the shop layer.
class BuyAmmoTest : public FrontScreenFixture {
protected:
    void SetUp() override {
        FrontScreenFixture::SetUp();
        profile().setBoolForKey(ProfileKeys::IS_WEAPON_UNLOCK_SHOWN, true);
        profile().setStringForKey(ProfileKeys::UNLOCKED_WEAPONS, "1,2,3,4");
    }
    // The screen is opened anew on every call, so a shop pointer from an earlier call must not be
    // used again. The weapon needs its own entry in the list, since the cast result is used
    // without a check.
    BuyAmmoLayer* openShop(int weaponId) {
        open("prep");
        auto* prep = find<_FightPreparationLayer>();
        auto* entry = dynamic_cast<WeaponScrollItem*>(prep->findEntry(weaponId));
        press(entry->getBuyAmmoButton());
        return prep->getBuyAmmoLayer();
    }
    int gold() { return profile().getIntegerForKey(ProfileKeys::GOLD_SCORE); }
    int ammo(int id) { return profile().getIntegerForKey(ProfileKeys::weaponAmmoCount(id)); }
    bool selectionFrameShown(BuyAmmoLayer* shop, int pack) {
        return shop->getItemsPanel()->getChildByTag(BuyAmmoLayer::SELECTION_FRAME_TAG + pack)->isVisible();
    }
    // Where a node is drawn on the screen.
    static eng::Rect onScreen(const eng::Node* node) {
        const eng::Size size = node->getContentSize();
        // Converting two opposite corners, and not just the position, brings the scale of the
        // parents into the size.
        const eng::Vec2 a = node->convertToWorldSpace(eng::Vec2(0.f, 0.f));
        const eng::Vec2 b = node->convertToWorldSpace(eng::Vec2(size.width, size.height));
        return eng::Rect(a.x, a.y, b.x - a.x, b.y - a.y);
    }
    static eng::Node* panelChildShowing(BuyAmmoLayer* shop, const std::string& image) {
        for (const auto& child : shop->getItemsPanel()->getChildren())
            if (child->describeImage() == image) return child.get();
        return nullptr;
    }
};

TEST_F(BuyAmmoTest, TheFirstPressSelectsAPackAndTheSecondBuysIt) {
    profile().setIntegerForKey(ProfileKeys::GOLD_SCORE, 10000);
    BuyAmmoLayer* shop = openShop(2);
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(BuyAmmoLayer::IS_BUY_AMMO_LAYER_OPEN);
    press(shop->getBuyButton(2));
    EXPECT_EQ(shop->getSelectedPack(), 502);
    EXPECT_TRUE(shop->getBuyButton(2)->isShowingSelectedImage());
    EXPECT_TRUE(selectionFrameShown(shop, 2));
    EXPECT_EQ(gold(), 10000);

    // Pressing another pack moves the selection and buys nothing; a purchase takes two presses on
    // the same pack.
    press(shop->getBuyButton(3));
    EXPECT_EQ(shop->getSelectedPack(), 503);
    EXPECT_FALSE(shop->getBuyButton(2)->isShowingSelectedImage());
    EXPECT_FALSE(selectionFrameShown(shop, 2));
    EXPECT_TRUE(selectionFrameShown(shop, 3));

    press(shop->getBuyButton(3));
    EXPECT_EQ(gold(), 4000);
    EXPECT_EQ(ammo(2), 750);
    EXPECT_EQ(shop->getSelectedPack(), 0);
    EXPECT_FALSE(shop->getBuyButton(3)->isShowingSelectedImage());
    EXPECT_FALSE(selectionFrameShown(shop, 3));
}

struct PackCase {
    int gold;
    bool bought;
};
class AmmoPriceTest : public BuyAmmoTest, public ::testing::WithParamInterface<PackCase> {};

TEST_P(AmmoPriceTest, ThreeHundredAndTwentyShotsOfTheM15CostThreeThousand) {
    profile().setIntegerForKey(ProfileKeys::GOLD_SCORE, GetParam().gold);
    BuyAmmoLayer* shop = openShop(2);
    press(shop->getBuyButton(2));
    press(shop->getBuyButton(2));
    // With 3000 gold the price is met exactly and 0 is left; with 2999 one coin is missing and
    // both balances stay as they were.
    EXPECT_EQ(gold(), GetParam().bought ? 0 : GetParam().gold);
    EXPECT_EQ(ammo(2), GetParam().bought ? 320 : 0);
    // A refused pack stays selected for another try.
    EXPECT_EQ(shop->getSelectedPack(), GetParam().bought ? 0 : 502);
    // The remark is typed out bit by bit, so the label holds the full text only after some
    // seconds.
    harness->advance(4.0);
    const std::string remark = GetParam().bought ? BuyAmmoLayer::BOUGHT_TEXT : BuyAmmoLayer::NO_GOLD_TEXT;
    EXPECT_EQ(shop->getPaperLabel()->getString(), remark);
}

INSTANTIATE_TEST_SUITE_P(Balances, AmmoPriceTest, ::testing::Values(PackCase{3000, true}, PackCase{2999, false}));

// At the 32-bit limit a pack that does not fit is refused, like a power-up at its limit: no
// gold is charged for rounds that cannot be added. One that fits exactly is sold.
TEST_F(BuyAmmoTest, APackThatDoesNotFitBelowTheLimitIsNotSold) {
    profile().setIntegerForKey(ProfileKeys::GOLD_SCORE, 10000);
    // Pack 1 adds 100 rounds. With room for 7 the count would overflow a 32-bit integer, so the
    // sale is refused; with room for 100 it ends exactly at INT32_MAX, for 1000 gold.
    profile().setIntegerForKey(ProfileKeys::weaponAmmoCount(2), INT32_MAX - 7);
    BuyAmmoLayer* shop = openShop(2);
    press(shop->getBuyButton(1));
    press(shop->getBuyButton(1));
    EXPECT_EQ(gold(), 10000);
    EXPECT_EQ(ammo(2), INT32_MAX - 7);

    profile().setIntegerForKey(ProfileKeys::weaponAmmoCount(2), INT32_MAX - 100);
    // One press is enough here, because the refused pack is still selected.
    press(shop->getBuyButton(1));
    EXPECT_EQ(gold(), 9000);
    EXPECT_EQ(ammo(2), INT32_MAX);
}

TEST_F(BuyAmmoTest, ARefusalFlashesOnThePressedPacksOwnButtonAndLeavesItsNeighbourClear) {
    profile().setIntegerForKey(ProfileKeys::GOLD_SCORE, 0);
    BuyAmmoLayer* shop = openShop(1);
    press(shop->getBuyButton(2));
    press(shop->getBuyButton(2));
    // The refused pack stays selected, so the picture on view is the selected one, and the flash
    // has to match its edges within half a unit.
    const eng::Rect button = onScreen(shop->getBuyButton(2)->getSelectedImage());
    const eng::Rect flash = onScreen(shop->getItemsPanel()->getChildByTag(BuyAmmoLayer::RED_OVERLAY_TAG + 2));
    EXPECT_NEAR(flash.getMinX(), button.getMinX(), 0.5f);
    EXPECT_NEAR(flash.getMinY(), button.getMinY(), 0.5f);
    EXPECT_NEAR(flash.getMaxX(), button.getMaxX(), 0.5f);
    EXPECT_NEAR(flash.getMaxY(), button.getMaxY(), 0.5f);
    eng::Node* note = panelChildShowing(shop, "insufficient_balance.png");
    ASSERT_NE(note, nullptr);
    EXPECT_LT(note->getBoundingBox().getMaxX(), shop->getBuyButton(3)->getBoundingBox().getMinX());
}

TEST_F(BuyAmmoTest, TheCountStepsTowardsTheStoredValue) {
    struct Step {
        int shown, stored, next;
    };
    // A gap above 30 jumps to 30 below the stored value, so 0 goes to 720 of 750 and 0 goes to 1
    // of 31. A gap of 30 or less moves by 2, which may overshoot, as 4 to 6 for 5. A shown value
    // at or above the stored one becomes the stored one.
    const Step steps[] = {{0, 750, 720}, {720, 750, 722}, {748, 750, 750}, {750, 750, 750},
                          {4, 5, 6},     {6, 5, 5},       {0, 31, 1},      {0, 30, 2}};
    for (const Step& s : steps) {
        EXPECT_EQ(BuyAmmoLayer::nextShownAmmoCount(s.shown, s.stored), s.next) << s.shown << " to " << s.stored;
    }
}

TEST_F(BuyAmmoTest, FiveShotsCountUpTwoFourSixAndSettleOnFive) {
    BuyAmmoLayer* shop = openShop(4);
    press(shop->getBuyButton(1));
    // The second click calls the shop directly, so the label can be read while it still shows 0.
    shop->clickOnBuyMenuItemImage(shop->getBuyButton(1));
    EXPECT_EQ(ammo(4), 5);
    std::vector<std::string> shown{shop->getAmmoCountLabel()->getString()};
    // Twelve intervals are more than the four changes need, so a label that went on changing after
    // 5 would be caught too.
    for (int i = 0; i < 12; ++i) {
        harness->advance(BuyAmmoLayer::AMMO_COUNT_INTERVAL);
        const std::string text = shop->getAmmoCountLabel()->getString();
        if (shown.empty() || shown.back() != text) shown.push_back(text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"0", "2", "4", "6", "5"}));
}

TEST_F(BuyAmmoTest, TheTalkingPersonTypesItsWelcomeAfterSlidingIn) {
    BuyAmmoLayer* shop = openShop(2);
    ASSERT_NE(shop->getTalkingPerson(), nullptr);
    EXPECT_EQ(shop->getTalkingPerson()->describeAnimation(), "listening");
    harness->advance(1.2);
    ASSERT_NE(shop->getPaperLabel(), nullptr);
    EXPECT_EQ(shop->getTalkingPerson()->describeAnimation(), "talking");
    // A text shorter than the welcome means the typing is still under way; 2.2 seconds later it is
    // complete and the person listens again.
    EXPECT_LT(shop->getPaperLabel()->getString().size(), std::string(BuyAmmoLayer::WELCOME_TEXT).size());
    harness->advance(2.2);
    EXPECT_EQ(shop->getPaperLabel()->getString(), BuyAmmoLayer::WELCOME_TEXT);
    EXPECT_EQ(shop->getTalkingPerson()->describeAnimation(), "listening");
}

TEST_F(BuyAmmoTest, BackClosesTheShopAndReportsTheFirstCloseOnce) {
    BuyAmmoLayer* shop = openShop(3);
    shop->clickOnBackMenuItem(nullptr);
    harness->step();
    EXPECT_FALSE(BuyAmmoLayer::IS_BUY_AMMO_LAYER_OPEN);
    EXPECT_EQ(find<BuyAmmoLayer>(), nullptr);
    EXPECT_EQ(analyticsEvents("DEMO_BACK_ON_BUY_AMMO"), 1u);
    // The second visit has to be closed too: the count stays at 1 because the event is sent for
    // the first closing alone.
    shop = openShop(3);
    shop->clickOnBackMenuItem(nullptr);
    EXPECT_EQ(analyticsEvents("DEMO_BACK_ON_BUY_AMMO"), 1u);
}

TEST_F(BuyAmmoTest, NothingBehindTheShopCanBePressed) {
    BuyAmmoLayer* shop = openShop(2);
    auto* prep = find<_FightPreparationLayer>();
    // The tap is aimed at the Start button under the open shop; the same screen still running and
    // the shop still open show that it went no further.
    tapOn(prep->getStartButton());
    harness->step(2);
    EXPECT_EQ(runningLayerClass(), "_FightPreparationLayer");
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::FIRST_TIME), 1);
    EXPECT_NE(find<BuyAmmoLayer>(), nullptr);
    (void)shop;
}

}  // namespace
