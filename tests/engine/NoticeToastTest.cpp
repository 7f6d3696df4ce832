// Notices in the window: a short toast in the bottom-right corner that merges what arrives
// while it shows and goes a little while after the last arrival.
#include "FrameFixture.h"
#include "eng/NoticeToast.h"

namespace {

class NoticeToastTest : public FrameFixture {
protected:
    eng::NoticeToast toast;
};

TEST_F(NoticeToastTest, SeveralNoticesMergeIntoOneToastAndRepeatsCountUp) {
    toast.push("Ad shown");
    toast.push("Store page opened");
    toast.push("Ad shown");
    toast.push("Ad shown");
    EXPECT_EQ(toast.lines(), (std::vector<std::string>{"Ad shown (x3)", "Store page opened"}));
}

TEST_F(NoticeToastTest, BeyondThreeLinesTheOldestGoes) {
    for (const char* text : {"one", "two", "three", "four"}) toast.push(text);
    EXPECT_EQ(toast.lines(), (std::vector<std::string>{"two", "three", "four"}));
}

TEST_F(NoticeToastTest, ItGoesTwoSecondsAfterTheLatestNotice) {
    toast.push("Ad shown");
    toast.update(1.5);
    toast.push("Ad shown");
    toast.update(1.5);
    EXPECT_TRUE(toast.isShowing()) << "the second notice kept it up";
    toast.update(0.6);
    EXPECT_FALSE(toast.isShowing());
    EXPECT_TRUE(toast.lines().empty());
    toast.push("Later");
    EXPECT_EQ(toast.lines(), (std::vector<std::string>{"Later"})) << "a new toast starts afresh";
}

// The balances and the screens' titles stand in the top part of every screen.
TEST_F(NoticeToastTest, ItStandsInTheBottomRightCornerClearOfTheTopOfTheScreen) {
    for (const char* text : {"Video ad shown: you will get 500 gold once it has played",
                             "Cross-promotion panel shown", "Notification scheduled for tomorrow"}) {
        toast.push(text);
    }
    const eng::Rect area = toast.area();
    const eng::Size visible = director().getVisibleSize();
    EXPECT_GT(area.size.width, 0.f);
    EXPECT_LE(area.size.width, 0.35f * visible.width) << "long lines wrap";
    EXPECT_GE(area.getMinX(), 0.6f * visible.width);
    EXPECT_LE(area.getMaxX(), visible.width);
    EXPECT_GE(area.getMinY(), 0.f);
    EXPECT_LE(area.getMaxY(), 0.5f * visible.height);
}

}  // namespace
