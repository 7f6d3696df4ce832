/*
 * Pays out a battle's gold and gems and runs the animations that go with each payment. Gold passes
 * through addGold, which raises the battle's total and the profile together, while the number on
 * screen is stepped towards that total by a timer that stops itself. Bonus coins and the victory
 * bag are both created disabled, enabled on landing and disabled again by the tap, and their gold
 * is credited only when the coins reach the counter. The node members are plain pointers into the
 * scene, so forget must be called once the battle's children are removed.
 */
#include "battle/BattleLoot.h"

#include <cmath>

#include "actors/ZombieKindTable.h"
#include "battle/BattleFacts.h"
#include "battle/BattleHelpers.h"
#include "battle/BattleStage.h"
#include "battle/BattleTables.h"
#include "battle/BattleTags.h"
#include "battle/GamePlayGridLayer.h"
#include "battle/HeadUpDisplay.h"
#include "common/CustomMenuItemImage.h"

using namespace BattleHelpers;
using Keys = ProfileKeys;

// Must run before goldCoinAnimation, which drops no coin without this menu. The menu sits at the
// layer's origin, so a coin's position in it is also its position in the layer.
void BattleLoot::build() {
    auto coinMenu = eng::Menu::create();
    coinMenu->setPosition(0.f, 0.f);
    stage_.layer->addChild(coinMenu, 100);
    coinMenu_ = coinMenu.get();
}

// The bonus coins all carry the same tag, so with several on the field this gives just one of
// them. Null before build and after forget.
eng::Node* BattleLoot::bonusCoin() const {
    return coinMenu_ ? coinMenu_->getChildByTag(BattleTags::BONUS_COIN) : nullptr;
}

eng::Node* BattleLoot::bagGlow() const { return coinBagGlow_; }

// The gems start at the left edge of the box, a little above the zombie's position: a zombie at
// (400, 200) with a box of 80 by 100 gives (360, 230). The profile is credited here, the battle's
// own count in produceGemsOnZombieDie, so a caller of that method alone leaves the profile
// unchanged.
void BattleLoot::dropGems(const eng::Vec2& place, const eng::Size& size) {
    const eng::Vec2 point(place.x - size.width / 2.f, place.y + 0.3f * size.height);
    const int gems = nightScaled(state_.fixed.night, BattleTables::GEMS_BASE + randomInt(1, 6));
    produceGemsOnZombieDie(point, gems);
    Common::addToIntegerKeySaturating(Keys::GEMS_SCORE, gems);
}

// The battle's total and the profile's must rise by the same amount, so gold is added here and not
// to either one directly. Both additions saturate, so a very large total stays at its limit
// instead of wrapping round to a negative one.
void BattleLoot::addGold(int amount) {
    mine_.gold = Common::saturatingAdd(mine_.gold, amount);
    Common::addToIntegerKeySaturating(Keys::GOLD_SCORE, amount);
}

// The timer is registered under GOLD_COUNTER, the same key updateGoldScore uses to stop it. It
// moves only the shown number; the gold itself is already credited.
void BattleLoot::countGoldEvery(float seconds) {
    stage_.layer->schedule([this](float) { updateGoldScore(); }, seconds, BattleTimers::GOLD_COUNTER);
}

// The kind's table value is raised by half at night with the fraction dropped, so 15 gold becomes
// 22.
void BattleLoot::payKillGold(int kind) {
    addGold(nightScaled(state_.fixed.night, ZombieKindTable::get(kind).gold));
    eng::log("ADD CURRENT GOLD::%d", mine_.gold);
    profile().flush();
    countGoldEvery(0.05f);
}

// Runs at the end of a coin's flight, for bonus coins and bag coins alike. The coin may be null,
// in which case the gold is still paid. The counter steps every 0.01 seconds here against 0.05 for
// a kill.
void BattleLoot::removeGoldCoinAndIncrementGoldScore(eng::Node* coin, int amount) {
    addGold(amount);
    countGoldEvery(0.01f);
    eng::log("GOLD::%d", mine_.gold);
    if (coin) coin->removeFromParentAndCleanup(true);
}

// One step of the shown number per timer call. The target is read afresh each time, so gold earned
// while the counter is still running is simply counted on to.
void BattleLoot::updateGoldScore() {
    if (hud_.stepGoldCounter(mine_.gold)) stage_.layer->unschedule(BattleTimers::GOLD_COUNTER);
}

void BattleLoot::updateCollectedGems() {
    if (hud_.stepGemsCounter(mine_.gems)) stage_.layer->unschedule(BattleTimers::GEMS_COUNTER);
}

void BattleLoot::produceGemsOnZombieDie(const eng::Vec2& point, int amount) {
    GamePlayGridLayer* grid = stage_.grid;
    if (!grid) return;
    auto gem = eng::Sprite::create("gems.png");
    // Scales the gem to 8% of the screen height: at a height of 800 an image 64 high gets scale 1.
    // The lower bound of 1 keeps an image without height from dividing by zero.
    gem->setScale(0.08f * H() / std::max(1.f, gem->getContentSize().height));
    gem->setPosition(point);
    grid->addChild(gem, 1001);
    auto label = eng::Label::createWithTTF(" +" + std::to_string(amount) + " ", Common::FONT_NAME, 0.03f * W(),
                                           eng::Size(0.12f * W(), 0.07f * H()), eng::TextHAlignment::Center,
                                           eng::TextVAlignment::Center);
    label->setColor(eng::Color3B::WHITE);
    label->enableStroke(eng::Color3B{39, 63, 67}, 0.005f * W());
    const eng::Size gs = gem->getBoundingBox().size;
    label->setPosition(gem->getPositionX() - gs.width / 2.f, gem->getPositionY() + 0.1f * gs.height);
    // The count rises beside its gem over the open field: the gem is no frame for it.
    label->setNote("frame", "screen");
    grid->addChild(label, 1001);
    // Gem and count move alike but remove themselves separately. The rise takes 0.5 seconds and
    // the fade runs from 0.3 to 0.8, so the removal, which waits for both, comes at 0.8.
    for (eng::Node* node : {static_cast<eng::Node*>(gem.get()), static_cast<eng::Node*>(label.get())}) {
        auto rise = eng::EaseIn::create(eng::MoveBy::create(0.5f, eng::Vec2(0.f, 0.1f * H())).get(), 0.7f);
        auto fade = eng::Sequence::create({eng::DelayTime::create(0.3f).get(), eng::FadeOut::create(0.5f).get()});
        node->runAction(eng::Sequence::create({eng::Spawn::create({rise.get(), fade.get()}).get(),
                                               eng::RemoveSelf::create().get()}).get());
    }
    mine_.gems = Common::saturatingAdd(mine_.gems, amount);
    stage_.layer->schedule([this](float) { updateCollectedGems(); }, BattleTimers::GEMS_COUNTER);
}

void BattleLoot::goldCoinAnimation(const eng::Vec2& point, int) {
    if (!coinMenu_) return;
    auto coin = eng::MenuItem::create([this](eng::Ref* sender) { clickOnGold(sender); });
    coin->setTag(BattleTags::BONUS_COIN);
    coin->setContentSize(eng::Size(0.2f * W(), 0.2f * H()));
    coin->setPosition(point);
    coin->setVisible(true);
    // A coin in the air can't be tapped; enableGoldCoinAfterAnimation turns it on at the end of
    // the jump.
    coin->setEnabled(false);
    // Coins land on each other; whichever a tap finds, it collects a coin.
    coin->setNote("touchGroup", "coins");
    coinMenu_->addChild(coin);
    auto spin = Common::getSkeletonAnimationObject("skeleton_coin.json", "skeleton_coin.atlas", "animation", 1.f,
                                                   eng::Vec2(0.1f * W(), 0.1f * H()), eng::Size(), true);
    if (spin) {
        spin->setScale(0.5f);
        coin->addChild(spin);
    }
    const float columnWidth = state_.fixed.columnWidth;
    // The coin jumps three columns to the left, or to the right if it starts in the left quarter,
    // where a jump left could leave the screen. With a width of 1000 and columns of 80, a start at
    // 600 lands at 360 and one at 200 lands at 440.
    eng::Vec2 landing(point.x < 0.25f * W() ? point.x + 3.f * columnWidth : point.x - 3.f * columnWidth, point.y);
    // Until the player has collected a first coin it lands at a fixed spot, wherever the zombie
    // died.
    if (!state_.tutorial.goldCoinCollected) landing = eng::Vec2(0.6f * W(), 0.27f * H());
    const int rows = randomInt(8, 12);
    eng::log("Gold Random Height 1::%d", rows);
    eng::log("POSITION X::%f,WIDTH ::%f", point.x, W());
    eng::log("Gold End Position::%f,%f", landing.x, landing.y);
    coin->runAction(eng::Sequence::create({eng::JumpTo::create(1.f, landing, rows * state_.fixed.rowBandHeight, 1).get(),
                                           eng::CallFuncN::create([this](eng::Node* n) { enableGoldCoinAfterAnimation(n); }).get()}).get());
}

// The battle layer hears of the landing before the coin is enabled. The call-back passes a plain
// node, hence the cast.
void BattleLoot::enableGoldCoinAfterAnimation(eng::Node* coin) {
    facts_.onCoinLanded();
    if (auto* item = dynamic_cast<eng::MenuItem*>(coin)) item->setEnabled(true);
}

void BattleLoot::clickOnGold(eng::Ref* sender) {
    auto* coin = dynamic_cast<eng::MenuItem*>(sender);
    if (!coin) return;
    // One tap pays once: the coin ignores taps while it flies to the counter.
    coin->setEnabled(false);
    if (!state_.tutorial.goldCoinCollected) facts_.onFirstCoinCollected();
    // The value is drawn once, at the tap, and carried by the call-back below to the moment of
    // payment. The 1 is added because randomInt leaves out its upper bound.
    const int amount = randomInt(BattleTables::BONUS_COIN_MIN, BattleTables::BONUS_COIN_MAX + 1);
    coin->stopAllActions();
    coin->runAction(eng::Sequence::create({eng::MoveTo::create(0.5f, eng::Vec2(0.15f * W(), 0.95f * H())).get(),
                                           eng::FadeOut::create(0.05f).get(),
                                           eng::CallFuncN::create([this, amount](eng::Node* n) {
                                               removeGoldCoinAndIncrementGoldScore(n, amount);
                                           }).get()}).get());
}

// A bag already present makes this return at once, so a second call can't put another one on the
// field.
void BattleLoot::animateGamewincoinBagJumpAnimation(const eng::Vec2& point) {
    if (coinBagContainer_) return;
    const float columnWidth = state_.fixed.columnWidth, rowBand = state_.fixed.rowBandHeight;
    // Past 68% of the width the bag jumps two columns left, otherwise two right; above 51% of the
    // height it also lands one row lower. With a width of 1000 and columns of 80, a start at 700
    // lands at 540 and one at 600 at 760.
    eng::Vec2 target(point.x > 0.85f * 0.8f * W() ? point.x - 2.f * columnWidth : point.x + 2.f * columnWidth,
                     point.y > 0.85f * 0.6f * H() ? point.y - rowBand : point.y);
    if (!profile().getBoolForKey(Keys::IS_GOLD_COIN_BAG_COLLECTED)) target = eng::Vec2(0.6f * W(), 0.27f * H());

    auto container = eng::Node::create();
    container->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    container->setPosition(point);
    stage_.layer->addChild(container, 9000);
    coinBagContainer_ = container.get();

    auto glow = eng::Sprite::create("rotating_sprite_new.png");
    glow->setScale(5.f * rowBand / std::max(1.f, glow->getContentSize().height));
    glow->setPosition(0.f, 0.f);
    glow->runAction(eng::RepeatForever::create(eng::RotateBy::create(3.f, 90.f).get()).get());
    container->addChild(glow, 1);
    coinBagGlow_ = glow.get();

    auto bag = CustomMenuItemImage::create("potli.png", "potli.png", false, stage_.layer,
                                           [this](eng::Ref*) { gameWinCoinBagClicked(); });
    bag->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    bag->setScale(columnWidth / std::max(1.f, bag->getContentSize().width));
    bag->setPosition(0.f, 0.f);
    bag->setEnabled(false);
    // It pays gold like the coins that fall on it: a tap on either collects.
    bag->setNote("touchGroup", "coins");
    auto menu = eng::Menu::create({bag.get()});
    menu->setTouchPriority(INT_MAX);
    menu->setPosition(0.f, 0.f);
    container->addChild(menu, 2);
    coinBag_ = bag.get();
    coinBagMenu_ = menu.get();

    auto jump = eng::Sequence::create({eng::JumpTo::create(2.f, target, rowBand, 1).get(),
                                       eng::CallFunc::create([this] { setUnlockButtonClickflag(); }).get()});
    jump->setTag(BattleTags::COIN_BAG_JUMP_ACTION);
    container->runAction(jump.get());
}

// Both the flag and the button are needed: gameWinCoinBagClicked refuses a tap while the flag is
// unset, and a disabled button takes none.
void BattleLoot::setUnlockButtonClickflag() {
    coinBagClickable_ = true;
    facts_.onBagLanded();
    if (coinBag_) coinBag_->setEnabled(true);
}

void BattleLoot::gameWinCoinBagClicked() {
    Common::playEffectSound(Common::BUTTON_SOUND);
    if (!coinBagClickable_ || !coinBagContainer_) return;
    // Cleared before anything is paid, so a second tap during the long animation below pays
    // nothing.
    coinBagClickable_ = false;
    if (Common::claimOneTimeFlag(Keys::IS_GOLD_COIN_BAG_COLLECTED)) {
        Common::logFlurryEventWithParameters("Gold_bag_clicked", themeLevelText(state_.fixed.theme, state_.fixed.level),
                                             "DEMO_TAP_ON_GOLD_BAG");
    }
    if (coinBag_) coinBag_->setEnabled(false);
    if (GamePlayGridLayer* grid = stage_.grid) grid->setTouchEnabled(false);

    coinBagContainer_->runAction(eng::Sequence::create({eng::ScaleTo::create(1.f, 1.5f).get(),
                                                        eng::DelayTime::create(1.f).get()}).get());
    // The bag and its glow stay for two seconds while the coins leave, then fade over three.
    for (eng::Node* node : {static_cast<eng::Node*>(coinBagGlow_), static_cast<eng::Node*>(coinBag_)}) {
        if (node) node->runAction(eng::Sequence::create({eng::DelayTime::create(2.f).get(), eng::FadeOut::create(3.f).get()}).get());
    }
    const int value = BattleTables::bagCoinValue(state_.fixed.level);
    flyBagCoins(value);
    const float bagHeight = coinBag_ ? coinBag_->getBoundingBox().size.height : 0.f;
    // The label shows what the three coins pay.
    const eng::Vec2 origin = coinBagContainer_->getPosition();
    animateCoinValueLabelOnGameWin(eng::Vec2(origin.x, origin.y + bagHeight / 2.f), stage_.layer, 3 * value);
    // Reported at the tap, when the coins have only just set off: the battle's gold doesn't yet
    // include the bag's.
    facts_.onBagCollected();
}

void BattleLoot::flyBagCoins(int value) {
    const float bagWidth = coinBag_ ? coinBag_->getContentSize().width : 0.f;
    const eng::Vec2 origin = coinBagContainer_->getPosition();
    const float winHeight = eng::Director::getInstance().getWinSize().height;
    const float rowBand = state_.fixed.rowBandHeight;
    for (int i = 0; i < 3; ++i) {
        auto coin = Common::getSkeletonAnimationObject("skeleton_coin.json", "skeleton_coin.atlas", "animation", 4.f,
                                                       eng::Vec2(origin.x + BattleTables::BAG_COIN_OFFSETS[i] * bagWidth, origin.y),
                                                       eng::Size(), true);
        if (!coin) continue;
        coin->setScale(0.5f);
        stage_.layer->addChild(coin, 107);
        // The table holds degrees. The coin first moves 1.5 row bands in that direction, so 90
        // would send it almost straight up.
        const float radians = BattleTables::BAG_COIN_ANGLES[i] * 3.14f / 180.f;
        const eng::Vec2 out(1.5f * rowBand * std::cos(radians), 1.5f * rowBand * std::sin(radians));
        coin->runAction(eng::Sequence::create({eng::MoveBy::create(1.f, out).get(), eng::DelayTime::create(0.2f).get(),
                                               eng::MoveTo::create(1.f, eng::Vec2(0.15f * W(), 0.95f * winHeight)).get(),
                                               eng::FadeOut::create(0.05f).get(),
                                               eng::CallFuncN::create([this, value](eng::Node* n) {
                                                   removeGoldCoinAndIncrementGoldScore(n, value);
                                               }).get()}).get());
    }
}

// Only shows the amount and credits nothing. The label removes itself after 0.76 seconds.
void BattleLoot::animateCoinValueLabelOnGameWin(const eng::Vec2& point, eng::Node* parent, int amount) {
    if (!parent) return;
    auto label = Common::makeLabel(std::to_string(amount), Common::FONT_NAME, H() / 700.f * 20.f, point,
                                   eng::Color3B{255, 186, 0}, false);
    label->enableShadow(eng::Vec2(1.f, -5.f), 255, 0.f);
    parent->addChild(label, 7);
    label->runAction(eng::Sequence::create({eng::MoveBy::create(0.4f, eng::Vec2(0.f, state_.fixed.rowBandHeight / 2.f)).get(),
                                            eng::DelayTime::create(0.16f).get(), eng::FadeOut::create(0.2f).get(),
                                            eng::RemoveSelf::create().get()}).get());
}

// Only drops the pointers, since the nodes are already gone. Afterwards build must run again
// before a bonus coin can appear.
void BattleLoot::forget() {
    coinMenu_ = nullptr;
    coinBagContainer_ = nullptr;
    coinBagMenu_ = nullptr;
    coinBag_ = nullptr;
    coinBagGlow_ = nullptr;
}
