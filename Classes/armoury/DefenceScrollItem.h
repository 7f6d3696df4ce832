#pragma once
// A power-up's entry in the armoury's power-ups list: icon, name, description, the count
// owned and the buy-with-gems button (or, for an item still locked, its unlock).
#include "armoury/ArmouryScrollItem.h"

class DefenceScrollItem : public ArmouryScrollItem {
public:
    static eng::RefPtr<DefenceScrollItem> create(int id, const std::string& picture, ArmouryScreenHost* target,
                                                 eng::MenuCallback selectHandler);
    virtual bool init(int id, const std::string& picture, ArmouryScreenHost* target,
                      eng::MenuCallback selectHandler);

    void unlockDefenceButtonClicked(eng::Ref* sender);
    void unlockDefence(eng::Node* node);
    void setCount(int count);

    int getDefenceId() const { return defenceId; }
    eng::Label* getCountLabel() const { return countLabel; }
    CustomMenuItemImage* getBuyButton() const { return buyButton; }
    CustomMenuItemImage* getUnlockButton() const { return unlockButton; }

protected:
    void completeUnlock() override;
    eng::Vec2 progressBarPosition() const override;

private:
    using eng::Sprite::init;
    void addTexts(int id);

    eng::Label* countLabel = nullptr;
    CustomMenuItemImage* buyButton = nullptr;
    CustomMenuItemImage* unlockButton = nullptr;
    int defenceId = 0;
};
