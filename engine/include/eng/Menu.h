#pragma once
// A layer of menu items. It claims a touch only when the touch begins on an enabled, visible
// item, tracks the finger across items and activates the item it is released on.
// A new menu sits at (0, 0) with the visible size and ignores its anchor, so item positions
// read as positions in the menu's parent.
#include <initializer_list>
#include <vector>

#include "eng/Layer.h"
#include "eng/MenuItem.h"

namespace eng {

class Menu : public Layer {
public:
    static RefPtr<Menu> create();
    static RefPtr<Menu> create(std::initializer_list<MenuItem*> items);
    static RefPtr<Menu> createWithArray(const std::vector<MenuItem*>& items);
    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);

    void addItem(MenuItem* item) { addChild(item); }
    // The whole menu stops answering touches when disabled.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Lay the items out in a row or column with the given padding, centred on the origin.
    void alignItemsHorizontallyWithPadding(float padding);
    void alignItemsVerticallyWithPadding(float padding);

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;

protected:
    // The enabled, visible item under the world point, or null.
    MenuItem* itemForTouch(Touch* touch) const;

private:
    bool enabled_ = true;
    RefPtr<MenuItem> selectedItem_;
    bool tracking_ = false;
};

}  // namespace eng
