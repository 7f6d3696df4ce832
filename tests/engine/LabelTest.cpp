// Label metrics: the sizes layouts are computed from, the same in every run.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>

#include "GameHarness.h"
#include "LogCapture.h"
#include "TempFolder.h"
#include "eng/Label.h"

namespace {

// A box of zero size leaves the text on one line. A box with a width and zero height wraps the
// text and lets the height follow.
eng::RefPtr<eng::Label> label(const std::string& text, float size = 30.f, eng::Size box = eng::Size()) {
    return eng::Label::createWithTTF(text, ZD_FALLBACK_FONT, size, box, eng::TextHAlignment::Left);
}

TEST(LabelTest, OneLineLabelIsAsWideAsItsText) {
    GameHarness game;
    float one = label("W")->getContentSize().width;
    float four = label("WWWW")->getContentSize().width;
    EXPECT_GT(one, 10.f);
    // The slack allows for small differences between one letter measured alone and a run of
    // letters.
    EXPECT_NEAR(four, 4.f * one, 4.f);
    EXPECT_NEAR(label("WWWW", 60.f)->getContentSize().width, 2.f * four, 6.f) << "width follows the size";
    EXPECT_FLOAT_EQ(label("W")->getContentSize().height, label("WWWW")->getContentSize().height);
    // One line stands about as tall as the font's size: never a second line's worth more.
    EXPECT_GT(label("W")->getContentSize().height, 30.f);
    // The limits are 30 and 45, so a height that included a second line would fail.
    EXPECT_LT(label("W")->getContentSize().height, 1.5f * 30.f);
    EXPECT_LT(label("W", 30.f, eng::Size(200.f, 0.f))->getContentSize().height, 1.5f * 30.f) << "in a box too";
}

TEST(LabelTest, WrappedLabelGrowsALineAtATime) {
    GameHarness game;
    const eng::Size box(200.f, 0.f);
    float oneLine = label("Kill them", 30.f, box)->getContentSize().height;
    eng::RefPtr<eng::Label> longer = label("Kill them all before they reach the hero", 30.f, box);
    EXPECT_FLOAT_EQ(longer->getContentSize().width, 200.f) << "the box width stays";
    float twoLines = label("one\ntwo", 30.f, box)->getContentSize().height;
    // The line advance is measured as a difference, so the test needs no knowledge of the font's
    // own spacing. A label of three lines is then oneLine + 2 * step high and gives exactly 2
    // extra lines.
    float step = twoLines - oneLine;
    EXPECT_GT(step, 25.f);
    float extraLines = (longer->getContentSize().height - oneLine) / step;
    EXPECT_GE(extraLines, 2.f);
    EXPECT_NEAR(extraLines, std::round(extraLines), 0.01f) << "whole lines";
}

TEST(LabelTest, AWordWiderThanTheBoxBreaksBetweenLetters) {
    GameHarness game;
    // The word has no space to wrap at, so more than one line can only come from breaking inside
    // it.
    eng::RefPtr<eng::Label> l = label("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 30.f, eng::Size(100.f, 0.f));
    EXPECT_GT(l->getContentSize().height, 3.f * label("A")->getContentSize().height);
}

TEST(LabelTest, GivenBoxIsTheContentSize) {
    GameHarness game;
    eng::RefPtr<eng::Label> l = label("short", 30.f, eng::Size(300.f, 120.f));
    EXPECT_EQ(l->getContentSize(), eng::Size(300.f, 120.f));
    // With both box sides given, new text changes neither of them, even when it needs more lines.
    l->setString("a much longer text that would need several lines of this box");
    EXPECT_EQ(l->getContentSize(), eng::Size(300.f, 120.f));
}

TEST(LabelTest, SetStringRemeasures) {
    GameHarness game;
    eng::RefPtr<eng::Label> l = label("1");
    float before = l->getContentSize().width;
    l->setString("1000000");
    // Seven characters replace one. A factor of five leaves room for digits of unequal width but
    // fails if the old size was kept.
    EXPECT_GT(l->getContentSize().width, 5.f * before);
    EXPECT_EQ(l->getString(), "1000000");
}

TEST(LabelTest, MissingFontFallsBackWithOneLogLine) {
    GameHarness game;
    LogCapture logs;
    eng::RefPtr<eng::Label> a = eng::Label::createWithTTF("GOLD", "label_test_missing.ttf", 30.f);
    // The second size asks for the missing file again, yet the log may name it once. A file name
    // shared with another test in the same process could have had its one line already.
    eng::RefPtr<eng::Label> b = eng::Label::createWithTTF("GOLD", "label_test_missing.ttf", 40.f);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->getContentSize(), label("GOLD")->getContentSize()) << "measured with the fallback font";
    EXPECT_GT(b->getContentSize().width, a->getContentSize().width);
    EXPECT_EQ(logs.count("label_test_missing.ttf"), 1u);
}

// A font file that is there but is no font: the fallback stands in, and the program still
// ends cleanly (every font closed once).
TEST(LabelTest, AFontFileThatCannotBeOpenedFallsBackAndExitIsClean) {
    TempFolder folder;
    const std::string broken = folder.write("broken.ttf", "not a font at all");
    // The check runs in a child process, so a crash during exit shows up in its status instead of
    // ending the test program.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        {
            // The harness and labels live in an inner block because std::exit does not destroy
            // local objects. They have to be gone before it is called.
            GameHarness game;
            for (float size : {20.f, 30.f}) {
                eng::RefPtr<eng::Label> l = eng::Label::createWithTTF("GOLD", broken, size);
                // _exit skips the exit handlers and static destructors, and code 3 tells a failed
                // label apart from a crash.
                if (!l || l->getContentSize().width <= 0.f) _exit(3);
            }
        }
        // std::exit runs the static destructors and exit handlers, which is the part under test.
        // The local folder is not destroyed here, so its removal is left to the parent.
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
