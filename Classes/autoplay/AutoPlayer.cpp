#include "autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "actors/ArjunLayer.h"
#include "actors/HeroTable.h"
#include "actors/WeaponTable.h"
#include "actors/ZombieKindTable.h"
#include "actors/ZombieLayer.h"
#include "autoplay/BattleView.h"
#include "battle/BattleTables.h"
#include "battle/PowerUpMenuItem.h"
#include "battle/WeaponIconMenuItemImage.h"
#include "battle/_GamePlayLayer.h"
#include "common/CustomMenuItemImage.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/MenuItem.h"
#include "eng/Scheduler.h"
#include "eng/Touch.h"

namespace {
// Touch ids of the player's finger, apart from the ones scripts and the mouse use.
constexpr int FIRST_TOUCH_ID = 70000;
// Mixed into the run's seed so the player's draws differ from the game's own.
constexpr unsigned long long SEED_SALT = 0x5eedULL;
// A pressed button acts after its press animation; the next tap waits that long.
constexpr double BUTTON_SETTLE = CustomMenuItemImage::SCALE_ANIM_DURATION + 0.05;
constexpr double BAG_TAP_INTERVAL = 0.5;
constexpr double POWER_UP_COOLDOWN = 4.0;
// Fractions of the field's width, measured from the hero's side.
constexpr float CLOSE_THREAT = 0.3f;
constexpr float FAR_ENOUGH_TO_RELOAD = 0.55f;
constexpr float SHOOTER_PRIORITY_SECONDS = 8.f;
constexpr float CONTACT_PRIORITY_SECONDS = 1000.f;
// Field widths per second assumed for a zombie that stands still.
constexpr float MIN_CLOSING_SPEED = 0.01f;
// Health in the hero's own units below which the health pack is worth it.
constexpr float HEAL_BELOW = 0.45f;
constexpr int AIR_STRIKE_CROWD = 5;
constexpr int BOMB_CROWD = 3;

bool isTarget(const ZombieLayer& z) {
    return z.category != ZombieKindTable::INNOCENT && z.health > 0 && z.isVisible();
}

// Seconds between shots of the hero with this weapon.
float firePause(int hero, int weapon) {
    return static_cast<float>(HeroTable::get(hero).firePauseBase) * WeaponTable::get(weapon).firePauseFactor / 100.f;
}

float damagePerSecond(int hero, int weapon) {
    const WeaponInfo& w = WeaponTable::get(weapon);
    return static_cast<float>(w.damage * w.projectilesPerShot) / std::max(0.05f, firePause(hero, weapon));
}
}  // namespace

eng::RefPtr<AutoPlayer> AutoPlayer::start(const AutoPlaySkill& skill, unsigned long long seed,
                                          const std::string& recordPath, bool endAfterBattle) {
    return eng::makeInit<AutoPlayer>(skill, seed, recordPath, endAfterBattle);
}

bool AutoPlayer::init(const AutoPlaySkill& skill, unsigned long long seed, const std::string& recordPath,
                      bool endAfterBattle) {
    if (!eng::Node::init()) return false;
    skill_ = &skill;
    seed_ = seed;
    random_.seed(seed ^ SEED_SALT);
    endAfterBattle_ = endAfterBattle;
    if (!recordPath.empty()) {
        records_.open(recordPath, std::ios::app);
        if (!records_) return false;
    }
    // Not part of any scene: it watches whichever scene runs, so it is scheduled directly.
    eng::Director::getInstance().getScheduler().scheduleUpdate(this, false);
    running_ = true;
    eng::log("Autoplay: %s player, seed %llu", skill.name, seed);
    return true;
}

void AutoPlayer::stop() {
    if (!running_) return;
    running_ = false;
    eng::Director::getInstance().getScheduler().unscheduleUpdate(this);
}

void AutoPlayer::update(float dt) {
    now_ += dt;
    _GamePlayLayer* battle = BattleView::runningBattle();
    if (battle != battle_) {
        leaveBattle();
        if (battle) enterBattle(battle);
    }
    if (!battle || recorded_) return;
    if (checkOutcome(*battle)) return;
    play(*battle);
}

void AutoPlayer::enterBattle(_GamePlayLayer* battle) {
    battle_ = battle;
    recorded_ = false;
    planned_.clear();
    motion_.clear();
    record_ = BattleRecord();
    record_.open(*battle, skill_->name, seed_);
    nextDecision_ = nextPowerUp_ = nextBagTap_ = now_;
    lastShot_ = -100.0;
}

void AutoPlayer::leaveBattle() {
    battle_ = nullptr;
    planned_.clear();
    motion_.clear();
}

bool AutoPlayer::checkOutcome(_GamePlayLayer& battle) {
    const bool won = BattleView::showsVictoryPopup(battle);
    if (!won && !_GamePlayLayer::isBattleLost()) return false;
    record_.close(battle, won, now_);
    recorded_ = true;
    ++battlesRecorded_;
    eng::log("Autoplay: battle %s", won ? "won" : "lost");
    if (records_.is_open()) records_ << record_.toJson() << '\n' << std::flush;
    if (endAfterBattle_) eng::Director::getInstance().end();
    return true;
}

void AutoPlayer::play(_GamePlayLayer& battle) {
    if (!battle.isBattleStarted() || !battle.getHero() || !battle.getGridLayer()) return;
    record_.markFirstPlayableFrame(now_);
    motion_.update(battle, now_);
    if (battle.isWon()) {
        eng::MenuItem* bag = BattleView::coinBag(battle);
        if (bag && now_ >= nextBagTap_) {
            tapScreen(BattleView::middleOnScreen(*bag));
            nextBagTap_ = now_ + BAG_TAP_INTERVAL;
        }
        return;
    }
    if (!planned_.empty()) {
        if (now_ < planned_.front().at) return;
        PlannedTap tap = planned_.front();
        planned_.pop_front();
        deliver(battle, tap);
        return;
    }
    if (now_ >= nextDecision_) decide(battle);
}

void AutoPlayer::decide(_GamePlayLayer& battle) {
    const Target target = chooseTarget(battle);
    if (skill_->usesPowerUps && tryPowerUp(battle, target)) return;
    if (tryCollectCoin(battle, target)) return;
    if (!target.zombie) return;
    if (skill_->switchesWeapons && trySwitchWeapon(battle, target)) return;
    if (skill_->reloadsOnPurpose && holdsForReload(battle, target)) return;
    if (skill_->waitsForFirePause) {
        const ArjunLayer* hero = battle.getHero();
        const double ready = lastShot_ + firePause(hero->heroType, battle.getSelectedWeapon()) + 1.0 / 60.0;
        if (now_ + skill_->reactionSeconds < ready) {
            nextDecision_ = ready - skill_->reactionSeconds;
            return;
        }
    }
    aimAndFire(battle, target);
}

AutoPlayer::Target AutoPlayer::chooseTarget(const _GamePlayLayer& battle) const {
    Target best;
    float bestScore = 0.f;
    const float width = fieldWidth(battle);
    const auto& contact = battle.getHeroContactZombies();
    for (const auto& z : battle.getActiveZombies()) {
        if (!isTarget(*z)) continue;
        const float distance = z->getPositionX();
        float score = distance;
        if (skill_->picksDangerFirst) {
            // Seconds until it reaches the hero; shooters hurt from afar, so they come first.
            const float closing = std::max(-motion_.velocityOf(z.get()).x, MIN_CLOSING_SPEED * width);
            score = distance / closing;
            if (z->rangedDamage > 0) score -= SHOOTER_PRIORITY_SECONDS;
            if (std::find(contact.begin(), contact.end(), z) != contact.end()) score -= CONTACT_PRIORITY_SECONDS;
        }
        if (!best.zombie || score < bestScore) {
            best = Target{z.get(), distance};
            bestScore = score;
        }
    }
    return best;
}

bool AutoPlayer::tryPowerUp(_GamePlayLayer& battle, const Target& target) {
    if (now_ < nextPowerUp_) return false;
    const ArjunLayer* hero = battle.getHero();
    if (PowerUpMenuItem* pack = BattleView::powerUpButton(battle, BattleTables::HEALTH_PACK);
        pack && hero->health < HEAL_BELOW * static_cast<float>(hero->maxHealth)) {
        plan(TapKind::Button, BattleView::middleOnScreen(*pack), skill_->reactionSeconds);
        nextPowerUp_ = now_ + POWER_UP_COOLDOWN;
        return true;
    }
    int crowd = 0;
    for (const auto& z : battle.getActiveZombies()) crowd += isTarget(*z) ? 1 : 0;
    if (PowerUpMenuItem* strike = BattleView::powerUpButton(battle, BattleTables::AIR_STRIKE);
        strike && crowd >= AIR_STRIKE_CROWD) {
        plan(TapKind::Button, BattleView::middleOnScreen(*strike), skill_->reactionSeconds);
        nextPowerUp_ = now_ + POWER_UP_COOLDOWN;
        return true;
    }
    if (!target.zombie) return false;
    const float width = fieldWidth(battle);
    const bool close = target.distance < CLOSE_THREAT * width;
    // The bomb where the crowd is thickest around the target; the nitro on a tough one close by.
    int around = 0;
    const float cw = battle.getColumnWidth(), rh = battle.getRowBandHeight();
    for (const auto& z : battle.getActiveZombies())
        if (isTarget(*z) && std::abs(z->getPositionX() - target.zombie->getPositionX()) < cw &&
            std::abs(z->getPositionY() - target.zombie->getPositionY()) < 2.f * rh)
            ++around;
    if (around >= BOMB_CROWD || (close && target.zombie->health > BattleTables::BOMB_DAMAGE * 2))
        if (throwArea(battle, BattleTables::BOMB, aimPoint(battle, *target.zombie))) return true;
    if (close && target.zombie->health > BattleTables::BOMB_DAMAGE * 3 && !target.zombie->isFrozen)
        if (throwArea(battle, BattleTables::LIQUID_NITRO, aimPoint(battle, *target.zombie))) return true;
    return false;
}

bool AutoPlayer::throwArea(_GamePlayLayer& battle, int item, const eng::Vec2& point) {
    PowerUpMenuItem* button = BattleView::powerUpButton(battle, item);
    if (!button) return false;
    plan(TapKind::Button, BattleView::middleOnScreen(*button), skill_->reactionSeconds);
    plan(TapKind::Field, point, BUTTON_SETTLE);
    nextPowerUp_ = now_ + POWER_UP_COOLDOWN;
    return true;
}

bool AutoPlayer::trySwitchWeapon(_GamePlayLayer& battle, const Target& target) {
    const WeaponIconMenuItemImage* current = battle.getSelectedWeaponButton();
    const int hero = battle.getHero()->heroType;
    const int need = target.zombie->health;
    const bool tough = current && need > 3 * WeaponTable::get(current->getWeaponType()).damage;
    if (current && current->getNumberOfRemainingClipAmmo() > 0 && !tough) return false;
    WeaponIconMenuItemImage* best = nullptr;
    for (WeaponIconMenuItemImage* button : BattleView::weaponButtons(battle)) {
        if (button->getNumberOfRemainingClipAmmo() < 1) continue;
        if (!best || damagePerSecond(hero, button->getWeaponType()) > damagePerSecond(hero, best->getWeaponType()))
            best = button;
    }
    if (!best || best == current) return false;
    plan(TapKind::Button, BattleView::middleOnScreen(*best), skill_->reactionSeconds);
    nextDecision_ = now_ + skill_->reactionSeconds + BUTTON_SETTLE;
    return true;
}

bool AutoPlayer::holdsForReload(const _GamePlayLayer& battle, const Target& target) {
    const int clip = clipOf(battle);
    const int full = WeaponTable::clipSize(battle.getSelectedWeapon());
    const bool far = target.distance > FAR_ENOUGH_TO_RELOAD * fieldWidth(battle);
    if (clip >= full || (!far && clip > 0)) return false;
    if (clip == 0 && !battle.isReloading()) return false;  // a tap on an empty clip starts the reload at once
    nextDecision_ = now_ + 0.1;
    return far || clip == 0;
}

bool AutoPlayer::tryCollectCoin(_GamePlayLayer& battle, const Target& target) {
    if (target.zombie && target.distance < FAR_ENOUGH_TO_RELOAD * fieldWidth(battle)) return false;
    const auto coins = BattleView::coinsToCollect(battle);
    if (coins.empty()) return false;
    plan(TapKind::Button, BattleView::middleOnScreen(*coins.front()), skill_->reactionSeconds);
    return true;
}

void AutoPlayer::aimAndFire(_GamePlayLayer& battle, const Target& target) {
    plan(TapKind::Field, aimPoint(battle, *target.zombie), skill_->reactionSeconds);
}

eng::Vec2 AutoPlayer::aimPoint(const _GamePlayLayer& battle, const ZombieLayer& zombie) {
    eng::Vec2 point = BattleView::zombieOnScreen(battle, zombie);
    if (skill_->leadsTargets) {
        const ArjunLayer* hero = battle.getHero();
        const eng::Vec2 muzzle = hero->getParent()->convertToWorldSpace(hero->getPosition());
        const float speed = WeaponTable::get(battle.getSelectedWeapon()).speedInWidths *
                            eng::Director::getInstance().getVisibleSize().width;
        const eng::Vec2 velocity = motion_.velocityOf(&zombie);
        eng::Vec2 ahead = point;
        for (int pass = 0; pass < 2; ++pass) {
            const float flight = speed > 0.f ? muzzle.distance(ahead) / speed : 0.f;
            ahead = point + velocity * (skill_->reactionSeconds + flight);
        }
        point = ahead;
    }
    const float spread = skill_->aimErrorInHeights * BattleView::zombieHeight(zombie);
    point += eng::Vec2(gaussian() * spread, gaussian() * spread);
    const eng::Rect field = BattleView::fieldOnScreen(battle);
    point.x = std::clamp(point.x, field.getMinX(), field.getMaxX());
    point.y = std::clamp(point.y, field.getMinY(), field.getMaxY());
    return point;
}

void AutoPlayer::plan(TapKind kind, const eng::Vec2& point, double delay) {
    const double after = planned_.empty() ? now_ : planned_.back().at;
    planned_.push_back(PlannedTap{after + delay, point, kind});
}

void AutoPlayer::deliver(_GamePlayLayer& battle, const PlannedTap& tap) {
    if (tap.kind == TapKind::Field) {
        record_.countShot();
        if (battle.getHero()->isFireEnabled && clipOf(battle) > 0 && battle.getArmedPowerUp() == 0) lastShot_ = now_;
    }
    tapScreen(tap.point);
    nextDecision_ = std::max(nextDecision_, now_);
}

void AutoPlayer::tapScreen(const eng::Vec2& point) {
    eng::TouchDispatcher& touches = eng::Director::getInstance().getTouchDispatcher();
    const int id = FIRST_TOUCH_ID + touchId_++ % 1000;
    touches.touchBegan(id, point);
    touches.touchEnded(id, point);
}

// A normal draw (Box-Muller) from the player's own generator.
float AutoPlayer::gaussian() {
    const double u1 = std::max(1e-12, random_.nextDouble());
    const double u2 = random_.nextDouble();
    return static_cast<float>(std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2));
}

float AutoPlayer::fieldWidth(const _GamePlayLayer& battle) const {
    return BattleView::fieldOnScreen(battle).size.width;
}

int AutoPlayer::clipOf(const _GamePlayLayer& battle) const {
    const WeaponIconMenuItemImage* button = battle.getSelectedWeaponButton();
    return button ? button->getNumberOfRemainingClipAmmo() : 0;
}
