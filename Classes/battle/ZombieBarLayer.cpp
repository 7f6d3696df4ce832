#include "battle/ZombieBarLayer.h"

#include <algorithm>
#include <cmath>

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

int ZombieBarLayer::Grid::column(float x) const {
    const float at = std::floor((x - x0) / cellW);
    if (!(at > 0.f)) return 0;
    return at >= static_cast<float>(columns) ? columns - 1 : static_cast<int>(at);
}

int ZombieBarLayer::Grid::row(float y) const {
    const float at = std::floor((y - y0) / cellH);
    if (!(at > 0.f)) return 0;
    return at >= static_cast<float>(rows) ? rows - 1 : static_cast<int>(at);
}

// Bars that would lie on each other (zombies of one kind at one spot, a tall and a short one
// passing) stack upwards, the later zombie's above, so every zombie shows a bar of its own.
// A crowd of hundreds at the hero is a frame's work: each bar is tried only against the bars
// in the grid cells around and above it, and its place found from the steps they rule out
// rather than step by step. A bar lifted wholly above the screen is out of sight and keeps no
// room for the bars after it, so a column of the grid holds a screen's height of bars at most.
void ZombieBarLayer::keepBarsApart() {
    boxes_.clear();
    const eng::Director& director = eng::Director::getInstance();
    const float screenTop =
        convertToNodeSpace(eng::Vec2(0.f, director.getVisibleOrigin().y + director.getVisibleSize().height)).y;
    float x0 = 0.f, x1 = 0.f, y0 = 0.f, widest = 0.f, step = 0.f;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        CustomProgressTimer* bar = e.zombie->healthBar;
        if (!bar || !bar->isVisible() || !e.holder->isVisible()) continue;
        const eng::Rect box = Common::getBoundingBoxToNodeSpace(e.holder.get(), bar, this);
        if (boxes_.empty()) x0 = box.getMinX(), x1 = box.getMaxX(), y0 = box.getMinY();
        x0 = std::min(x0, box.getMinX());
        x1 = std::max(x1, box.getMaxX());
        y0 = std::min(y0, box.getMinY());
        widest = std::max(widest, box.size.width);
        step = std::max(step, STACK_STEP * box.size.height);
        boxes_.emplace_back(i, box);
    }
    if (boxes_.empty()) return;
    // A cell is as wide as the widest bar and a step high, so a bar covers two columns and two
    // rows at most; the grid keeps to a few thousand cells whatever the crowd.
    constexpr int MAX_COLUMNS = 128, MAX_ROWS = 64;
    grid_.x0 = x0;
    grid_.y0 = y0;
    grid_.columns = std::clamp(static_cast<int>((x1 - x0) / std::max(widest, 1.f)) + 1, 1, MAX_COLUMNS);
    grid_.rows = std::clamp(static_cast<int>((std::max(screenTop, y0) - y0) / std::max(step, 1.f)) + 1, 1, MAX_ROWS);
    grid_.cellW = std::max((x1 - x0) / static_cast<float>(grid_.columns), std::max(widest, 1.f));
    grid_.cellH = std::max((std::max(screenTop, y0) - y0) / static_cast<float>(grid_.rows), std::max(step, 1.f));
    grid_.cells.resize(static_cast<size_t>(grid_.columns * grid_.rows));
    for (auto& cell : grid_.cells) cell.clear();
    for (auto& [index, box] : boxes_) {
        const Entry& e = entries_[index];
        const float barStep = STACK_STEP * box.size.height;
        if (barStep > 0.f) {
            const float lift = barStep * static_cast<float>(lowestFreeStep(box, barStep));
            e.holder->setPositionY(e.holder->getPositionY() + lift);
            box.origin.y += lift;
        }
        if (box.getMinY() <= screenTop) place(box);
    }
}

// Boxes touch when their edges meet (as Rect::intersectsRect has it). Lifted k steps, the box
// meets a placed bar beside it for every k from the first at which its top reaches the bar's
// foot to the last at which its foot is still under the bar's top. The rows of the grid are
// taken from the box's own upwards, and the search stops at the first row that lies wholly
// above the box at the lowest free step found so far: no bar from there up can touch it.
long long ZombieBarLayer::lowestFreeStep(const eng::Rect& box, float step) {
    blocked_.clear();
    const int c0 = grid_.column(box.getMinX()), c1 = grid_.column(box.getMaxX());
    long long k = 0;
    for (int r = grid_.row(box.getMinY()); r < grid_.rows; ++r) {
        const float rowFoot = grid_.y0 + grid_.cellH * static_cast<float>(r);
        if (r > grid_.row(box.getMinY()) && box.getMaxY() + step * static_cast<float>(k) < rowFoot &&
            r != grid_.rows - 1)
            break;
        for (int c = c0; c <= c1; ++c)
            for (const eng::Rect& p : grid_.cells[static_cast<size_t>(r * grid_.columns + c)]) {
                if (p.getMaxX() < box.getMinX() || p.getMinX() > box.getMaxX()) continue;
                const auto lo = static_cast<long long>(std::ceil((p.getMinY() - box.getMaxY()) / step));
                const auto hi = static_cast<long long>(std::floor((p.getMaxY() - box.getMinY()) / step));
                if (hi >= 0 && lo <= hi) blocked_.emplace_back(std::max(lo, 0LL), hi);
            }
        std::sort(blocked_.begin(), blocked_.end());
        k = 0;
        for (const auto& [lo, hi] : blocked_) {
            if (lo > k) break;
            k = std::max(k, hi + 1);
        }
    }
    return k;
}

void ZombieBarLayer::place(const eng::Rect& box) {
    const int c0 = grid_.column(box.getMinX()), c1 = grid_.column(box.getMaxX());
    const int r0 = grid_.row(box.getMinY()), r1 = grid_.row(box.getMaxY());
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) grid_.cells[static_cast<size_t>(r * grid_.columns + c)].push_back(box);
}
