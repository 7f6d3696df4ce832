/*
 * Wraps a picture in a transparent, centred box as a projectile and tracks those in flight in the
 * shared list Common::arrayOfWeapon. Each projectile remembers its slot there, so removal seldom
 * has to search. Removal leaves a null gap that compactFlightList() closes later, so code walking
 * the list must skip empty entries. land() ends a flight, taking the projectile off both the list
 * and its parent.
 */
#include "actors/WeaponLayer.h"

#include <algorithm>
#include <vector>

#include "common/Common.h"

eng::RefPtr<WeaponLayer> WeaponLayer::create(const std::string& image, int side, int weaponKind,
                                             int damage, int row) {
    return eng::makeInit<WeaponLayer>(image, side, weaponKind, damage, row);
}

bool WeaponLayer::init(const std::string& image, int sideValue, int kindValue, int damageValue,
                       int rowValue) {
    if (!initWithColor(eng::Color4B(0, 255, 0, 0))) return false;
    side = sideValue;
    weaponKind = kindValue;
    damage = damageValue;
    row = rowValue;
    attackType = 0;
    auto sprite = eng::Sprite::create(image);
    // A missing picture fails init, so callers of create() must be ready for null.
    if (!sprite) return false;
    const eng::Size size = sprite->getContentSize();
    setContentSize(size);
    // Positioned by its centre, so a rotation turns it in place.
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    sprite->setPosition(size.width / 2.f, size.height / 2.f);
    addChild(sprite.get());
    picture = sprite.get();
    return true;
}

namespace {
// Below this length closing a gap at once costs less than keeping it.
constexpr std::size_t SHORT_FLIGHT_LIST = 64;
// Gaps left in the list since it was last compacted (a reset list only makes this too high,
// which compacts once early).
std::size_t flightListGaps = 0;

// The shot's index in the list, or the list's size if it is not there.
std::size_t flightIndexOf(const std::vector<eng::RefPtr<eng::Node>>& list, const WeaponLayer* projectile,
                          std::size_t hint) {
    // The remembered slot is just a hint: it is checked first, and a stale one costs a full
    // search, not a wrong answer.
    if (hint < list.size() && list[hint].get() == projectile) return hint;
    const auto at = std::find_if(list.begin(), list.end(),
                                 [projectile](const eng::RefPtr<eng::Node>& node) { return node.get() == projectile; });
    return static_cast<std::size_t>(at - list.begin());
}
}  // namespace

void WeaponLayer::addToFlightList(WeaponLayer* projectile) {
    if (!projectile || !Common::arrayOfWeapon) return;
    // Taken before the push, when the size equals the index the shot is about to get.
    projectile->flightSlot_ = Common::arrayOfWeapon->size();
    Common::arrayOfWeapon->push_back(eng::RefPtr<eng::Node>(projectile));
}

void WeaponLayer::removeFromFlightList(WeaponLayer* projectile) {
    if (!projectile || !Common::arrayOfWeapon) return;
    auto& list = *Common::arrayOfWeapon;
    const std::size_t at = flightIndexOf(list, projectile, projectile->flightSlot_);
    if (at == list.size()) return;
    // Emptying the slot instead of erasing it keeps the other shots' slots valid.
    list[at].reset();
    ++flightListGaps;
    // Up to 64 entries a gap closes at once; a list of 100 waits until 50 gaps have gathered,
    // which spreads the cost of the pass.
    if (list.size() <= SHORT_FLIGHT_LIST || 2 * flightListGaps >= list.size()) compactFlightList();
}

bool WeaponLayer::isInFlightList(const WeaponLayer* projectile) {
    if (!projectile || !Common::arrayOfWeapon) return false;
    const auto& list = *Common::arrayOfWeapon;
    return flightIndexOf(list, projectile, projectile->flightSlot_) != list.size();
}

// Moves the survivors forward in their order: A, gap, B becomes A, B, with B's slot changed from 2
// to 1.
void WeaponLayer::compactFlightList() {
    flightListGaps = 0;
    if (!Common::arrayOfWeapon) return;
    auto& list = *Common::arrayOfWeapon;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) continue;
        if (kept != i) {
            // The slot is updated before the move, which empties list[i].
            if (auto* shot = dynamic_cast<WeaponLayer*>(list[i].get())) shot->flightSlot_ = kept;
            list[kept] = std::move(list[i]);
        }
        ++kept;
    }
    list.resize(kept);
}

void WeaponLayer::land(WeaponLayer* projectile) {
    if (!projectile) return;
    // The list and the parent may hold the last references, so this one keeps the projectile alive
    // until both have let go.
    eng::RefPtr<WeaponLayer> keepAlive(projectile);
    removeFromFlightList(projectile);
    projectile->removeFromParent();
}
