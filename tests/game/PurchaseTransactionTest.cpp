// Every purchase and every claim reaches the profile as one commit: a program killed in the
// middle of one can never keep what was bought without what it cost.
#include <sqlite3.h>

#include "FrontScreenFixture.h"
#include "armoury/BuyAmmoLayer.h"
#include "armoury/WeaponScrollItem.h"
#include "armoury/_FightPreparationLayer.h"
#include "screens/_LevelLayer.h"
#include "screens/_RewardLayer.h"

namespace {

// Commits of every SQLite connection this test program opens (the in-memory profile too).
int commits = 0;

// SQLite calls this as a transaction is about to commit. The 0 lets it go ahead; any other value
// would turn the commit into a rollback.
int countCommit(void*) {
    ++commits;
    return 0;
}

int installCommitCounter(sqlite3* db, char**, const sqlite3_api_routines*) {
    sqlite3_commit_hook(db, countCommit, nullptr);
    return SQLITE_OK;
}

class PurchaseTransactionTest : public FrontScreenFixture {
protected:
    void SetUp() override {
        // Registered before the base SetUp, because connections that are already open don't get
        // the hook.
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(installCommitCounter));
        FrontScreenFixture::SetUp();
        profile().setBoolForKey(ProfileKeys::IS_WEAPON_UNLOCK_SHOWN, true);
        profile().setStringForKey(ProfileKeys::UNLOCKED_WEAPONS, "1,2");
        profile().setIntegerForKey(ProfileKeys::GOLD_SCORE, 100000);
    }
    void TearDown() override {
        FrontScreenFixture::TearDown();
        // Cancelling needs the same function pointer that was registered. Left in place, the
        // counter would attach to connections opened by later tests in the program.
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(installCommitCounter));
    }
    int gold() { return profile().getIntegerForKey(ProfileKeys::GOLD_SCORE); }
    _FightPreparationLayer* prep() {
        open("prep");
        return find<_FightPreparationLayer>();
    }
};

TEST_F(PurchaseTransactionTest, AnAmmunitionPackIsOneCommit) {
    auto* entry = dynamic_cast<WeaponScrollItem*>(prep()->findEntry(2));
    press(entry->getBuyAmmoButton());
    BuyAmmoLayer* shop = find<_FightPreparationLayer>()->getBuyAmmoLayer();
    ASSERT_NE(shop, nullptr);
    press(shop->getBuyButton(2));
    // Reset after the first pack, so that the count covers the second purchase alone.
    commits = 0;
    press(shop->getBuyButton(2));
    EXPECT_LT(gold(), 100000);
    EXPECT_EQ(commits, 1);
}

TEST_F(PurchaseTransactionTest, StartingAWeaponUnlockIsOneCommit) {
    auto* bazooka = dynamic_cast<WeaponScrollItem*>(prep()->findEntry(3));
    // Weapon 3 is not in the unlocked list "1,2", so its entry offers an unlock button.
    ASSERT_NE(bazooka->getUnlockButton(), nullptr);
    commits = 0;
    press(bazooka->getUnlockButton());
    EXPECT_LT(gold(), 100000);
    EXPECT_TRUE(profile().getBoolForKey("is_weapon3_unlock_process_started"));
    // The gold spent and the started flag are two separate keys, so a single commit means they
    // were written in one transaction.
    EXPECT_EQ(commits, 1);
}

TEST_F(PurchaseTransactionTest, ClaimingTheDailyRewardIsOneCommit) {
    harness->runScene(eng::Scene::create().get());
    harness->step();
    eng::RefPtr<_RewardLayer> reward = _RewardLayer::create();
    Common::isRewardPopupOpen = true;
    harness->runningScene()->addChild(reward, _LevelLayer::REWARD_LAYER_Z);
    harness->step();
    // Zeroed after the popup is on screen, so writes made while showing it aren't counted as part
    // of the claim.
    commits = 0;
    press(reward->getCollectButton());
    // The 100000 from SetUp plus a reward of 500.
    EXPECT_EQ(gold(), 100500);
    EXPECT_TRUE(profile().getBoolForKey(ProfileKeys::IS_REWARD_CLAIM));
    EXPECT_EQ(commits, 1);
}

}  // namespace
