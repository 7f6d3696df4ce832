/*
 * Finds what can be tapped in a battle by walking its node tree afresh at each call, keeping no
 * state of its own. Buttons and coins are recognised by tag, type or z-order and pass through one
 * test of whether a tap would work, so callers get only items that are shown and enabled. The
 * position methods turn bounding boxes, which are in the parent's coordinates, into screen points.
 * Returned pointers belong to the tree and last only as long as their nodes.
 */
#include "autoplay/BattleView.h"

#include <algorithm>
#include <functional>

#include "actors/ZombieLayer.h"
#include "battle/GamePlayGridLayer.h"
#include "battle/PowerUpMenuItem.h"
#include "battle/WeaponIconMenuItemImage.h"
#include "battle/_GamePlayLayer.h"
#include "battle/popups/GameOverPopUpLayer.h"
#include "battle/popups/NewHumanUnlockPopUpLayer.h"
#include "common/Common.h"
#include "eng/Director.h"
#include "eng/Menu.h"
#include "eng/MenuItem.h"
#include "eng/Scene.h"

namespace {
// The battle adds its victory bag in a container at this z-order.
constexpr int COIN_BAG_Z = 9000;
// Taps land this far inside the field's edges, so rounding never puts them outside.
constexpr float FIELD_MARGIN = 2.f;

// A node's own visible flag says nothing about its parents, so the walk goes up to the root: a
// button in a hidden panel is not pressable. The item must not be null.
bool pressable(const eng::MenuItem* item) {
    for (const eng::Node* n = item; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return item->isEnabled();
}

// Asked every frame: a cast, not the class name, which is demangled afresh at each call.
template <class Popup>
bool hasChildOf(const _GamePlayLayer& battle) {
    const auto& children = battle.getChildren();
    return std::any_of(children.begin(), children.end(),
                       [](const auto& child) { return dynamic_cast<const Popup*>(child.get()) != nullptr; });
}

// Goes depth first and visits an item before its children. The visitor must not add or remove
// nodes, since the loops are iterating over the child lists.
void forEachMenuItem(const eng::Node& root, const std::function<void(eng::MenuItem*)>& visit) {
    for (const auto& child : root.getChildren()) {
        if (auto* item = dynamic_cast<eng::MenuItem*>(child.get())) visit(item);
        forEachMenuItem(*child, visit);
    }
}
}  // namespace

_GamePlayLayer* BattleView::runningBattle() {
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    // The cast gives null both when no child has the tag and when that child is of another type.
    return scene ? dynamic_cast<_GamePlayLayer*>(scene->getChildByTag(Common::BATTLE_LAYER_TAG)) : nullptr;
}

std::vector<WeaponIconMenuItemImage*> BattleView::weaponButtons(const _GamePlayLayer& battle) {
    std::vector<WeaponIconMenuItemImage*> out;
    const eng::Node* menu = battle.getChildByTag(_GamePlayLayer::WEAPON_MENU_TAG);
    if (!menu) return out;
    for (const auto& child : menu->getChildren())
        if (auto* button = dynamic_cast<WeaponIconMenuItemImage*>(child.get()); button && pressable(button))
            out.push_back(button);
    return out;
}

PowerUpMenuItem* BattleView::powerUpButton(const _GamePlayLayer& battle, int item) {
    const eng::Node* panel = battle.getPowerUpPanel();
    const eng::Node* menu = panel ? panel->getChildByTag(_GamePlayLayer::POWER_UP_MENU_TAG) : nullptr;
    // The item number doubles as the button's tag in the menu.
    auto* button = menu ? dynamic_cast<PowerUpMenuItem*>(menu->getChildByTag(item)) : nullptr;
    return button && pressable(button) && button->getCountValue() > 0 ? button : nullptr;
}

// Looks exactly two levels down, at items in menus that are direct children of the battle. A coin
// still in its jump is disabled by BattleLoot, so the pressable test leaves it out.
std::vector<eng::MenuItem*> BattleView::coinsToCollect(const _GamePlayLayer& battle) {
    std::vector<eng::MenuItem*> out;
    for (const auto& child : battle.getChildren()) {
        if (!dynamic_cast<eng::Menu*>(child.get())) continue;
        for (const auto& item : child->getChildren())
            if (auto* coin = dynamic_cast<eng::MenuItem*>(item.get());
                coin && coin->getTag() == _GamePlayLayer::BONUS_COIN_TAG && pressable(coin))
                out.push_back(coin);
    }
    return out;
}

eng::MenuItem* BattleView::coinBag(const _GamePlayLayer& battle) {
    eng::MenuItem* bag = nullptr;
    for (const auto& child : battle.getChildren()) {
        if (child->getLocalZOrder() != COIN_BAG_Z) continue;
        // The bag sits in a menu inside the container, hence the search at every depth. The first
        // pressable item wins; the walk goes on but changes nothing.
        forEachMenuItem(*child, [&bag](eng::MenuItem* item) {
            if (!bag && pressable(item)) bag = item;
        });
    }
    return bag;
}

bool BattleView::showsVictoryPopup(const _GamePlayLayer& battle) {
    return hasChildOf<NewHumanUnlockPopUpLayer>(battle);
}

bool BattleView::showsDefeatPopup(const _GamePlayLayer& battle) { return hasChildOf<GameOverPopUpLayer>(battle); }

eng::Vec2 BattleView::middleOnScreen(const eng::Node& node) {
    const eng::Rect box = node.getBoundingBox();
    const eng::Vec2 middle(box.getMidX(), box.getMidY());
    const eng::Node* parent = node.getParent();
    // The box is in the parent's space, so the parent converts it; a node without one has its
    // point returned unchanged.
    return parent ? parent->convertToWorldSpace(middle) : middle;
}

eng::Vec2 BattleView::zombieOnScreen(const _GamePlayLayer& battle, const ZombieLayer& zombie) {
    const eng::Rect box = zombie.getBoundingBox();
    const eng::Vec2 middle(box.getMidX(), box.getMidY());
    const GamePlayGridLayer* grid = battle.getGridLayer();
    return grid ? grid->convertToWorldSpace(middle) : middle;
}

float BattleView::zombieHeight(const ZombieLayer& zombie) { return zombie.getBoundingBox().size.height; }

eng::Rect BattleView::fieldOnScreen(const _GamePlayLayer& battle) {
    const GamePlayGridLayer* grid = battle.getGridLayer();
    if (!grid) return eng::Rect();
    const eng::Rect box = grid->getBoundingBox();
    // The grid's box is in the battle's space, so the battle converts the corner, not the grid.
    // The margin comes off both sides: a box 100 wide starts 2 further in and is 96 wide.
    const eng::Vec2 corner = battle.convertToWorldSpace(eng::Vec2(box.getMinX(), box.getMinY()));
    return eng::Rect(corner.x + FIELD_MARGIN, corner.y + FIELD_MARGIN, box.size.width - 2.f * FIELD_MARGIN,
                     box.size.height - 2.f * FIELD_MARGIN);
}
