#pragma once
// The power-up bar: the bought power-ups' buttons, the armed bomb or liquid nitro thrown at the
// next tap, the health pack, and the air strike's missiles.
#include "battle/BattleState.h"

namespace eng {
class ColorLayer;
class Menu;
class Node;
class Ref;
struct Vec2;
}  // namespace eng
class BattleFacts;
class HeadUpDisplay;
class PowerUpMenuItem;
class ZombieDamage;
class ZombieLayer;
struct BattleStage;

class PowerUpBar {
public:
    PowerUpBar(const BattleStage& stage, const BattleState& state, BattleState::PowerUps& mine, HeadUpDisplay& hud,
               ZombieDamage& damage, BattleFacts& facts)
        : stage_(stage), state_(state), mine_(mine), hud_(hud), damage_(damage), facts_(facts) {}

    void build();
    // A button's tap is reported up; the battle layer asks the tutorial and then has it used.
    void clickonSpecialPowerMenuItem(eng::Ref* sender);
    // Arms the bomb or nitro, or uses the air strike or the health pack.
    void use(PowerUpMenuItem* button);
    // A tap on the field with a bomb or nitro armed throws it there; false when none is armed.
    bool throwArmedAt(const eng::Vec2& point);
    void enableOtherPowerUps(bool enabled);
    void throwBombOnZombies(const eng::Vec2& point);
    void throwNitroBombOnZombies(const eng::Vec2& point);
    void missileAttack();
    void afterAttackMissile(eng::Node* missile);
    void addSmokeSprite(eng::Node* missile);
    void shakeAnimation(eng::Node* node);

    eng::Node* panel() const;
    eng::Node* bombButton() const;
    // The battle's children were removed.
    void forget();

private:
    // The bomb and the nitro fly the same arc from the hero and land with their effect.
    void lob(const char* animation, float scale, const eng::Vec2& point, bool freezes);
    void launchMissile(ZombieLayer* zombie, int index);

    const BattleStage& stage_;
    const BattleState& state_;
    BattleState::PowerUps& mine_;
    HeadUpDisplay& hud_;
    ZombieDamage& damage_;
    BattleFacts& facts_;
    PowerUpMenuItem* armedButton_ = nullptr;
    eng::ColorLayer* panel_ = nullptr;
    eng::Menu* menu_ = nullptr;
};
