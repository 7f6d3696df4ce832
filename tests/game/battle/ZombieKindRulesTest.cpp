// The kind table's rules of some kinds only, each tried in a battle on a kind that has it and on
// one that does not: what the nitro holds and how a frozen figure looks, the death a player
// hears, the lobbed shot's burst on the hero, the warning of a flyer on its way and the sound
// of a zombie reaching the hero.
#include "../BattleFixture.h"

#include "battle/BattleTables.h"
#include "battle/PowerUpMenuItem.h"

namespace {

// The fixture starts the same small battle for each suite and gives them ways to look at its
// sounds and at blasts attached to a node. Each suite then takes one kind from its table, puts it
// or its shot into play, triggers one event and compares the outcome with the row. Sounds are
// judged in two ways: one-off effects are counted in the audio harness's call log, which a test
// clears just before its event, and warnings are looked up among the loops still running.
class ZombieKindRulesTest : public BattleFixture {
protected:
    // Profile entries a battle needs must be written before this call, as the nitro test does with
    // its stock.
    _GamePlayLayer* play() {
        finishTutorial();
        writeScript("banditZombie_0_500\nbanditZombie_0_500\nbanditZombie_0_500\n");
        return startPlaying();
    }
    // Counts the logged calls that match both the sound and the kind of call, since the log was
    // last cleared. Each match adds one, so a sound played twice gives 2.
    size_t played(const std::string& sound, const std::string& what = "playEffect") const {
        size_t n = 0;
        for (const auto& call : harness().audio().calls()) n += call.what == what && call.name == sound;
        return n;
    }
    // Asks what is looping now, not what was once started, so a loop that has been stopped reads
    // as false.
    bool looping(const std::string& sound) const {
        const auto loops = harness().audio().loopingEffects();
        return std::find(loops.begin(), loops.end(), sound) != loops.end();
    }
    // Looks at direct children only; a blast attached deeper or to another node is not counted.
    int blastsOn(eng::Node* node) const {
        int n = 0;
        for (const auto& child : node->getChildren()) n += child->describeImage() == "explosion_1.json";
        return n;
    }
};

struct FreezeCase {
    const char* kindName;
    bool held;     // the nitro freezes it
    // Only has meaning together with held; the rows that are not held leave it false.
    bool picture;  // frozen, its figure swaps for a picture
};

class NitroByKind : public ZombieKindRulesTest, public ::testing::WithParamInterface<FreezeCase> {};

// The player arms the nitro on its button and taps the zombie; it lands a second later.
TEST_P(NitroByKind, TheNitroHoldsOnlyTheKindsItCanAndShowsTheirIce) {
    profile().setIntegerForKey(ProfileKeys::defenceCount(BattleTables::LIQUID_NITRO), 1);
    play();
    ZombieLayer* z = placeActive(GetParam().kindName, 4, 0.5f);
    PowerUpMenuItem* nitro = nullptr;
    for (eng::Node* n : harness().findAllByClass("PowerUpMenuItem"))
        if (n->getTag() == BattleTables::LIQUID_NITRO) nitro = static_cast<PowerUpMenuItem*>(n);
    ASSERT_NE(nitro, nullptr);
    tapNode(nitro);
    harness().advance(0.2);
    // Stops here if the button did not arm, because the next tap would then say nothing about the
    // nitro.
    ASSERT_EQ(battle()->getArmedPowerUp(), BattleTables::LIQUID_NITRO);
    // Measured after the wait above, so the aim follows any step the zombie took meanwhile. The
    // box is in the grid's coordinates and the tap needs world ones, hence the conversion of its
    // centre.
    const eng::Rect box = z->getBoundingBox();
    const eng::Vec2 at = grid()->convertToWorldSpace(eng::Vec2(box.getMidX(), box.getMidY()));
    harness().tap(at.x, at.y);
    // A tenth of a second beyond the landing, so the effect is in place when it is read.
    harness().advance(1.1);
    // The nitro is spent even on a kind it cannot hold.
    EXPECT_EQ(profile().getIntegerForKey(ProfileKeys::defenceCount(BattleTables::LIQUID_NITRO)), 0);
    EXPECT_EQ(z->isFrozen, GetParam().held);
    // A held kind shows its ice in one of two ways: guitarZombie (true, true) must have the
    // sprite, while banditZombie (true, false) must have none and play "ice" instead. For
    // frostGiantZombie (false, false) the sprite must be absent and the animation is not looked
    // at.
    EXPECT_EQ(z->freezeSprite != nullptr, GetParam().held && GetParam().picture);
    if (GetParam().held && !GetParam().picture) {
        EXPECT_EQ(z->bodySkeleton->getCurrentAnimation(), "ice");
    }
}

// The kind name doubles as the test name, so it must be unique in the list and hold only letters,
// digits or underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Kinds, NitroByKind,
                         ::testing::Values(FreezeCase{"banditZombie", true, false},
                                           FreezeCase{"guitarZombie", true, true},
                                           FreezeCase{"chainGiantZombie", true, true},
                                           FreezeCase{"frostGiantZombie", false, false},
                                           FreezeCase{"helicopterZombie", false, false},
                                           FreezeCase{"whiteHelicopterZombie", false, false}),
                         [](const auto& info) { return std::string(info.param.kindName); });

struct SoundCase {
    const char* kindName;
    const char* deathSound;
};

class DeathSoundByKind : public ZombieKindRulesTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(DeathSoundByKind, AKillSoundsAsItsKindDies) {
    play();
    ZombieLayer* z = placeActive(GetParam().kindName, 4, 0.5f);
    // Cleared after the zombie is placed, so sounds from the start of the battle cannot add to the
    // counts.
    harness().audio().clear();
    kill(z);
    EXPECT_EQ(played(GetParam().deathSound), 1u);
    // Picks a sound that differs from the expected one in every row: helicopterZombie is checked
    // against the coin sound, scorpionZombie against the blast.
    const std::string other = std::string(GetParam().deathSound) == "blast.mp3" ? "Enemy_die_Gold_Coin.mp3" : "blast.mp3";
    EXPECT_EQ(played(other), 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DeathSoundByKind,
                         ::testing::Values(SoundCase{"guitarZombie", "Enemy_die_Gold_Coin.mp3"},
                                           SoundCase{"scorpionZombie", "beast_die.mp3"},
                                           SoundCase{"banditZombie", "brute_die.mp3"},
                                           SoundCase{"fighterJetZombie", "machine_die.mp3"},
                                           SoundCase{"helicopterZombie", "blast.mp3"},
                                           SoundCase{"whiteHelicopterZombie", "blast.mp3"},
                                           SoundCase{"bombZombie", "blast.mp3"}),
                         [](const auto& info) { return std::string(info.param.kindName); });

struct ShotCase {
    const char* name;
    int kind;    // the zombie kind the shot carries
    bool burst;  // it bursts on the hero
};

class ShotOnHeroByKind : public ZombieKindRulesTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(ShotOnHeroByKind, OnlyALobbedShotBurstsOnTheHero) {
    _GamePlayLayer* b = play();
    ArjunLayer* hero = b->getHero();
    const int before = hero->health;
    const eng::Rect heroBox = Common::getBoundingBoxToNodeSpace(b, hero, grid());
    // Placed at the middle of the hero's box, the shot already overlaps him, so two steps are
    // enough for the hit.
    placeProjectile(eng::Vec2(heroBox.getMidX(), heroBox.getMidY()), 30, WeaponLayer::ZOMBIE_SIDE, GetParam().kind);
    harness().step(2);
    // The loss is the same 30 for all three kinds; only the burst depends on the kind.
    EXPECT_EQ(hero->health, before - 30);
    EXPECT_EQ(blastsOn(hero), GetParam().burst ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShotOnHeroByKind,
                         ::testing::Values(ShotCase{"CannonMan", 3, true}, ShotCase{"EskimoGunman", 14, false},
                                           ShotCase{"Helicopter", 11, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WarningCase {
    const char* kindName;
    bool warns;
};

class ApproachWarningByKind : public ZombieKindRulesTest, public ::testing::WithParamInterface<WarningCase> {};

// A flyer on its way is heard before it is seen, until it is shot down.
TEST_P(ApproachWarningByKind, OnlyFlyersWithAWarningSoundIt) {
    play();
    ZombieLayer* z = placeActive(GetParam().kindName, 4, 0.5f);
    EXPECT_EQ(looping(Common::HELICOPTER_COMING_SOUND), GetParam().warns);
    kill(z);
    // Holds for every row: a warning kind's loop must end with its death, and a silent kind must
    // not start one by dying.
    EXPECT_FALSE(looping(Common::HELICOPTER_COMING_SOUND));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ApproachWarningByKind,
                         ::testing::Values(WarningCase{"helicopterZombie", true},
                                           WarningCase{"whiteHelicopterZombie", true},
                                           WarningCase{"fighterJetZombie", false},
                                           WarningCase{"banditZombie", false}),
                         [](const auto& info) { return std::string(info.param.kindName); });

struct ContactCase {
    const char* kindName;
    const char* sound;
    bool diesOnContact;
};

class HeroContactByKind : public ZombieKindRulesTest, public ::testing::WithParamInterface<ContactCase> {};

// Reaching the hero is heard in the kind's own attack sound; a bomb zombie is gone with it.
TEST_P(HeroContactByKind, ReachingTheHeroSoundsItsAttack) {
    _GamePlayLayer* b = play();
    // Placed away from the hero first, so the log can be cleared before contact and the sound
    // heard afterwards belongs to the contact.
    ZombieLayer* z = placeActive(GetParam().kindName, 2, 0.f);
    const eng::Rect heroBox = Common::getBoundingBoxToNodeSpace(b, b->getHero(), grid());
    harness().audio().clear();
    // Only x changes; keeping y leaves the zombie in its own row.
    z->setPosition(heroBox.getMidX(), z->getPositionY());
    ASSERT_TRUE(advanceUntil([&] { return played(GetParam().sound) > 0; }, 0.5));
    // These are read as soon as the sound is logged, so bombZombie must by then have left the
    // active list and counted as one kill. For the others the list must still hold the zombie and
    // the kill count stay 0.
    EXPECT_EQ(b->getActiveZombies().empty(), GetParam().diesOnContact);
    EXPECT_EQ(b->getZombiesKilled(), GetParam().diesOnContact ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HeroContactByKind,
                         ::testing::Values(ContactCase{"guitarZombie", "Enemy_Attack.mp3", false},
                                           ContactCase{"banditZombie", "brute_attack.mp3", false},
                                           ContactCase{"scorpionZombie", "beast_attack.mp3", false},
                                           ContactCase{"camelRiderZombie", "black_witch.mp3", false},
                                           ContactCase{"bombZombie", "blast.mp3", true}),
                         [](const auto& info) { return std::string(info.param.kindName); });

}  // namespace
