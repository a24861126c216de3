/*
 * Checks the history drop-down of an input line: HistoryWindow's list and which entry it focuses,
 * where HistoryButton places that window inside its owner, opening it with Down or a click,
 * copying the choice back into the line cut to maxLen, and recording the line's text. The history
 * store is global and shared by every id, so each test starts it with initHistory and releases it
 * with doneHistory. build places a Dialog whose bottom edge is row 30, with a line of maxLen 10
 * and its button on row 6, then focuses the line.
 */
#include "dialogs/history.h"

#include <gtest/gtest.h>

#include "app/history.h"
#include "dialogs/control_registration.h"
#include "dialogs/dialog.h"
#include "dialogs/input_line.h"
#include "dialogs/registration.h"
#include "foundation/memory_stream.h"
#include "foundation/type_ids.h"
#include "views/scroll_bar.h"
#include "views/view_test_support.h"

namespace ks {
namespace {

class HistoryTest : public test::ViewTest {
protected:
    Dialog* win = nullptr;
    InputLine* line = nullptr;
    HistoryButton* button = nullptr;

    void SetUp() override {
        ViewTest::SetUp();
        registerControlTypes();
        if (findRegistration(TypeId::Dialog) == nullptr) registerDialogTypes();
        initHistory();
    }
    void TearDown() override {
        ViewTest::TearDown();
        doneHistory();
    }
    // A window of the given height at the bottom of the screen with a line of maxLen 10
    // on its row 6 and the history button beside it.
    void build(int height, uint16_t id = 7) {
        win = new Dialog(Rect(0, 30 - height, 40, 30), "T");
        line = new InputLine(Rect(3, 6, 20, 7), 10);
        button = new HistoryButton(Rect(20, 6, 23, 7), line, id);
        win->insert(line);
        win->insert(button);
        top->insert(win);
        line->focus();
    }
    void press(uint16_t keyCode, View* v) {
        Event e = Event::key(keyCode);
        v->handleEvent(e);
    }
};

TEST_F(HistoryTest, ListFocusesTheSecondEntryWhenThereAreTwo) {
    historyAdd(3, "only");
    // With one entry the list focuses entry 0. With two it focuses entry 1, the older string,
    // because entries are kept newest first.
    HistoryWindow one(Rect(0, 0, 20, 8), 3);
    EXPECT_EQ(one.viewer->range, 1);
    EXPECT_EQ(one.viewer->focused, 0);
    historyAdd(3, "newer");
    HistoryWindow two(Rect(0, 0, 20, 8), 3);
    EXPECT_EQ(two.viewer->range, 2);
    EXPECT_EQ(two.viewer->focused, 1);
    EXPECT_EQ(two.getSelection(), "only");
    EXPECT_EQ(two.flags, WindowFlag::Close);
}

TEST_F(HistoryTest, WindowIsCutAtTheBottomOfTheOwner) {
    build(10);
    // The bounds are in the dialog's coordinates, starting one row above the line. A dialog 10
    // rows high ends at row 9, so only 4 of the wanted 8 rows remain. A dialog 20 rows high allows
    // all 8, from row 5 to row 13.
    Rect r = button->historyWindowBounds();
    EXPECT_EQ(r, Rect(2, 5, 21, 9));  // 4 rows instead of 8
    destroy(win);
    build(20);
    r = button->historyWindowBounds();
    EXPECT_EQ(r, Rect(2, 5, 21, 13));
}

TEST_F(HistoryTest, DownKeyRecordsTheTextAndCopiesTheChoiceCutToMaxLen) {
    build(20);
    historyAdd(7, "older");
    historyAdd(7, "a much longer entry");
    line->setText("current");
    // Down first records "current" as entry 0 and then runs the list modally. The scripted Enter
    // takes the focused entry 1, the long string, which is cut to the line's maxLen of 10 and left
    // fully selected.
    top->key(Key::Enter);
    press(Key::Down, button);
    EXPECT_EQ(historyCount(7), 3);
    EXPECT_EQ(historyItem(7, 0), "current");
    EXPECT_EQ(line->text(), "a much lon");
    EXPECT_EQ(line->selEnd, 10);
    // The drop-down was taken out again.
    EXPECT_EQ(win->findFirst([](View* v) { return dynamic_cast<HistoryWindow*>(v) != nullptr; }), nullptr);
    EXPECT_EQ(modalTopView, nullptr);
}

TEST_F(HistoryTest, EscLeavesTheLineButTheTextIsRecorded) {
    build(20);
    historyAdd(7, "older");
    line->setText("typed");
    // Esc ends the list without a choice, yet the typed text was already recorded as entry 0 when
    // the list opened.
    top->key(Key::Esc);
    // A click on the button opens the list too.
    Event e = Event::mouseAt(EventKind::MouseDown, button->toGlobal(Point(1, 0)), MouseButton::Left);
    button->handleEvent(e);
    EXPECT_EQ(e.what, EventKind::Nothing);
    EXPECT_EQ(line->text(), "typed");
    EXPECT_EQ(historyItem(7, 0), "typed");
    EXPECT_EQ(historyItem(7, 1), "older");
}

TEST_F(HistoryTest, DownKeyOnlyWhileTheLineIsFocused) {
    build(20);
    auto* other = new test::Recorder(Rect(1, 1, 4, 2));
    win->insert(other);
    other->focus();
    line->setText("x");
    // Down reaches the button but is left unhandled because the line is not focused, so nothing is
    // recorded.
    Event e = Event::key(Key::Down);
    button->handleEvent(e);
    EXPECT_EQ(e.what, EventKind::KeyDown);
    EXPECT_EQ(historyCount(7), 0);
    // Leaving the line records its text (ReleasedFocus with the line as info).
    line->focus();
    other->focus();
    EXPECT_EQ(historyCount(7), 1);
    EXPECT_EQ(historyItem(7, 0), "x");
}

TEST_F(HistoryTest, IdsShareTheStoreAndOrderIsNewestFirst) {
    build(20, 1);
    auto* line2 = new InputLine(Rect(3, 8, 20, 9), 255);
    auto* button2 = new HistoryButton(Rect(20, 8, 23, 9), line2, 2);
    win->insert(line2);
    win->insert(button2);
    line->setText("a");
    // Recording "a" a second time moves it to the front instead of adding a duplicate, leaving two
    // entries.
    button->recordHistory(line->text());
    line->setText("b");
    button->recordHistory(line->text());
    line->setText("a");
    button->recordHistory(line->text());
    EXPECT_EQ(historyCount(1), 2);
    EXPECT_EQ(historyItem(1, 0), "a");
    EXPECT_EQ(historyItem(1, 1), "b");
    // Long strings of id 2 push id 1's strings out of the shared block.
    const std::string longText(250, 'z');
    // Five strings of 251 characters fill the shared block and push out every entry of id 1. At
    // least the three newest of id 2 remain.
    for (char c = 'A'; c < 'F'; ++c) button2->recordHistory(longText + c);
    EXPECT_EQ(historyCount(1), 0);
    EXPECT_GE(historyCount(2), 3);
    EXPECT_EQ(historyItem(2, 0), longText + 'E');
}

TEST_F(HistoryTest, ButtonDrawsItsIconAndStreams) {
    build(20);
    const Point p = button->toGlobal(Point(0, 0));
    EXPECT_EQ(ch(p.x, p.y), 222);
    EXPECT_EQ(ch(p.x + 1, p.y), 25);
    EXPECT_EQ(ch(p.x + 2, p.y), 221);
    EXPECT_NE(attr(p.x, p.y), attr(p.x + 1, p.y));

    // Streaming the whole dialog restores the button's id and its link to the restored input line,
    // with the line's maxLen kept.
    MemoryStream ms;
    ms.put(win);
    ms.seek(0);
    auto* back = ms.get<Dialog>();
    ASSERT_NE(back, nullptr);
    auto* hb = test::findView<HistoryButton>(back);
    ASSERT_NE(hb, nullptr);
    EXPECT_EQ(hb->historyId, 7);
    ASSERT_NE(hb->link, nullptr);
    EXPECT_EQ(hb->link->maxLen, 10);
    destroy(back);
}

}  // namespace
}  // namespace ks
