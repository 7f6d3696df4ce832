#include "battle/ZombieBarLayer.h"

#include <algorithm>

#include "actors/ZombieLayer.h"
#include "common/Common.h"
#include "common/CustomProgressTimer.h"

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
    entries_.push_back({eng::RefPtr<ZombieLayer>(zombie), holder.get()});
    follow();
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
    for (const Entry& e : entries_) {
        if (!e.zombie->getParent()) {
            giveBack(e);
            e.holder->removeFromParent();
            continue;
        }
        // The zombie's own place and scale: the bar keeps its place on the zombie.
        e.holder->setPosition(e.zombie->getPosition());
        e.holder->setScale(e.zombie->getScale());
        e.holder->setVisible(e.zombie->isVisible());
    }
    std::erase_if(entries_, [](const Entry& e) { return !e.zombie->getParent(); });
    keepBarsApart();
}

// Bars that would lie on each other (zombies of one kind at one spot, a tall and a short one
// passing) stack upwards, the later zombie's above, so every zombie shows a bar of its own.
void ZombieBarLayer::keepBarsApart() {
    std::vector<eng::Rect> placed;
    for (const Entry& e : entries_) {
        CustomProgressTimer* bar = e.zombie->healthBar;
        if (!bar || !bar->isVisible() || !e.holder->isVisible()) continue;
        eng::Rect box = Common::getBoundingBoxToNodeSpace(e.holder, bar, this);
        const float step = STACK_STEP * box.size.height;
        float lift = 0.f;
        for (auto hit = placed.begin(); hit != placed.end();) {
            if (!box.intersectsRect(*hit)) {
                ++hit;
                continue;
            }
            box.origin.y += step;
            lift += step;
            hit = placed.begin();
        }
        e.holder->setPositionY(e.holder->getPositionY() + lift);
        placed.push_back(box);
    }
}
