/*
 * Filters touches for a menu inside scrolling lists: a touch start is checked against the
 * ScrollViews among the menu's ancestors, and the normal menu handling runs if none of them
 * excludes it.
 */
#include "common/ScrollItemMenu.h"

#include <vector>

#include "eng/ScrollView.h"
#include "eng/Touch.h"

eng::RefPtr<ScrollItemMenu> ScrollItemMenu::create(std::initializer_list<eng::MenuItem*> items) {
    eng::RefPtr<ScrollItemMenu> menu(new ScrollItemMenu());
    if (!menu->initWithArray(std::vector<eng::MenuItem*>(items))) return nullptr;
    return menu;
}

bool ScrollItemMenu::onTouchBegan(eng::Touch* touch) {
    if (!insideScrollViews(touch->getLocation())) return false;
    return eng::Menu::onTouchBegan(touch);
}

// With no scroll view above, the loop finds nothing to object to and the menu behaves like an
// ordinary one. Points exactly on a view's edge count as inside.
bool ScrollItemMenu::insideScrollViews(const eng::Vec2& world) const {
    for (const eng::Node* node = getParent(); node; node = node->getParent()) {
        const auto* view = dynamic_cast<const eng::ScrollView*>(node);
        if (!view) continue;
        const eng::Vec2 local = view->convertToNodeSpace(world);
        const eng::Size size = view->getViewSize();
        if (local.x < 0.f || local.y < 0.f || local.x > size.width || local.y > size.height) return false;
    }
    return true;
}
