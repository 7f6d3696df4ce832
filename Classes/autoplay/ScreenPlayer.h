#pragma once
// The built-in player outside the battle: on the level map it picks the theme and level, on
// the armoury it carries out a list of orders (unlock, select, buy ammunition and power-ups,
// commandos) and presses start, all by tapping the buttons a person would tap, so every
// loadout it takes into battle is one the game's own screens made.
//
// Orders, separated by blanks:
//   theme:T level:L                 which battle to open from the map (default: the profile's)
//   unlock:W  select:W  ammo:W:P    weapon W: start its unlock and wait for it, toggle its
//                                   selection, buy its pack P (1..3) in the ammunition shop
//   power-unlock:I  power:I         power-up I: start its unlock and wait, buy one unit
//   hero-unlock:H  hero:H           commando H: start its unlock and wait, select it
//   stay                            end the program on the armoury instead of pressing start
// An order the screen refuses (too little gold, a full selection) is given up after a while
// and logged; the profile tells what was bought.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "eng/Geometry.h"

namespace eng {
class Node;
}
class _FightPreparationLayer;
class _LevelLayer;

class ScreenPlayer {
public:
    // Returns false with a message for an order it does not know.
    bool setOrders(const std::string& orders, std::string& error);
    // One frame outside a battle; tap sends a tap to the screen point.
    void update(double now, const std::function<void(const eng::Vec2&)>& tap);
    // The orders are done and the armoury was left (start pressed, or "stay" reached).
    bool finished() const { return finished_; }
    bool wantsToStay() const { return stay_; }

private:
    struct Order {
        std::string verb;
        int id = 0;
        int pack = 0;
    };
    void onMap(_LevelLayer& map, double now, const std::function<void(const eng::Vec2&)>& tap);
    void onArmoury(_FightPreparationLayer& armoury, double now, const std::function<void(const eng::Vec2&)>& tap);
    // One step of the order at the front; true once it is done (or given up).
    bool step(_FightPreparationLayer& armoury, const Order& order, double now,
              const std::function<void(const eng::Vec2&)>& tap);
    // Taps the tab or pages the list until the entry's button can be tapped; returns the
    // button's screen point once it can, else false (a tap was sent or it must wait).
    bool reach(_FightPreparationLayer& armoury, int tab, eng::Node* entry, eng::Node* button, eng::Vec2& point,
               const std::function<void(const eng::Vec2&)>& tap);

    std::deque<Order> orders_;
    int theme_ = 0;
    int level_ = 0;
    bool stay_ = false;
    bool finished_ = false;
    double nextTap_ = 0.0;
    double orderStarted_ = -1.0;
    int orderPhase_ = 0;
    int shopTaps_ = 0;
};
