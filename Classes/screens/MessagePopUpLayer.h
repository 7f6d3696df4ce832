#pragma once
// The two-button message popup: a dimmed screen, a framed title and message, and a left and
// a right button. The home screen's quit popup and the level map's goodie popup are built
// from it.
#include <string>

#include "eng/ColorLayer.h"
#include "eng/MenuItem.h"

namespace eng {
class Label;
class Menu;
}  // namespace eng
class CustomMenuItemImage;

class MessagePopUpLayer : public eng::ColorLayer {
public:
    // One button: its pictures and what it runs.
    struct Button {
        std::string normalImage;
        std::string selectedImage;
        eng::MenuCallback callback;
    };

    static eng::RefPtr<MessagePopUpLayer> create(const std::string& title, const std::string& message,
                                                 Button left, Button right);
    bool init(const std::string& title, const std::string& message, Button left, Button right);

    eng::Label* getTitleLabel() const { return titleLabel; }
    eng::Label* getMessageLabel() const { return messageLabel; }
    CustomMenuItemImage* getLeftButton() const { return leftButton; }
    CustomMenuItemImage* getRightButton() const { return rightButton; }

private:
    using eng::ColorLayer::init;
    eng::RefPtr<CustomMenuItemImage> makeButton(Button button, float scale, const eng::Vec2& position);

    eng::Label* titleLabel = nullptr;
    eng::Label* messageLabel = nullptr;
    CustomMenuItemImage* leftButton = nullptr;
    CustomMenuItemImage* rightButton = nullptr;
};
