#include "autoplay/AutoPlayer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <numbers>

#include "actors/ArjunLayer.h"
#include "actors/WeaponTable.h"
#include "actors/ZombieKindTable.h"
#include "actors/ZombieLayer.h"
#include "autoplay/BattleView.h"
#include "battle/BattleTables.h"
#include "battle/GamePlayGridLayer.h"
#include "battle/PowerUpMenuItem.h"
#include "battle/WeaponIconMenuItemImage.h"
#include "battle/_GamePlayLayer.h"
#include "battle/popups/GamePauseLayer.h"
#include "common/CustomMenuItemImage.h"
#include "common/HeroTable.h"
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
// Reloads on purpose once the clip is down to a third.
constexpr int RELOAD_BELOW_CLIP_DIVISOR = 3;
constexpr double RELOAD_RECHECK_SECONDS = 0.1;
constexpr float SHOOTER_PRIORITY_SECONDS = 8.f;
constexpr float CONTACT_PRIORITY_SECONDS = 1000.f;
// Field widths per second assumed for a zombie that stands still.
constexpr float MIN_CLOSING_SPEED = 0.01f;
// Health in the hero's own units below which the health pack is worth it.
constexpr float HEAL_BELOW = 0.45f;
constexpr int AIR_STRIKE_CROWD = 5;
constexpr int BOMB_CROWD = 3;
// A target needing more shots than this of the weapon in hand is worth heavy ammunition.
constexpr int TOUGH_TARGET_SHOTS = 3;
// Another weapon must fire this much harder to be worth the tap on its button (and clearly so:
// two guns dealing the same, one of them by a rounding error more, must not change hands).
constexpr float SWITCH_GAIN = 1.2f;
constexpr float SWITCH_MARGIN = 0.5f;  // damage a second
// A ranged zombie dealing this much a second is worth the air strike on its own.
constexpr float STRIKE_WORTHY_DPS = 40.f;
// The blast of the bomb, in columns and row bands around where it lands.
constexpr float BOMB_AREA_COLUMNS = 2.f;
constexpr float BOMB_AREA_ROWS = 4.f;
// The lobbed shell's wide blast, in columns and row bands around where it lands.
constexpr float LOBBED_BLAST_CELLS = 3.f;
// Room kept around an innocent when judging whether a shot's line passes her.
constexpr float INNOCENT_MARGIN_IN_ROWS = 0.3f;

// Liang-Barsky: whether the segment from a to b passes through the rectangle.
bool segmentMeetsRect(const eng::Vec2& a, const eng::Vec2& b, const eng::Rect& r) {
    float t0 = 0.f, t1 = 1.f;
    const float d[2] = {b.x - a.x, b.y - a.y};
    const float p[4] = {-d[0], d[0], -d[1], d[1]};
    const float q[4] = {a.x - r.getMinX(), r.getMaxX() - a.x, a.y - r.getMinY(), r.getMaxY() - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.f) {
            if (q[i] < 0.f) return false;
            continue;
        }
        const float t = q[i] / p[i];
        if (p[i] < 0.f) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

// Only a zombie whose death costs the battle (the girl) must be kept out of the line of fire; an
// igloo is innocent too but may be hit freely, and sparing it would leave whatever walks behind
// it unanswered.
bool mustSpare(const ZombieLayer& z) { return ZombieKindTable::get(z.kind).killPenalty > 0; }

bool isTarget(const ZombieLayer& z) {
    return z.category != ZombieKindTable::INNOCENT && z.health > 0 && z.isVisible();
}

// Seconds between shots of the hero with this weapon.
float firePause(int hero, int weapon) {
    return static_cast<float>(HeroTable::get(hero).firePauseBase) * WeaponTable::get(weapon).firePauseFactor / 100.f;
}

// Seconds between shots of one weapon in this player's hands. A player who times its taps to
// the fire pause fires every pause (or every tap, if slower); one tapping at its own pace loses
// the taps that fall inside the pause, so a pause a little longer than its tap costs it a whole
// second tap. Counting the fire pause alone made a hard-hitting gun with a long pause look twice
// as good to a slow thumb as it is.
float shotInterval(int hero, int weapon, const AutoPlaySkill& skill) {
    const float pause = firePause(hero, weapon);
    const float tap = std::max(0.05f, skill.reactionSeconds);
    if (skill.waitsForFirePause) return std::max(pause, tap);
    return tap * std::max(1.f, std::ceil(pause / tap - 1e-3f));
}

// What a weapon of the bar deals a second now: nothing without a round. A weapon with its clip
// empty but rounds in reserve is still worth taking up: a tap on it loads a round at once and
// the next tap fires it, so it fires every second tap while the player keeps firing (the clip
// refills only in a pause). Left out, a hero whose weapon in hand ran dry stayed with the black
// witch while hundreds of M15 rounds waited unloaded.
float rateNow(const WeaponIconMenuItemImage& button, int hero, const AutoPlaySkill& skill) {
    if (button.getNumberOfRemainingWeapons() < 1) return 0.f;
    const int id = button.getWeaponType();
    const WeaponInfo& w = WeaponTable::get(id);
    float interval = shotInterval(hero, id, skill);
    if (button.getNumberOfRemainingClipAmmo() < 1) interval = std::max(interval, 2.f * skill.reactionSeconds);
    return static_cast<float>(w.damage * w.projectilesPerShot) / interval;
}
}  // namespace

eng::RefPtr<AutoPlayer> AutoPlayer::start(const std::string& skill, unsigned long long seed,
                                          const std::string& recordPath, bool endAfterBattle,
                                          const std::string& orders) {
    return eng::makeInit<AutoPlayer>(skill, seed, recordPath, endAfterBattle, orders);
}

bool AutoPlayer::init(const std::string& skill, unsigned long long seed, const std::string& recordPath,
                      bool endAfterBattle, const std::string& orders) {
    if (!eng::Node::init()) return false;
    skillName_ = skill;
    skillRow_ = AutoPlaySkills::parse(skillName_);
    if (!skillRow_) return false;
    skill_ = &*skillRow_;
    std::string error;
    if (!screens_.setOrders(orders, error)) return false;
    seed_ = seed;
    random_.seed(seed ^ SEED_SALT);
    endAfterBattle_ = endAfterBattle;
    recordPath_ = recordPath;
    if (!recordPath.empty()) {
        records_.open(recordPath, std::ios::app);
        if (!records_) return false;
    }
    // Not part of any scene: it watches whichever scene runs, so it is scheduled directly.
    eng::Director::getInstance().getScheduler().scheduleUpdate(this, false);
    running_ = true;
    eng::log("Autoplay: %s player, seed %llu", skill_->name, seed);
    return true;
}

void AutoPlayer::stop() {
    if (records_.is_open()) {
        errno = 0;
        records_.close();
        checkRecords("closing");
    }
    if (!running_) return;
    running_ = false;
    eng::Director::getInstance().getScheduler().unscheduleUpdate(this);
}

// A record that did not reach the file must not pass for one that did: the first failure
// is kept, with the system's reason, for the program to report.
void AutoPlayer::checkRecords(const char* doing) {
    if (!records_.fail() || !recordError_.empty()) return;
    const int error = errno;
    recordError_ = std::string(doing) + " the autoplay record '" + recordPath_ + "' failed" +
                   (error ? std::string(": ") + std::strerror(error) : std::string());
    eng::logError("Autoplay: %s", recordError_.c_str());
}

void AutoPlayer::update(float dt) {
    now_ += dt;
    _GamePlayLayer* battle = BattleView::runningBattle();
    if (battle != battle_) {
        leaveBattle();
        if (battle) enterBattle(battle);
    }
    if (!battle) {
        // Left a battle it could not win, or told to stop on the armoury: the run is over.
        if ((leaving_ && endAfterBattle_) || (screens_.finished() && screens_.wantsToStay())) {
            stop();
            eng::Director::getInstance().end();
            return;
        }
        screens_.update(now_, [this](const eng::Vec2& point) { tapScreen(point); });
        return;
    }
    if (recorded_) {
        // Leaving: the taps on the pause popup still go out.
        if (leaving_ && !planned_.empty() && now_ >= planned_.front().at) {
            tapScreen(planned_.front().point);
            planned_.pop_front();
        }
        return;
    }
    if (checkOutcome(*battle)) return;
    play(*battle);
}

void AutoPlayer::enterBattle(_GamePlayLayer* battle) {
    battle_ = battle;
    recorded_ = false;
    leaving_ = false;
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
    const ArjunLayer* hero = battle.getHero();
    record_.close(battle, won, now_,
                  won ? "won" : (hero && hero->health <= 0 ? BattleRecord::HERO_DEAD : BattleRecord::GIRL_SHOT));
    recorded_ = true;
    ++battlesRecorded_;
    eng::log("Autoplay: battle %s", won ? "won" : "lost");
    if (records_.is_open()) {
        errno = 0;
        records_ << record_.toJson() << '\n' << std::flush;
        checkRecords("writing");
    }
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
    Target target;
    eng::Vec2 aim;
    for (const Target& candidate : rankTargets(battle)) {
        aim = aimPoint(battle, *candidate.zombie);
        if (skill_->sparesInnocents && crossesInnocent(battle, aim)) continue;
        target = candidate;
        break;
    }
    if (skill_->usesPowerUps && tryPowerUp(battle, target)) return;
    if (tryCollectCoin(battle, target)) return;
    if (leavesWithoutAmmunition(battle)) return;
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
    plan(TapKind::Field, aim, tapDelay());
}

double AutoPlayer::tapDelay() {
    if (skill_->tapJitter <= 0.f) return skill_->reactionSeconds;
    // A thumb's rhythm wanders; a fixed one would lock onto the hero's fire pause.
    const float factor = std::clamp(1.f + skill_->tapJitter * gaussian(), 0.5f, 1.5f);
    return skill_->reactionSeconds * factor;
}

std::vector<AutoPlayer::Target> AutoPlayer::rankTargets(const _GamePlayLayer& battle) const {
    std::vector<std::pair<float, Target>> scored;
    const auto& contact = battle.getHeroContactZombies();
    const float width = fieldWidth(battle);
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
        scored.emplace_back(score, Target{z.get(), distance});
    }
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Target> out;
    for (const auto& entry : scored) out.push_back(entry.second);
    return out;
}

bool AutoPlayer::crossesInnocent(const _GamePlayLayer& battle, const eng::Vec2& aim) const {
    const ArjunLayer* hero = battle.getHero();
    const eng::Vec2 from = hero->getParent()->convertToWorldSpace(hero->getPosition());
    const eng::Rect field = BattleView::fieldOnScreen(battle);
    const bool lobbed = WeaponTable::get(battle.getSelectedWeapon()).lobbed;
    // A straight shot flies on along the line to beyond the field's right edge.
    eng::Vec2 to = aim;
    if (!lobbed && aim.x > from.x)
        to = from + (aim - from) * ((field.getMaxX() + field.size.width * 0.05f - from.x) / (aim.x - from.x));
    // The projectile's own length counts: it hits with its whole box.
    const float margin = INNOCENT_MARGIN_IN_ROWS * battle.getRowBandHeight() +
                         WeaponTable::get(battle.getSelectedWeapon()).projectileWidth * hero->getBoundingBox().size.width;
    // A shell hurts everyone inside its wide blast, not only where it lands.
    const float blastWidth = LOBBED_BLAST_CELLS * battle.getColumnWidth();
    const float blastHeight = LOBBED_BLAST_CELLS * battle.getRowBandHeight();
    const eng::Rect blast(aim.x - blastWidth / 2.f, aim.y - blastHeight / 2.f, blastWidth, blastHeight);
    for (const auto& z : battle.getActiveZombies()) {
        if (!mustSpare(*z)) continue;
        eng::Rect box = z->getBoundingBox();
        const eng::Vec2 corner = battle.getGridLayer()->convertToWorldSpace(box.origin);
        box = eng::Rect(corner.x - margin, corner.y - margin, box.size.width + 2.f * margin, box.size.height + 2.f * margin);
        if (lobbed ? box.intersectsRect(blast) : segmentMeetsRect(from, to, box)) return true;
    }
    return false;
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
    bool deadly = false;
    for (const auto& z : battle.getActiveZombies()) {
        if (!isTarget(*z)) continue;
        ++crowd;
        deadly |= z->rangedDamage > 0 && static_cast<float>(z->rangedDamage) / std::max(0.1f, z->attackInterval) >= STRIKE_WORTHY_DPS;
    }
    // Missiles pick their zombies at random, innocents too.
    if (PowerUpMenuItem* strike = BattleView::powerUpButton(battle, BattleTables::AIR_STRIKE);
        strike && (crowd >= AIR_STRIKE_CROWD || deadly) && !innocentWithin(battle, nullptr)) {
        plan(TapKind::Button, BattleView::middleOnScreen(*strike), skill_->reactionSeconds);
        nextPowerUp_ = now_ + POWER_UP_COOLDOWN;
        return true;
    }
    if (!target.zombie) return false;
    const float width = fieldWidth(battle);
    // A shooter that hurts this much is as pressing as a walker at the hero's feet.
    const ZombieLayer& z = *target.zombie;
    const bool deadlyShooter =
        z.rangedDamage > 0 && static_cast<float>(z.rangedDamage) / std::max(0.1f, z.attackInterval) >= STRIKE_WORTHY_DPS;
    const bool close = target.distance < CLOSE_THREAT * width || deadlyShooter;
    // The bomb where the crowd is thickest around the target; the nitro on a tough one close by.
    int around = 0;
    const float cw = battle.getColumnWidth(), rh = battle.getRowBandHeight();
    for (const auto& z : battle.getActiveZombies())
        if (isTarget(*z) && std::abs(z->getPositionX() - target.zombie->getPositionX()) < cw &&
            std::abs(z->getPositionY() - target.zombie->getPositionY()) < 2.f * rh)
            ++around;
    const eng::Vec2 point = aimPoint(battle, *target.zombie);
    const eng::Rect blast(point.x - BOMB_AREA_COLUMNS * cw / 2.f, point.y - BOMB_AREA_ROWS * rh / 2.f,
                          BOMB_AREA_COLUMNS * cw, BOMB_AREA_ROWS * rh);
    // The nitro first, and kept for shooters that would outgun the hero: frozen, they neither
    // walk nor shoot.
    if (deadlyShooter && target.zombie->health > BattleTables::BOMB_DAMAGE * 3 && !target.zombie->isFrozen)
        if (throwArea(battle, BattleTables::LIQUID_NITRO, point)) return true;
    if ((around >= BOMB_CROWD || (close && target.zombie->health > BattleTables::BOMB_DAMAGE * 2)) &&
        !innocentWithin(battle, &blast))
        if (throwArea(battle, BattleTables::BOMB, point)) return true;
    return false;
}

bool AutoPlayer::innocentWithin(const _GamePlayLayer& battle, const eng::Rect* area) const {
    for (const auto& z : battle.getActiveZombies()) {
        if (!mustSpare(*z)) continue;
        if (!area) return true;
        const eng::Rect box = z->getBoundingBox();
        const eng::Vec2 corner = battle.getGridLayer()->convertToWorldSpace(box.origin);
        if (eng::Rect(corner, box.size).intersectsRect(*area)) return true;
    }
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
    const float inHand =
        current ? rateNow(*current, hero, *skill_) * hitsAShot(battle, current->getWeaponType(), target) : 0.f;
    // Heavy ammunition is kept for tough targets.
    const bool tough = target.zombie->health > TOUGH_TARGET_SHOTS * (current ? WeaponTable::get(current->getWeaponType()).damage : 1);
    WeaponIconMenuItemImage* best = nullptr;
    float bestRate = inHand * SWITCH_GAIN + SWITCH_MARGIN;
    for (WeaponIconMenuItemImage* button : BattleView::weaponButtons(battle)) {
        if (button == current) continue;
        const float rate = rateNow(*button, hero, *skill_) * hitsAShot(battle, button->getWeaponType(), target);
        const bool heavy = WeaponTable::get(button->getWeaponType()).damage > WeaponTable::get(WeaponTable::DEFAULT_WEAPON).damage * 2;
        if (heavy && !tough) continue;
        if (rate > bestRate) {
            best = button;
            bestRate = rate;
        }
    }
    if (!best) return false;
    plan(TapKind::Button, BattleView::middleOnScreen(*best), skill_->reactionSeconds);
    nextDecision_ = now_ + skill_->reactionSeconds + BUTTON_SETTLE;
    return true;
}

float AutoPlayer::hitsAShot(const _GamePlayLayer& battle, int weapon, const Target& target) const {
    const WeaponInfo& gun = WeaponTable::get(weapon);
    if (!gun.lobbed) {
        // A spread of pellets: the outer ones pass above and below a zombie far enough away.
        const int pairs = gun.projectilesPerShot / 2;
        if (pairs < 1) return 1.f;
        const float halfHeight = BattleView::zombieHeight(*target.zombie) / 2.f;
        int hitting = gun.projectilesPerShot - 2 * pairs;
        for (int k = 1; k <= pairs; ++k)
            if (target.distance * std::tan(static_cast<float>(k) * WeaponTable::SPREAD_DEGREES * std::numbers::pi_v<float> / 180.f) < halfHeight)
                hitting += 2;
        return static_cast<float>(hitting) / static_cast<float>(gun.projectilesPerShot);
    }
    // The shell's small blast and then its wide one: the zombie it lands on is hit twice, every
    // other one inside the wide blast once. On a lone zombie that is two hits; on a group across
    // neighbouring rows, one more for each.
    const eng::Vec2 at = target.zombie->getPosition();
    const float halfWidth = LOBBED_BLAST_CELLS / 2.f * battle.getColumnWidth();
    const float halfHeight = LOBBED_BLAST_CELLS / 2.f * battle.getRowBandHeight();
    float hits = 1.f;
    for (const auto& z : battle.getActiveZombies())
        if (isTarget(*z) && std::abs(z->getPositionX() - at.x) < halfWidth && std::abs(z->getPositionY() - at.y) < halfHeight)
            hits += 1.f;
    return hits;
}

bool AutoPlayer::holdsForReload(const _GamePlayLayer& battle, const Target& target) {
    // Worth it only while nothing can hurt the hero meanwhile: no shooter in play and the
    // nearest walker still far away.
    const int clip = clipOf(battle);
    const int full = WeaponTable::clipSize(battle.getSelectedWeapon());
    if (clip == 0 || clip * RELOAD_BELOW_CLIP_DIVISOR > full) return false;
    if (target.distance < FAR_ENOUGH_TO_RELOAD * fieldWidth(battle)) return false;
    for (const auto& z : battle.getActiveZombies())
        if (isTarget(*z) && z->rangedDamage > 0) return false;
    nextDecision_ = now_ + RELOAD_RECHECK_SECONDS;
    return true;
}

bool AutoPlayer::leavesWithoutAmmunition(_GamePlayLayer& battle) {
    for (const WeaponIconMenuItemImage* button : BattleView::weaponButtons(battle))
        if (button->getNumberOfRemainingWeapons() > 0) return false;
    if (skill_->usesPowerUps)
        for (int item : {BattleTables::BOMB, BattleTables::AIR_STRIKE, BattleTables::LIQUID_NITRO})
            if (BattleView::powerUpButton(battle, item)) return false;
    // Recorded now: leaving keeps nothing of the battle, so the profile is as it is.
    record_.close(battle, false, now_, BattleRecord::OUT_OF_AMMUNITION);
    recorded_ = true;
    leaving_ = true;
    ++battlesRecorded_;
    eng::log("Autoplay: out of ammunition, leaving the battle");
    if (records_.is_open()) records_ << record_.toJson() << '\n' << std::flush;
    // The back key opens the pause popup; its exit button leads to the level map.
    eng::Director::getInstance().dispatchBackKey();
    if (GamePauseLayer* popup = GamePauseLayer::openPopup(); popup && popup->exitButton)
        plan(TapKind::Button, BattleView::middleOnScreen(*popup->exitButton), skill_->reactionSeconds + BUTTON_SETTLE);
    return true;
}

bool AutoPlayer::tryCollectCoin(_GamePlayLayer& battle, const Target& target) {
    if (target.zombie && target.distance < FAR_ENOUGH_TO_RELOAD * fieldWidth(battle)) return false;
    const auto coins = BattleView::coinsToCollect(battle);
    if (coins.empty()) return false;
    plan(TapKind::Button, BattleView::middleOnScreen(*coins.front()), skill_->reactionSeconds);
    return true;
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
