#pragma once
// A weapon's entry in the armoury's weapons list: its picture, ammunition count, select and
// buy-ammunition buttons, and while locked the unlock button or the unlock timer's bar.
#include "armoury/ArmouryScrollItem.h"

class WeaponScrollItem : public ArmouryScrollItem {
public:
    static eng::RefPtr<WeaponScrollItem> create(int id, const std::string& picture, ArmouryScreenHost* target,
                                                eng::MenuCallback selectHandler, eng::MenuCallback ammoHandler);
    virtual bool init(int id, const std::string& picture, ArmouryScreenHost* target,
                      eng::MenuCallback selectHandler, eng::MenuCallback ammoHandler);

    void unlockWeaponButtonClicked(eng::Ref* sender);
    void unlockWeapon(eng::Node* node);

    void setAmmoCount(int count);
    // The tick and the select button's state follow the selection.
    void setSelectedLook(bool selected);

    int getWeaponId() const { return weaponId; }
    eng::Label* getAmmoLabel() const { return ammoLabel; }
    CustomMenuItemImage* getSelectButton() const { return selectButton; }
    CustomMenuItemImage* getBuyAmmoButton() const { return buyAmmoButton; }
    CustomMenuItemImage* getUnlockButton() const { return unlockButton; }
    eng::Sprite* getTick() const { return tick; }

    static constexpr int TICK_TAG = 100;

protected:
    void completeUnlock() override;

private:
    using eng::Sprite::init;
    void buildButtons(bool unlocked, bool selected, eng::MenuCallback selectHandler, eng::MenuCallback ammoHandler);
    void addUnlockButton();

    eng::Label* ammoLabel = nullptr;
    CustomMenuItemImage* selectButton = nullptr;
    CustomMenuItemImage* buyAmmoButton = nullptr;
    eng::Sprite* tick = nullptr;
    CustomMenuItemImage* unlockButton = nullptr;
    int weaponId = 0;
};
