#pragma once
// The battle's zombies: those walking in from the right edge, those on the field, those at the
// hero; their entry, their melee contact with the hero, their ranged fire and the innocents'
// actions, and how each ends.
#include <string>
#include <vector>

#include "battle/BattleState.h"
#include "battle/ZombieBarLayer.h"
#include "eng/Ref.h"

namespace eng {
class Node;
}
class BattleFacts;
class HelicopterWarning;
class ZombieLayer;
struct BattleStage;
struct ZombieKill;

class ZombieHorde {
public:
    ZombieHorde(const BattleStage& stage, const BattleState& state, BattleState::Horde& mine,
                HelicopterWarning& helicopter, BattleFacts& facts);

    ZombieLayer* createZombie(const std::string& kindName, int row);
    // The first zombie that walked onto the field joins the active ones.
    void addZombieToZombiesArray();
    void processHeroContact();
    void fireZombieWeaponOnHuman(ZombieLayer* zombie);
    void innocentZombiesAttackMethod(ZombieLayer* zombie);
    void specialZombiesFuncationality();
    // The killed zombie's own end: its actions stop, the helicopter warning ends with a
    // helicopter, its death is heard and seen, it counts and leaves the field, an igloo lets
    // its passengers out. The body goes a second later (removeBody).
    void removeZombieAfterDie(const ZombieKill& kill);
    void removeBody(ZombieLayer* zombie);
    // Lets go of the waiting and the active zombies.
    void release();
    void releaseHeroContact();

    const std::vector<eng::RefPtr<ZombieLayer>>& pending() const { return pending_; }
    const std::vector<eng::RefPtr<ZombieLayer>>& heroContact() const { return heroContact_; }

private:
    void startHeroContact(ZombieLayer* zombie);
    // Figures shorter than this (times the visible height) are drawn in front of their row.
    static constexpr float SMALL_FIGURE_HEIGHT = 0.2f;
    // The zombies' bars over every figure, flyers' too.
    static constexpr int BARS_Z = 1001;
    static constexpr int INNOCENT_Z = 999;  // over every walking zombie, under the flyers
    void releaseIglooPassengers();
    void playDeath(ZombieLayer* zombie);

    bool isActive(ZombieLayer* zombie) const;

    const BattleStage& stage_;
    const BattleState& state_;
    BattleState::Horde& mine_;
    HelicopterWarning& helicopter_;
    BattleFacts& facts_;
    std::vector<eng::RefPtr<ZombieLayer>> pending_;
    std::vector<eng::RefPtr<ZombieLayer>> heroContact_;
    eng::RefPtr<ZombieBarLayer> bars_;
    int nextTag_;
};
