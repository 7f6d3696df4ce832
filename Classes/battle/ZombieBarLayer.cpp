#include "battle/ZombieBarLayer.h"

#include <algorithm>
#include <cmath>
#include <bit>
#include <cstdint>

#include "actors/ZombieLayer.h"
#include "common/Common.h"
#include "common/CustomProgressTimer.h"
#include "eng/Director.h"

eng::RefPtr<ZombieBarLayer> ZombieBarLayer::create() { return eng::makeInit<ZombieBarLayer>(); }

bool ZombieBarLayer::init() {
    if (!eng::Node::init()) return false;
    // After the zombies' walks (actions run before updates), before the frame is drawn.
    schedule([this](float) { follow(); }, "followZombies");
    return true;
}

void ZombieBarLayer::adopt(ZombieLayer* zombie) {
    if (!zombie || !zombie->healthBar) return;
    eng::RefPtr<eng::Node> bar(zombie->healthBar);
    bar->removeFromParentAndCleanup(false);
    eng::RefPtr<eng::Node> holder = eng::Node::create();
    holder->addChild(bar);
    addChild(holder);
    entries_.push_back({eng::RefPtr<ZombieLayer>(zombie), holder});
    standBy(entries_.back());
}

ZombieBarLayer::~ZombieBarLayer() {
    for (const Entry& e : entries_) giveBack(e);
}

void ZombieBarLayer::giveBack(const Entry& e) {
    if (!e.zombie->healthBar) return;
    eng::RefPtr<eng::Node> bar(e.zombie->healthBar);
    bar->removeFromParentAndCleanup(false);
    e.zombie->addChild(bar, 2);
}

void ZombieBarLayer::follow() {
    // A zombie off the field takes its bar back, and its holder goes.
    std::erase_if(entries_, [](const Entry& e) {
        if (e.zombie->getParent()) return false;
        giveBack(e);
        e.holder->removeFromParent();
        return true;
    });
    for (const Entry& e : entries_) standBy(e);
    keepBarsApart();
}

// The zombie's own place and scale: the bar keeps its place on the zombie.
void ZombieBarLayer::standBy(const Entry& e) {
    e.holder->setPosition(e.zombie->getPosition());
    e.holder->setScale(e.zombie->getScale());
    e.holder->setVisible(e.zombie->isVisible());
}

// Bars that would lie on each other (zombies of one kind at one spot, a tall and a short one
// passing) stack upwards, the later zombie's above, so every zombie shows a bar of its own.
// A crowd of hundreds at the hero is a frame's work: the bars are sorted by their left edge once,
// each bar is tried only against the bars placed beside it, and its place found from the steps
// they rule out rather than step by step. A bar lifted wholly above the screen is out of sight
// and keeps no room for the bars after it, so the bars near any one bar stay a screen's height
// at most.
void ZombieBarLayer::keepBarsApart() {
    boxes_.clear();
    widest_ = 0.f;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        CustomProgressTimer* bar = e.zombie->healthBar;
        if (!bar || !bar->isVisible() || !e.holder->isVisible()) continue;
        boxes_.emplace_back(Common::getBoundingBoxToNodeSpace(e.holder.get(), bar, this), i);
        widest_ = std::max(widest_, boxes_.back().first.size.width);
    }
    sortByLeftEdge();
    slots_.clear();
    slotOf_.resize(boxes_.size());
    for (std::size_t s = 0; s < byLeft_.size(); ++s) {
        const eng::Rect& box = boxes_[byLeft_[s].second].first;
        slots_.push_back({box.getMinX(), box.getMaxX(), box.getMinY(), box.getMaxY()});
        slotOf_[byLeft_[s].second] = s;
        entries_[boxes_[byLeft_[s].second].second].lastSlot = s;
    }
    lastSlotCount_ = slots_.size();
    placedBits_.assign((slots_.size() + 63) / 64, 0);
    const eng::Director& director = eng::Director::getInstance();
    const float screenTop =
        convertToNodeSpace(eng::Vec2(0.f, director.getVisibleOrigin().y + director.getVisibleSize().height)).y;
    for (std::size_t b = 0; b < boxes_.size(); ++b) {
        auto [box, entry] = boxes_[b];
        const float step = STACK_STEP * box.size.height;
        if (step > 0.f) {
            const float lift = step * static_cast<float>(lowestFreeStep(box, step));
            const Entry& e = entries_[entry];
            e.holder->setPositionY(e.holder->getPositionY() + lift);
            box.origin.y += lift;
        }
        if (box.getMinY() > screenTop) continue;
        const std::size_t s = slotOf_[b];
        slots_[s] = {box.getMinX(), box.getMaxX(), box.getMinY(), box.getMaxY()};
        placedBits_[s / 64] |= std::uint64_t{1} << (s % 64);
    }
}

// The bars by left edge, those with one left edge in the zombies' order so a frame repeats
// exactly. Zombies walk at much the same pace, so the bars come in last frame's order first,
// new ones after, and an insertion sort has little to move; one that would move much gives way
// to a full sort.
void ZombieBarLayer::sortByLeftEdge() {
    constexpr std::uint32_t NONE = ~std::uint32_t{0};
    lastOrder_.assign(lastSlotCount_, NONE);
    byLeft_.clear();
    std::size_t fresh = 0;
    for (std::size_t b = 0; b < boxes_.size(); ++b) {
        const std::size_t last = entries_[boxes_[b].second].lastSlot;
        if (last < lastOrder_.size() && lastOrder_[last] == NONE) lastOrder_[last] = static_cast<std::uint32_t>(b);
        else ++fresh;
    }
    for (std::uint32_t b : lastOrder_)
        if (b != NONE) byLeft_.emplace_back(boxes_[b].first.getMinX(), b);
    for (std::size_t b = 0; b < boxes_.size() && fresh > 0; ++b) {
        const std::size_t last = entries_[boxes_[b].second].lastSlot;
        if (last < lastOrder_.size() && lastOrder_[last] == b) continue;
        byLeft_.emplace_back(boxes_[b].first.getMinX(), static_cast<std::uint32_t>(b));
    }
    std::size_t budget = 8 * byLeft_.size() + 64;
    for (std::size_t i = 1; i < byLeft_.size(); ++i) {
        const auto item = byLeft_[i];
        std::size_t j = i;
        for (; j > 0 && item < byLeft_[j - 1] && budget > 0; --j, --budget) byLeft_[j] = byLeft_[j - 1];
        byLeft_[j] = item;
        if (budget == 0) {
            std::sort(byLeft_.begin(), byLeft_.end());
            return;
        }
    }
}

// Boxes touch when their edges meet (as Rect::intersectsRect has it). Lifted k steps, the box
// meets a placed bar beside it for every k from the first at which its top reaches the bar's
// foot to the last at which its foot is still under the bar's top.
long long ZombieBarLayer::lowestFreeStep(const eng::Rect& box, float step) {
    blocked_.clear();
    const auto first = std::lower_bound(slots_.begin(), slots_.end(), box.getMinX() - widest_,
                                        [](const Slot& p, float x) { return p.minX < x; });
    const float minX = box.getMinX(), maxX = box.getMaxX(), minY = box.getMinY(), maxY = box.getMaxY();
    // Most bars beside a crowd's are not placed (not yet, or stacked over the screen's top): the
    // placed ones are found 64 slots at a time.
    const std::size_t n = slots_.size();
    std::size_t i = static_cast<std::size_t>(first - slots_.begin());
    while (i < n) {
        const std::uint64_t word = placedBits_[i / 64] & (~std::uint64_t{0} << (i % 64));
        if (!word) {
            i = (i / 64 + 1) * 64;
            continue;
        }
        i = i / 64 * 64 + static_cast<std::size_t>(std::countr_zero(word));
        const Slot& p = slots_[i++];
        if (p.minX > maxX) break;
        // Lifts only go up: a bar wholly below this one never rules out a step.
        if (p.maxY < minY || p.maxX < minX) continue;
        const auto lo = static_cast<long long>(std::ceil((p.minY - maxY) / step));
        const auto hi = static_cast<long long>(std::floor((p.maxY - minY) / step));
        if (hi >= 0 && lo <= hi) blocked_.emplace_back(std::max(lo, 0LL), hi);
    }
    std::sort(blocked_.begin(), blocked_.end());
    long long k = 0;
    for (const auto& [lo, hi] : blocked_) {
        if (lo > k) break;
        k = std::max(k, hi + 1);
    }
    return k;
}
