/*
 * Runs a result popup from its picture to the press that ends it. A derived class calls
 * buildPicture, checks buttonMenu, then calls addButtons, which relies on both buttons existing.
 * Entering the tree reports the result once, and a button press then leads to a replay or to
 * another scene. A null buttonMenu marks a failed build throughout.
 */
#include "battle/popups/ResultPopUpLayer.h"

#include "battle/popups/BattlePopupHost.h"
#include "battle/popups/ResultPictureLayout.h"
#include "common/Common.h"
#include "common/CustomMenuItemImage.h"
#include "common/ProfileKeys.h"
#include "eng/Engine.h"

using Keys = ProfileKeys;

void ResultPopUpLayer::buildPicture(const char* image, int bonus, std::function<void()> onContinue,
                                    std::function<void()> onReplay) {
    auto bg = ResultPictureLayout::makeBackground(image);
    addChild(bg);
    background = bg.get();
    earnedGoldLabel = ResultPictureLayout::addAmountLabel(background, earnedGold, 0.6f);
    bonusLabel = ResultPictureLayout::addAmountLabel(background, bonus, 0.45f);
    ResultPictureLayout::addCaption(background, "GOLD EARNED", 0.6f);
    ResultPictureLayout::addCaption(background, "LEVEL BONUS", 0.45f);

    const float bw = background->getContentSize().width;
    auto next = CustomMenuItemImage::create("victory_continue.png", "victory_continue.png", true, this,
                                            [onContinue](eng::Ref*) { onContinue(); });
    auto again = CustomMenuItemImage::create("victory_replay.png", "victory_replay.png", true, this,
                                             [onReplay](eng::Ref*) { onReplay(); });
    // Leaves buttonMenu null, which the derived init turns into its own failure.
    if (!next || !again) return;
    next->setPosition(0.7f * bw, next->getContentSize().height);
    again->setPosition(0.5f * bw, again->getContentSize().height);
    continueButton = next;
    replayButton = again;

    auto menu = eng::Menu::create();
    menu->setPosition(0.f, 0.f);
    menu->setTouchPriority(eng::TouchDispatcher::HIGHEST_PRIORITY);
    background->addChild(menu);
    buttonMenu = menu.get();
}

void ResultPopUpLayer::addButtons(bool firstOfItsKind) {
    if (firstOfItsKind) {
        // Halfway between the usual places of the two buttons, 0.5 and 0.7 of the width.
        continueButton->setPosition(0.6f * background->getContentSize().width, continueButton->getContentSize().height);
        buttonMenu->addChild(continueButton.get());
        return;
    }
    buttonMenu->addChild(continueButton.get());
    buttonMenu->addChild(replayButton.get());
}

void ResultPopUpLayer::onEnter() {
    eng::ColorLayer::onEnter();
    // A layer can enter the tree more than once; without the flag a victory's bonus would be paid
    // again.
    if (reported || !buttonMenu) return;
    reported = true;
    reportResult();
    if (showAds) Common::showBrightwallAds();
}

void ResultPopUpLayer::replay(bool clickSound) {
    if (leaving) return;
    leaving = true;
    if (clickSound) Common::playEffectSound(Common::BUTTON_SOUND);
    eng::RefPtr<ResultPopUpLayer> keep(this);
    if (auto* battle = dynamic_cast<BattlePopupHost*>(getParent())) battle->resetGame();
}

void ResultPopUpLayer::leaveForNextScreen(bool clickSoundToMap) {
    if (leaving) return;
    leaving = true;
    auto& profile = eng::Settings::getInstance();
    if (profile.getBoolForKey(Keys::IS_SHOW_FIGHT_PRE_SCENE)) {
        if (clickSoundToMap) Common::playEffectSound(Common::BUTTON_SOUND);
        // A failed change writes false back, which unlocks the buttons.
        leaving = BattlePopupHost::leaveBattleFor("map");
    } else {
        // Both values are stored before the scene is created, so that its set-up can already read
        // them.
        profile.setBoolForKey(Keys::IS_SHOW_FIGHT_PRE_SCENE, true);
        profile.setIntegerForKey(Keys::SELECTED_LEVEL, 1);
        leaving = BattlePopupHost::leaveBattleFor("prep");
    }
    // Dropped only when the battle is really being left; after a failed change the list stays as
    // it was.
    if (leaving) Common::arrayOfWeapon.reset();
}
