/*
 * Carries out a text of orders by tapping through the map and then the armoury. The text is parsed
 * once into a queue plus a few settings; after that update is called repeatedly with a running
 * clock, finds which of the two screens is showing and makes at most one move on it. Nothing is
 * assumed to have worked: each turn looks again at the screen and the profile, and a small phase
 * counter remembers how far the front order has come. When the queue is empty it presses start, or
 * just stops if told to stay, and from then on does nothing.
 */
#include "autoplay/ScreenPlayer.h"

#include <sstream>

#include "armoury/BuyAmmoLayer.h"
#include "armoury/DefenceScrollItem.h"
#include "armoury/HeroesScrollItem.h"
#include "armoury/WeaponScrollItem.h"
#include "armoury/_FightPreparationLayer.h"
#include "autoplay/BattleView.h"
#include "common/CustomMenuItemImage.h"
#include "common/ProfileKeys.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/Menu.h"
#include "eng/Scene.h"
#include "eng/ScrollView.h"
#include "eng/Settings.h"
#include "screens/_LevelLayer.h"
#include "screens/_RewardLayer.h"

namespace {
using Tab = _FightPreparationLayer::Tab;
using Keys = ProfileKeys;

// A press acts after its button's animation, a list scrolls, a popup opens: the next tap
// waits this long, as a person looks before tapping again.
constexpr double TAP_GAP = 0.6;
// An unlock runs for at most its item's time (4 minutes for the last commando); an order the
// screen refuses is given up after this long, and at once when nothing happened after a tap.
constexpr double ORDER_LIMIT = 300.0;
// Must be longer than TAP_GAP: with looks 0.6 s apart, those at 0.6 and 1.2 s still wait and the
// one at 1.8 s decides.
constexpr double REFUSED_AFTER = 1.5;

eng::Settings& profile() { return eng::Settings::getInstance(); }

// A node counts as shown only if it and all its ancestors are visible. Null gives false, so
// callers can pass a button they did not find.
bool shown(const eng::Node* node) {
    for (const eng::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return node != nullptr;
}

eng::Vec2 middleOnScreen(const eng::Node& node) { return BattleView::middleOnScreen(node); }

// Looks at direct children only and returns the first of the type. A null parent gives null, which
// covers the moment when no scene is running.
template <class T>
T* childOf(const eng::Node* parent) {
    if (!parent) return nullptr;
    for (const auto& child : parent->getChildren())
        if (auto* found = dynamic_cast<T*>(child.get())) return found;
    return nullptr;
}

// Searches depth first, a child before its own children, and leaves out the root itself. Only menu
// items can match, so a plain picture with the same image is passed over.
eng::Node* findByImage(const eng::Node& root, const std::string& image) {
    for (const auto& child : root.getChildren()) {
        if (dynamic_cast<eng::MenuItem*>(child.get()) && child->describeImage() == image) return child.get();
        if (eng::Node* found = findByImage(*child, image)) return found;
    }
    return nullptr;
}

eng::Node* findByName(const eng::Node& root, const std::string& name) {
    for (const auto& child : root.getChildren()) {
        if (child->getName() == name) return child.get();
        if (eng::Node* found = findByName(*child, name)) return found;
    }
    return nullptr;
}

bool inList(const char* key, int id) { return Keys::listContains(profile().getStringForKey(key), id); }

// Goes by prefix, so "power" and "power-unlock" share a tab; "unlock", "select" and "ammo" fall
// through to the weapons.
Tab tabOf(const std::string& verb) {
    if (verb.rfind("power", 0) == 0) return Tab::PowerUps;
    if (verb.rfind("hero", 0) == 0) return Tab::Commandos;
    return Tab::Weapons;
}

const char* tabName(Tab tab) {
    return tab == Tab::PowerUps ? "powerUpsTab" : tab == Tab::Commandos ? "commandosTab" : "weaponsTab";
}
}  // namespace

// Words are split at white space and their fields at colons: "theme:2 ammo:3:1 stay" sets theme_
// to 2, queues one order for pack 1 of weapon 3 and sets stay_. The first bad word ends the
// parsing with false and a message, but what came before it has already been stored.
bool ScreenPlayer::setOrders(const std::string& orders, std::string& error) {
    std::istringstream words(orders);
    for (std::string word; words >> word;) {
        std::vector<std::string> parts;
        std::istringstream fields(word);
        for (std::string part; std::getline(fields, part, ':');) parts.push_back(part);
        // A word read by >> is never empty, so there is at least one part.
        Order order{parts[0]};
        // Digits only, so no sign gets through, and at most six of them, which keeps stoi from
        // overflowing.
        auto number = [&](size_t i, int& out) {
            if (parts.size() <= i || parts[i].empty() || parts[i].size() > 6 ||
                parts[i].find_first_not_of("0123456789") != std::string::npos)
                return false;
            out = std::stoi(parts[i]);
            return true;
        };
        const std::string& v = order.verb;
        bool ok = false;
        if (v == "stay") {
            ok = parts.size() == 1;
            stay_ = true;
        } else if (v == "theme") ok = number(1, theme_) && parts.size() == 2;
        else if (v == "level") ok = number(1, level_) && parts.size() == 2;
        else if (v == "ammo") ok = number(1, order.id) && number(2, order.pack) && parts.size() == 3 && order.pack >= 1 && order.pack <= 3;
        else if (v == "unlock" || v == "select" || v == "power-unlock" || v == "power" || v == "hero-unlock" || v == "hero")
            ok = number(1, order.id) && parts.size() == 2;
        if (!ok) {
            error = "unknown order '" + word + "'";
            return false;
        }
        // These three are settings rather than steps, so their place among the orders makes no
        // difference.
        if (v != "stay" && v != "theme" && v != "level") orders_.push_back(order);
    }
    return true;
}

void ScreenPlayer::update(double now, const std::function<void(const eng::Vec2&)>& tap) {
    if (finished_ || now < nextTap_) return;
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    if (auto* map = childOf<_LevelLayer>(scene)) onMap(*map, now, tap);
    else if (auto* armoury = childOf<_FightPreparationLayer>(scene)) onArmoury(*armoury, now, tap);
}

void ScreenPlayer::onMap(_LevelLayer& map, double now, const std::function<void(const eng::Vec2&)>& tap) {
    // The day's reward is collected first, as it covers the map.
    if (_RewardLayer* reward = map.getRewardLayer()) {
        // While the reward is up the turn ends here even if its button is not shown yet, so no tap
        // goes to the map beneath.
        if (CustomMenuItemImage* collect = reward->getCollectButton(); shown(collect)) tap(middleOnScreen(*collect));
        nextTap_ = now + TAP_GAP;
        return;
    }
    // The card is tapped again each turn until the map reports the wanted theme; only then is a
    // level chosen. A theme of 0 keeps the current one.
    if (theme_ > 0 && map.getCurrentTheme() != theme_) {
        eng::ScrollView* list = map.getThemeList();
        eng::Node* menu = list ? childOf<eng::Menu>(list->getContainer()) : nullptr;
        if (eng::Node* card = menu ? menu->getChildByTag(theme_) : nullptr) tap(middleOnScreen(*card));
        nextTap_ = now + TAP_GAP;
        return;
    }
    // Without a level order the level saved in the profile is played, or 1 if none is saved.
    const int level = level_ > 0 ? level_ : profile().getIntegerForKey(Keys::SELECTED_LEVEL, 1);
    if (eng::Node* button = map.getLevelMenu() ? map.getLevelMenu()->getChildByTag(level) : nullptr)
        tap(middleOnScreen(*button));
    nextTap_ = now + TAP_GAP;
}

void ScreenPlayer::onArmoury(_FightPreparationLayer& armoury, double now,
                             const std::function<void(const eng::Vec2&)>& tap) {
    if (orders_.empty()) {
        if (stay_) {
            finished_ = true;
            return;
        }
        if (CustomMenuItemImage* start = armoury.getStartButton(); shown(start)) {
            tap(middleOnScreen(*start));
            finished_ = true;
        }
        nextTap_ = now + TAP_GAP;
        return;
    }
    // The clock starts when the order is first looked at, not when it was queued; a negative value
    // means not started.
    if (orderStarted_ < 0.0) orderStarted_ = now;
    const Order& order = orders_.front();
    bool done = step(armoury, order, now, tap);
    if (!done && now - orderStarted_ > ORDER_LIMIT) {
        eng::log("Autoplay: gave up the order %s:%d", order.verb.c_str(), order.id);
        done = true;
    }
    // The order is a reference to the front of the queue, so it must not be used after the pop.
    // Phase, clock and tap count are reset together, because the next order relies on starting
    // from zero.
    if (done) {
        orders_.pop_front();
        orderStarted_ = -1.0;
        orderPhase_ = 0;
        shopTaps_ = 0;
    }
}

// Returns true only when the button can be tapped now, with its place in point. Otherwise it makes
// at most one tap towards it, on the tab or a paging arrow, and the caller tries again next turn.
bool ScreenPlayer::reach(_FightPreparationLayer& armoury, int tab, eng::Node* entry, eng::Node* button,
                         eng::Vec2& point, const std::function<void(const eng::Vec2&)>& tap) {
    const Tab wanted = static_cast<Tab>(tab);
    if (armoury.getOpenTab() != wanted) {
        if (eng::Node* tabButton = findByName(armoury, tabName(wanted)); tabButton && !armoury.getTutorial().isLocked())
            tap(middleOnScreen(*tabButton));
        return false;
    }
    eng::ScrollView* view = armoury.getScrollView();
    if (!view || !entry || !shown(button)) return false;
    const eng::Vec2 corner = view->convertToWorldSpace(eng::Vec2(0.f, 0.f));
    const eng::Vec2 far = view->convertToWorldSpace(eng::Vec2(view->getViewSize().width, view->getViewSize().height));
    point = middleOnScreen(*button);
    // Only x is compared, as the arrows page sideways. With a view from 100 to 900, a button at
    // 1150 calls for the right arrow and one at 40 for the left.
    if (point.x > corner.x && point.x < far.x) return true;
    // Off the list's view: page towards it with the arrows, as a finger would.
    if (eng::Node* arrow = findByImage(armoury, point.x >= far.x ? "arrow_right.png" : "arrow_left.png"))
        tap(middleOnScreen(*arrow));
    return false;
}

// Takes one turn of the order and returns true when it is over, whether carried out, void or
// refused.
bool ScreenPlayer::step(_FightPreparationLayer& armoury, const Order& order, double now,
                        const std::function<void(const eng::Vec2&)>& tap) {
    nextTap_ = now + TAP_GAP;
    const Tab tab = tabOf(order.verb);
    // With another tab open the entry stays null, and so do the three casts. That is harmless,
    // because reach switches the tab before it looks at entry or button.
    eng::Node* entry = armoury.getOpenTab() == tab ? armoury.findEntry(order.id) : nullptr;
    auto* weapon = dynamic_cast<WeaponScrollItem*>(entry);
    auto* power = dynamic_cast<DefenceScrollItem*>(entry);
    auto* hero = dynamic_cast<HeroesScrollItem*>(entry);
    eng::Vec2 point;
    auto press = [&](eng::Node* button) {
        if (!reach(armoury, static_cast<int>(tab), entry, button, point, tap)) return false;
        tap(point);
        return true;
    };
    // An unlock: tap its button, then wait for the timer; a refused tap leaves the button.
    auto unlock = [&](const char* listKey, eng::Node* button) {
        // The profile's list decides, so an item that is already unlocked ends the order without a
        // tap.
        if (inList(listKey, order.id)) return true;
        if (orderPhase_ == 0) {
            if (press(button)) {
                orderPhase_ = 1;
                // Restarts the clock at the tap, so paging to the button uses up neither the
                // refusal time nor the limit for the unlock's own timer.
                orderStarted_ = now;
            }
            return false;
        }
        if (now - orderStarted_ > REFUSED_AFTER && shown(button)) return true;
        return false;
    };
    const std::string& v = order.verb;
    if (v == "unlock") return unlock(Keys::UNLOCKED_WEAPONS, weapon ? weapon->getUnlockButton() : nullptr);
    if (v == "power-unlock") return unlock(Keys::UNLOCKED_DEFENCE, power ? power->getUnlockButton() : nullptr);
    if (v == "hero-unlock") return unlock(Keys::UNLOCKED_HEROES, hero ? hero->getUnlockButton() : nullptr);
    // Only an unlocked item can be chosen: an order for another is void.
    if (v == "select") return !inList(Keys::UNLOCKED_WEAPONS, order.id) || press(weapon ? weapon->getSelectButton() : nullptr);
    if (v == "power") return !inList(Keys::UNLOCKED_DEFENCE, order.id) || press(power ? power->getBuyButton() : nullptr);
    // Hero 101 is the default choice and needs no unlock; a hero already selected is not tapped
    // again.
    if (v == "hero") {
        if (profile().getIntegerForKey(Keys::SELECTED_HERO, 101) == order.id) return true;
        if (order.id != 101 && !inList(Keys::UNLOCKED_HEROES, order.id)) return true;
        return press(hero ? hero->getSelectButton() : nullptr);
    }
    // Ammunition: open the shop from the entry, press the pack twice (select, confirm), close.
    BuyAmmoLayer* shop = armoury.getBuyAmmoLayer();
    // The result of the press is ignored: only the shop being open moves the order on, so a tap
    // without effect is repeated next turn.
    if (orderPhase_ == 0) {
        if (shop) {
            orderPhase_ = 1;
            return false;
        }
        press(weapon ? weapon->getBuyAmmoButton() : nullptr);
        return false;
    }
    // After both pack taps, the shop being gone is what completes the order.
    if (!shop) return orderPhase_ == 2;
    if (orderPhase_ == 1) {
        if (CustomMenuItemImage* pack = shop->getBuyButton(order.pack); shown(pack)) {
            tap(middleOnScreen(*pack));
            // The two taps fall on separate turns, TAP_GAP apart, and only taps on a visible
            // button are counted.
            if (++shopTaps_ == 2) orderPhase_ = 2;
        }
        return false;
    }
    // Sent again each turn until the shop is gone, which the check above then sees.
    eng::Director::getInstance().dispatchBackKey();
    return false;
}
