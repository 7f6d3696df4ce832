// The layout check's rules on small scene dumps made by hand: each case a screen that a
// player would call broken (or one that reads right) and the rules expected to speak.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "../engine/TempFolder.h"
#include "LayoutCheck.h"
#include "Picture.h"

namespace {

using json = nlohmann::json;

json node(const std::string& cls, std::vector<double> box, json extra = json::object(), json children = json::array()) {
    json n = {{"class", cls}, {"tag", -1}, {"z", 0}, {"box", box}, {"visible", true}, {"opacity", 255},
              {"image", ""}, {"text", ""}, {"children", children}};
    n.update(extra);
    return n;
}

// A one-line white label with its ink filling its box.
json label(const std::string& text, std::vector<double> box, json extra = json::object()) {
    json l = {{"text", text},
              {"label", {{"ink", box}, {"lines", 1}, {"paragraphs", 1}, {"oneLine", box[2]}, {"wordBroken", false},
                         {"color", {255, 255, 255}}}}};
    l.update(extra);
    return node("Label", box, l);
}

json button(std::vector<double> box) { return node("MenuItemImage", box, {{"enabled", true}}); }

json picture(const std::string& image, std::vector<double> box, json children = json::array()) {
    return node("Sprite", box, {{"image", image}}, children);
}

json screen(json children) {
    return {{"visible", {{"x", 0}, {"y", 0}, {"width", 400}, {"height", 300}}},
            {"root", node("Scene", {0, 0, 400, 300}, json::object(), children)}};
}

// Pictures the cases use: a button with a word painted in its middle, a pointer and a paging
// arrow that both point right, and a board that hides what is behind it.
const json ART = {
    {"buy.png", {{"size", {100, 40}}, {"texts", {{{"text", "BUY"}, {"box", {30, 5, 40, 30}}}}}}},
    {"arrow.png", {{"size", {40, 40}}, {"points", 0.0}, {"pointer", true}}},
    {"next.png", {{"size", {40, 40}}, {"points", 0.0}}},
    {"board.png", {{"size", {400, 300}}, {"opaque", true}}},
    {"glow.png", {{"size", {80, 40}}, {"seeThrough", true}}},
};

std::set<std::string> rules(const json& dump, const Picture& frame = Picture()) {
    std::set<std::string> out;
    for (const LayoutFinding& f : LayoutCheck(ART).check(dump, frame)) out.insert(f.rule);
    return out;
}

struct Case {
    const char* what;
    json dump;
    std::set<std::string> expected;
};

json wrapped(double oneLine, bool wordBroken) {
    return label("REALLY QUIT ?", {100, 100, 80, 50},
                 {{"label", {{"ink", {100, 100, 80, 50}}, {"lines", 2}, {"paragraphs", 1}, {"oneLine", oneLine},
                             {"wordBroken", wordBroken}, {"color", {255, 255, 255}}}}});
}

json aimed(double rotationDegrees) {
    double r = rotationDegrees * 3.14159265358979 / 180.0;
    return node("Sprite", {50, 130, 40, 40},
                {{"image", "arrow.png"}, {"notes", {{"aims", "coin"}}}, {"world", {std::cos(r), std::sin(r), -std::sin(r), std::cos(r)}}});
}

void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

class LayoutRules : public testing::TestWithParam<Case> {};

TEST_P(LayoutRules, NameWhatIsBroken) {
    EXPECT_EQ(rules(GetParam().dump), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutRules,
    testing::Values(
        Case{"two labels apart", screen({label("GOLD", {10, 10, 60, 20}), label("GEMS", {10, 40, 60, 20})}), {}},
        Case{"two labels on each other", screen({label("GOLD", {10, 10, 60, 20}), label("GEMS", {30, 12, 60, 20})}),
             {"text-overlap"}},
        Case{"a price over the word painted on its button",
             screen({picture("buy.png", {100, 100, 100, 40}, {label("10", {140, 105, 30, 30})})}), {"text-overlap"}},
        Case{"the last line of a paragraph over a painted word",
             screen({picture("buy.png", {100, 75, 100, 40}),
                     label("Restores 20% of commando health", {100, 100, 100, 80},
                           {{"label", {{"ink", {100, 100, 100, 80}}, {"lines", 4}, {"paragraphs", 1}, {"oneLine", 900},
                                       {"wordBroken", false}, {"color", {255, 255, 255}}}}})}),
             {"text-overlap"}},
        Case{"a price beside the painted word",
             screen({picture("buy.png", {100, 100, 100, 40}), label("10", {210, 105, 30, 30})}), {}},
        Case{"a label hidden under an opaque board is not seen",
             screen({label("GOLD", {10, 10, 60, 20}), picture("board.png", {0, 0, 400, 300}), label("GEMS", {30, 12, 60, 20})}),
             {}},
        Case{"a name running out of its card",
             screen({picture("card.png", {100, 100, 80, 60}, {label("TNT BOMB", {120, 120, 90, 20})})}), {"text-cut"}},
        Case{"a label off the screen's edge", screen({label("CONTINUE", {360, 10, 80, 20})}), {"text-cut"}},
        Case{"a label freed of its picture by its frame note",
             screen({picture("icon.png", {100, 100, 40, 40}, {label("JOHN", {90, 80, 60, 20}, {{"notes", {{"frame", "screen"}}}})})}),
             {}},
        Case{"a label cut by its scrolling view",
             screen({node("ScrollView", {0, 0, 200, 300}, {{"clips", true}}, {label("5000", {180, 10, 60, 20})})}), {"text-cut"}},
        Case{"a title wrapped though one line fits", screen({wrapped(150, false)}), {"text-wrap"}},
        Case{"a count split inside the number", screen({wrapped(500, true)}), {"text-wrap"}},
        Case{"a paragraph wrapped because it must", screen({wrapped(900, false)}), {}},
        Case{"two buttons sharing a strip", screen({button({10, 10, 100, 40}), button({90, 10, 100, 40})}), {"touch-overlap"}},
        Case{"two buttons side by side", screen({button({10, 10, 100, 40}), button({110, 10, 100, 40})}), {}},
        Case{"buttons under a layer that takes every touch",
             screen({button({10, 10, 100, 40}), node("TouchDisableLayer", {0, 0, 400, 300}), button({90, 10, 100, 40})}), {}},
        Case{"a pointer aimed at its target", screen({aimed(0), node("Sprite", {120, 130, 40, 40}, {{"name", "coin"}})}), {}},
        Case{"a pointer turned away from its target",
             screen({aimed(90), node("Sprite", {120, 130, 40, 40}, {{"name", "coin"}})}), {"pointer-miss"}},
        Case{"a pointer aimed right but standing far from its target, a bubble between",
             screen({aimed(0), node("Sprite", {250, 130, 40, 40}, {{"name", "coin"}})}), {"pointer-far"}},
        Case{"a picture drawn over a label's letters",
             screen({label("GOLD", {100, 100, 60, 20}), picture("badge.png", {95, 90, 60, 40})}), {"text-covered"}},
        Case{"a glow drawn over a label lets it show", screen({label("GOLD", {100, 100, 60, 20}), picture("glow.png", {90, 90, 80, 40})}),
             {}},
        Case{"a count beside its gem icon is not framed by the icon",
             screen({picture("icon.png", {100, 100, 30, 30}, {label("120", {135, 105, 40, 20})})}), {}},
        Case{"a pointer aimed at the near end of a wide target",
             screen({aimed(45), node("Sprite", {80, 170, 300, 30}, {{"name", "coin"}})}), {}},
        Case{"a pointer whose target is gone", screen({aimed(0)}), {"pointer-miss"}},
        Case{"a pointer that does not say what it aims at", screen({picture("arrow.png", {50, 130, 40, 40})}),
             {"pointer-miss"}},
        Case{"a paging arrow points but aims at nothing", screen({picture("next.png", {50, 130, 40, 40})}), {}}));

TEST(LayoutContrast, GreyTextOnGreyFailsAndWhiteOnDarkReads) {
    TempFolder dir;
    const std::string path = dir / "frame.png";
    ASSERT_TRUE(Picture::writeTestImage(path, 400, 300, Rgb{90, 90, 110}, Rgb{90, 90, 110}));
    const Picture frame = Picture::load(path);
    json grey = label("NIGHT", {100, 100, 100, 30});
    grey["label"]["color"] = {110, 110, 130};
    EXPECT_EQ(rules(screen({grey}), frame), std::set<std::string>{"contrast"});
    EXPECT_EQ(rules(screen({label("NIGHT", {100, 100, 100, 30})}), frame), std::set<std::string>{});
    // A dark outline round the letters makes them read on any ground.
    grey["label"]["stroke"] = {0, 0, 0, 2};
    grey["label"]["color"] = {255, 255, 255};
    EXPECT_EQ(rules(screen({grey}), frame), std::set<std::string>{});
}

// The screen's design area lies in the picture at one scale, centred between bars: what is
// under a label is read there, not at a scale taken from the width alone.
TEST(LayoutContrast, ReadsThePixelsWhereTheLetterboxPutsTheLabel) {
    TempFolder dir;
    const std::string path = dir / "wide.png";
    // Twice as wide as the screen's shape: bars of 200 pixels each side, the picture white
    // inside a dark border at its edges.
    ASSERT_TRUE(Picture::writeTestImage(path, 800, 300, Rgb{255, 255, 255}, Rgb{20, 20, 20}));
    const Picture frame = Picture::load(path);
    EXPECT_EQ(rules(screen({label("NIGHT", {150, 135, 100, 30})}), frame), std::set<std::string>{"contrast"});
}

// Letters under 12 pixels and buttons under 40 pixels across, on the picture: a half-size
// picture halves both.
TEST(LayoutSizes, SmallLettersAndSmallButtonsAreToldInPixels) {
    TempFolder dir;
    const std::string path = dir / "half.png";
    ASSERT_TRUE(Picture::writeTestImage(path, 200, 150, Rgb{20, 20, 20}, Rgb{20, 20, 20}));
    const Picture half = Picture::load(path);
    EXPECT_EQ(rules(screen({label("2", {10, 10, 20, 20})}), half), std::set<std::string>{"text-small"});
    EXPECT_EQ(rules(screen({button({10, 100, 60, 60})}), half), std::set<std::string>{"touch-small"});
    EXPECT_EQ(rules(screen({label("GOLD", {10, 10, 60, 30}), button({10, 100, 90, 90})}), half), std::set<std::string>{});
}

}  // namespace
