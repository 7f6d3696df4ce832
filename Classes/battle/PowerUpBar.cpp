/*
 * Fills a panel with buttons for the owned power-ups and carries out what a tapped one stands for.
 * A tap is passed to the battle facts; use(), called separately, either arms a bomb or nitro or
 * uses the item at once. An armed item waits in the shared state until throwArmedAt() gets a field
 * point and sends it through lob(), whose landing calls the damage object. The node pointers are
 * borrowed, so forget() has to follow the removal of the battle's children.
 */
#include "battle/PowerUpBar.h"

#include "actors/ArjunLayer.h"
#include "actors/ZombieLayer.h"
#include "battle/BattleFacts.h"
#include "battle/BattleHelpers.h"
#include "battle/BattleStage.h"
#include "battle/BattleTables.h"
#include "battle/BattleTags.h"
#include "battle/GamePlayGridLayer.h"
#include "battle/HeadUpDisplay.h"
#include "battle/PowerUpMenuItem.h"
#include "battle/ZombieDamage.h"

using namespace BattleHelpers;
using Keys = ProfileKeys;

eng::Node* PowerUpBar::panel() const { return panel_; }

// Found by the item id that build() sets as tag; null before build(), after forget(), or when no
// bomb was owned as the bar was built.
eng::Node* PowerUpBar::bombButton() const { return menu_ ? menu_->getChildByTag(BattleTables::BOMB) : nullptr; }

void PowerUpBar::build() {
    auto panel = eng::ColorLayer::create(eng::Color4B(255, 0, 0, 0), 0.32f * W(), 0.18f * H());
    panel->setPosition(0.65f * W(), 0.87f * H());
    stage_.layer->addChild(panel, 1500);
    panel_ = panel.get();
    if (!profile().getBoolForKey(Keys::IS_POWER_UP_SHOWN)) panel->setVisible(false);

    auto menu = eng::Menu::create();
    menu->setPosition(0.f, 0.f);
    menu->setTouchPriority(eng::TouchDispatcher::HIGHEST_PRIORITY);
    menu->setTag(BattleTags::POWER_UP_MENU);
    // The right edge still free, as the buttons fill the panel from right to left. With a panel
    // 400 wide and buttons 100 wide, the first centre is at 350, d falls to 295 and the second
    // centre is at 245.
    float d = panel->getContentSize().width;
    // Big enough for a thumb on the smallest phone (40 pixels at 800 x 480).
    const float scale = 0.00042f * eng::Director::getInstance().getWinSize().width;
    int position = 1;
    for (const auto& item : BattleTables::POWER_UPS) {
        const int count = profile().getIntegerForKey(Keys::defenceCount(item.id));
        eng::log("Power Count::%d,,Type::%d", count, position++);
        if (count <= 0) continue;
        auto button = PowerUpMenuItem::create(item.buttonImage, item.buttonImage, true, stage_.layer,
                                              [this](eng::Ref* sender) { clickonSpecialPowerMenuItem(sender); });
        if (!button) continue;
        button->createAndPlaceComponents(item.id);
        button->setScale(scale);
        const eng::Size s = button->getBoundingBox().size;
        button->setPosition(d - s.width / 2.f, s.height / 2.f);
        // The id as tag is what use(), bombButton() and enableOtherPowerUps() read to tell the
        // buttons apart.
        button->setTag(item.id);
        menu->addChild(button);
        d -= 1.05f * s.width;
    }
    panel->addChild(menu);
    menu_ = menu.get();
}

void PowerUpBar::clickonSpecialPowerMenuItem(eng::Ref* sender) {
    auto* button = dynamic_cast<PowerUpMenuItem*>(sender);
    if (state_.ending.won || !button) return;
    eng::log("Click on special power menu item image");
    eng::log("VAlue :: %d", button->getCountValue());
    facts_.onPowerUpTapped(button);
}

void PowerUpBar::use(PowerUpMenuItem* button) {
    const int id = button->getTag();
    if (armedButton_) armedButton_->showSelectionFrame(false);
    armedButton_ = button;
    switch (id) {
    case BattleTables::BOMB:
    case BattleTables::LIQUID_NITRO:
        mine_.armed = id;
        button->showSelectionFrame(true);
        break;
    case BattleTables::AIR_STRIKE:
        // Disarming matters because armedButton_ is already the air strike's button: a bomb left
        // armed would fly at the next field tap and take its charge from this button.
        mine_.armed = 0;
        button->updateCounterValue(-1);
        missileAttack();
        break;
    case BattleTables::HEALTH_PACK: {
        mine_.armed = 0;
        ArjunLayer* hero = stage_.hero;
        if (!hero) break;
        // A pack is charged when it heals; at full health the count stays and a message shows.
        if (hero->health == hero->maxHealth) {
            hud_.showError("Commando Health Already full");
        } else {
            hero->increaseHealth(BattleTables::HEALTH_PACK_HEAL);
            button->updateCounterValue(-1);
        }
        break;
    }
    default:
        break;
    }
}

// The armed id decides, not armedButton_, which can also point at an air strike or health pack
// button. The id is cleared after the throw, so one arming gives one throw.
bool PowerUpBar::throwArmedAt(const eng::Vec2& point) {
    if (mine_.armed != BattleTables::BOMB && mine_.armed != BattleTables::LIQUID_NITRO) return false;
    if (armedButton_) armedButton_->showSelectionFrame(false);
    if (mine_.armed == BattleTables::BOMB) throwBombOnZombies(point);
    else throwNitroBombOnZombies(point);
    mine_.armed = 0;
    return true;
}

void PowerUpBar::enableOtherPowerUps(bool enabled) {
    if (!menu_) return;
    for (const auto& child : menu_->getChildren()) {
        auto* item = dynamic_cast<PowerUpMenuItem*>(child.get());
        // The bomb's button keeps the state it had. Enabling also asks for a count above 0, so an
        // emptied nitro stays off.
        if (item && item->getTag() != BattleTables::BOMB) item->setEnabled(enabled && item->getCountValue() > 0);
    }
}

void PowerUpBar::throwBombOnZombies(const eng::Vec2& point) {
    eng::log("Throw Mine");
    lob("bomb", 0.0007f, point, false);
}

void PowerUpBar::throwNitroBombOnZombies(const eng::Vec2& point) { lob("liquid_nitro", 0.001f, point, true); }

// The point is in the battle layer's coordinates, since the shell flies as a child of that layer.
// The charge comes off armedButton_, which must still be the button that armed the throw.
void PowerUpBar::lob(const char* animation, float scale, const eng::Vec2& point, bool freezes) {
    if (armedButton_) armedButton_->updateCounterValue(-1);
    ArjunLayer* hero = stage_.hero;
    if (!hero) return;
    auto shell = eng::SkeletonAnimation::createWithFile("power_ups_skeleton.json", "power_ups_skeleton.atlas");
    if (!shell) return;
    shell->setAnimation(0, animation, true);
    shell->setScale(scale * H());
    shell->setPosition(hero->getPosition());
    stage_.layer->addChild(shell, 0);
    // The effect receives the shell itself, so it has to run before RemoveSelf takes the shell out
    // of the layer.
    auto land = eng::CallFuncN::create([this, freezes](eng::Node* n) {
        if (freezes) damage_.zombiesAreaFreeze(n);
        else damage_.zombiesAreaDamage(n);
    });
    shell->runAction(eng::Sequence::create({eng::JumpTo::create(1.f, point, 0.4f * H(), 1).get(), land.get(),
                                            eng::RemoveSelf::create().get()}).get());
}

void PowerUpBar::missileAttack() {
    const auto& active = state_.horde.active;
    if (active.empty() || !stage_.grid) return;
    std::vector<ZombieLayer*> targeted;
    const int count = static_cast<int>(active.size());
    for (int k = 0; k < BattleTables::MAX_MISSILES; ++k) {
        ZombieLayer* zombie = nullptr;
        do {
            zombie = active[static_cast<size_t>(randomInt(0, count))].get();
        } while (std::find(targeted.begin(), targeted.end(), zombie) != targeted.end());
        targeted.push_back(zombie);
        launchMissile(zombie, k);
        // Targets are all different, so the loop has to end once the horde is used up: with 2
        // zombies a third pass would find both in the list and draw forever.
        if (static_cast<int>(targeted.size()) == count) break;
    }
}

void PowerUpBar::launchMissile(ZombieLayer* zombie, int index) {
    auto missile = eng::Sprite::create("game_play_missile.png");
    missile->setScale(0.12f * W() / std::max(1.f, missile->getContentSize().width));
    missile->setPosition(-1.2f * W() - zombie->getPositionX(), zombie->getPositionY());
    missile->setRotation(5.f);
    stage_.grid->addChild(missile);
    // The captured pointer keeps the zombie object alive until the missile lands, even if the
    // horde lets go of it in mid-flight.
    eng::RefPtr<ZombieLayer> keep(zombie);
    const float height = H() * static_cast<float>(randomInt(8, 12)) / 10.f;
    // The index staggers the launches: missile 3 waits 0.6 seconds before easing. The target point
    // is read now, so the missile flies to where the zombie stood at launch, while the damage goes
    // to the zombie itself. Removal comes last because it ends the missile's actions.
    auto flight = eng::Sequence::create({
        eng::DelayTime::create(static_cast<float>(index) / 5.f).get(),
        eng::JumpTo::create(3.f, zombie->getPosition(), height, 1).get(),
        eng::CallFunc::create([this] { shakeAnimation(stage_.layer); }).get(),
        eng::CallFunc::create([this, keep] { damage_.airMissileAttackToZombies(keep.get()); }).get(),
        eng::CallFuncN::create([this](eng::Node* n) { afterAttackMissile(n); }).get(),
    });
    missile->runAction(eng::EaseOut::create(flight.get(), 0.6f).get());
    missile->runAction(eng::RotateTo::create(3.f, -5.f).get());
    // Smoke runs as a separate endless action; it stops when afterAttackMissile() removes the
    // missile with cleanup.
    missile->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::DelayTime::create(0.01f).get(),
                               eng::CallFuncN::create([this](eng::Node* n) { addSmokeSprite(n); }).get()}).get()).get());
    auto flame = eng::Sprite::create("missile_fire.png");
    const eng::Size ms = missile->getContentSize();
    flame->setPosition(-0.5f * ms.width, 1.5f * ms.height);
    missile->addChild(flame);
}

void PowerUpBar::afterAttackMissile(eng::Node* missile) {
    if (missile) missile->removeFromParentAndCleanup(true);
}

// Puffs become children of the missile's parent, so they hang where they were left and do not
// travel with the missile.
void PowerUpBar::addSmokeSprite(eng::Node* missile) {
    if (!missile || !missile->getParent()) return;
    const eng::Size ms = missile->getContentSize();
    const float j = static_cast<float>(randomInt(-10, 10));
    auto puff = eng::Sprite::create("missile_smoke.png");
    puff->setPosition(missile->getPositionX() + j - 0.92f * ms.width, missile->getPositionY() + 0.92f * ms.height);
    puff->setScale(0.5f);
    missile->getParent()->addChild(puff, 1);
    puff->runAction(eng::Sequence::create({eng::Spawn::create({eng::ScaleTo::create(3.f, 1.f).get(),
                                                               eng::MoveBy::create(3.f, eng::Vec2(0.f, 40.f)).get(),
                                                               eng::FadeOut::create(3.f).get()}).get(),
                                           eng::RemoveSelf::create().get()}).get());
}

void PowerUpBar::shakeAnimation(eng::Node* node) {
    if (!node) return;
    const eng::Vec2 origin = eng::Director::getInstance().getVisibleOrigin();
    auto strong = eng::BezierTo::create(0.05f, {origin, eng::Vec2(20.f, 10.f), eng::Vec2(10.f, -10.f)});
    auto light = eng::BezierTo::create(0.03f, {origin, eng::Vec2(10.f, 5.f), eng::Vec2(5.f, -5.f)});
    auto strongPair = eng::Sequence::create({strong.get(), strong->reverse().get()});
    auto lightPair = eng::Sequence::create({light.get(), light->reverse().get()});
    node->runAction(eng::Sequence::create({eng::Repeat::create(strongPair.get(), 3).get(),
                                           eng::Repeat::create(lightPair.get(), 5).get()}).get());
}

// Drops the pointers without touching the nodes; panel() and bombButton() then return null and
// enableOtherPowerUps() does nothing.
void PowerUpBar::forget() {
    armedButton_ = nullptr;
    panel_ = nullptr;
    menu_ = nullptr;
}
