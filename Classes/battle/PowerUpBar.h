#pragma once
// The power-up bar: the bought power-ups' buttons, the armed bomb or liquid nitro thrown at the
// next tap, the health pack, and the air strike's missiles.
namespace eng {
class ColorLayer;
class Menu;
class Node;
class Ref;
struct Vec2;
}  // namespace eng
class _GamePlayLayer;
class PowerUpMenuItem;
class ZombieLayer;
struct BattleRooms;

class PowerUpBar {
public:
    PowerUpBar(_GamePlayLayer& battle, BattleRooms& rooms) : battle_(battle), rooms_(rooms) {}

    void build();
    void clickonSpecialPowerMenuItem(eng::Ref* sender);
    // A tap on the field with a bomb or nitro armed throws it there; false when none is armed.
    bool throwArmedAt(const eng::Vec2& point);
    void enableOtherPowerUps(bool enabled);
    void throwBombOnZombies(const eng::Vec2& point);
    void throwNitroBombOnZombies(const eng::Vec2& point);
    void missileAttack();
    void afterAttackMissile(eng::Node* missile);
    void addSmokeSprite(eng::Node* missile);
    void shakeAnimation(eng::Node* node);

    int armed() const { return armed_; }
    eng::Node* panel() const;
    eng::Node* bombButton() const;
    // The battle's children were removed.
    void forget();

private:
    // The bomb and the nitro fly the same arc from the hero and land with their effect.
    void lob(const char* animation, float scale, const eng::Vec2& point, bool freezes);
    void launchMissile(ZombieLayer* zombie, int index);

    _GamePlayLayer& battle_;
    BattleRooms& rooms_;
    int armed_ = 0;
    PowerUpMenuItem* armedButton_ = nullptr;
    eng::ColorLayer* panel_ = nullptr;
    eng::Menu* menu_ = nullptr;
};
