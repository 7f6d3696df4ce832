/*
 * Drives a horizontal scroll view with simulated touches and checks where its content offset ends
 * up. The fixture puts a 1200 wide strip into a 400 wide view, so offsets run from 0 down to -800
 * and pages lie 400 apart. drag() feeds the touch dispatcher, and step() then lets any settling or
 * animation play out before the offset is read. A delegate counts scroll notifications, which
 * shows whether movement was reported and whether it has stopped.
 */
#include <vector>

#include "FrameFixture.h"
#include "eng/Menu.h"
#include "eng/MenuItem.h"
#include "eng/ScrollView.h"

using namespace eng;

namespace {
class CountingDelegate : public ScrollViewDelegate {
public:
    int scrolls = 0;
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
};

// A 400x300 horizontal view at (100, 100) onto a strip of three pages.
class ScrollViewTest : public FrameFixture {
protected:
    RefPtr<ScrollView> view;
    CountingDelegate delegate;

    // The base set-up comes first because it provides the scene the view is added to.
    void SetUp() override {
        FrameFixture::SetUp();
        view = ScrollView::create(Size(400.f, 300.f));
        view->setPosition(100.f, 100.f);
        view->setDirection(ScrollView::Direction::Horizontal);
        view->setContentSize(Size(1200.f, 300.f));
        view->setDelegate(&delegate);
        scene->addChild(view);
    }
    // Gives up the fixture's reference before the base tears its own state down.
    void TearDown() override {
        view = nullptr;
        FrameFixture::TearDown();
    }
    // Goes through the midpoint so that there are two moves. The default y of 250 lies inside the
    // view, which covers 100 to 400; the start x decides whether the view claims the touch.
    void drag(float fromX, float toX, float y = 250.f) {
        touches().touchBegan(1, {fromX, y});
        touches().touchMoved(1, {(fromX + toX) / 2.f, y});
        touches().touchMoved(1, {toX, y});
        touches().touchEnded(1, {toX, y});
    }
};
}  // namespace

struct PageCase {
    const char* name;
    float from, to;
    float page;  // expected offset after settling
};

// ScrollViewTest already derives from the GoogleTest base class, so only the parameter interface
// is mixed in.
class ScrollPagingTest : public ScrollViewTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(ScrollPagingTest, ReleaseSettlesOnTheNearestPage) {
    const PageCase& c = GetParam();
    view->setPagingEnabled(true);
    drag(c.from, c.to);
    step(10);  // longer than the 0.15 s settle
    // The drags shift the strip by -150, -270, -380 and +250. Rounded to the nearest multiple of
    // 400 within the range, they settle at 0, -400, -400 and 0.
    EXPECT_FLOAT_EQ(view->getContentOffset().x, c.page);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 0.f);
    // A drag makes two moves, so more than two reports means the settling is reported too.
    EXPECT_GT(delegate.scrolls, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ScrollPagingTest,
    ::testing::Values(PageCase{"short_drag_stays", 450.f, 300.f, 0.f},
                      PageCase{"past_half_goes_on", 450.f, 180.f, -400.f},
                      PageCase{"two_pages", 490.f, 110.f, -400.f},
                      PageCase{"pulled_back_past_start", 200.f, 450.f, 0.f}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

TEST_F(ScrollViewTest, DragOutsideTheViewIsNotClaimed) {
    drag(50.f, 10.f, 50.f);
    EXPECT_EQ(view->getContentOffset(), Vec2());
    EXPECT_EQ(delegate.scrolls, 0);
}

TEST_F(ScrollViewTest, MoveBelowTheThresholdIsATap) {
    touches().touchBegan(1, {300.f, 250.f});
    // Stops one point short of the threshold.
    touches().touchMoved(1, {300.f - ScrollView::DRAG_THRESHOLD + 1.f, 250.f});
    EXPECT_FALSE(view->isTouchMoved());
    touches().touchEnded(1, {300.f - ScrollView::DRAG_THRESHOLD + 1.f, 250.f});
    EXPECT_EQ(view->getContentOffset(), Vec2());
}

TEST_F(ScrollViewTest, WithoutBounceTheDragStopsAtTheEnds) {
    view->setBounceable(false);
    drag(150.f, 480.f);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, 0.f);
    drag(480.f, 150.f);
    drag(480.f, 150.f);
    drag(480.f, 150.f);
    // Three drags of -330 would add up to -990, but the offset is held at 400 - 1200 = -800.
    EXPECT_FLOAT_EQ(view->getContentOffset().x, -800.f);
}

TEST_F(ScrollViewTest, BounceSpringsBackOnRelease) {
    drag(150.f, 400.f);
    // Bouncing is on by default, so the strip may be pulled past its start while the finger is
    // down.
    EXPECT_GT(view->getContentOffset().x, 0.f);
    step(10);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, 0.f);
}

TEST_F(ScrollViewTest, AnimatedOffsetTakesAFewFramesImmediateOneNone) {
    view->setContentOffset(Vec2(-100.f, 0.f));
    EXPECT_EQ(view->getContentOffset(), Vec2(-100.f, 0.f));
    EXPECT_EQ(delegate.scrolls, 1);
    view->setContentOffset(Vec2(-300.f, 0.f), true);
    // Four frames are about 0.07 s, still on the way; after nine, or 0.15 s, the offset has
    // arrived.
    step(4);
    EXPECT_GT(view->getContentOffset().x, -300.f);
    EXPECT_LT(view->getContentOffset().x, -100.f);
    step(5);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, -300.f);
    // Once at rest, the view must stop notifying its delegate.
    int settled = delegate.scrolls;
    step(5);
    EXPECT_EQ(delegate.scrolls, settled);
}

TEST_F(ScrollViewTest, MenuInsideTheContainerStillGetsTaps) {
    int taps = 0;
    RefPtr<MenuItem> item = MenuItem::create([&](Ref*) { ++taps; });
    item->setContentSize(Size(100.f, 100.f));
    item->setPosition(100.f, 150.f);  // container space
    RefPtr<Menu> menu = Menu::create({item.get()});
    menu->setPosition(0.f, 0.f);
    view->getContainer()->addChild(menu);
    view->setContentOffset(Vec2(-50.f, 0.f));
    // The item now sits at x 100+100-50 = 150 in the scene.
    tap(150.f, 250.f);
    EXPECT_EQ(taps, 1);
    // A drag starting off the item scrolls and does not press it.
    drag(400.f, 300.f);
    EXPECT_EQ(taps, 1);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, -150.f);
}
