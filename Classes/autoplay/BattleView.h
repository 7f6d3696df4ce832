#pragma once
// What the built-in player can see of a battle: the battle on screen, the buttons of its
// weapon bar and power-up panel, the coins to pick up, the victory bag, the result popups,
// and where things are on the screen. Reads only; the player acts by tapping.
#include <vector>

#include "eng/Geometry.h"

namespace eng {
class MenuItem;
class Node;
}  // namespace eng

class PowerUpMenuItem;
class WeaponIconMenuItemImage;
class ZombieLayer;
class _GamePlayLayer;

class BattleView {
public:
    // The battle of the running scene, or null.
    static _GamePlayLayer* runningBattle();
    static std::vector<WeaponIconMenuItemImage*> weaponButtons(const _GamePlayLayer& battle);
    // The panel's button of the item while it can be pressed, or null.
    static PowerUpMenuItem* powerUpButton(const _GamePlayLayer& battle, int item);
    // Loot coins that have landed and wait for a tap.
    static std::vector<eng::MenuItem*> coinsToCollect(const _GamePlayLayer& battle);
    // The victory bag while it can be tapped, or null.
    static eng::MenuItem* coinBag(const _GamePlayLayer& battle);
    static bool showsVictoryPopup(const _GamePlayLayer& battle);
    static bool showsDefeatPopup(const _GamePlayLayer& battle);

    // Screen point of a node's middle.
    static eng::Vec2 middleOnScreen(const eng::Node& node);
    // The zombie's middle and its height on screen.
    static eng::Vec2 zombieOnScreen(const _GamePlayLayer& battle, const ZombieLayer& zombie);
    static float zombieHeight(const ZombieLayer& zombie);
    // The field on screen, a little inside its edges.
    static eng::Rect fieldOnScreen(const _GamePlayLayer& battle);
};
