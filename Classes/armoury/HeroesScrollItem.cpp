/*
 * Builds a commando's entry and keeps its controls in step with two things held in the profile:
 * which hero is selected and how far this one's unlock has come. A locked entry offers a gem
 * payment, a running one shows the progress bar, and an unlocked one shows either the select
 * button or the tick. Paying starts the timer and swaps the unlock button for the bar; when the
 * unlock completes, the selection is read again and the controls are refreshed. What selecting
 * does is decided by the handler passed in.
 */
#include "armoury/HeroesScrollItem.h"

#include "armoury/ArmouryScreenHost.h"
#include "common/Common.h"
#include "common/CustomMenuItemImage.h"
#include "common/HeroTable.h"
#include "common/ProfileKeys.h"
#include "eng/Settings.h"
#include "eng/Skeleton.h"

namespace {
const eng::Color3B NAME_COLOUR{255, 194, 10};
const eng::Color3B CAPTION_COLOUR{200, 190, 220};
constexpr float NAME_WIDTH = 0.27f;
// The three figures from the top: health, the pause between shots, and armour.
constexpr const char* FIGURE_CAPTIONS[] = {"HEALTH", "RELOAD", "ARMOR"};
// The commando on his entry: where his boots stand and how tall he is, in units of the entry.
constexpr float FIGURE_X = 0.14f;
constexpr float FIGURE_FOOT = 0.1f;
constexpr float FIGURE_HEIGHT = 0.58f;
// The middle part of the animation name that addPortrait puts together.
constexpr const char* FIGURE_WEAPON = "m15";
// The battle skeleton's own height, feet to cap.
constexpr float BATTLE_SKELETON_HEIGHT = 385.f;

eng::Settings& profile() { return eng::Settings::getInstance(); }
}  // namespace

eng::RefPtr<HeroesScrollItem> HeroesScrollItem::create(int id, const std::string& picture,
                                                       ArmouryScreenHost* target, eng::MenuCallback selectHandler) {
    return eng::makeInit<HeroesScrollItem>(id, picture, target, std::move(selectHandler));
}

bool HeroesScrollItem::init(int id, const std::string& picture, ArmouryScreenHost* target,
                            eng::MenuCallback selectHandler) {
    const HeroInfo* hero = HeroTable::find(id);
    // Refuses an identifier without a table row before anything is built; addTexts and the unlock
    // handler later look up the same identifier without a check.
    if (!hero) return false;
    if (!initItem(picture, target, UnlockTimer(UnlockTimer::Kind::Hero, id, hero->unlockTimeSeconds))) return false;
    heroId = id;
    const bool unlocked = timer->isUnlocked();
    const bool running = timer->isRunning();
    // With nothing stored yet, the default hero counts as selected.
    const bool selected = profile().getIntegerForKey(ProfileKeys::SELECTED_HERO, HeroTable::DEFAULT_HERO) == id;

    addPortrait(id);
    eng::RefPtr<eng::Sprite> tickSprite = eng::Sprite::create("selected_item_tick.png");
    // Brings the tick to 0.15 of the entry's height whatever the picture's own size: in an entry
    // 400 high, a picture 120 high is scaled by 0.5.
    tickSprite->setScale(0.15f * ih / tickSprite->getContentSize().height);
    tickSprite->setPosition(at(0.5f, 0.94f));
    tickSprite->setVisible(selected);
    addChild(tickSprite, 0, TICK_TAG);
    tick = tickSprite.get();
    addTexts(id);

    selectButton = addButtonInMenu("select_button.png", "select_button.png", false, std::move(selectHandler),
                                   at(0.42f, 0.14f));
    selectButton->setTag(id);
    if (selected) {
        selectButton->setSelected(true);
        selectButton->setEnabled(false);
        selectButton->setVisible(false);
    }
    // Comes after the selection step so that a locked entry hides the select button whichever
    // commando is selected. The unlock button takes the same spot, so the two must not show
    // together.
    if (!unlocked) {
        selectButton->setVisible(false);
        if (running) {
            initiateUnlockProgress();
        } else {
            unlockButton = addButtonInMenu("unlock_with_gems.png", "unlock_with_gems.png", true,
                                           [this](eng::Ref* s) { unlockHeroButtonClicked(s); }, at(0.42f, 0.14f));
            addPriceLabel(unlockButton, std::to_string(hero->unlockPriceGems));
        }
    }
    return true;
}

void HeroesScrollItem::addPortrait(int id) {
    // The whole commando as he stands in battle, rifle raised towards his figures: boots on
    // the entry's foot, clear of the buttons, which stand right of him.
    const std::string stem = HeroTable::BATTLE_SKELETON;
    // The table's prefix chooses the commando within the one skeleton file they share; the rest of
    // the name is "_m15_stand" for each of them.
    const std::string pose = std::string(HeroTable::skeletonPrefix(id)) + "_" + FIGURE_WEAPON + "_stand";
    eng::RefPtr<eng::SkeletonAnimation> figure = Common::getSkeletonAnimationObject(
        stem + ".json", stem + ".atlas", pose, 1.f, at(FIGURE_X, FIGURE_FOOT), eng::Size(100.f, 100.f), true);
    // A figure that can't be loaded only leaves its place empty; the entry is still built.
    if (!figure) return;
    // Turns a share of the entry into a scale: in an entry 770 high, 0.58 * 770 / 385 gives 1.16.
    // With the boots at 0.1, the cap then reaches 0.68 of the height.
    figure->setScale(FIGURE_HEIGHT * ih / BATTLE_SKELETON_HEIGHT);
    addChild(figure);
}

void HeroesScrollItem::addTexts(int id) {
    const HeroInfo& hero = HeroTable::get(id);
    eng::Label* name = addLabel(hero.name, fontSize(35.f), NAME_COLOUR, at(0.7f, 0.85f));
    name->setAnchorPoint(eng::Vec2(0.f, 0.5f));
    name->enableShadow(eng::Vec2(3.f, 3.f), 255, 1.f);
    fitToWidth(name, NAME_WIDTH * iw);
    addDescription(hero.description);
    // The order must match FIGURE_CAPTIONS and the rows below, because the loop pairs the three by
    // index.
    const int figures[] = {hero.health, hero.firePauseBase, hero.shownFigure};
    // A little higher than 0.46, 0.365 and 0.265 of the entry: the foot beside the unlock
    // button stays clear for the not-enough marker.
    const float rows[] = {0.54f, 0.445f, 0.345f};
    for (int i = 0; i < 3; ++i) {
        eng::Label* figure = addLabel(std::to_string(figures[i]), fontSize(25.f), eng::Color3B::WHITE, at(0.45f, rows[i]));
        // Anchored at its left edge, so figures of different lengths line up at 0.45; the captions
        // end at 0.435, leaving a fixed gap between the two.
        figure->setAnchorPoint(eng::Vec2(0.f, 0.5f));
        // Each figure says what it measures, right-aligned just before it.
        eng::Label* caption = addLabel(FIGURE_CAPTIONS[i], fontSize(18.f), CAPTION_COLOUR, at(0.435f, rows[i]));
        caption->setAnchorPoint(eng::Vec2(1.f, 0.5f));
    }
}

void HeroesScrollItem::showSelection(int selectedHero) {
    // The tick is created before the select button, so this one check covers both.
    if (!selectButton) return;
    const bool isSelected = selectedHero == heroId;
    selectButton->setSelected(isSelected);
    selectButton->setEnabled(!isSelected);
    tick->setVisible(isSelected);
    // A locked commando never gets the button, even when another is selected; for the selected one
    // the tick takes its place.
    selectButton->setVisible(!isSelected && timer->isUnlocked());
}

void HeroesScrollItem::unlockHeroButtonClicked(eng::Ref*) {
    if (!unlockButton) return;
    const HeroInfo& hero = HeroTable::get(heroId);
    screen->clickOnScrollItem(this);
    const int gems = profile().getIntegerForKey(ProfileKeys::GEMS_SCORE);
    // Only a balance below the price is refused, so gems equal to the price are spent down to 0.
    if (gems < hero.unlockPriceGems) {
        const eng::Rect box = unlockButton->getBoundingBox();
        // The marker is placed 0.55 of the button's width to the right of the button's position,
        // level with it.
        screen->showInsufficientBalanceMessage(
            eng::Vec2(unlockButton->getPositionX() + 0.55f * box.size.width, unlockButton->getPositionY()), this);
        screen->showArrowIndicatorOnGems();
        return;
    }
    // The price and the timer in one write: a kill between them gives neither.
    profile().transaction([&] {
        // The price is taken off by adding its negative, widened to 64 bits before the sign
        // changes.
        Common::addToIntegerKeySaturating(ProfileKeys::GEMS_SCORE, -int64_t{hero.unlockPriceGems});
        timer->start(UnlockTimer::now());
    });
    unlockButton->getParent()->removeFromParent();
    unlockButton = nullptr;
    initiateUnlockProgress();
    Common::scheduleUnlockItemNotification("New Hero Unlocked #" + std::to_string(hero.unlockTimeSeconds));
    Common::logFlurryEventWithParameters("UNLOCK_COMMANDO", std::string("HERO_") + hero.name, "COMMANDO_ANALYTICS");
    profile().flush();
}

void HeroesScrollItem::completeUnlock() { unlockHero(this); }

// The selection may have changed while the timer ran, so it is read afresh. The button appears
// only if the timer already reports the commando as unlocked, so the unlock has to be recorded
// before this is called.
void HeroesScrollItem::unlockHero(eng::Node*) {
    showSelection(profile().getIntegerForKey(ProfileKeys::SELECTED_HERO, HeroTable::DEFAULT_HERO));
}
