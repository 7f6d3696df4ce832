#pragma once
// The battle's zombies: those walking in from the right edge, those on the field, those at the
// hero; their entry, their melee contact with the hero, their ranged fire and the innocents'
// actions, and how each ends.
#include <string>
#include <vector>

#include "battle/ZombieBarLayer.h"
#include "eng/Ref.h"

namespace eng {
class Node;
}
class _GamePlayLayer;
class ZombieLayer;
struct BattleRooms;

class ZombieHorde {
public:
    ZombieHorde(_GamePlayLayer& battle, BattleRooms& rooms);

    ZombieLayer* createZombie(const std::string& kindName, int row);
    // The first zombie that walked onto the field joins the active ones.
    void addZombieToZombiesArray();
    void processHeroContact();
    void fireZombieWeaponOnHuman(ZombieLayer* zombie);
    void innocentZombiesAttackMethod(ZombieLayer* zombie);
    void specialZombiesFuncationality();
    void removeZombieAfterDie(ZombieLayer* zombie);
    // Lets go of the waiting and the active zombies.
    void release();
    void releaseHeroContact();

    bool isActive(ZombieLayer* zombie) const;
    // The active zombies as they are now: hits may end some while a caller walks them.
    std::vector<ZombieLayer*> activeSnapshot() const;
    const std::vector<eng::RefPtr<ZombieLayer>>& active() const { return active_; }
    const std::vector<eng::RefPtr<ZombieLayer>>& pending() const { return pending_; }
    const std::vector<eng::RefPtr<ZombieLayer>>& heroContact() const { return heroContact_; }
    int kills() const { return kills_; }

private:
    void startHeroContact(ZombieLayer* zombie);
    // Figures shorter than this (times the visible height) are drawn in front of their row.
    static constexpr float SMALL_FIGURE_HEIGHT = 0.2f;
    // The zombies' bars over every figure, flyers' too.
    static constexpr int BARS_Z = 1001;
    static constexpr int INNOCENT_Z = 999;  // over every walking zombie, under the flyers
    void releaseIglooPassengers();
    void playDeath(ZombieLayer* zombie);

    _GamePlayLayer& battle_;
    BattleRooms& rooms_;
    std::vector<eng::RefPtr<ZombieLayer>> pending_;
    std::vector<eng::RefPtr<ZombieLayer>> active_;
    std::vector<eng::RefPtr<ZombieLayer>> heroContact_;
    eng::RefPtr<ZombieBarLayer> bars_;
    int kills_ = 0;
    int nextTag_;
};
