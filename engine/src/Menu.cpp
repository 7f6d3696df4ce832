/*
 * Turns touches into selection and activation of the menu's item children. A touch that begins on
 * an item is tracked until it ends or is cancelled; selectedItem_ follows the finger and may be
 * null in between. The item under the finger at the end is the one activated. Two helpers line the
 * children up around the menu's origin.
 */
#include "eng/Menu.h"

#include <algorithm>

#include "eng/Director.h"

namespace eng {

RefPtr<Menu> Menu::create() { return makeInit<Menu>(); }

RefPtr<Menu> Menu::create(std::initializer_list<MenuItem*> items) {
    return createWithArray(std::vector<MenuItem*>(items));
}

RefPtr<Menu> Menu::createWithArray(const std::vector<MenuItem*>& items) {
    RefPtr<Menu> menu(new Menu());
    if (!menu->initWithArray(items)) return nullptr;
    return menu;
}

bool Menu::init() { return initWithArray({}); }

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(TouchDispatcher::MENU_PRIORITY);
    // Mode and priority are set first, so that registration finds them in place.
    setTouchEnabled(true);
    // At the origin, so that item positions read as positions in the menu's parent.
    setPosition(Vec2(0.f, 0.f));
    for (MenuItem* item : items) {
        if (item) addChild(item);
    }
    return true;
}

void Menu::registerWithTouchDispatcher() {
    // Menus always swallow the touches they claim.
    Director::getInstance().getTouchDispatcher().addTargetedHandler(this, getTouchPriority(), true);
}

namespace {
// A hidden ancestor hides the whole branch, so the node's own flag is not enough.
bool visibleWithAncestors(const Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}
}  // namespace

MenuItem* Menu::itemForTouch(Touch* touch) const {
    const auto& children = getChildren();
    // Topmost (last drawn) first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // The touch is taken into the item's own space, so the test follows the item's position
        // and scale.
        Vec2 local = item->convertToNodeSpace(touch->getLocation());
        Size size = item->getContentSize();
        if (Rect(0.f, 0.f, size.width, size.height).containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    // While one touch is tracked a second is refused, so there is a single selection at a time.
    if (!enabled_ || tracking_ || !isRunning() || !visibleWithAncestors(this)) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    selectedItem_ = RefPtr<MenuItem>(item);
    tracking_ = true;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!tracking_) return;
    MenuItem* item = itemForTouch(touch);
    // Also true when the finger stays off all items, both being null. Sliding off an item
    // deselects it but keeps tracking, so sliding back selects again.
    if (item == selectedItem_.get()) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = RefPtr<MenuItem>(item);
    if (item) item->selected();
}

void Menu::onTouchEnded(Touch* touch) {
    (void)touch;
    if (!tracking_) return;
    tracking_ = false;
    // The state is cleared before the action runs, and the local reference keeps the item alive
    // through it.
    RefPtr<MenuItem> item = selectedItem_;
    selectedItem_ = nullptr;
    if (!item) return;
    item->unselected();
    RefPtr<Menu> hold(this);  // the item's action may close this menu
    // Checked again, since the item may have been disabled or hidden during the touch.
    if (item->isEnabled() && visibleWithAncestors(item.get())) item->activate();
}

void Menu::onTouchCancelled(Touch* touch) {
    (void)touch;
    if (!tracking_) return;
    tracking_ = false;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
}

void Menu::onExit() {
    // Leaving in mid-touch deselects the item, so it is not still highlighted on return. The null
    // is fine because the cancel handler ignores its argument.
    if (tracking_) onTouchCancelled(nullptr);
    Layer::onExit();
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    float total = 0.f;
    const auto& children = getChildren();
    for (const auto& child : children) total += child->getContentSize().width * child->getScaleX();
    // The empty case is handled apart because size() - 1 would wrap around for an unsigned 0.
    total += padding * static_cast<float>(children.empty() ? 0 : children.size() - 1);
    float x = -total / 2.f;
    for (const auto& child : children) {
        float w = child->getContentSize().width * child->getScaleX();
        // Places centres, assuming items anchored in their middle. Widths 40 and 60 with padding
        // 10 total 110, so the centres fall at -35 and 25.
        child->setPosition(Vec2(x + w / 2.f, 0.f));
        x += w + padding;
    }
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    float total = 0.f;
    const auto& children = getChildren();
    for (const auto& child : children) total += child->getContentSize().height * child->getScaleY();
    total += padding * static_cast<float>(children.empty() ? 0 : children.size() - 1);
    // Starts at the upper end and works down, so the first child is on top: two heights of 20 with
    // padding 10 give centres at 15 and -15.
    float y = total / 2.f;
    for (const auto& child : children) {
        float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(Vec2(0.f, y - h / 2.f));
        y -= h + padding;
    }
}

}  // namespace eng
