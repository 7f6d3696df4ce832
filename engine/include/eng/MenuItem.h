#pragma once
// A pressable item of a Menu, and the image item with normal, selected and disabled pictures.
#include <functional>
#include <string>

#include "eng/Node.h"
#include "eng/Sprite.h"

namespace eng {

class MenuItem;
// Receives the item that was activated.
using MenuCallback = std::function<void(Ref* sender)>;

class MenuItem : public Node {
public:
    static RefPtr<MenuItem> create(MenuCallback callback = nullptr);
    bool init() override;
    virtual bool initWithCallback(MenuCallback callback);

    // Finger went down on the item (or came back onto it).
    virtual void selected();
    // Finger went up or away.
    virtual void unselected();
    // The press completed: runs the callback.
    virtual void activate();
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    void setCallback(MenuCallback callback) { callback_ = std::move(callback); }
    // The item's rectangle in its parent's space, used for hit testing.
    Rect rect() const;

protected:
    MenuCallback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// Shows the normal image, the selected one while pressed, the disabled one while disabled
// (each falls back to the normal image when absent). Its content size is the normal image's.
class MenuItemImage : public MenuItem {
public:
    static RefPtr<MenuItemImage> create(const std::string& normalImage,
                                        const std::string& selectedImage,
                                        MenuCallback callback = nullptr);
    static RefPtr<MenuItemImage> create(const std::string& normalImage,
                                        const std::string& selectedImage,
                                        const std::string& disabledImage,
                                        MenuCallback callback = nullptr);
    virtual bool initWithImages(const std::string& normalImage, const std::string& selectedImage,
                                const std::string& disabledImage, MenuCallback callback);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    // Replace the pictures (the size follows the normal image).
    void setNormalImage(Sprite* sprite);
    void setSelectedImage(Sprite* sprite);
    void setDisabledImage(Sprite* sprite);
    Sprite* getNormalImage() const { return normal_; }
    Sprite* getSelectedImage() const { return selectedImg_; }
    Sprite* getDisabledImage() const { return disabled_; }
    // Which of the three is on show.
    void updateImagesVisibility();

    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3B& color) override;
    std::string describeImage() const override;

private:
    Sprite* normal_ = nullptr;       // children of this item
    Sprite* selectedImg_ = nullptr;
    Sprite* disabled_ = nullptr;
};

}  // namespace eng
