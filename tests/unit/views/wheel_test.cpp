// The mouse wheel through the view tree: it goes to the view under the pointer, which
// scrolls (directly or through its bars) or leaves the event alone; it never selects,
// focuses or clicks anything.
#include <gtest/gtest.h>

#include "foundation/memory_stream.h"
#include "view_test_support.h"
#include "views/scroll_bar.h"
#include "views/scrolling_view.h"
#include "views/window.h"

namespace ks {
namespace {

using test::Recorder;
using test::ViewTest;

// Counts the clicks it gets; its event mask is a new view's, as in any older view.
class ClickCounter : public View {
public:
    int mouseEvents = 0;
    explicit ClickCounter(const Rect& r) : View(r) { options |= Option::Selectable; }
    void handleEvent(Event& e) override {
        View::handleEvent(e);
        if (e.what != EventKind::Nothing) ++mouseEvents;
    }
};

class WheelTest : public ViewTest {
protected:
    // A window with a scroller over 100 x 50 cells and the standard bars (selected), and
    // behind it a window of views that do not scroll.
    Window* scrollWin = nullptr;
    ScrollingView* scroller = nullptr;
    ScrollBar* hBar = nullptr;
    ScrollBar* vBar = nullptr;
    Window* plainWin = nullptr;
    ClickCounter* plain = nullptr;
    Recorder* recorder = nullptr;

    void SetUp() override {
        ViewTest::SetUp();
        plainWin = new Window(Rect(45, 0, 75, 10), "", 0);
        plain = new ClickCounter(Rect(1, 1, 15, 9));
        recorder = new Recorder(Rect(15, 1, 29, 9));
        plainWin->insert(plain);
        plainWin->insert(recorder);
        top->insert(plainWin);

        scrollWin = new Window(Rect(0, 0, 40, 12), "", 0);
        hBar = scrollWin->standardScrollBar(ScrollBarOption::Horizontal | ScrollBarOption::HandleKeyboard);
        vBar = scrollWin->standardScrollBar(ScrollBarOption::Vertical | ScrollBarOption::HandleKeyboard);
        scroller = new ScrollingView(Rect(1, 1, 39, 11), hBar, vBar);
        scrollWin->insert(scroller);
        top->insert(scrollWin);
        scroller->setLimit(100, 50);  // bars: 0..62 across, 0..40 down; pages 37 and 9
    }

    // Turns the wheel at a screen cell; true when a view took the event.
    bool wheel(int x, int y, int dx, int dy) {
        Event e;
        e.what = EventKind::MouseWheel;
        e.mouse.where = Point(x, y);
        e.mouse.wheel = Point(dx, dy);
        top->handleEvent(e);
        if (e.what != EventKind::Nothing) top->eventError(e);
        return e.what == EventKind::Nothing;
    }
};

TEST_F(WheelTest, OverTheScrollerOrItsBarsThreeStepsANotchClamped) {
    ASSERT_EQ(top->current, scrollWin);
    const struct {
        Point at;
        int dx, dy;
        Point delta;
    } steps[] = {
        {Point(10, 5), 0, 1, Point(0, 3)},     // over the scroller
        {Point(39, 5), 0, 2, Point(0, 9)},     // over the vertical bar
        {Point(10, 5), 0, 100, Point(0, 40)},  // clamped at the end
        {Point(10, 5), 0, -3, Point(0, 31)},
        {Point(10, 5), 2, 0, Point(6, 31)},   // the sideways wheel
        {Point(20, 11), 0, 1, Point(9, 31)},  // over the horizontal bar the wheel moves along it
        {Point(20, 11), -1, 0, Point(6, 31)},
        {Point(39, 5), 1, 0, Point(6, 31)},  // across a vertical bar: nothing to do
    };
    for (const auto& s : steps) {
        const bool taken = wheel(s.at.x, s.at.y, s.dx, s.dy);
        EXPECT_EQ(scroller->delta, s.delta) << s.at.x << "," << s.at.y << " " << s.dx << "," << s.dy;
        EXPECT_EQ(vBar->value, s.delta.y);
        EXPECT_EQ(hBar->value, s.delta.x);
        EXPECT_EQ(taken, !(s.at == Point(39, 5) && s.dx != 0));
    }
    // At the top, turning further up is still taken (the view can scroll that way).
    scroller->scrollTo(0, 0);
    EXPECT_TRUE(wheel(10, 5, 0, -1));
    EXPECT_EQ(scroller->delta, Point(0, 0));
    EXPECT_TRUE(top->unhandled.size() == 1 && top->unhandled[0].what == EventKind::MouseWheel);
}

TEST_F(WheelTest, ANotchNeverMovesMoreThanAPage) {
    ScrollBar bar(Rect(0, 0, 1, 10));
    const struct { int pgStep, arStep, step; } cases[] = {{9, 1, 3}, {2, 1, 2}, {16, 8, 16}, {0, 1, 1}, {10, 0, 3}};
    for (const auto& c : cases) {
        bar.setParams(0, 0, 100, c.pgStep, c.arStep);
        EXPECT_EQ(bar.wheelStep(), c.step) << c.pgStep << " " << c.arStep;
        EXPECT_TRUE(bar.wheelScroll(1));
        EXPECT_EQ(bar.value, c.step);
    }
    bar.setParams(0, 5, 5, 1, 1);
    EXPECT_FALSE(bar.wheelScroll(1));  // no range to move in
}

TEST_F(WheelTest, AViewThatCannotScrollLeavesItAndNothingElseChanges) {
    // Over a view that does not scroll, in a window behind: nothing is selected,
    // focused or clicked, and the event comes back unhandled.
    EXPECT_FALSE(wheel(50, 5, 0, 1));
    EXPECT_EQ(top->current, scrollWin);
    EXPECT_FALSE(plain->hasState(StateFlag::Selected));
    EXPECT_EQ(plain->mouseEvents, 0);
    recorder->seen.clear();
    ASSERT_EQ(top->unhandled.size(), 1u);
    EXPECT_EQ(top->unhandled[0].what, EventKind::MouseWheel);

    // A view that takes every kind sees the wheel as what it is, never as a click.
    EXPECT_FALSE(wheel(65, 5, 0, -1));
    EXPECT_EQ(recorder->kinds(), std::vector<uint16_t>{EventKind::MouseWheel});
    EXPECT_EQ(top->current, scrollWin);

    // A scroller whose contents fit has nowhere to go.
    scroller->setLimit(20, 5);
    EXPECT_FALSE(wheel(10, 5, 0, 1));
    EXPECT_FALSE(wheel(10, 5, 1, 0));
    EXPECT_EQ(scroller->delta, Point(0, 0));
}

TEST_F(WheelTest, AWindowBehindScrollsWithoutBeingSelected) {
    auto* front = new Window(Rect(30, 14, 60, 24), "", 0);
    top->insert(front);
    ASSERT_EQ(top->current, front);
    ASSERT_FALSE(vBar->hasState(StateFlag::Visible));  // the bars of an inactive window hide
    EXPECT_TRUE(wheel(10, 5, 0, 1));
    EXPECT_EQ(scroller->delta, Point(0, 3));
    EXPECT_EQ(top->current, front);
    EXPECT_FALSE(scroller->hasState(StateFlag::Focused));
}

}  // namespace
}  // namespace ks

namespace ks {
namespace {

// Views stored before the wheel existed have masks without it; read back, the views that
// scroll take the wheel all the same.
template <typename T, typename... Args>
bool takesTheWheelAfterAnOlderStream(Args&&... args) {
    T v(std::forward<Args>(args)...);
    v.eventMask &= static_cast<uint16_t>(~EventKind::MouseWheel);
    MemoryStream s;
    v.store(s);
    s.seek(0);
    T loaded(s);
    EXPECT_TRUE(s.ok());
    return (loaded.eventMask & EventKind::MouseWheel) != 0;
}

TEST(WheelStream, ViewsReadFromAnOlderStreamTakeTheWheel) {
    EXPECT_TRUE(takesTheWheelAfterAnOlderStream<ScrollBar>(Rect(0, 0, 1, 12)));
    EXPECT_TRUE(takesTheWheelAfterAnOlderStream<ScrollingView>(Rect(0, 0, 20, 10), nullptr, nullptr));
}

}  // namespace
}  // namespace ks
