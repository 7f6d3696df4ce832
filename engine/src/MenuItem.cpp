/*
 * Implements a clickable menu node and a variant that shows one of up to three child sprites for
 * its current state. The base stores the pressed and enabled flags and runs the callback. The
 * image item overrides each flag change so that the base stores the flag first and the visible
 * picture is then worked out from it. Replacing a picture goes through the same final step, so
 * flags and pictures can change in any order.
 */
#include "eng/MenuItem.h"

namespace eng {

RefPtr<MenuItem> MenuItem::create(MenuCallback callback) {
    RefPtr<MenuItem> item(new MenuItem());
    if (!item->initWithCallback(std::move(callback))) return nullptr;
    return item;
}

// With no callback the item still works as a node, and activate() does nothing.
bool MenuItem::init() { return initWithCallback(nullptr); }

bool MenuItem::initWithCallback(MenuCallback callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    callback_ = std::move(callback);
    return true;
}

void MenuItem::selected() { selected_ = true; }

void MenuItem::unselected() { selected_ = false; }

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    RefPtr<MenuItem> hold(this);  // the callback may remove the item
    // Calls a copy, so the function object stays alive even if callback_ is reassigned while it
    // runs.
    MenuCallback callback = callback_;
    callback(this);
}

void MenuItem::setEnabled(bool enabled) { enabled_ = enabled; }

// The rectangle is in the parent's coordinates, because the bounding box goes through the
// node-to-parent transform.
Rect MenuItem::rect() const { return getBoundingBox(); }

// --- MenuItemImage -----------------------------------------------------------------------

namespace {
RefPtr<Sprite> spriteOrNull(const std::string& file) {
    // An empty name means no picture for that state; the setters accept the null.
    return file.empty() ? nullptr : Sprite::create(file);
}
}  // namespace

RefPtr<MenuItemImage> MenuItemImage::create(const std::string& normalImage,
                                            const std::string& selectedImage, MenuCallback callback) {
    return create(normalImage, selectedImage, std::string(), std::move(callback));
}

RefPtr<MenuItemImage> MenuItemImage::create(const std::string& normalImage,
                                            const std::string& selectedImage,
                                            const std::string& disabledImage, MenuCallback callback) {
    RefPtr<MenuItemImage> item(new MenuItemImage());
    if (!item->initWithImages(normalImage, selectedImage, disabledImage, std::move(callback))) return nullptr;
    return item;
}

bool MenuItemImage::initWithImages(const std::string& normalImage, const std::string& selectedImage,
                                   const std::string& disabledImage, MenuCallback callback) {
    if (!initWithCallback(std::move(callback))) return false;
    // The temporary RefPtr lives until the end of the statement, long enough for addChild to take
    // its own reference.
    setNormalImage(spriteOrNull(normalImage).get());
    setSelectedImage(spriteOrNull(selectedImage).get());
    setDisabledImage(spriteOrNull(disabledImage).get());
    return true;
}

namespace {
// Puts the picture in as a child at the item's origin in place of the old one.
void replaceImage(Node* item, Sprite*& slot, Sprite* sprite) {
    // Without this return, setting the same sprite again would remove it, and could free it,
    // before it was added back.
    if (slot == sprite) return;
    if (slot) item->removeChild(slot, true);
    slot = sprite;
    if (!sprite) return;
    // A lower-left anchor at (0, 0) lines the picture up with the content box, although the item
    // itself is anchored at its centre.
    sprite->setAnchorPoint(Vec2(0.f, 0.f));
    sprite->setPosition(Vec2(0.f, 0.f));
    item->addChild(sprite);
}
}  // namespace

void MenuItemImage::setNormalImage(Sprite* sprite) {
    replaceImage(this, normal_, sprite);
    // Only the normal picture sets the item's size, so rect() stays the same when the pressed or
    // disabled picture is on show.
    setContentSize(sprite ? sprite->getContentSize() : Size());
    updateImagesVisibility();
}

void MenuItemImage::setSelectedImage(Sprite* sprite) {
    replaceImage(this, selectedImg_, sprite);
    updateImagesVisibility();
}

void MenuItemImage::setDisabledImage(Sprite* sprite) {
    replaceImage(this, disabled_, sprite);
    updateImagesVisibility();
}

void MenuItemImage::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemImage::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

namespace {
Sprite* shownImage(bool enabled, bool selected, Sprite* normal, Sprite* sel, Sprite* disabled) {
    // A missing picture falls back to the normal one: a disabled item without a disabled picture
    // shows normal even while its selected flag is set. The result is null when there is no normal
    // picture either, and then all pictures are hidden.
    if (!enabled && disabled) return disabled;
    if (enabled && selected && sel) return sel;
    return normal;
}
}  // namespace

void MenuItemImage::updateImagesVisibility() {
    Sprite* shown = shownImage(enabled_, selected_, normal_, selectedImg_, disabled_);
    for (Sprite* s : {normal_, selectedImg_, disabled_}) {
        if (s) s->setVisible(s == shown);
    }
}

void MenuItemImage::setOpacity(uint8_t opacity) {
    MenuItem::setOpacity(opacity);
    // Hidden pictures get the value too, so a later state change does not bring up one with the
    // old opacity.
    for (Sprite* s : {normal_, selectedImg_, disabled_}) {
        if (s) s->setOpacity(opacity);
    }
}

void MenuItemImage::setColor(const Color3B& color) {
    MenuItem::setColor(color);
    for (Sprite* s : {normal_, selectedImg_, disabled_}) {
        if (s) s->setColor(color);
    }
}

// What is drawn, not what the item's own state would pick: a subclass may switch the
// pictures itself (a pack chosen in code shows its selected picture while not pressed).
std::string MenuItemImage::describeImage() const {
    const auto& children = getChildren();
    // Children are sorted in drawing order, so going backwards finds the topmost visible picture
    // first.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        Node* node = child->get();
        const bool isImage = node == normal_ || node == selectedImg_ || node == disabled_;
        // The cast is valid because the node was just matched against one of the three Sprite
        // slots; other children are passed over.
        if (isImage && node->isVisible()) return static_cast<Sprite*>(node)->getFileName();
    }
    return std::string();
}

}  // namespace eng
