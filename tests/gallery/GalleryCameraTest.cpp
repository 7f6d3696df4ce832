// The camera isolates every figure on the field in the frame it shoots: each its own pixels
// (drawn alone), over what the same frame shows there with no figure at all.
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "GalleryCamera.h"
#include "GalleryState.h"
#include "LayoutCheck.h"

namespace {

TEST(GalleryCamera, IsolatesEveryFigureOnTheFieldOfANightBattle) {
    std::string error;
    std::optional<GalleryStateList> list = GalleryStateList::load(ZD_SOURCE_DIR "/tools/gallery/states.json", error);
    ASSERT_TRUE(list) << error;
    const GalleryState* night = nullptr;
    for (const GalleryState& s : list->states)
        if (s.name == "battle-night") night = &s;
    ASSERT_NE(night, nullptr);
    const std::string folder = ZD_BINARY_DIR "/test-output/gallery-camera";
    std::filesystem::create_directories(folder);
    GalleryShot shot = GalleryCamera(ZD_TEST_ASSET_DIR).shoot(*night, {800, 480}, folder + "/battle-night.png");
    ASSERT_EQ(shot.error, "");
    std::set<std::string> kinds;
    for (const FigurePixels& f : shot.figures) {
        kinds.insert(f.figure);
        ASSERT_EQ(f.own.size(), f.behind.size());
        EXPECT_GT(f.own.size(), 500u) << f.figure;
        // Every pixel taken is one the figure changes; none of the road alone.
        size_t same = 0;
        for (size_t i = 0; i < f.own.size(); ++i) same += near(f.own[i], f.behind[i], 16);
        EXPECT_EQ(same, 0u) << f.figure;
    }
    EXPECT_TRUE(kinds.count("hero"));
    EXPECT_TRUE(kinds.count("zombie_scorpion"));
    // Only the frame itself is written.
    EXPECT_TRUE(std::filesystem::exists(folder + "/battle-night.png"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    // The dump names the same figures, so the check can judge each where it is drawn.
    EXPECT_EQ(LayoutCheck::fromAssetRoot(ZD_TEST_ASSET_DIR).figureContrasts(shot.dump, shot.figures).size(),
              shot.figures.size());
}

}  // namespace
