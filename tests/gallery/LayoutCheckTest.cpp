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

// Feeds LayoutCheck scene dumps built by hand, so its rules are tested without running a game.
// node() supplies the fields every node carries, the helpers after it shape labels, buttons and
// pictures, and screen() hangs them under a 400 by 300 scene. rules() then reduces the findings to
// the set of rule names, which each case compares with the exact set it expects; an empty set
// means the check must stay silent. Boxes are x, y, width, height, and whatever is passed as extra
// replaces the default of the same key.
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
    // update() replaces whole top-level keys, so a caller that passes its own "label" has to give
    // the ink, lines, colour and the rest again.
    l.update(extra);
    return node("Label", box, l);
}

// A button from x 10 to 110 shares 20 units with one that starts at 90 and is reported; one that
// starts at 110 only touches its edge and is not.
json button(std::vector<double> box) { return node("MenuItemImage", box, {{"enabled", true}}); }

// Texts listed in ART are relative to the picture: buy.png placed at (100, 100) has its word from
// (130, 105) to (170, 135). A label from x 140 to 170 lies on that word, while one starting at 210
// is clear of it.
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
    {"patch.png", {{"size", {120, 50}}, {"opaque", true}}},
    {"badge.png", {{"size", {40, 40}}}},
    {"glow.png", {{"size", {80, 40}}, {"seeThrough", true}}},
};

// Without a frame the check gets an empty picture, which is enough for the rules that read only
// the dump; the contrast test passes a real one.
std::set<std::string> rules(const json& dump, const Picture& frame = Picture()) {
    std::set<std::string> out;
    for (const LayoutFinding& f : LayoutCheck(ART).check(dump, frame)) out.insert(f.rule);
    return out;
}

// The dump goes in and exactly these rules must come out; what describes the screen in failure
// messages.
struct Case {
    const char* what;
    json dump;
    std::set<std::string> expected;
};

// oneLine is the width the text would need unwrapped. On a screen 400 wide, 150 would have fitted,
// so the wrap is a fault, while 900 could not and the wrap is accepted. With wordBroken set, the
// split word is a fault even though 500 does not fit either.
json wrapped(double oneLine, bool wordBroken) {
    return label("REALLY QUIT ?", {100, 100, 80, 50},
                 {{"label", {{"ink", {100, 100, 80, 50}}, {"lines", 2}, {"paragraphs", 1}, {"oneLine", oneLine},
                             {"wordBroken", wordBroken}, {"color", {255, 255, 255}}}}});
}

json aimed(double rotationDegrees, const std::string& image = "arrow.png") {
    double r = rotationDegrees * 3.14159265358979 / 180.0;
    return node("Sprite", {50, 130, 40, 40},
                {{"image", image}, {"notes", {{"aims", "coin"}}}, {"world", {std::cos(r), std::sin(r), -std::sin(r), std::cos(r)}}});
}

// Two labels over each other, for the cases that hide them or not.
json clash() { return json::array({label("GOLD", {10, 10, 60, 20}), label("GEMS", {30, 12, 60, 20})}); }
json withClash(json before, json after) {
    json all = before;
    for (const auto& l : clash()) all.push_back(l);
    for (const auto& a : after) all.push_back(a);
    return screen(all);
}
json coin(std::vector<double> box) {
    return node("MenuItem", box, {{"enabled", true}, {"notes", {{"touchGroup", "coins"}}}});
}

// GoogleTest picks this up for failure messages, which then show the description and not the whole
// dump.
void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

class LayoutRules : public testing::TestWithParam<Case> {};

TEST_P(LayoutRules, NameWhatIsBroken) {
    // Sets are compared for equality, so a rule that speaks without cause fails the case just as a
    // silent one does.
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
        // The edges: one line exactly as wide as the room fits; a point wider does not.
        Case{"a title wrapped though one line fills the screen exactly", screen({wrapped(400, false)}), {"text-wrap"}},
        Case{"a title a point too wide for one line", screen({wrapped(401, false)}), {}},
        Case{"a label a hair past the screen's edge", screen({label("CONTINUE", {320.5, 10, 80, 20})}), {}},
        Case{"a label two points past the screen's edge", screen({label("CONTINUE", {322, 10, 80, 20})}), {"text-cut"}},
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
        Case{"a paging arrow points but aims at nothing", screen({picture("next.png", {50, 130, 40, 40})}), {}},
        // Pictures that hide text: only an opaque one, drawn later, fully at opacity, over all of it.
        Case{"an opaque patch drawn over both labels hides them", withClash({}, {picture("patch.png", {0, 0, 120, 50})}), {}},
        // A picture over letters hides none of the clash, and is itself a picture over a label.
        Case{"an opaque patch over half a label leaves it seen", withClash({}, {picture("patch.png", {0, 0, 40, 50})}),
             {"text-overlap", "text-covered"}},
        Case{"a see-through picture over the labels hides nothing", withClash({}, {picture("badge.png", {0, 0, 120, 50})}),
             {"text-overlap", "text-covered"}},
        Case{"an opaque patch faded to half hides nothing",
             withClash({}, {node("Sprite", {0, 0, 120, 50}, {{"image", "patch.png"}, {"opacity", 128}})}),
             {"text-overlap", "text-covered"}},
        Case{"an opaque patch drawn before the labels is under them",
             withClash({picture("patch.png", {0, 0, 120, 50})}, {}), {"text-overlap"}},
        Case{"a filled colour layer over the labels hides them",
             withClash({}, {node("ColorLayer", {0, 0, 120, 50}, {{"fill", {0, 0, 0}}})}), {}},
        // Pointers at the limit of their aim.
        // Far enough for the angle to decide whether the line meets the target (and so far
        // that the pointer is also too far from it).
        Case{"a pointer 19 degrees off still points", screen({aimed(19), node("Sprite", {250, 130, 40, 40}, {{"name", "coin"}})}),
             {"pointer-far"}},
        Case{"a pointer 21 degrees off misses", screen({aimed(21), node("Sprite", {250, 130, 40, 40}, {{"name", "coin"}})}),
             {"pointer-miss", "pointer-far"}},
        Case{"a pointer whose picture records no direction",
             screen({aimed(0, "badge.png"), node("Sprite", {250, 130, 40, 40}, {{"name", "coin"}})}), {"pointer-miss"}},
        // Touch areas that may meet: coins of one group, a button that takes no touch.
        Case{"coins lying on each other", screen({coin({10, 10, 100, 40}), coin({90, 10, 100, 40})}), {}},
        Case{"a disabled button under another",
             screen({button({10, 10, 100, 40}), node("MenuItemImage", {90, 10, 100, 40}, {{"enabled", false}})}), {}},
        // Frames named by notes.
        Case{"a label running out of the card its note names",
             screen({node("Sprite", {100, 100, 80, 60}, {{"name", "card"}}),
                     label("TNT BOMB", {120, 120, 90, 20}, {{"notes", {{"frame", "card"}}}})}),
             {"text-cut"}},
        Case{"a label inside the card its note names",
             screen({node("Sprite", {100, 100, 80, 60}, {{"name", "card"}}),
                     label("TNT", {120, 120, 40, 20}, {{"notes", {{"frame", "card"}}}})}),
             {}}));

// A screen of one grey, and a grey label that does not read on it.
class LayoutContrast : public testing::Test {
protected:
    void SetUp() override {
        const std::string path = dir / "frame.png";
        ASSERT_TRUE(Picture::writeTestImage(path, 400, 300, Rgb{90, 90, 110}, Rgb{90, 90, 110}));
        frame = Picture::load(path);
        grey["label"]["color"] = {110, 110, 130};
    }
    TempFolder dir;
    Picture frame;
    json grey = label("NIGHT", {100, 100, 100, 30});
};

TEST_F(LayoutContrast, GreyTextOnGreyFailsAndWhiteOnDarkReads) {
    EXPECT_EQ(rules(screen({grey}), frame), std::set<std::string>{"contrast"});
    EXPECT_EQ(rules(screen({label("NIGHT", {100, 100, 100, 30})}), frame), std::set<std::string>{});
    // A dark outline round the letters makes them read on any ground.
    grey["label"]["stroke"] = {0, 0, 0, 2};
    grey["label"]["color"] = {255, 255, 255};
    EXPECT_EQ(rules(screen({grey}), frame), std::set<std::string>{});
}

// Grey on grey is not for reading while it fades or while a dimming cover lies over it.
TEST_F(LayoutContrast, FadingTextAndTextUnderACoverAreNotJudged) {
    json fading = grey;
    fading["opacity"] = 100;
    EXPECT_EQ(rules(screen({fading}), frame), std::set<std::string>{});
    json dim = node("ColorLayer", {0, 0, 400, 300}, {{"fill", {0, 0, 0}}, {"opacity", 150}});
    EXPECT_EQ(rules(screen({grey, dim}), frame), std::set<std::string>{});
    EXPECT_EQ(rules(screen({dim, grey}), frame), std::set<std::string>{"contrast"});
}

// The screen's design area lies in the picture at one scale, centred between bars: what is
// under a label is read there, not at a scale taken from the width alone.
TEST(LayoutLetterboxContrast, ReadsThePixelsWhereTheLetterboxPutsTheLabel) {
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

// --- figures on the field by night ---------------------------------------------------------

// A figure the camera isolated: `count` pixels, `bright` of them (eyes, a rim) in light, the
// rest its body colour, over a road of one colour.
FigurePixels figurePixels(Rgb body, Rgb road, size_t count = 400, size_t bright = 0) {
    FigurePixels f;
    f.sample = "0";
    f.figure = "zombie_test";
    for (size_t i = 0; i < count; ++i) {
        f.own.push_back(i < bright ? Rgb{250, 250, 250} : body);
        f.behind.push_back(road);
    }
    return f;
}

json field(bool night, json after = json::array()) {
    json figure = node("SkeletonAnimation", {200, 100, 0, 0}, {{"notes", {{"figure", "zombie_test"}, {"sample", "0"}}}});
    json children = json::array();
    json ground = picture("road.png", {0, 0, 400, 300});
    if (night) ground["children"] = json::array({node("Sprite", {0, 0, 400, 300}, {{"notes", {{"lighting", "night"}}}})});
    children.push_back(ground);
    children.push_back(node("ZombieLayer", {180, 100, 40, 80}, json::object(), json::array({figure})));
    for (const json& a : after) children.push_back(a);
    return screen(children);
}

struct FigureCase {
    const char* what;
    json dump;
    FigurePixels figure;
    bool found;
};

void PrintTo(const FigureCase& c, std::ostream* out) { *out << c.what; }

class FigureContrastRule : public testing::TestWithParam<FigureCase> {};

TEST_P(FigureContrastRule, ToldOnlyWhereAPlayerMustPickTheFigureOutByNight) {
    const FigureCase& c = GetParam();
    std::set<std::string> found;
    for (const LayoutFinding& f : LayoutCheck(ART).check(c.dump, Picture(), {c.figure})) found.insert(f.rule);
    EXPECT_EQ(found.count("figure-contrast") == 1, c.found);
}

const Rgb NIGHT_ROAD{18, 20, 34}, DARK_COAT{55, 60, 50}, MOONLIT_COAT{150, 160, 150};

INSTANTIATE_TEST_SUITE_P(
    Cases, FigureContrastRule,
    testing::Values(FigureCase{"a dark coat on the night road", field(true), figurePixels(DARK_COAT, NIGHT_ROAD), true},
                    FigureCase{"a moonlit coat on the night road", field(true), figurePixels(MOONLIT_COAT, NIGHT_ROAD), false},
                    // Bright eyes and a thin rim do not make a dark body stand out.
                    FigureCase{"a dark body with a bright rim", field(true), figurePixels(DARK_COAT, NIGHT_ROAD, 400, 150), true},
                    // By day colours and outlines carry the figures; their contrast is measured only.
                    FigureCase{"the same coat by day", field(false), figurePixels(DARK_COAT, NIGHT_ROAD), false},
                    FigureCase{"a figure only peeping in at the edge", field(true), figurePixels(DARK_COAT, NIGHT_ROAD, 20), false},
                    FigureCase{"a figure under the result's dimming cover",
                               field(true, json::array({node("ColorLayer", {0, 0, 400, 300}, {{"fill", {0, 0, 0}}, {"opacity", 170}})})),
                               figurePixels(DARK_COAT, NIGHT_ROAD), false}),
    [](const testing::TestParamInfo<FigureCase>& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// The figures' contrast is told for day frames too (for the report), figure by figure.
TEST(FigureContrasts, AreMeasuredByDayAndByNight) {
    const LayoutCheck check(ART);
    const std::vector<FigureContrast> day = check.figureContrasts(field(false), {figurePixels(MOONLIT_COAT, NIGHT_ROAD)});
    ASSERT_EQ(day.size(), 1u);
    EXPECT_EQ(day[0].figure, "zombie_test");
    EXPECT_GT(day[0].ratio, 4.0);
    EXPECT_EQ(day[0].pixels, 400u);
}

}  // namespace
