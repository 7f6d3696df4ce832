// The children of a node: their draw order (local z, then order of arrival) through any mix of
// adds, removals, moves and re-adds, and a visit that stays whole while drawing changes them.
#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "FrameFixture.h"
#include "eng/Node.h"
#include "eng/RenderBackend.h"
#include "eng/Renderer.h"

using namespace eng;

namespace {
using Log = std::vector<std::string>;

// A backend that draws nothing: these tests read what the visit calls, not pixels.
class NoBackend : public RenderBackend {
public:
    bool isReady() const override { return true; }
    void* createTexture(const Texture&) override { return nullptr; }
    void destroyTexture(void*) override {}
    void clear(Color4B) override {}
    int draw(const DrawList&) override { return 0; }
    void present() override {}
    void outputSize(int& width, int& height) override { width = height = 1; }
    bool readPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }
};

// Logs its name when drawn, then does what the test asks of it.
class Drawn : public Node {
public:
    static RefPtr<Drawn> create(const std::string& name, Log& log) {
        RefPtr<Drawn> n(new Drawn());
        n->setName(name);
        n->log_ = &log;
        return n;
    }
    std::function<void()> onDraw, onLeave;
    void draw(Renderer&, const AffineTransform&, float) override {
        log_->push_back(getName());
        if (onDraw) onDraw();
    }
    void onExit() override {
        Node::onExit();
        if (onLeave) onLeave();
    }

private:
    Log* log_ = nullptr;
};

std::vector<Node*> childrenOf(const Node& parent) {
    std::vector<Node*> out;
    for (const auto& c : parent.getChildren()) out.push_back(c.get());
    return out;
}

class NodeChildrenTest : public FrameFixture {
protected:
    Log log;
    Renderer renderer{std::make_unique<NoBackend>()};
    void visit(Node& node) { node.visit(renderer, AffineTransform{}, 1.f); }
    RefPtr<Drawn> drawn(const std::string& name) { return Drawn::create(name, log); }
};

// What the order must be: a plain list sorted by z, then by when each child last arrived.
struct ModelChild {
    RefPtr<Node> node;
    int z;
    unsigned arrival;
};
}  // namespace

TEST_F(NodeChildrenTest, OrderHoldsThroughAnyMixOfAddsRemovalsMovesAndReAdds) {
    RefPtr<Node> parent = Node::create();
    scene->addChild(parent);
    std::vector<ModelChild> model;
    std::vector<RefPtr<Node>> removed;
    unsigned arrivals = 0;
    std::mt19937 pick(27);
    auto below = [&pick](size_t n) { return static_cast<size_t>(pick() % n); };
    auto check = [&](int op) {
        std::vector<ModelChild> sorted = model;
        std::sort(sorted.begin(), sorted.end(), [](const ModelChild& l, const ModelChild& r) {
            return l.z != r.z ? l.z < r.z : l.arrival < r.arrival;
        });
        std::vector<Node*> expected;
        for (const auto& c : sorted) expected.push_back(c.node.get());
        ASSERT_EQ(childrenOf(*parent), expected) << "after operation " << op;
    };
    // Long enough, with removals in runs, for the list to be packed both on reading and on
    // adding; most adds share a z, as a battle's shots do.
    for (int op = 0; op < 3000; ++op) {
        const size_t roll = below(100);
        if (roll < 40 || model.empty()) {
            RefPtr<Node> child;
            if (!removed.empty() && roll % 4 == 0) {
                child = removed.back();
                removed.pop_back();
            } else {
                child = Node::create();
            }
            const int z = roll % 3 == 0 ? static_cast<int>(below(5)) - 2 : 1;
            parent->addChild(child, z);
            model.push_back({child, z, ++arrivals});
        } else if (roll < 80) {
            const size_t at = below(model.size());
            parent->removeChild(model[at].node.get(), roll % 2 == 0);
            EXPECT_EQ(model[at].node->getParent(), nullptr);
            removed.push_back(model[at].node);
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
        } else if (roll < 90) {
            ModelChild& c = model[below(model.size())];
            c.z = static_cast<int>(below(5)) - 2;
            c.arrival = ++arrivals;
            c.node->setLocalZOrder(c.z);
        } else if (roll < 95) {
            check(op);
        } else {
            visit(*parent);
        }
        ASSERT_EQ(parent->getChildrenCount(), model.size()) << "after operation " << op;
    }
    check(-1);
    for (const auto& c : model) EXPECT_EQ(c.node->getParent(), parent.get());
}

TEST_F(NodeChildrenTest, RemovingANodeThatIsNotAChildChangesNothing) {
    RefPtr<Node> a = Node::create(), b = Node::create();
    RefPtr<Node> child = Node::create(), stranger = Node::create();
    a->addChild(child);
    b->removeChild(child.get());
    a->removeChild(stranger.get());
    a->removeChild(nullptr);
    EXPECT_EQ(child->getParent(), a.get());
    EXPECT_EQ(childrenOf(*a), (std::vector<Node*>{child.get()}));
}

TEST_F(NodeChildrenTest, AReAddedChildComesLastAmongItsZAndOnlyOnce) {
    RefPtr<Node> parent = Node::create(), other = Node::create();
    scene->addChild(parent);
    RefPtr<Node> a = Node::create(), b = Node::create(), c = Node::create();
    parent->addChild(a, 1);
    parent->addChild(b, 1);
    parent->addChild(c, 2);
    parent->removeFromParentAndCleanup(false);
    parent->removeChild(a.get());
    parent->addChild(a, 1);
    EXPECT_EQ(childrenOf(*parent), (std::vector<Node*>{b.get(), a.get(), c.get()}));
    EXPECT_EQ(parent->getChildrenCount(), 3u);
    // Taken away without clean-up and given to another parent: only there, and removable there.
    parent->removeChild(a.get(), false);
    other->addChild(a);
    EXPECT_EQ(childrenOf(*parent), (std::vector<Node*>{b.get(), c.get()}));
    EXPECT_EQ(a->getParent(), other.get());
    other->removeChild(a.get());
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_EQ(a->getReferenceCount(), 1) << "the old parents hold nothing of it";
}

TEST_F(NodeChildrenTest, AVisitDrawsEachChildOnceInOrderWhileDrawingRemovesSome) {
    RefPtr<Drawn> parent = drawn("parent");
    std::vector<RefPtr<Drawn>> kids;
    for (int i = 0; i < 6; ++i) kids.push_back(drawn("k" + std::to_string(i)));
    // Added out of order, so the visit starts by sorting them: k0 k1 below the parent.
    for (int i : {4, 2, 0, 5, 3, 1}) parent->addChild(kids[static_cast<size_t>(i)], i / 2 - 1);
    kids[0]->onDraw = [&] { kids[0]->removeFromParent(); };                      // itself
    kids[2]->onDraw = [&] { parent->removeChild(kids[1].get()); };              // one drawn already
    kids[3]->onDraw = [&] { parent->removeChild(kids[4].get()); };              // the next one
    visit(*parent);
    EXPECT_EQ(log, (Log{"k0", "k1", "parent", "k2", "k3", "k5"}));
    EXPECT_EQ(childrenOf(*parent), (std::vector<Node*>{kids[2].get(), kids[3].get(), kids[5].get()}));
}

TEST_F(NodeChildrenTest, AVisitGoesOnAfterTheLastChildItDrewWhenDrawingReordersTheList) {
    RefPtr<Drawn> parent = drawn("parent");
    std::vector<RefPtr<Drawn>> kids;
    for (int i = 0; i < 5; ++i) {
        kids.push_back(drawn("k" + std::to_string(i)));
        parent->addChild(kids.back(), i < 2 ? -1 : 1);
    }
    // Drawing k2 removes k1 and k3 and asks for the children, which packs and sorts the list
    // under the visit; a child it adds behind k4 is drawn too, the two added in front are not.
    RefPtr<Drawn> late = drawn("late"), early = drawn("early"), earlier = drawn("earlier");
    kids[2]->onDraw = [&] {
        parent->removeChild(kids[1].get());
        parent->removeChild(kids[3].get());
        parent->addChild(late, 5);
        parent->addChild(earlier, -3);
        parent->addChild(early, -2);
        (void)parent->getChildren();
    };
    // The parent's own drawing reads the children too.
    parent->onDraw = [&] { (void)parent->getChildByName("k4"); };
    visit(*parent);
    EXPECT_EQ(log, (Log{"k0", "k1", "parent", "k2", "k4", "late"}));
    kids[2]->onDraw = nullptr;
    log.clear();
    visit(*parent);
    EXPECT_EQ(log, (Log{"earlier", "early", "k0", "parent", "k2", "k4", "late"}));
}

TEST_F(NodeChildrenTest, ASiblingRemovedAsAChildLeavesIsGoneAndTheRestStay) {
    RefPtr<Node> parent = Node::create();
    scene->addChild(parent);
    std::vector<RefPtr<Drawn>> kids;
    for (int i = 0; i < 4; ++i) {
        kids.push_back(drawn("k" + std::to_string(i)));
        parent->addChild(kids.back());
    }
    kids[1]->onLeave = [&] { parent->removeChild(kids[2].get()); };
    kids[1]->removeFromParent();
    EXPECT_EQ(childrenOf(*parent), (std::vector<Node*>{kids[0].get(), kids[3].get()}));
    EXPECT_EQ(kids[1]->getParent(), nullptr);
    EXPECT_EQ(kids[2]->getParent(), nullptr);
    EXPECT_FALSE(kids[2]->isRunning());
    visit(*parent);
    EXPECT_EQ(log, (Log{"k0", "k3"}));
}
