// Every gallery state at every size, checked for layout faults: a state added to
// tools/gallery/states.json is checked here with no more code.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "GalleryCamera.h"
#include "GalleryState.h"
#include "LayoutCheck.h"
#include "Picture.h"

namespace {

// Turns every pair of gallery state and screen size into one test, which shoots the state, runs
// the layout rules over the scene dump, the saved picture and the figures, and fails with the list
// of findings. The states file is loaded once by gallery(), paired up by cases() and handed to
// gtest as parameters. A state marked pending is skipped instead of failed while it still has an
// error or findings.
struct Case {
    GalleryState state;
    ScreenSize size;
};

// A file that does not load leaves an empty list, so no layout cases come from it.
const GalleryStateList& gallery() {
    static const GalleryStateList list = [] {
        std::string error;
        std::optional<GalleryStateList> loaded = GalleryStateList::load(ZD_SOURCE_DIR "/tools/gallery/states.json", error);
        if (!loaded) ADD_FAILURE() << error;
        return loaded.value_or(GalleryStateList{});
    }();
    return list;
}

// Test names and messages say the state and size, not the bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.state.name << " at " << c.size.text(); }

std::vector<Case> cases() {
    std::vector<Case> all;
    for (const GalleryState& state : gallery().states)
        for (const ScreenSize& size : gallery().sizes) all.push_back({state, size});
    return all;
}

// gtest wants letters, digits and underscores, so "battle-night" becomes "battle_night". Names
// must also stay unique: states "a-b" and "a.b" would clash at the same size.
std::string caseName(const testing::TestParamInfo<Case>& info) {
    std::string name = info.param.state.name + "_" + info.param.size.text();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class GalleryLayoutTest : public testing::TestWithParam<Case> {};

TEST_P(GalleryLayoutTest, ReadsRight) {
    const Case& c = GetParam();
    const std::string folder = ZD_BINARY_DIR "/test-output/gallery";
    std::filesystem::create_directories(folder);
    const std::string picture = folder + "/" + c.state.name + "-" + c.size.text() + ".png";
    GalleryShot shot = GalleryCamera(ZD_TEST_ASSET_DIR).shoot(c.state, c.size, picture);
    // Stands before the assertion, which would otherwise fail a pending state that cannot be shot
    // yet.
    if (!c.state.pending.empty() && !shot.error.empty()) GTEST_SKIP() << "pending (" << c.state.pending << "): " << shot.error;
    ASSERT_EQ(shot.error, "");
    std::vector<LayoutFinding> findings =
        LayoutCheck::fromAssetRoot(ZD_TEST_ASSET_DIR).check(shot.dump, Picture::load(picture), shot.figures);
    std::string report;
    for (const LayoutFinding& f : findings) report += "\n  " + describe(f);
    if (!c.state.pending.empty() && !findings.empty())
        GTEST_SKIP() << "pending (" << c.state.pending << "): " << findings.size() << " finding(s) in " << picture << ":" << report;
    EXPECT_TRUE(findings.empty()) << findings.size() << " finding(s) in " << picture << ":" << report;
}

INSTANTIATE_TEST_SUITE_P(Gallery, GalleryLayoutTest, testing::ValuesIn(cases()), caseName);

}  // namespace
