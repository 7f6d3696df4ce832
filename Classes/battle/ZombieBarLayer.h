#pragma once
// The zombies' health bars, drawn over every figure on the field. Where zombies crowd (at the
// hero above all) a figure in front would otherwise hide the bars of those behind it; here each
// bar still goes with its zombie, shown while the zombie shows, and goes back into the zombie
// when the zombie leaves the field.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "eng/Node.h"

class ZombieLayer;

class ZombieBarLayer : public eng::Node {
public:
    static eng::RefPtr<ZombieBarLayer> create();
    bool init() override;
    // The zombies outlive this layer in the battle's lists: each gets its bar back.
    ~ZombieBarLayer() override;

    // Takes the zombie's bar out of the zombie (now on the field) into this layer, standing by
    // the zombie; the bars are kept apart once a frame, by follow().
    void adopt(ZombieLayer* zombie);
    // Places every bar by its zombie; drops the bars of zombies no longer on the field.
    void follow();

    // How far a bar that would lie on another goes up, in bar heights.
    static constexpr float STACK_STEP = 1.25f;

private:
    struct Entry;
    // The bar goes back into its zombie, which owns it again (a zombie off the field).
    static void giveBack(const Entry& e);
    static void standBy(const Entry& e);
    void keepBarsApart();
    void sortByLeftEdge();
    // A bar to lay out this frame, by its box's edges (lifted, once placed).
    struct Slot {
        float minX, maxX, minY, maxY;
    };
    // The fewest steps up that take the box clear of every bar placed so far.
    long long lowestFreeStep(const eng::Rect& box, float step);
    struct Entry {
        eng::RefPtr<ZombieLayer> zombie;
        eng::RefPtr<eng::Node> holder;  // a child of this layer, standing where the zombie stands
        std::size_t lastSlot = ~std::size_t{0};  // the bar's place by left edge last frame
    };
    std::vector<Entry> entries_;
    // Kept between frames so a frame allocates nothing: this frame's bars, and the same by left
    // edge (a bar's lift changes only its height, so the order holds for the whole frame), the
    // widest bar, and the steps each placed bar near the one being placed rules out.
    std::vector<std::pair<eng::Rect, std::size_t>> boxes_;  // each bar's box and entry, as the entries go
    std::vector<std::pair<float, std::uint32_t>> byLeft_;   // left edges and boxes, sorted
    std::vector<Slot> slots_;                               // the bars by left edge
    std::vector<std::size_t> slotOf_;                       // each box's slot
    std::vector<std::uint64_t> placedBits_;                 // a bit a slot: the bar is placed
    std::vector<std::uint32_t> lastOrder_;                  // the boxes in last frame's slots
    std::size_t lastSlotCount_ = 0;
    float widest_ = 0.f;
    std::vector<std::pair<long long, long long>> blocked_;
};
