// The input script's lines: a screenshot or dump path may hold spaces (the rest of the line)
// or '#' (in quotes); other commands keep their words.
#include "eng/InputScript.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using eng::InputScript;

// Both pointers are to string literals in the tables below, so a case can be copied freely and
// owns nothing.
struct FileCase {
    const char* line;
    const char* file;
};

// gtest finds this through the argument's namespace, so it must stay beside its struct; without it
// a failing case prints as raw bytes.
void PrintTo(const FileCase& c, std::ostream* out) { *out << c.line; }

class InputScriptFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(InputScriptFileTest, TheFileIsTheRestOfTheLineOrOneQuotedWord) {
    std::string error;
    std::optional<InputScript> script = InputScript::parse(GetParam().line, "s.txt", error);
    // Stops here on a refused line, since the next lines dereference the optional.
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->commands().size(), 1u);
    EXPECT_EQ(script->commands()[0].file, GetParam().file);
}

// In the third case the spaces around the path and before '#' are dropped while the one inside
// "run 2" stays; in the last the quotes keep the leading space.
INSTANTIATE_TEST_SUITE_P(
    Lines, InputScriptFileTest,
    ::testing::Values(FileCase{"at 1 screenshot shot.png", "shot.png"},
                      FileCase{"at 1 screenshot my shots/first one.png", "my shots/first one.png"},
                      FileCase{"at 1 dump  run 2/tree.json   # the tree", "run 2/tree.json"},
                      FileCase{"at 1 screenshot \"a #1 shot.png\"", "a #1 shot.png"},
                      FileCase{"at 1 dump \" padded .json\" # comment", " padded .json"}));

struct BadLine {
    const char* line;
    const char* says;
};

void PrintTo(const BadLine& c, std::ostream* out) { *out << c.line; }

class InputScriptBadLineTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(InputScriptBadLineTest, IsRefusedWithTheReason) {
    std::string error;
    EXPECT_FALSE(InputScript::parse(GetParam().line, "s.txt", error));
    // A substring search, so a case may give just the telling part of the message.
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
}

// The .jpg case is refused for its ending, not its space; the empty quotes are closed but hold no
// name.
INSTANTIATE_TEST_SUITE_P(
    Lines, InputScriptBadLineTest,
    ::testing::Values(BadLine{"at 1 screenshot \"unclosed.png", "s.txt:1: a quote that is not closed"},
                      BadLine{"at 1 screenshot my shot.jpg", "must end in .png"},
                      BadLine{"at 1 dump \"\"", "needs a file name"},
                      BadLine{"at 1 tap 1 2 3", "'tap' takes 2 arguments, found 3"},
                      BadLine{"at 1 quit now", "'quit' takes 0 arguments, found 1"}));

}  // namespace
