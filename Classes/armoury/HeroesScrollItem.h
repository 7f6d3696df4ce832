#pragma once
// A commando's entry in the armoury's commandos list: the face, name, description and
// figures, the select button and tick, and while locked the unlock-for-gems button or the
// unlock timer's bar.
#include "armoury/ArmouryScrollItem.h"

namespace eng {
class SkeletonAnimation;
}

class HeroesScrollItem : public ArmouryScrollItem {
public:
    static eng::RefPtr<HeroesScrollItem> create(int id, const std::string& picture, ArmouryScreenHost* target,
                                                eng::MenuCallback selectHandler);
    virtual bool init(int id, const std::string& picture, ArmouryScreenHost* target,
                      eng::MenuCallback selectHandler);

    void unlockHeroButtonClicked(eng::Ref* sender);
    void unlockHero(eng::Node* node);
    // Brings the button and tick in step with the commando now selected.
    void showSelection(int selectedHero);

    int getHeroId() const { return heroId; }
    CustomMenuItemImage* getSelectButton() const { return selectButton; }
    CustomMenuItemImage* getUnlockButton() const { return unlockButton; }
    eng::Sprite* getTick() const { return tick; }

    static constexpr int TICK_TAG = 100;

protected:
    void completeUnlock() override;

private:
    using eng::Sprite::init;
    void addPortrait(int id);
    void addTexts(int id);

    CustomMenuItemImage* selectButton = nullptr;
    eng::Sprite* tick = nullptr;
    CustomMenuItemImage* unlockButton = nullptr;
    int heroId = 0;
};
