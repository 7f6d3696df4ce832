/*
 * Builds a power-up's entry from its catalogue row and carries out the gold payment that starts
 * its timed unlock. An entry stands in one of three states: buy button showing, progress bar
 * running, or gold button waiting. The state is picked from the timer when the entry is set up, so
 * a rebuilt entry resumes where the stored unlock stands. Paying moves it from the gold button to
 * the bar, and completing the unlock brings up the buy button. Buying units is left to the handler
 * passed in.
 */
#include "armoury/DefenceScrollItem.h"

#include "armoury/PowerUpCatalogue.h"
#include "armoury/ArmouryScreenHost.h"
#include "common/Common.h"
#include "common/CustomMenuItemImage.h"
#include "common/ProfileKeys.h"
#include "eng/Settings.h"

namespace {
const eng::Color3B NAME_COLOUR{255, 222, 0};
// From where the name starts to just inside the entry's right edge.
constexpr float NAME_WIDTH = 0.27f;

eng::Settings& profile() { return eng::Settings::getInstance(); }
}  // namespace

eng::RefPtr<DefenceScrollItem> DefenceScrollItem::create(int id, const std::string& picture,
                                                         ArmouryScreenHost* target,
                                                         eng::MenuCallback selectHandler) {
    return eng::makeInit<DefenceScrollItem>(id, picture, target, std::move(selectHandler));
}

bool DefenceScrollItem::init(int id, const std::string& picture, ArmouryScreenHost* target,
                             eng::MenuCallback selectHandler) {
    const PowerUpInfo* item = PowerUpCatalogue::find(id);
    // An unknown identifier stops here, which is why the later look-ups use the row without a null
    // check.
    if (!item) return false;
    if (!initItem(picture, target, UnlockTimer(UnlockTimer::Kind::Defence, id, item->unlockTimeSeconds))) return false;
    defenceId = id;
    const bool unlocked = timer->isUnlocked();
    const bool running = timer->isRunning();

    countLabel = addLabel(std::to_string(profile().getIntegerForKey(ProfileKeys::defenceCount(id))), 0.21f * ih,
                          eng::Color3B::WHITE, at(0.4f, 0.55f), eng::Size(0.3f * iw, 0.24f * ih));
    eng::RefPtr<eng::Sprite> icon = eng::Sprite::create(item->icon);
    icon->setPosition(at(0.17f, 0.55f));
    icon->setScale(0.9f);
    addChild(icon);

    // Built in each state and merely hidden while locked, so finishing the unlock only has to show
    // it. The tag lets the handler tell which power-up was pressed.
    buyButton = addButtonInMenu("buy_with_gems.png", "buy_with_gems.png", false, std::move(selectHandler),
                                at(0.28f, 0.14f));
    buyButton->setTag(id);
    addPriceLabel(buyButton, std::to_string(item->priceGems));
    addTexts(id);

    if (!unlocked) {
        buyButton->setVisible(false);
        if (running) {
            initiateUnlockProgress();
        } else {
            // The unlock is paid in gold: the gold button with its price, as the weapons show it.
            unlockButton = addButtonInMenu("unlock_with_gold.png", "unlock_with_gold.png", true,
                                           [this](eng::Ref* s) { unlockDefenceButtonClicked(s); }, at(0.42f, 0.15f));
            addPriceLabel(unlockButton, std::to_string(item->unlockPriceGold));
        }
    }
    return true;
}

void DefenceScrollItem::addTexts(int id) {
    const PowerUpInfo* item = PowerUpCatalogue::find(id);
    eng::Label* name = addLabel(item->name, fontSize(35.f), NAME_COLOUR, at(0.7f, 0.87f));
    name->setAnchorPoint(eng::Vec2(0.f, 0.5f));
    // The name starts at 0.7 of the entry's width, so this limit ends it at 0.97 at the latest.
    fitToWidth(name, NAME_WIDTH * iw);
    addDescription(item->description);
}

eng::Vec2 DefenceScrollItem::progressBarPosition() const { return at(0.3f, 0.03f); }

// Changes only the label; the stored count is not touched.
void DefenceScrollItem::setCount(int count) {
    if (countLabel) countLabel->setString(std::to_string(count));
}

void DefenceScrollItem::unlockDefenceButtonClicked(eng::Ref*) {
    if (!unlockButton) return;
    const PowerUpInfo* item = PowerUpCatalogue::find(defenceId);
    screen->clickOnScrollItem(this);
    const int gold = profile().getIntegerForKey(ProfileKeys::GOLD_SCORE);
    // An exact balance is enough: with the TNT Bomb at 10 gold, 9 is refused and 10 leaves 0.
    if (gold < item->unlockPriceGold) {
        const eng::Rect box = unlockButton->getBoundingBox();
        screen->showInsufficientBalanceMessage(
            eng::Vec2(unlockButton->getPositionX() + 0.55f * box.size.width, unlockButton->getPositionY()), this);
        screen->showArrowIndicatorOnGold();
        return;
    }
    // The price and the timer in one write: a kill between them gives neither.
    profile().transaction([&] {
        Common::addToIntegerKeySaturating(ProfileKeys::GOLD_SCORE, -int64_t{item->unlockPriceGold});
        timer->start(UnlockTimer::now());
    });
    // Removing the parent takes the button with it, so the pointer is cleared at once; the check
    // at the top of this method then ignores a further call.
    unlockButton->getParent()->removeFromParent();
    unlockButton = nullptr;
    initiateUnlockProgress();
    // The number after the # is the unlock's length in seconds, so the TNT Bomb gives "New Defence
    // Unlocked #5".
    Common::scheduleUnlockItemNotification("New Defence Unlocked #" + std::to_string(item->unlockTimeSeconds));
    profile().flush();
}

void DefenceScrollItem::completeUnlock() { unlockDefence(this); }

void DefenceScrollItem::unlockDefence(eng::Node*) {
    if (buyButton) buyButton->setVisible(true);
}
