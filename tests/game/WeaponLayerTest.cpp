/*
 * Checks projectiles singly and in volleys: what a new one carries, how it enters and leaves the
 * shared flight list in Common::arrayOfWeapon, and how that list closes up. A shot is parented to
 * the grid and then added to the list, and landing undoes both. Compacting is a separate call, so
 * membership has to read correctly before it as well as after it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ActorFixture.h"
#include "actors/WeaponLayer.h"

namespace {

using WeaponLayerTest = ActorFixture;

TEST_F(WeaponLayerTest, CarriesWhatHitResolutionNeedsAroundItsCentredPicture) {
    auto shot = WeaponLayer::create("ice_ball.png", WeaponLayer::ZOMBIE_SIDE, 16, 15, 4);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->getSide(), 2);
    EXPECT_EQ(shot->getWeaponKind(), 16);
    EXPECT_EQ(shot->getDamage(), 15);
    EXPECT_EQ(shot->getRow(), 4);
    EXPECT_EQ(shot->getAttackType(), 0);
    shot->setWeaponTypeOfAttack(1);
    EXPECT_EQ(shot->getAttackType(), 1);
    EXPECT_EQ(shot->getOpacity(), 0);
    eng::Sprite* picture = shot->getPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getFileName(), "ice_ball.png");
    EXPECT_EQ(shot->getContentSize(), picture->getContentSize());
    EXPECT_FLOAT_EQ(picture->getPositionX(), shot->getContentSize().width / 2.f);
    // Positioned by its centre, so turning it keeps it in place.
    shot->setPosition(200, 100);
    const eng::Rect box = shot->getBoundingBox();
    EXPECT_FLOAT_EQ(box.getMidX(), 200.f);
    EXPECT_FLOAT_EQ(box.getMidY(), 100.f);
}

TEST_F(WeaponLayerTest, ALandedOrRemovedProjectileLeavesTheFlightList) {
    // The test holds its own reference, so the shot can still be asked for its parent after
    // landing has taken it off the grid.
    auto shot = WeaponLayer::create("m15_weapon.png", WeaponLayer::HERO_SIDE, 2, 30, 1);
    grid_->addChild(shot.get());
    WeaponLayer::addToFlightList(shot.get());
    EXPECT_TRUE(WeaponLayer::isInFlightList(shot.get()));
    WeaponLayer::land(shot.get());
    EXPECT_FALSE(WeaponLayer::isInFlightList(shot.get()));
    EXPECT_EQ(shot->getParent(), nullptr);
    // Without a battle there is no list; nothing breaks.
    Common::arrayOfWeapon.reset();
    WeaponLayer::addToFlightList(shot.get());
    WeaponLayer::land(shot.get());
    EXPECT_FALSE(WeaponLayer::isInFlightList(shot.get()));
}

TEST_F(WeaponLayerTest, ShotsLeavingALongVolleyKeepTheOthersInTheOrderFired) {
    std::vector<eng::RefPtr<WeaponLayer>> volley;
    for (int i = 0; i < 200; ++i) {
        volley.push_back(WeaponLayer::create("m15_weapon.png", WeaponLayer::HERO_SIDE, 2, 30, 1));
        grid_->addChild(volley.back().get());
        WeaponLayer::addToFlightList(volley.back().get());
    }
    std::vector<WeaponLayer*> staying;
    for (int i = 0; i < 200; ++i) {
        // Shots 0, 3, 6 and so on up to 198 land: 67 of the 200, which leaves 133 in flight.
        if (i % 3 == 0) WeaponLayer::land(volley[i].get());
        else staying.push_back(volley[i].get());
    }
    for (int i = 0; i < 200; ++i) EXPECT_EQ(WeaponLayer::isInFlightList(volley[i].get()), i % 3 != 0) << i;
    WeaponLayer::compactFlightList();
    ASSERT_EQ(Common::arrayOfWeapon->size(), staying.size());
    for (size_t i = 0; i < staying.size(); ++i) EXPECT_EQ((*Common::arrayOfWeapon)[i].get(), staying[i]) << i;
    // After the list closed up, each shot is still found and leaves from its new place.
    WeaponLayer::land(staying[5]);
    // staying[5] is shot 8, which now sits in place 5 of the list instead of place 8. A lookup
    // still using the old place would miss it or remove a neighbour.
    EXPECT_FALSE(WeaponLayer::isInFlightList(staying[5]));
    EXPECT_TRUE(WeaponLayer::isInFlightList(staying[6]));
}

}  // namespace
