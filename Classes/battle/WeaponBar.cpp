/*
 * Builds the three-slot weapon bar and keeps the chosen button, the hero and the clip strip in
 * step. The chosen weapon is held twice, as an id in the shared state and as selectedButton_, and
 * the strip counts on both naming the same weapon. A touch on the field starts the hero's fire and
 * queues a reload on the battle layer; a reload step queues the next until the clip is full or the
 * reserve is gone. The selected id must be set before build(), which looks for its button.
 */
#include "battle/WeaponBar.h"

#include "actors/ArjunLayer.h"
#include "actors/WeaponTable.h"
#include "battle/BattleHelpers.h"
#include "battle/BattleStage.h"
#include "battle/BattleTags.h"
#include "battle/GamePlayGridLayer.h"
#include "battle/HeadUpDisplay.h"
#include "battle/WeaponIconMenuItemImage.h"

using namespace BattleHelpers;
using Keys = ProfileKeys;

// Picks the highest weapon id with ammunition among the first three entries, or else the default.
// For "1,4,7" with no rounds for 7 and some for 4 the result is 4. It is returned, not stored.
int WeaponBar::findSelectedWeapon() const {
    const auto entries = Common::splitString(profile().getStringForKey(Keys::SELECTED_WEAPONS), ',');
    int choice = WeaponTable::DEFAULT_WEAPON;
    for (size_t i = 0; i < entries.size() && i < 3; ++i) {
        const int id = static_cast<int>(std::strtod(entries[i].c_str(), nullptr));
        if (id > choice && profile().getIntegerForKey(Keys::weaponAmmoCount(id)) > 0) choice = id;
    }
    eng::log("Find Seleced ::%d", choice);
    return choice;
}

void WeaponBar::build() {
    auto panel = eng::Sprite::create("game_play_weapon_bg.png");
    panel->setScale(0.15f * H() / std::max(1.f, panel->getContentSize().height));
    const eng::Size panelSize = panel->getBoundingBox().size;
    panel->setPosition(0.27f * panelSize.width, 0.5f * panelSize.height);
    stage_.layer->addChild(panel);

    auto menu = eng::Menu::create();
    menu->setTag(BattleTags::WEAPON_MENU);
    menu->setPosition(0.f, 0.f);
    const auto entries = Common::splitString(profile().getStringForKey(Keys::SELECTED_WEAPONS), ',');
    float x = 0.f;
    for (size_t slot = 0; slot < 3; ++slot) {
        // The bar keeps its three places: a slot without an entry shows an empty picture and moves
        // x on by its width.
        if (slot >= entries.size()) {
            auto empty = eng::Sprite::create("game_play_weapon_default_icon.png");
            empty->setScale(0.14f * H() / std::max(1.f, empty->getContentSize().height));
            const eng::Size size = empty->getBoundingBox().size;
            empty->setPosition(0.01f * W() + x + size.width / 2.f, size.height / 2.f);
            stage_.layer->addChild(empty);
            x += 1.01f * size.width;
            continue;
        }
        const int id = static_cast<int>(std::strtod(entries[slot].c_str(), nullptr));
        x += addWeaponButton(menu.get(), static_cast<int>(slot), id, x);
    }
    // Marked after the loop, once addWeaponButton() has had the chance to find the held weapon's
    // button; there may be none.
    if (selectedButton_) selectedButton_->setSelected(true);
    stage_.layer->addChild(menu);
    menu_ = menu.get();
}

// Returns the width the button takes, with a 1% gap, or 0 when it could not be made, so that the
// next one closes up.
float WeaponBar::addWeaponButton(eng::Menu* menu, int slot, int id, float x) {
    auto button = WeaponIconMenuItemImage::create(id, "commando_weapon_deselected_icon.png",
                                                  "commando_weapon_selected_icon.png", false, stage_.layer,
                                                  [this](eng::Ref* sender) { clickOnWeaponIcons(sender); });
    if (!button) return 0.f;
    button->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    button->setScale(0.12f * H() / std::max(1.f, button->getContentSize().height));
    const eng::Size size = button->getBoundingBox().size;
    button->setPosition(0.01f * W() + x + size.width / 2.f, size.height / 2.f);
    // The tag is the slot, not the weapon, so clickOnWeaponIcons() can tell two slots with the
    // same weapon apart.
    button->setTag(slot);
    button->setWeaponType(id);
    button->setNumberOfRemainingWeapons(profile().getIntegerForKey(Keys::weaponAmmoCount(id)));
    menu->addChild(button);
    // The button shown selected is the one of the weapon the hero holds, wherever weapon 1
    // sits in the bar: shots take their rounds from the selected button.
    if (id == WeaponTable::DEFAULT_WEAPON) defaultButton_ = button.get();
    if (id == mine_.selected && !selectedButton_) selectedButton_ = button.get();
    return 1.01f * size.width;
}

void WeaponBar::selectWeaponButton(WeaponIconMenuItemImage* button) {
    selectedButton_ = button;
    if (button) button->setSelected(true);
}

void WeaponBar::clickOnWeaponIcons(eng::Ref* sender) {
    auto* tapped = dynamic_cast<WeaponIconMenuItemImage*>(sender);
    if (!tapped || !menu_) return;
    // Refused before anything changes, so the weapon in hand stays.
    if (tapped->getNumberOfRemainingWeapons() < 1) {
        hud_.showError("Out of ammo");
        return;
    }
    ArjunLayer* hero = stage_.hero;
    mine_.selected = tapped->getWeaponType();
    for (const auto& child : menu_->getChildren()) {
        auto* button = dynamic_cast<WeaponIconMenuItemImage*>(child.get());
        if (!button) continue;
        if (button->getTag() != tapped->getTag()) {
            button->setSelected(false);
            continue;
        }
        if (!button->isShowingSelectedImage()) {
            selectWeaponButton(button);
        } else if (defaultButton_) {
            button->setSelected(false);
            mine_.selected = hero ? hero->defaultWeapon : WeaponTable::DEFAULT_WEAPON;
            selectWeaponButton(defaultButton_);
        }
    }
    // Has to follow the loop, which can still change the chosen id.
    if (hero) hero->changeWeapon(mine_.selected);
    showWeaponClipSize();
}

void WeaponBar::decreaseWeaponCount() {
    eng::log("Decrement Count");
    if (!selectedButton_) {
        eng::log("Selected weapon NULL");
        return;
    }
    eng::log("NOT NULL");
    // The total includes the rounds in the clip, so a shot lowers both: 30 owned with 7 loaded
    // become 29 and 6.
    selectedButton_->decrementWeapon(1);
    selectedButton_->decreseClipSize(1);
    // Without a button for weapon 1 the emptied weapon stays in hand; taps then only say so.
    if (selectedButton_->getNumberOfRemainingWeapons() == 0 && defaultButton_) {
        mine_.selected = WeaponTable::DEFAULT_WEAPON;
        selectWeaponButton(defaultButton_);
        if (ArjunLayer* hero = stage_.hero) hero->changeWeapon(mine_.selected);
    }
    showWeaponClipSize();
}

namespace {
const char* clipIcon(int loaded, int slot) { return loaded >= slot ? "clip_enable.png" : "clip_disable.png"; }
}  // namespace

void WeaponBar::showWeaponClipSize() {
    eng::ColorLayer* strip = hud_.clipStrip();
    if (!strip) return;
    const int loaded = selectedButton_ ? selectedButton_->getNumberOfRemainingClipAmmo() : 0;
    eng::log("No Of ammo in gun ::%d", loaded);
    const int size = WeaponTable::clipSize(mine_.selected);
    // A shot changes one icon: the others stay as they are.
    if (!refreshClipIcons(strip, loaded, size)) buildClipIcons(strip, loaded, size);
}

// Repaints the strip in place; false asks for a rebuild. The children stand in the order
// buildClipIcons() added them, highest slot first, so the slot counts down from size. With 4 of 6
// loaded, slots 6 and 5 show the disabled picture and 4 to 1 the enabled one.
bool WeaponBar::refreshClipIcons(eng::Node* strip, int loaded, int size) {
    if (strip->getChildrenCount() != static_cast<size_t>(size)) return false;
    int slot = size;
    for (const auto& child : strip->getChildren()) {
        auto* icon = dynamic_cast<eng::Sprite*>(child.get());
        if (!icon) return false;
        const char* wanted = clipIcon(loaded, slot--);
        if (icon->getFileName() == wanted) continue;
        const eng::Size before = icon->getContentSize();
        icon->setTexture(wanted);
        const eng::Size after = icon->getContentSize();
        // A picture of another size would upset the spacing worked out in buildClipIcons().
        if (after.width != before.width || after.height != before.height) return false;
    }
    return true;
}

void WeaponBar::buildClipIcons(eng::Node* strip, int loaded, int size) {
    strip->removeAllChildren();
    float x = 0.f;
    for (int i = size; i >= 1; --i) {
        auto icon = eng::Sprite::create(clipIcon(loaded, i));
        icon->setAnchorPoint(eng::Vec2(0.f, 0.f));
        icon->setScale(0.5f);
        icon->setPosition(x, 0.f);
        strip->addChild(icon);
        x += 1.1f * icon->getBoundingBox().size.width;
    }
}

// Runs one reload step. The reserve is the total less the clip: 12 owned with 7 loaded leave 5,
// while 7 with 7 leave none, which ends the chain.
void WeaponBar::reloadCommandoGun() {
    eng::log("Reload Commado Gun");
    mine_.reloading = false;
    WeaponIconMenuItemImage* button = selectedButton_;
    if (!button) {
        cancelReload();
        return;
    }
    if (button->getNumberOfRemainingWeapons() < 1) {
        hud_.showError("Out of ammo Purchase ammo");
    } else if (button->getNumberOfRemainingWeapons() - button->getNumberOfRemainingClipAmmo() < 1) {
        // nothing left in reserve
    } else if (button->getNumberOfRemainingClipAmmo() >= WeaponTable::clipSize(button->getWeaponType())) {
        eng::log("Full Clip size");
    } else {
        eng::log("REload After interval");
        button->setClipSizeAmmoCount(1);
        showWeaponClipSize();
        // The pending action goes before the new one is queued, so that a single reload stands
        // under the tag.
        cancelReload();
        runReloadAfter(WeaponTable::reloadInterval(button->getWeaponType()));
        return;
    }
    cancelReload();
}

// The touch is converted to the layer's space because the grid's bounding box is measured there;
// the hero gets the unconverted point.
void WeaponBar::fireAtTouch(const eng::Vec2& location) {
    const eng::Vec2 point = stage_.layer->convertToNodeSpace(location);
    ArjunLayer* hero = stage_.hero;
    GamePlayGridLayer* grid = stage_.grid;
    if (!hero || !grid || !grid->getBoundingBox().containsPoint(point)) return;
    // A shot puts the reload off by 2 seconds, and the next shot cancels that wait, so reloading
    // starts when firing pauses. An empty clip fires nothing and reloads without the wait.
    float delay = 2.f;
    if (selectedButton_ && selectedButton_->getNumberOfRemainingClipAmmo() < 1) {
        hud_.showError("Reloading gun");
        mine_.reloading = true;
        delay = 0.f;
    } else {
        hero->startFireSkeletonAnimation(location, grid);
    }
    cancelReload();
    runReloadAfter(delay);
}

void WeaponBar::runReloadAfter(float delay) {
    auto reload = delayThen(delay, [this] { reloadCommandoGun(); });
    reload->setTag(BattleTags::RELOAD_ACTION);
    stage_.layer->runAction(reload.get());
}

void WeaponBar::cancelReload() { stage_.layer->stopAllActionsByTag(BattleTags::RELOAD_ACTION); }

void WeaponBar::disable() {
    if (!menu_) return;
    for (const auto& child : menu_->getChildren())
        if (auto* item = dynamic_cast<eng::MenuItem*>(child.get())) item->setEnabled(false);
}

// Clears borrowed pointers, after which disable(), icon taps and decreaseWeaponCount() return
// without changing anything.
void WeaponBar::forget() {
    selectedButton_ = defaultButton_ = nullptr;
    menu_ = nullptr;
}
