#include "views/list_pane.h"

#include <gtest/gtest.h>

#include "view_test_support.h"
#include "views/scroll_bar.h"

namespace ks {
namespace {

using test::appAttr;
using test::BroadcastTest;
using test::ViewTest;

// Items read "item N".
class TextList : public ListPane {
public:
    using ListPane::ListPane;
    std::string getText(int16_t item, int16_t) override { return "item " + std::to_string(item); }
};

class ListPaneTest : public BroadcastTest {
protected:
    TextList* list(const Rect& r, int cols, int range, ScrollBar* h = nullptr, ScrollBar* v = nullptr) {
        auto* l = new TextList(r, static_cast<int16_t>(cols), h, v);
        l->setRange(static_cast<int16_t>(range));
        top->insert(l);
        l->setState(StateFlag::Active, true);  // as inside the active window
        log->heard.clear();
        return l;
    }
    void key(View* v, uint16_t code) {
        Event e = Event::key(code);
        v->handleEvent(e);
    }
};

TEST_F(ListPaneTest, OneColumnScrollsToKeepTheFocusInView) {
    TextList* l = list(Rect(0, 0, 10, 5), 1, 20);
    struct Step {
        uint16_t key;
        int focused, topItem;
    };
    const Step steps[] = {
        {Key::Up, 0, 0},     {Key::Down, 1, 0},    {Key::End, 4, 0},        {Key::Down, 5, 1},
        {Key::PgDn, 10, 6},  {Key::Home, 6, 6},    {Key::CtrlPgDn, 19, 15}, {Key::PgDn, 19, 15},
        {Key::PgUp, 14, 14}, {Key::Right, 14, 14}, {Key::CtrlPgUp, 0, 0},   {Key::CtrlE, 0, 0},  // Ctrl-E: Up
    };
    for (const Step& s : steps) {
        key(l, s.key);
        EXPECT_EQ(l->focused, s.focused) << std::hex << s.key;
        EXPECT_EQ(l->topItem, s.topItem) << std::hex << s.key;
    }
    // Drawn: items from topItem, the focused one in the focused colour, no divider
    // inside a single column.
    key(l, Key::Down);
    key(l, Key::Down);
    EXPECT_EQ(text(0, 0, 10), " item 0   ");
    EXPECT_EQ(text(2, 0, 10), " item 2   ");
    EXPECT_EQ(attr(1, 2), appAttr(27));
    EXPECT_EQ(attr(1, 1), appAttr(26));
    EXPECT_EQ(l->cursor, Point(1, 2));
}

TEST_F(ListPaneTest, ThreeColumnsMoveByColumnsAndClampAtTheEnd) {
    TextList* l = list(Rect(0, 0, 30, 4), 3, 14);
    key(l, Key::Right);
    EXPECT_EQ(l->focused, 4);
    key(l, Key::Right);
    key(l, Key::Right);  // item 12 is past the three visible columns (0-11)
    EXPECT_EQ(l->focused, 12);
    EXPECT_EQ(l->topItem, 4);
    key(l, Key::Left);
    EXPECT_EQ(l->focused, 8);
    EXPECT_EQ(l->topItem, 4);
    // End goes to the last visible cell (item 15), which does not exist: item 13.
    key(l, Key::End);
    EXPECT_EQ(l->focused, 13);
    key(l, Key::Home);
    EXPECT_EQ(l->focused, 4);
    key(l, Key::PgUp);
    EXPECT_EQ(l->focused, 0);
    EXPECT_EQ(l->topItem, 0);
    l->focusItem(13);
    EXPECT_EQ(l->topItem, 4);  // 13 - 13 mod 4 - 2 * 4
    l->focusItem(1);
    EXPECT_EQ(l->topItem, 0);
    l->repaint();

    // Columns of width 30 div 3 + 1 = 11 with a divider at the end of each.
    EXPECT_EQ(text(0, 0, 11), " item 0   \xB3");
    EXPECT_EQ(text(0, 11, 22), " item 4   \xB3");
    EXPECT_EQ(text(1, 22, 30), " item 9 ");
    EXPECT_EQ(attr(10, 0), appAttr(29));
    EXPECT_EQ(attr(1, 1), appAttr(27));  // item 1 focused
}

TEST_F(ListPaneTest, EmptyListDrawsOnlyDividersAndIgnoresFocusing) {
    TextList* l = list(Rect(0, 0, 30, 3), 3, 0);
    l->focusItemNum(5);
    EXPECT_EQ(l->focused, 0);
    EXPECT_EQ(text(0, 0, 30), std::string(10, ' ') + "\xB3" + std::string(10, ' ') + "\xB3" + std::string(8, ' '));
    EXPECT_EQ(attr(1, 0), appAttr(26));  // no focused colour without items
    key(l, ' ');
    EXPECT_TRUE(log->heard.empty());
}

TEST_F(ListPaneTest, HorizontalBarIndentsTheText) {
    auto* h = new ScrollBar(Rect(0, 10, 20, 11));
    top->insert(h);
    TextList* l = list(Rect(0, 0, 20, 5), 1, 3, h, nullptr);
    EXPECT_EQ(h->pgStep, 20);
    h->setParams(1, 0, 10, 20, 1);
    EXPECT_EQ(text(0, 0, 8), " item 0 ");
    h->setValue(0);
    EXPECT_EQ(text(0, 0, 8), " item 0 ");
    h->setValue(3);
    EXPECT_EQ(text(0, 0, 8), " em 0   ");
    (void)l;
}

TEST_F(ListPaneTest, VerticalBarFollowsAndDrivesTheFocus) {
    auto* v = new ScrollBar(Rect(20, 0, 21, 5));
    top->insert(v);
    TextList* l = list(Rect(0, 0, 20, 5), 1, 30, nullptr, v);
    EXPECT_EQ(v->pgStep, 4);
    EXPECT_EQ(v->max, 29);
    key(l, Key::PgDn);
    EXPECT_EQ(v->value, 5);
    v->setValue(17);
    EXPECT_EQ(l->focused, 17);
    EXPECT_EQ(l->topItem, 13);
    // A range below the focused item sends the focus home.
    l->setRange(10);
    EXPECT_EQ(l->focused, 0);
    EXPECT_EQ(v->value, 0);
    EXPECT_EQ(v->max, 9);
    // Clicking the bar selects the list.
    auto* other = new test::Recorder(Rect(40, 0, 41, 1));
    top->insert(other);
    ASSERT_EQ(top->current, other);
    message(top, EventKind::BroadcastEvent, Command::ScrollBarClicked, v);
    EXPECT_EQ(top->current, l);
    // A broadcast about no bar at all is not taken for one of its (missing) bars.
    other->select();
    message(top, EventKind::BroadcastEvent, Command::ScrollBarClicked, nullptr);
    EXPECT_EQ(top->current, other);
}

// The wheel moves the items three lines a notch (a column in a list of several), the
// focus along with them; a list whose items all show ignores it.
TEST_F(ListPaneTest, WheelScrollsTheItemsWithTheFocus) {
    auto* v = new ScrollBar(Rect(20, 0, 21, 5));
    top->insert(v);
    TextList* l = list(Rect(0, 0, 20, 5), 1, 20, nullptr, v);
    auto wheel = [&](TextList* list, int dx, int dy) {
        Event e;
        e.what = EventKind::MouseWheel;
        e.mouse.where = list->origin;
        e.mouse.wheel = Point(dx, dy);
        top->handleEvent(e);
        return e.what == EventKind::Nothing;
    };
    key(l, Key::Down);
    const struct {
        int dy, topItem, focused;
    } steps[] = {{1, 3, 4}, {2, 9, 10}, {5, 15, 19}, {-1, 12, 16}, {-10, 0, 0}};
    for (const auto& s : steps) {
        EXPECT_TRUE(wheel(l, 0, s.dy)) << s.dy;
        EXPECT_EQ(l->topItem, s.topItem) << s.dy;
        EXPECT_EQ(l->focused, s.focused) << s.dy;
        EXPECT_EQ(v->value, s.focused) << s.dy;
    }
    wheel(l, 0, 1);
    EXPECT_EQ(text(0, 0, 8), " item 3 ");
    EXPECT_EQ(log->count(Command::ListItemSelected, l), 0);

    // Everything in view: left alone, the focus stays.
    TextList* shortList = list(Rect(30, 0, 50, 5), 1, 5);
    key(shortList, Key::Down);
    EXPECT_FALSE(wheel(shortList, 0, 1));
    EXPECT_FALSE(wheel(shortList, 1, 0));
    EXPECT_EQ(shortList->focused, 1);
    EXPECT_EQ(shortList->topItem, 0);

    // Three columns of four rows over 40 items: a column a notch, the sideways wheel too.
    TextList* cols = list(Rect(0, 10, 30, 14), 3, 40);
    EXPECT_TRUE(wheel(cols, 0, 1));
    EXPECT_EQ(cols->topItem, 4);
    EXPECT_EQ(cols->focused, 4);
    EXPECT_TRUE(wheel(cols, 1, 0));
    EXPECT_EQ(cols->topItem, 8);
    EXPECT_TRUE(wheel(cols, 0, 9));
    EXPECT_EQ(cols->topItem, 28);  // the last column shows at the right
    EXPECT_EQ(cols->focused, 39);
}

TEST_F(ListPaneTest, SpaceAndDoubleClickSelectAnItem) {
    TextList* l = list(Rect(10, 5, 30, 10), 1, 8);
    key(l, Key::Down);
    key(l, ' ');
    EXPECT_EQ(log->count(Command::ListItemSelected, l), 1);
    EXPECT_EQ(l->focused, 1);

    top->mouse(EventKind::MouseUp, 12, 8, true);  // a release carries its press's flag
    Event e = Event::mouseAt(EventKind::MouseDown, Point(12, 8), 0, true);
    top->handleEvent(e);
    EXPECT_EQ(l->focused, 3);
    EXPECT_EQ(log->count(Command::ListItemSelected, l), 2);
    // In an empty list a double click selects nothing.
    l->setRange(0);
    top->mouse(EventKind::MouseUp, 12, 9, true);
    e.what = EventKind::MouseDown;
    e.mouse.where = Point(12, 9);
    top->handleEvent(e);
    EXPECT_EQ(l->focused, 3);
    EXPECT_EQ(log->count(Command::ListItemSelected, l), 2);
    EXPECT_EQ(top->overruns, 0);
}

TEST_F(ListPaneTest, DraggingBelowScrollsOnEveryFourthRepeat) {
    TextList* l = list(Rect(10, 5, 30, 10), 1, 30);
    top->mouse(EventKind::MouseMove, 12, 9);  // the last row: item 4
    for (int i = 0; i < 8; ++i) top->mouse(EventKind::MouseAuto, 12, 12);
    top->mouse(EventKind::MouseUp, 12, 12);
    Event e = Event::mouseAt(EventKind::MouseDown, Point(12, 6), 0);
    top->handleEvent(e);
    EXPECT_EQ(l->focused, 6);
    EXPECT_EQ(l->topItem, 2);
    EXPECT_EQ(top->overruns, 0);
}

TEST_F(ListPaneTest, DraggingInThreeColumnsMovesByColumns) {
    TextList* l = list(Rect(0, 0, 30, 4), 3, 40);
    l->focusItem(5);
    // Right of the list: a column on every fourth repeat; below it: the column's end.
    top->mouse(EventKind::MouseMove, 35, 1);
    for (int i = 0; i < 4; ++i) top->mouse(EventKind::MouseAuto, 35, 1);
    top->mouse(EventKind::MouseUp, 35, 1);
    Event e = Event::mouseAt(EventKind::MouseDown, Point(12, 1), 0);  // item 5
    top->handleEvent(e);
    EXPECT_EQ(l->focused, 9);
    for (int i = 0; i < 4; ++i) top->mouse(EventKind::MouseAuto, 5, 6);
    top->mouse(EventKind::MouseUp, 5, 6);
    e.what = EventKind::MouseDown;
    e.mouse.where = Point(23, 1);  // item 9
    top->handleEvent(e);
    EXPECT_EQ(l->focused, 11);
    EXPECT_EQ(top->overruns, 0);
}

TEST_F(ListPaneTest, ZeroColumnsCountAsOne) {
    TextList* l = list(Rect(0, 0, 10, 5), 0, 3);
    EXPECT_EQ(l->numCols, 1);
    EXPECT_EQ(text(0, 0, 10), " item 0   ");
}

}  // namespace
}  // namespace ks
