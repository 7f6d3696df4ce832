/*
 * Builds one weapon's card and carries the weapon from locked, through a running timer, to ready
 * for use. init() reads the profile and the timer and lays the card out as locked, counting down
 * or unlocked. A tap on the unlock button pays the price, starts the timer and swaps the button
 * for the progress display; completeUnlock() later reveals the buttons that were built hidden.
 * Gold, ammunition and the selection list live in the profile, while scrolling, warnings and
 * changes to the selection go through the screen given to create().
 */
#include "armoury/WeaponScrollItem.h"

#include "actors/WeaponTable.h"
#include "armoury/ArmouryScreenHost.h"
#include "armoury/ArmouryTutorial.h"
#include "common/Common.h"
#include "common/CustomMenuItemImage.h"
#include "common/ProfileKeys.h"
#include "common/ScrollItemMenu.h"
#include "eng/Menu.h"
#include "eng/MessageBox.h"
#include "eng/ScrollView.h"
#include "eng/Settings.h"

namespace {
constexpr int BUTTON_MENU_Z = 20;
const eng::Color3B AMMO_COLOUR{250, 180, 0};

eng::Settings& profile() { return eng::Settings::getInstance(); }
}  // namespace

eng::RefPtr<WeaponScrollItem> WeaponScrollItem::create(int id, const std::string& picture,
                                                       ArmouryScreenHost* target, eng::MenuCallback selectHandler,
                                                       eng::MenuCallback ammoHandler) {
    return eng::makeInit<WeaponScrollItem>(id, picture, target, std::move(selectHandler), std::move(ammoHandler));
}

bool WeaponScrollItem::init(int id, const std::string& picture, ArmouryScreenHost* target,
                            eng::MenuCallback selectHandler, eng::MenuCallback ammoHandler) {
    const WeaponInfo& weapon = WeaponTable::get(id);
    // The base part has to come first: the timer, the card's size and the at() positions used
    // below are all ready only after it succeeds.
    if (!initItem(picture, target, UnlockTimer(UnlockTimer::Kind::Weapon, id, weapon.unlockTimeSeconds))) return false;
    weaponId = id;
    const bool unlocked = timer->isUnlocked();
    const bool selected = ProfileKeys::listContains(profile().getStringForKey(ProfileKeys::SELECTED_WEAPONS), id);
    const bool running = timer->isRunning();

    // A bullet before the count says what the number is; a bare "200" in the corner reads as a price.
    eng::RefPtr<eng::Sprite> bullet = eng::Sprite::create("clip_enable.png");
    bullet->setScale(0.075f * ih / bullet->getContentSize().height);
    bullet->setAnchorPoint(eng::Vec2(0.f, 0.5f));
    bullet->setPosition(at(0.05f, 0.92f));
    addChild(bullet);
    // The bullet is anchored at its left edge, so its position plus its scaled width is its right
    // edge; one percent of the card's width is left as a gap.
    const float countX = bullet->getPositionX() + bullet->getBoundingBox().size.width + 0.01f * iw;
    // One line sized to the count: a box as narrow as the corner would break "200" into digits.
    ammoLabel = addLabel(std::to_string(profile().getIntegerForKey(ProfileKeys::weaponAmmoCount(id))), 0.07f * ih,
                         AMMO_COLOUR, eng::Vec2(countX, 0.92f * ih));
    ammoLabel->setAnchorPoint(eng::Vec2(0.f, 0.5f));
    // The weapons' cards range from dark to light: a dark outline keeps the gold count legible.
    ammoLabel->enableStroke(eng::Color3B{40, 30, 10}, 2.f);
    eng::RefPtr<eng::Sprite> tickSprite = eng::Sprite::create("selected_item_tick.png");
    tickSprite->setScale(0.15f * ih / tickSprite->getContentSize().height);
    tickSprite->setPosition(at(0.5f, 0.85f));
    tickSprite->setVisible(selected);
    addChild(tickSprite, 0, TICK_TAG);
    tick = tickSprite.get();

    buildButtons(unlocked, selected, std::move(selectHandler), std::move(ammoHandler));
    // A locked weapon shows either the running timer or the unlock button, never both; an unlocked
    // one shows neither.
    if (!unlocked && running) initiateUnlockProgress();
    if (!unlocked && !running) addUnlockButton();
    profile().flush();
    return true;
}

// Both buttons are built even for a locked weapon and merely hidden, so unlockWeapon() only has to
// show them and the handlers are moved in just once.
void WeaponScrollItem::buildButtons(bool unlocked, bool selected, eng::MenuCallback selectHandler,
                                    eng::MenuCallback ammoHandler) {
    auto ammo = CustomMenuItemImage::create("buy_ammo_button.png", "buy_ammo_button.png", true, screen ? screen->screenNode() : nullptr,
                                            std::move(ammoHandler));
    ammo->setPosition(at(0.42f, 0.14f));
    // The tag is how the screen's handlers learn which weapon was tapped, as they receive only the
    // sender.
    ammo->setTag(weaponId);
    auto select = CustomMenuItemImage::create("select_button.png", "unselect.png", false, screen ? screen->screenNode() : nullptr,
                                              std::move(selectHandler));
    select->setPosition(at(0.17f, 0.14f));
    select->setTag(weaponId);
    select->setSelected(selected);
    eng::RefPtr<ScrollItemMenu> menu = ScrollItemMenu::create({ammo.get(), select.get()});
    menu->setPosition(eng::Vec2(0.f, 0.f));
    addChild(menu, BUTTON_MENU_Z);
    buyAmmoButton = ammo.get();
    selectButton = select.get();
    if (!unlocked) {
        buyAmmoButton->setVisible(false);
        selectButton->setVisible(false);
    }
    // The default weapon cannot be taken out of the selection, so it offers no select button,
    // locked or not.
    if (weaponId == WeaponTable::DEFAULT_WEAPON) selectButton->setVisible(false);
}

void WeaponScrollItem::addUnlockButton() {
    const int price = WeaponTable::get(weaponId).unlockPriceGold;
    unlockButton = addButtonInMenu("unlock_with_gold.png", "unlock_with_gold.png", true,
                                   [this](eng::Ref* s) { unlockWeaponButtonClicked(s); }, at(0.3f, 0.15f));
    addPriceLabel(unlockButton, price == 0 ? "FREE" : std::to_string(price));
}

void WeaponScrollItem::setAmmoCount(int count) {
    if (ammoLabel) ammoLabel->setString(std::to_string(count));
}

void WeaponScrollItem::setSelectedLook(bool selected) {
    if (tick) tick->setVisible(selected);
    if (selectButton) selectButton->setSelected(selected);
}

void WeaponScrollItem::unlockWeaponButtonClicked(eng::Ref*) {
    if (!unlockButton) return;
    const WeaponInfo& weapon = WeaponTable::get(weaponId);
    // The tutorial can refuse the tap, and then nothing is scrolled, charged or started.
    if (!screen->getTutorial().onUnlockTapped(weaponId)) return;
    screen->clickOnScrollItem(this);
    const int gold = profile().getIntegerForKey(ProfileKeys::GOLD_SCORE);
    if (gold < weapon.unlockPriceGold) {
        // While the tutorial holds the screen, a short balance ends the tap quietly, without
        // marker, arrow or message box.
        if (screen->getTutorial().isLocked()) return;
        const eng::Rect box = unlockButton->getBoundingBox();
        screen->showInsufficientBalanceMessage(
            eng::Vec2(unlockButton->getPositionX() + 0.55f * box.size.width, unlockButton->getPositionY()), this);
        screen->showArrowIndicatorOnGold();
        eng::messageBox("You don't have enough gold balance", "ALERT");
        return;
    }
    // The price and the timer in one write: a kill between them gives neither.
    profile().transaction([&] {
        // The price is widened before it is negated, so the change of sign is done in 64 bits.
        Common::addToIntegerKeySaturating(ProfileKeys::GOLD_SCORE, -int64_t{weapon.unlockPriceGold});
        timer->start(UnlockTimer::now());
    });
    // The unlock button's menu goes with it.
    unlockButton->getParent()->removeFromParent();
    // With the pointer cleared, the check at the top turns away a later call, so the price cannot
    // be charged twice by this card.
    unlockButton = nullptr;
    initiateUnlockProgress();
    Common::scheduleUnlockItemNotification("New ItemUnclocked#" + std::to_string(weapon.unlockTimeSeconds));
    Common::logFlurryEventWithParameters("UNLOCK_WEAPON", std::string("WEAPON_") + weapon.name, "WEAPON_ANALYTICS");
}

void WeaponScrollItem::completeUnlock() { unlockWeapon(this); }

// Turns the card into its unlocked form, then puts the weapon into the selection if there is still
// room. The screen is told before the selection changes.
void WeaponScrollItem::unlockWeapon(eng::Node*) {
    buyAmmoButton->setVisible(true);
    if (weaponId != WeaponTable::DEFAULT_WEAPON) selectButton->setVisible(true);
    screen->onWeaponUnlocked();
    const std::string selected = profile().getStringForKey(ProfileKeys::SELECTED_WEAPONS);
    // addWeaponToSelection() appends without looking for duplicates, so a weapon already listed
    // must stop here.
    if (ProfileKeys::listContains(selected, weaponId)) return;
    size_t count = 0;
    // Empty pieces are not weapons: "1,,3" counts as two, and an empty list counts as none.
    for (const std::string& piece : Common::splitString(selected, ',')) count += piece.empty() ? 0 : 1;
    if (count < static_cast<size_t>(ArmouryScreenHost::MAX_SELECTED_WEAPONS)) screen->addWeaponToSelection(weaponId);
}
