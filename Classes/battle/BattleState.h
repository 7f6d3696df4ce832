#pragma once
// What the battle knows, as plain data. The rooms read all of it through a const reference;
// each part below has one writer, named on it, which alone holds it by non-const reference.
// A room that needs another's figure reads it here instead of asking that room.
#include <vector>

#include "eng/Ref.h"

class ZombieLayer;

// In the order the player meets them; None once the tutorial is done (or never ran).
enum class TutorialStep {
    None = 0,
    FirstShot,    // tap the zombie
    SecondShot,   // keep tapping to kill it
    GoldCoin,     // collect the dropped coin
    Bomb,         // use the bomb power-up
    GoldBag,      // collect the victory bag
};

struct BattleState {
    // Fixed for the battle, read once while it is built. Writer: the battle layer.
    struct Fixed {
        int theme = 1;
        int level = 1;
        bool night = false;
        // The training battle: the tutorial is on until it is won.
        bool tutorialOn = true;
        // The field's cells, in design points.
        float columnWidth = 0.f;
        float rowBandHeight = 0.f;
        // Scripted zombies; the battle is won once as many died and the field is empty.
        int entryCount = 0;
    };
    // Writer: BattleOutcome.
    struct Ending {
        bool won = false;
        bool lost = false;
    };
    // Writer: ZombieHorde.
    struct Horde {
        // On the field, in the order they walked onto it.
        std::vector<eng::RefPtr<ZombieLayer>> active;
        int kills = 0;
    };
    // Writer: BattleLoot.
    struct Loot {
        int gold = 0;
        int gems = 0;
    };
    // Writer: BattleTutorial.
    struct Tutorial {
        TutorialStep step = TutorialStep::None;
        // A step is shown and waits for the player's tap.
        bool waiting = false;
        int taps = 0;
        // Taps on the field fire (before, the tutorial holds them back).
        bool battleStarted = false;
        // The player collected a coin once (the tutorial's coin step is done). Until then
        // every hit counts four times and coins land where the tutorial points.
        bool goldCoinCollected = false;
    };
    // Writer: PowerUpBar.
    struct PowerUps {
        // The bomb or nitro the next tap throws; 0 for none.
        int armed = 0;
    };
    // Writer: WeaponBar.
    struct Weapons {
        int selected = 1;
        bool reloading = false;
    };
    // Writer: ZombieDamage.
    struct Damage {
        // What the innocents killed cost; at the limit the battle is lost.
        int innocentPenalty = 0;
    };

    Fixed fixed;
    Ending ending;
    Horde horde;
    Loot loot;
    Tutorial tutorial;
    PowerUps powerUps;
    Weapons weapons;
    Damage damage;
};
