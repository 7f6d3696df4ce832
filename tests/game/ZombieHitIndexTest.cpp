// The projectile pass's broad phase must never lose a zombie a shot touches: whatever the
// crowd, the candidates for a box are every box that overlaps it (edges touching count), in
// ascending order, each once.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle/ZombieHitIndex.h"

namespace {

// A small generator of its own: the boxes are the test's data, not the game's randomness.
struct Lcg {
    std::uint32_t state;
    float next(float lo, float hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

struct IndexCase {
    const char* name;
    int boxes;
    float fieldW, fieldH, boxW, boxH, cell;
};

class ZombieHitIndexTest : public ::testing::TestWithParam<IndexCase> {};

TEST_P(ZombieHitIndexTest, CandidatesAreExactlyTheOverlappingBoxes) {
    const IndexCase& c = GetParam();
    Lcg random{7};
    std::vector<eng::Rect> boxes;
    for (int i = 0; i < c.boxes; ++i)
        boxes.emplace_back(random.next(0.f, c.fieldW), random.next(0.f, c.fieldH), random.next(1.f, c.boxW),
                           random.next(1.f, c.boxH));
    ZombieHitIndex index;
    index.build(boxes, c.cell);
    std::vector<size_t> found;
    for (int shot = 0; shot < 300; ++shot) {
        const eng::Rect box(random.next(-50.f, c.fieldW + 50.f), random.next(-50.f, c.fieldH + 50.f),
                            random.next(0.f, 40.f), random.next(0.f, 12.f));
        std::vector<size_t> expected;
        for (size_t i = 0; i < boxes.size(); ++i)
            if (box.intersectsRect(boxes[i])) expected.push_back(i);
        index.candidates(box, found);
        // The broad phase may give more than the overlapping boxes, never fewer.
        std::vector<size_t> overlapping;
        for (size_t i : found)
            if (box.intersectsRect(boxes[i])) overlapping.push_back(i);
        EXPECT_EQ(overlapping, expected) << "shot " << shot;
        EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
        EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end()) << "each once";
    }
    // A shot touching a box only at its edge still meets it.
    const eng::Rect& first = boxes.front();
    index.candidates(eng::Rect(first.getMaxX(), first.getMaxY(), 5.f, 5.f), found);
    EXPECT_NE(std::find(found.begin(), found.end(), 0u), found.end());
}

const IndexCase CASES[] = {
    {"ACrowdOnTheField", 1000, 1136.f, 400.f, 90.f, 140.f, 60.f},
    {"AFewZombies", 3, 1136.f, 400.f, 90.f, 140.f, 60.f},
    {"OneZombie", 1, 1136.f, 400.f, 90.f, 140.f, 60.f},
    {"AllOnOneSpot", 200, 1.f, 1.f, 90.f, 140.f, 60.f},
    {"CellsSmallerThanAPixel", 100, 1136.f, 400.f, 90.f, 140.f, 0.1f},
};
INSTANTIATE_TEST_SUITE_P(Crowds, ZombieHitIndexTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<IndexCase>& info) { return std::string(info.param.name); });

TEST(ZombieHitIndexEmpty, NoZombiesNoCandidates) {
    ZombieHitIndex index;
    index.build({}, 60.f);
    std::vector<size_t> found{3};
    index.candidates(eng::Rect(0.f, 0.f, 10.f, 10.f), found);
    EXPECT_TRUE(found.empty());
}

}  // namespace
