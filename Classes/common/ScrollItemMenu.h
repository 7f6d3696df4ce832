#pragma once
// The menu of a list entry's buttons. An entry scrolled out of its list's view is clipped
// from sight, and this menu makes it deaf to touches there too.
#include "eng/Menu.h"

class ScrollItemMenu : public eng::Menu {
public:
    static eng::RefPtr<ScrollItemMenu> create(std::initializer_list<eng::MenuItem*> items);
    bool onTouchBegan(eng::Touch* touch) override;

private:
    // Whether the world point lies inside the view of every scroll view above this menu.
    bool insideScrollViews(const eng::Vec2& world) const;
};
