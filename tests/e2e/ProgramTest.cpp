// The real program run headless with scripts: what it writes, that it repeats itself, how it
// refuses bad input, and the profile options.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "../engine/TempFolder.h"
#include "Picture.h"
#include "ProgramRun.h"

namespace {

// A missing file reads as an empty string, so a test that compares two files must also make sure
// that there was something to compare.
std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The line ends are dropped, and a final newline adds no empty entry: "a\nb\n" gives two lines.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class ProgramTest : public ::testing::Test {
protected:
    // Options shared by the runs that need no profile on disk. ":memory:" keeps the profile out of
    // the file system, so no run inherits another's progress, and the fixed seed and clock make
    // the runs repeatable. The extra options go last. Tests that need a stored profile or another
    // window size write out their own list.
    std::vector<std::string> headless(std::vector<std::string> extra) {
        std::vector<std::string> args = {"--headless", "--profile", ":memory:", "--window", "480x320",
                                         "--seed", "7", "--clock", "1700000000"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    TempFolder dir;
};

TEST_F(ProgramTest, ScriptedRunWritesDumpAndScreenshot) {
    // Out of time order on purpose: commands run by time, so the screenshot written last
    // comes before the quit; equal times keep the order written, so the dump comes first.
    std::string script = dir.write("run.txt",
                                   "# look, then leave\n"
                                   "at 1 dump " + (dir / "tree.json") + "   # the tree\n"
                                   "at 1 quit\n"
                                   "\n"
                                   "at 0.5 screenshot " + (dir / "shot.png") + "\n");
    ProgramResult r = ProgramRun::game(headless({"--script", script}));
    ASSERT_EQ(r.status, 0) << r.err;

    // The picture has the size given to --window in headless(), so changing it there means
    // changing it here.
    Picture shot = Picture::load(dir / "shot.png");
    EXPECT_EQ(shot.width(), 480);
    EXPECT_EQ(shot.height(), 320);
    nlohmann::json tree = nlohmann::json::parse(read(dir / "tree.json"));
    // The dump carries the game time of its command exactly, not the time of some later frame.
    EXPECT_DOUBLE_EQ(tree["time"].get<double>(), 1.0);
    for (const char* key : {"design", "visible", "scene", "root"}) EXPECT_TRUE(tree.contains(key)) << key;
    EXPECT_EQ(tree["root"]["class"], "Scene");
    // Only the presence of the fields is checked, on the root node, because other tests look nodes
    // up by them and a renamed field would break those searches.
    for (const char* key : {"class", "tag", "z", "position", "size", "box", "visible", "opacity", "image", "text",
                            "animation", "children"}) {
        EXPECT_TRUE(tree["root"].contains(key)) << key;
    }
}

TEST_F(ProgramTest, APhoneWiderThanSixteenByNineShowsTheWholeLayoutWithItsSceneryBeside) {
    // 1480 x 720 is a phone of about 2:1 held across: the game lays out 1278 x 720, the
    // widest layout's shape, in the middle, and the home's scenery fills the margins.
    std::string script = dir.write("wide.txt", "at 2 screenshot " + (dir / "wide.png") + "\nat 2 dump " +
                                                   (dir / "wide.json") + "\nat 2 quit\n");
    ProgramResult r = ProgramRun::game({"--headless", "--profile", ":memory:", "--window", "1480x720", "--seed", "7",
                                        "--clock", "1700000000", "--scene", "home", "--script", script});
    ASSERT_EQ(r.status, 0) << r.err;
    // The dump gives sizes in design units, not pixels: 1136 x 640 units scaled by 720 / 640 =
    // 1.125 make the 1278 x 720 pixels of the layout.
    nlohmann::json tree = nlohmann::json::parse(read(dir / "wide.json"));
    // Nothing of the layout is cut off: the whole design area is on screen.
    EXPECT_DOUBLE_EQ(tree["visible"]["width"].get<double>(), 1136.0);
    EXPECT_DOUBLE_EQ(tree["visible"]["height"].get<double>(), 640.0);
    Picture shot = Picture::load(dir / "wide.png");
    // An ASSERT, because the points below reach x = 1479 and must lie inside the picture.
    ASSERT_EQ(shot.width(), 1480);
    const Rgb black{0, 0, 0}, white{255, 255, 255};
    // The margins are (1480 - 1278) / 2 = 101 pixels wide, so the layout covers x from 101 to
    // 1378. The values test both outer edges and both seams: 98 and 1382 lie just outside the
    // layout, 103 and 1376 just inside, where a gap between scenery and layout would show.
    for (int x : {0, 10, 98, 103, 1376, 1382, 1470, 1479}) {
        for (int y : {5, 360, 715}) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            EXPECT_NE(shot.at(x, y), black) << "a bar where the scenery should be";
            EXPECT_NE(shot.at(x, y), white) << "the screen's own colour shows through";
        }
    }
}

TEST_F(ProgramTest, SameSeedAndClockGiveTheSameDumps) {
    // Each run writes one dump after a tap and another after the back key, so that input handling
    // is covered as well as the opening scene. The two scripts differ only in the names of the
    // files they write.
    auto runOnce = [&](const std::string& name) {
        std::string script = dir.write(name + ".txt", "at 2 tap 100 100\nat 3 dump " + (dir / name) +
                                                          ".json\nat 4 back\nat 6 dump " + (dir / name) + "-late.json\nat 6 quit\n");
        ProgramResult r = ProgramRun::game(headless({"--script", script}));
        EXPECT_EQ(r.status, 0) << r.err;
    };
    runOnce("first");
    runOnce("second");
    // Two missing dumps would both read as empty and compare equal, so this shows that there is
    // something to compare.
    EXPECT_FALSE(read(dir / "first.json").empty());
    EXPECT_EQ(read(dir / "first.json"), read(dir / "second.json"));
    EXPECT_EQ(read(dir / "first-late.json"), read(dir / "second-late.json"));
}

// The script has no quit, so only the limit can end the run. With the limit at 2, the dump at 1 is
// written and the one at 5 is not, and stopping this way still counts as success.
TEST_F(ProgramTest, RunEndsAtTheTimeLimit) {
    std::string script = dir.write("late.txt", "at 1 dump " + (dir / "early.json") + "\nat 5 dump " + (dir / "late.json") + "\n");
    ProgramResult r = ProgramRun::game(headless({"--script", script, "--max-seconds", "2"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "early.json"));
    EXPECT_FALSE(std::filesystem::exists(dir / "late.json"));
}

// One command line that the program must refuse. The arguments are added to a headless run on a
// profile path where no file exists yet.
struct BadInput {
    // Becomes the last part of the test's name, so it must be unique among the cases and made of
    // letters, digits or underscores.
    const char* name;
    std::vector<std::string> args;  // "@" stands for the test's folder
    std::string message;            // part of what stderr must say
};
// Test listings show the case's name rather than its bytes.
void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

// GoogleTest builds a new fixture for each case, so each has a folder of its own and a file left
// by one cannot affect another.
class ProgramBadInputTest : public ProgramTest, public ::testing::WithParamInterface<BadInput> {};

// Every script is written for every case, and the case's arguments choose the one that is used. In
// most of them a dump to ran.json at time 0 comes along with the fault, so a program that started
// playing before it had checked everything would leave that file behind.
TEST_P(ProgramBadInputTest, ExitsWithStatus2AndRunsNothing) {
    // The faulty command is on the second line, and the expected message says bad.txt:2, so
    // comment lines count in the numbering.
    dir.write("bad.txt", "# fine\nat 1 tapp 10 10\n");
    dir.write("badresize.txt", "at 1 resize 800 wide\n");
    dir.write("good.txt", "at 0 dump " + (dir / "ran.json") + "\nat 0 quit\n");
    // 9e38 is a valid double but more than a float can hold, about 3.4e38, so it gets past a check
    // that only asks for a number.
    dir.write("far.txt", "at 0 dump " + (dir / "ran.json") + "\nat 1 tap 9e38 5\n");
    // The length is given because a string built from the bare literal would stop at the zero
    // byte. The 14 characters are "at 1", the zero, "xyz quit" and the newline; adding or removing
    // one means changing the count.
    dir.write("zero.txt", "at 0 dump " + (dir / "ran.json") + "\n" + std::string("at 1\0xyz quit\n", 14));
    dir.write("badseed.txt", "version 0.1\nseed x\nat 0 dump " + (dir / "ran.json") + "\n");
    dir.write("badwindow.txt", "window 0x640\nat 0 dump " + (dir / "ran.json") + "\n");
    dir.write("badprofile.txt", "profile [1, 2]\nat 0 dump " + (dir / "ran.json") + "\n");
    // The JSON is well formed and has the right fields; the fault is that the value is text while
    // the type says int.
    dir.write("badentry.txt", "profile {\"key\": \"gold_score\", \"type\": \"int\", \"value\": \"lots\"}\nat 0 dump " +
                                  (dir / "ran.json") + "\n");
    // A path on disk instead of the ":memory:" of headless(), so that the test can see whether the
    // program created a profile before refusing.
    std::vector<std::string> args = {"--headless", "--profile", dir / "profile.db"};
    for (std::string a : GetParam().args) {
        // Only a leading "@" is replaced: "@good.txt" becomes good.txt in the test's folder. Names
        // that are never created there, such as "@missing.txt" or "@none/a.jsonl", serve as the
        // unreadable and unwritable paths.
        if (a.rfind("@", 0) == 0) a = (dir.path() / a.substr(1)).string();
        args.push_back(a);
    }
    ProgramResult r = ProgramRun::game(args);
    // Status 2 means that the input was refused; a run that started but could not write a
    // screenshot ends with 1 instead.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "profile.db")) << "the profile was not touched";
    EXPECT_FALSE(std::filesystem::exists(dir / "ran.json")) << "no script ran";
}

// Several values sit just past what a simple check catches. 3000000000 is a whole number but
// exceeds the 32-bit limit of 2147483647. The clock of 9000000000000000000 still fits in 64 bits,
// so reading it succeeds and only a range check can refuse it. The seed " -1" has a leading space
// because the C library's number functions skip spaces and accept a minus sign even for unsigned
// types. Where a script is at fault, the message includes its file name, and usually the line.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramBadInputTest,
    ::testing::Values(BadInput{"UnknownOption", {"--script", "@good.txt", "--bogus"}, "unknown option '--bogus'"},
                      BadInput{"MalformedScriptLine", {"--script", "@bad.txt"}, "bad.txt:2: unknown command 'tapp'"},
                      BadInput{"ResizeWithoutASize", {"--script", "@badresize.txt"}, "badresize.txt:1: resize needs a size"},
                      BadInput{"UnreadableScript", {"--script", "@missing.txt"}, "missing.txt: cannot read"},
                      BadInput{"MissingAssetRoot", {"--script", "@good.txt", "--assets", "@no-assets"}, "asset root"},
                      BadInput{"BadSetValue", {"--script", "@good.txt", "--set", "gold=int:lots"}, "not a valid int"},
                      BadInput{"SetIntBeyondItsRange", {"--script", "@good.txt", "--set", "gold_score=int:3000000000"},
                               "not a valid int"},
                      BadInput{"NegativeSeed", {"--script", "@good.txt", "--seed", "-1"}, "--seed"},
                      BadInput{"NegativeSeedAfterASpace", {"--script", "@good.txt", "--seed", " -1"}, "--seed"},
                      BadInput{"BadWindowSize", {"--script", "@good.txt", "--window", "big"}, "--window"},
                      BadInput{"UnknownScene", {"--script", "@good.txt", "--scene", "no_such_scene"}, "unknown scene"},
                      BadInput{"TapOffAnyScreen", {"--script", "@far.txt"}, "far.txt:2: tap at '9e38 5'"},
                      BadInput{"ZeroByteInAScript", {"--script", "@zero.txt"}, "zero.txt:2: a zero byte"},
                      BadInput{"NegativeClock", {"--script", "@good.txt", "--clock", "-5"}, "--clock"},
                      BadInput{"ClockBeyondYear9999", {"--script", "@good.txt", "--clock", "9000000000000000000"}, "--clock"},
                      BadInput{"UnwritableAnalyticsLog", {"--script", "@good.txt", "--analytics-log", "@none/a.jsonl"},
                               "cannot write --analytics-log"},
                      BadInput{"UnwritablePlatformLog", {"--script", "@good.txt", "--platform-log", "@none/p.jsonl"},
                               "cannot write --platform-log"},
                      BadInput{"UnwritableRecord", {"--script", "@good.txt", "--record", "@none/r.txt"},
                               "cannot write --record"},
                      BadInput{"RecordedSeedNotANumber", {"--script", "@badseed.txt"}, "badseed.txt:2: seed needs a whole number"},
                      BadInput{"RecordedWindowOfNoSize", {"--script", "@badwindow.txt"}, "badwindow.txt:1: window needs a size"},
                      BadInput{"RecordedProfileNotAnObject", {"--script", "@badprofile.txt"},
                               "badprofile.txt:1: profile needs one JSON object"},
                      BadInput{"RecordedProfileValueOfAnotherType", {"--script", "@badentry.txt"},
                               "badentry.txt: profile entry"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramTest, SetValuesSurviveAndPrintSorted) {
    // The folder "profile" does not exist yet, so the program has to create it along with the
    // database.
    std::string profile = dir / "profile/p.db";
    ProgramResult set = ProgramRun::game({"--profile", profile, "--set", "gold_score=int:500", "--set", "isDemoStart=bool:true",
                                          "--set", "aspect=double:1.5", "--set", "selected_weapons=string:1,2", "--print-profile"});
    ASSERT_EQ(set.status, 0) << set.err;
    const std::vector<std::string> printed = lines(set.out);
    // The lines start with the key, so sorting whole lines amounts to sorting by key.
    EXPECT_TRUE(std::is_sorted(printed.begin(), printed.end()));
    // One value of each type, since each prints differently: numbers and booleans bare, strings in
    // quotes. The comma in "1,2" belongs to the value and does not split it.
    for (const char* line : {R"({"key": "aspect", "type": "double", "value": 1.5})",
                             R"({"key": "gold_score", "type": "int", "value": 500})",
                             R"({"key": "isDemoStart", "type": "bool", "value": true})",
                             R"({"key": "selected_weapons", "type": "string", "value": "1,2"})"}) {
        EXPECT_NE(std::find(printed.begin(), printed.end(), line), printed.end()) << line;
    }
    // A second process without --set can only know the values from the file.
    ProgramResult again = ProgramRun::game({"--profile", profile, "--print-profile"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(lines(again.out), printed) << "written to the file, not just shown";
}

TEST_F(ProgramTest, SetOnANewProfileOutlastsTheFirstRunValues) {
    std::string profile = dir / "fresh.db";
    // Unlike the test above, this one plays for half a second on a file that did not exist, so the
    // program also stores a new player's starting values. The gold given by --set has to win over
    // the starting amount, whichever is written first.
    ProgramResult run = ProgramRun::game({"--headless", "--profile", profile, "--window", "480x320", "--seed", "7",
                                          "--clock", "1700000000", "--max-seconds", "0.5", "--set", "gold_score=int:7"});
    ASSERT_EQ(run.status, 0) << run.err;
    ProgramResult printed = ProgramRun::game({"--profile", profile, "--print-profile"});
    ASSERT_EQ(printed.status, 0) << printed.err;
    const std::vector<std::string> keys = lines(printed.out);
    EXPECT_NE(std::find(keys.begin(), keys.end(), R"({"key": "gold_score", "type": "int", "value": 7})"), keys.end())
        << printed.out;
    // Gems were not set on the command line, so 200 is the starting amount. Its presence shows
    // that --set did not make the profile look like an old one that needs no starting values.
    EXPECT_NE(std::find(keys.begin(), keys.end(), R"({"key": "gems_score", "type": "int", "value": 200})"), keys.end())
        << "the other first-run values are there too";
}

// Each option only has to appear somewhere in the text on stdout, so the wording and layout of the
// help can change freely.
TEST_F(ProgramTest, HelpListsTheOptions) {
    ProgramResult r = ProgramRun::game({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* option : {"--headless", "--window", "--script", "--seed", "--clock", "--print-profile", "--set"}) {
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
    }
}

TEST_F(ProgramTest, HelpNamesTheScenesAFirstSceneCanBe) {
    ProgramResult r = ProgramRun::game({"--help"});
    EXPECT_EQ(r.status, 0);
    // These are names for --scene; home and prep are used that way by tests in this file, and a
    // name outside the program's list is refused as an unknown scene.
    for (const char* scene : {"splash", "home", "map", "prep", "battle"}) {
        EXPECT_NE(r.out.find(scene), std::string::npos) << scene;
    }
}

// The console shows what went wrong; the log file, or -v, shows everything.
TEST_F(ProgramTest, TheConsoleShowsWarningsAndTheLogFileEverything) {
    // The armoury draws text in the game's font, which this build does not ship.
    const std::string script = dir.write("look.txt", "at 0.5 screenshot " + (dir / "prep.png") + "\n" +
                                                         "at 0.6 screenshot " + (dir / "missing-folder/shot.png") +
                                                         "\nat 1 quit\n");
    // One script produces both kinds of message: the armoury gives the informational ones, and the
    // screenshot into a folder that does not exist gives the error.
    ProgramResult quiet = ProgramRun::game(headless({"--scene", "prep", "--script", script, "--log", dir / "run.log"}));
    ASSERT_EQ(quiet.status, 1) << "the screenshot could not be written";
    const std::string file = read(dir / "run.log");
    // Each message is looked for in both places, since its absence from the console proves nothing
    // unless the log shows that it was really written.
    for (const char* info : {"Device Width", "Font 'GROBOLD.ttf' not found"}) {
        EXPECT_EQ(quiet.err.find(info), std::string::npos) << info << " on the console:\n" << quiet.err;
        EXPECT_NE(file.find(info), std::string::npos) << info << " missing from the log file";
    }
    // Errors go to both places, so a log file does not take them away from the console.
    EXPECT_NE(quiet.err.find("error: Screenshot: cannot write"), std::string::npos) << quiet.err;
    EXPECT_NE(file.find("error: Screenshot: cannot write"), std::string::npos);

    // Without --log this time, so -v alone has to bring the informational lines to stderr.
    ProgramResult verbose = ProgramRun::game(headless({"--scene", "prep", "--script", script, "-v"}));
    EXPECT_NE(verbose.err.find("Device Width"), std::string::npos) << verbose.err;
}

// Installed under any prefix, the program finds its assets from its own place; a folder
// beside it that is no asset root (no level scripts) is passed over for the build's own.
TEST_F(ProgramTest, AnInstalledProgramFindsItsAssetsBesideItself) {
    namespace fs = std::filesystem;
    fs::create_directories(dir.path() / "prefix/bin");
    fs::create_directories(dir.path() / "prefix/share");
    // A real copy and not a link, so that the running file's own place is inside the prefix and
    // not in the build folder.
    fs::copy_file(ZD_PROGRAM, dir.path() / "prefix/bin/zombie-defence");
    // The assets can be linked because the program only has to find them at this path. The log
    // line expected below names the path in the prefix, not the link's target.
    fs::create_directory_symlink(ZD_TEST_ASSET_DIR, dir.path() / "prefix/share/zombie-defence");
    const std::string script = dir.write("q.txt", "at 0.1 quit\n");
    ProgramResult installed =
        ProgramRun::run(dir / "prefix/bin/zombie-defence", headless({"--script", script, "-v"}));
    ASSERT_EQ(installed.status, 0) << installed.err;
    EXPECT_NE(installed.err.find("Assets: " + (dir / "prefix/share/zombie-defence")), std::string::npos)
        << installed.err;

    // remove() on a symbolic link deletes the link and leaves its target alone, so the real assets
    // stay as they are. The link has to go before a real folder can take its name.
    fs::remove(dir.path() / "prefix/share/zombie-defence");
    // The folder now exists under the expected name but holds nothing except an unrelated empty
    // folder, so checking only that it exists would choose the wrong place.
    fs::create_directories(dir.path() / "prefix/share/zombie-defence/not-the-assets");
    ProgramResult stray = ProgramRun::run(dir / "prefix/bin/zombie-defence", headless({"--script", script, "-v"}));
    ASSERT_EQ(stray.status, 0) << stray.err;
    // With no usable assets in the prefix, the copied program falls back to the asset folder known
    // from the build, and the run still ends with status 0.
    EXPECT_NE(stray.err.find(std::string("Assets: ") + ZD_TEST_ASSET_DIR), std::string::npos) << stray.err;
}

}  // namespace
