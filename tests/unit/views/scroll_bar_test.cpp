#include "views/scroll_bar.h"

#include <gtest/gtest.h>

#include "foundation/memory_stream.h"
#include "view_test_support.h"
#include "views/scrolling_view.h"
#include "views/window.h"

namespace ks {
namespace {

using test::appAttr;
using test::BroadcastTest;
using test::ViewTest;

class ScrollBarTest : public BroadcastTest {
protected:
    ScrollBar* bar(const Rect& r, int value, int min, int max) {
        auto* b = new ScrollBar(r);
        top->insert(b);
        b->setParams(value, min, max, 10, 1);
        log->heard.clear();
        return b;
    }
    void press(ScrollBar* b, int x, int y, bool doubleClick = false) {
        Event e = Event::mouseAt(EventKind::MouseDown, Point(x, y), MouseButton::Left, doubleClick);
        b->handleEvent(e);
        EXPECT_EQ(e.what, EventKind::Nothing);
    }
};

TEST_F(ScrollBarTest, ConstructionPicksTheDirection) {
    ScrollBar v(Rect(0, 0, 1, 10));
    ScrollBar h(Rect(0, 0, 10, 1));
    EXPECT_TRUE(v.vertical());
    EXPECT_FALSE(h.vertical());
    EXPECT_EQ(v.growMode, GrowMode::LoX | GrowMode::HiX | GrowMode::HiY);
    EXPECT_EQ(h.growMode, GrowMode::LoY | GrowMode::HiX | GrowMode::HiY);
    EXPECT_EQ(v.chars[0], 0x1E);
    EXPECT_EQ(h.chars[0], 0x11);
    EXPECT_EQ(h.pgStep, 1);
    EXPECT_EQ(h.arStep, 1);
}

TEST_F(ScrollBarTest, SetParamsClampsAndDrawsAnEmptyRangeWithTheFifthCharacter) {
    ScrollBar* b = bar(Rect(10, 2, 20, 3), 0, 0, 0);
    b->setParams(7, 5, 3, 4, 2);  // max below min
    EXPECT_EQ(b->min, 5);
    EXPECT_EQ(b->max, 5);
    EXPECT_EQ(b->value, 5);
    EXPECT_EQ(b->pgStep, 4);
    EXPECT_EQ(b->arStep, 2);
    EXPECT_EQ(ch(10, 2), 0x11);
    EXPECT_EQ(text(2, 11, 19), std::string(8, '\xB2'));
    EXPECT_EQ(ch(19, 2), 0x10);
    EXPECT_EQ(attr(10, 2), appAttr(5));  // arrows: colour 2 of the bar
    EXPECT_EQ(attr(11, 2), appAttr(4));  // the area: colour 1
    EXPECT_EQ(log->count(Command::ScrollBarChanged, b), 1);

    b->setParams(7, 0, 10, 4, 2);
    EXPECT_EQ(b->value, 7);
    EXPECT_EQ(ch(16, 2), 0xFE);  // ((7 * 7 + 5) div 10) + 1 = 6
    EXPECT_EQ(attr(16, 2), appAttr(5));
    EXPECT_EQ(text(2, 11, 16), std::string(5, '\xB1'));
    log->heard.clear();
    b->setParams(7, 0, 10, 9, 9);  // the same value and range: no news, steps kept
    EXPECT_TRUE(log->heard.empty());
    EXPECT_EQ(b->pgStep, 9);
    b->setRange(0, 4);
    EXPECT_EQ(b->value, 4);
    EXPECT_EQ(log->count(Command::ScrollBarChanged, b), 1);
}

TEST_F(ScrollBarTest, IndicatorArithmetic) {
    struct Case {
        int size, value, min, max, pos;
    };
    const Case cases[] = {
        {12, 0, 0, 100, 1},
        {12, 100, 0, 100, 10},
        {12, 50, 0, 100, 6},
        {12, 0, -50, 50, 6},
        {12, 3, 3, 3, 1},
        {12, 32767, -32768, 32767, 10},
        {12, -32768, -32768, 32767, 1},
        {3, 5, 0, 10, 1},
        {4, 10, 0, 10, 2},
    };
    for (const Case& c : cases) {
        ScrollBar b(Rect(0, 0, c.size, 1));
        b.setParams(c.value, c.min, c.max, 1, 1);
        EXPECT_EQ(b.indicatorPos(), c.pos) << c.size << " " << c.value << " " << c.min << ".." << c.max;
    }
    ScrollBar tiny(Rect(0, 0, 1, 1));
    EXPECT_EQ(tiny.barSize(), 3);
}

TEST_F(ScrollBarTest, DraggingTheIndicator) {
    ScrollBar* b = bar(Rect(10, 5, 22, 6), 0, 0, 90);
    top->mouse(EventKind::MouseMove, 14, 5);
    top->mouse(EventKind::MouseMove, 16, 6);  // still inside the area grown by one
    top->mouse(EventKind::MouseUp, 16, 6);
    press(b, 11, 5);
    // Position 6 of 1..10: ((6 - 1) * 90 + 4) div 9 = 50.
    EXPECT_EQ(b->value, 50);
    EXPECT_EQ(b->indicatorPos(), 6);
    EXPECT_EQ(ch(16, 5), 0xFE);
    EXPECT_EQ(log->count(Command::ScrollBarClicked, b), 1);
    EXPECT_EQ(log->count(Command::ScrollBarChanged, b), 1);
    EXPECT_EQ(top->overruns, 0);
}

TEST_F(ScrollBarTest, DraggingOutsideLeavesTheValue) {
    ScrollBar* b = bar(Rect(10, 5, 22, 6), 0, 0, 90);
    top->mouse(EventKind::MouseMove, 18, 5);
    top->mouse(EventKind::MouseMove, 18, 9);
    top->mouse(EventKind::MouseUp, 18, 9);
    press(b, 11, 5);
    EXPECT_EQ(b->value, 0);
    EXPECT_EQ(ch(11, 5), 0xFE);  // the indicator is back at the value
    EXPECT_EQ(ch(18, 5), 0xB1);

    // Released inside after a move outside and back still counts.
    top->mouse(EventKind::MouseMove, 18, 9);
    top->mouse(EventKind::MouseUp, 20, 5);
    press(b, 11, 5);
    EXPECT_EQ(b->value, 90);
}

TEST_F(ScrollBarTest, SmallestBarKeepsItsValueWhenDragged) {
    ScrollBar* b = bar(Rect(10, 5, 13, 6), 0, 0, 10);
    top->mouse(EventKind::MouseMove, 12, 5);
    top->mouse(EventKind::MouseUp, 12, 5);
    press(b, 11, 5);
    EXPECT_EQ(b->value, 0);
    EXPECT_EQ(ch(11, 5), 0xFE);
}

TEST_F(ScrollBarTest, ArrowsAndPagesRepeatWhileHeld) {
    ScrollBar* b = bar(Rect(0, 5, 1, 25), 0, 0, 100);  // vertical, 20 long
    top->mouse(EventKind::MouseAuto, 0, 24);
    top->mouse(EventKind::MouseMove, 0, 20);  // moves are passed over
    top->mouse(EventKind::MouseAuto, 0, 24);
    top->mouse(EventKind::MouseUp, 0, 24);
    press(b, 0, 24);  // the down arrow
    EXPECT_EQ(b->value, 3);
    top->mouse(EventKind::MouseUp, 0, 20);
    press(b, 0, 20);  // below the indicator: a page down
    EXPECT_EQ(b->value, 13);
    top->mouse(EventKind::MouseAuto, 0, 5);  // the up arrow now: not the pressed part
    top->mouse(EventKind::MouseUp, 0, 5);
    press(b, 0, 6);  // above the indicator: a page up
    EXPECT_EQ(b->value, 3);
    EXPECT_EQ(top->overruns, 0);
    EXPECT_EQ(b->scrollStep(ScrollBarPart::PageUp), -10);
    EXPECT_EQ(b->scrollStep(ScrollBarPart::DownArrow), 1);
}

TEST_F(ScrollBarTest, KeysByDirection) {
    struct Case {
        bool vertical;
        uint16_t key;
        int expected;  // from 50, steps 10 and 1; -1: the key is left alone
    };
    const Case cases[] = {
        {false, Key::Left, 49}, {false, Key::Right, 51},  {false, Key::CtrlLeft, 40}, {false, Key::CtrlRight, 60},
        {false, Key::Home, 0},  {false, Key::End, 100},   {false, Key::CtrlS, 49},  // Ctrl-S stands for Left
        {false, Key::Up, -1},   {true, Key::Up, 49},      {true, Key::Down, 51},      {true, Key::PgUp, 40},
        {true, Key::PgDn, 60},  {true, Key::CtrlPgUp, 0}, {true, Key::CtrlPgDn, 100}, {true, Key::Left, -1},
        {true, Key::Home, -1},
    };
    for (const Case& c : cases) {
        ScrollBar* b = bar(c.vertical ? Rect(0, 0, 1, 10) : Rect(0, 0, 10, 1), 50, 0, 100);
        Event e = Event::key(c.key);
        b->handleEvent(e);
        if (c.expected < 0) {
            EXPECT_EQ(e.what, EventKind::KeyDown) << std::hex << c.key;
            EXPECT_EQ(b->value, 50);
            EXPECT_TRUE(log->heard.empty());
        } else {
            EXPECT_EQ(e.what, EventKind::Nothing) << std::hex << c.key;
            EXPECT_EQ(b->value, c.expected) << std::hex << c.key;
            EXPECT_EQ(log->count(Command::ScrollBarClicked, b), 1);
        }
        destroy(b);
    }
    // A hidden bar takes no keys.
    ScrollBar* b = bar(Rect(0, 0, 10, 1), 50, 0, 100);
    b->hide();
    Event e = Event::key(Key::Right);
    b->handleEvent(e);
    EXPECT_EQ(b->value, 50);
}

// A bar follows a full editor's 65,521 lines: values up to 65520 are kept, drawn in
// proportion, reached by the keys and by dragging.
TEST_F(ScrollBarTest, ValuesReachAFullEditorsLineCount) {
    struct Case {
        int value, pos;  // on a vertical bar 20 long over 0..65520
    };
    const Case cases[] = {{0, 1}, {32767, 10}, {32768, 10}, {40000, 11}, {65519, 18}, {65520, 18}};
    for (const Case& c : cases) {
        ScrollBar* b = bar(Rect(0, 2, 1, 22), c.value, 0, 65520);
        EXPECT_EQ(b->max, 65520);
        EXPECT_EQ(b->value, c.value);
        EXPECT_EQ(b->indicatorPos(), c.pos) << c.value;
        EXPECT_EQ(ch(0, 2 + c.pos), 0xFE) << c.value;
        destroy(b);
    }

    ScrollBar* b = bar(Rect(0, 2, 1, 22), 40000, 0, 65520);
    Event e = Event::key(Key::PgDn);
    b->handleEvent(e);
    EXPECT_EQ(b->value, 40010);
    e.what = EventKind::KeyDown;
    e.keyDown.keyCode = Key::CtrlPgDn;
    b->handleEvent(e);
    EXPECT_EQ(b->value, 65520);
    b->setValue(0);

    // Dragged to the bottom cell of the page area: the highest value.
    top->mouse(EventKind::MouseMove, 0, 19);
    top->mouse(EventKind::MouseUp, 0, 20);
    press(b, 0, 3);
    EXPECT_EQ(b->value, 65520);
    EXPECT_EQ(top->overruns, 0);
}

// The stream keeps its 16-bit fields: a bar whose range starts at 0 or above stores
// values up to 65535 unsigned, one with a negative start stores them signed.
TEST_F(ScrollBarTest, StreamHoldsTheWholeRangeInSixteenBitFields) {
    struct Case {
        int value, min, max;
        uint8_t low, high;  // the stored value
    };
    const Case cases[] = {
        {40000, 0, 65520, 0x40, 0x9C},
        {65520, 0, 65520, 0xF0, 0xFF},
        {-3, -5, 10, 0xFD, 0xFF},
        {7, 0, 100, 0x07, 0x00},
    };
    for (const Case& c : cases) {
        ScrollBar b(Rect(0, 0, 1, 12));
        b.setParams(c.value, c.min, c.max, 11, 1);
        MemoryStream s;
        b.store(s);
        const std::vector<uint8_t>& bytes = s.bytes();
        // The view's fields, then value, min, max, pgStep, arStep and the 5 characters.
        ASSERT_GE(bytes.size(), 15u);
        const size_t at = bytes.size() - 15;
        EXPECT_EQ(bytes[at], c.low) << c.value;
        EXPECT_EQ(bytes[at + 1], c.high) << c.value;
        s.seek(0);
        ScrollBar loaded(s);
        EXPECT_TRUE(s.ok());
        EXPECT_EQ(loaded.value, c.value);
        EXPECT_EQ(loaded.min, c.min);
        EXPECT_EQ(loaded.max, c.max);
        EXPECT_EQ(loaded.pgStep, 11);
        EXPECT_EQ(loaded.arStep, 1);
    }
}

// ---- the scrolling view ----

class CountingScroller : public ScrollingView {
public:
    int draws = 0;
    using ScrollingView::ScrollingView;
    void draw() override {
        ++draws;
        ScrollingView::draw();
    }
};

TEST_F(ScrollBarTest, ScrollingViewFollowsItsBars) {
    auto* w = new Window(Rect(0, 0, 40, 12), "", 0);
    ScrollBar* h = w->standardScrollBar(ScrollBarOption::Horizontal | ScrollBarOption::HandleKeyboard);
    ScrollBar* v = w->standardScrollBar(ScrollBarOption::Vertical | ScrollBarOption::HandleKeyboard);
    auto* sv = new CountingScroller(Rect(1, 1, 39, 11), h, v);
    w->insert(sv);
    top->insert(w);
    ASSERT_EQ(w->current, sv);
    EXPECT_TRUE(h->hasState(StateFlag::Visible));

    sv->setLimit(100, 50);
    EXPECT_EQ(h->max, 62);
    EXPECT_EQ(h->pgStep, 37);
    EXPECT_EQ(v->max, 40);
    EXPECT_EQ(v->pgStep, 9);

    sv->draws = 0;
    sv->scrollTo(5, 7);  // both bars move, one redraw
    EXPECT_EQ(sv->delta, Point(5, 7));
    EXPECT_EQ(sv->draws, 1);
    EXPECT_EQ(sv->drawFlag, 0);

    // A key the focused view leaves alone reaches the bars after it.
    sv->setCursor(10, 8);
    top->key(Key::Down);
    Event e;
    top->getEvent(e);
    top->handleEvent(e);
    EXPECT_EQ(v->value, 8);
    EXPECT_EQ(sv->delta, Point(5, 8));
    EXPECT_EQ(sv->cursor, Point(10, 7));  // the cursor stays on the same contents

    // Resizing keeps the bars in step with the new size.
    sv->locate(Rect(1, 1, 21, 11));
    EXPECT_EQ(h->max, 80);

    // The bars show only while the view is selected in the active window.
    top->insert(new Window(Rect(50, 0, 70, 10), "", 0));
    EXPECT_FALSE(h->hasState(StateFlag::Visible));
    EXPECT_FALSE(v->hasState(StateFlag::Visible));
    w->select();
    EXPECT_TRUE(v->hasState(StateFlag::Visible));
}

}  // namespace
}  // namespace ks
