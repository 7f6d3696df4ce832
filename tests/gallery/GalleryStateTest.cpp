// A states file with a fault is refused with a message that names the state, never a crash,
// a stack overflow, a request for gigabytes or a picture written outside --out.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "../engine/TempFolder.h"
#include "GalleryState.h"

namespace {

// Feeds the states loader a table of faulty files, each written to a temporary folder, and expects
// no list, no exception and an error holding the row's expected words. A last test loads a good
// file and checks how defaults, the state's own values and repeated steps combine.
struct BadFile {
    const char* name;
    std::string content;
    const char* says;  // a part of the message
};

void PrintTo(const BadFile& c, std::ostream* out) { *out << c.name; }

// Puts the given state after a good one named "home", so messages must call it state 2, and a
// state named "home" again is a duplicate.
std::string withState(const std::string& state) {
    return R"({"sizes": ["1136x640"], "states": [{"name": "home", "scene": "home"}, )" + state + "]}";
}

// Expected texts are fragments, so the rest of a message may change freely. Rows built with
// withState() spoil one state; the others spoil the file's outer shape. The last row opens 100000
// lists inside each other, enough to exhaust the stack of a parser that recurses without a limit.
const BadFile BAD_FILES[] = {
    {"AListInsteadOfAnObject", R"([{"name": "home"}])", "must be an object"},
    {"StatesNotAList", R"({"states": {"name": "home"}})", "'states' must be a list"},
    {"AStateThatIsText", withState(R"("map")"), "state 2: must be an object"},
    {"ANameThatIsANumber", withState(R"({"name": 7})"), "state 2: 'name' must be text"},
    {"ASeedThatIsText", withState(R"({"name": "map", "seed": "five"})"), "state 2 'map': 'seed' must be a whole number"},
    {"ANegativeSeed", withState(R"({"name": "map", "seed": -1})"), "state 2 'map': 'seed' must be a whole number, 0 or more"},
    {"StepsThatAreText", withState(R"({"name": "map", "steps": "wait 1"})"), "state 2 'map': 'steps' must be a list"},
    {"AProfileThatIsAList", withState(R"({"name": "map", "profile": [1]})"), "state 2 'map': 'profile' must be an object"},
    {"DefaultsThatAreAList", R"({"defaults": [], "states": []})", "'defaults' must be an object"},
    {"AHugeRepeat", withState(R"({"name": "map", "steps": ["repeat 2000000000: wait 1"]})"), "state 2 'map': 'repeat 2000000000"},
    {"ANameThatLeavesTheFolder", withState(R"({"name": "../escaped"})"), "state 2 '../escaped': the name"},
    {"ANameWithAFolder", withState(R"({"name": "a/b"})"), "plain file name"},
    {"AHiddenName", withState(R"({"name": ".hidden"})"), "plain file name"},
    {"TheSameNameTwice", withState(R"({"name": "home"})"), "state 2: the name 'home' is taken"},
    {"DeepNesting", std::string(100000, '[') + std::string(100000, ']'), "nests lists and objects deeper"},
};

class GalleryBadStatesTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(GalleryBadStatesTest, IsRefusedWithAMessageNamingTheState) {
    TempFolder dir;
    const std::string path = dir.write("states.json", GetParam().content);
    std::string error;
    std::optional<GalleryStateList> list;
    // The list is declared outside the macro so that the checks below can still see it.
    ASSERT_NO_THROW(list = GalleryStateList::load(path, error));
    EXPECT_FALSE(list.has_value());
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
}

// The row's name becomes the test's name, so each must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, GalleryBadStatesTest, ::testing::ValuesIn(BAD_FILES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GalleryStatesTest, AGoodStateReadsWithItsDefaultsAndSteps) {
    TempFolder dir;
    // The name has a dash and a dot inside it, which a plain file name may have, unlike the
    // leading dot refused above.
    const std::string path = dir.write("states.json", R"({"sizes": ["1136x640", "1024x768"],
        "defaults": {"clock": 1700000500, "seed": 9, "profile": {"gold_score": 10}},
        "states": [{"name": "map-2.day", "scene": "map", "profile": {"gems_score": 3},
                    "steps": ["wait 1", "repeat 3: tap 10 20; wait 0.5"]}]})");
    std::string error;
    std::optional<GalleryStateList> list = GalleryStateList::load(path, error);
    ASSERT_TRUE(list) << error;
    ASSERT_EQ(list->states.size(), 1u);
    const GalleryState& s = list->states[0];
    // No title is given, so the name stands in for it.
    EXPECT_EQ(s.title, "map-2.day");
    EXPECT_EQ(s.clock, 1700000500);
    EXPECT_EQ(s.seed, 9u);
    // The profiles are merged key by key: gold_score comes from the defaults and gems_score from
    // the state, and neither pushes the other out.
    EXPECT_EQ(s.profile["gold_score"], 10);
    EXPECT_EQ(s.profile["gems_score"], 3);
    // Repeats are unrolled on loading: one wait, then 3 rounds of a tap and a wait, 1 + 3 * 2 = 7.
    // That is why a huge repeat count has to be refused.
    EXPECT_EQ(s.steps.size(), 7u);
    EXPECT_EQ(list->sizes.size(), 2u);
}

}  // namespace
