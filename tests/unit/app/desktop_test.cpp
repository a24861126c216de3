// Desktop: tiling and cascading windows, the tile error, Next and Prev; the background.
#include <gtest/gtest.h>

#include <vector>

#include "app/background.h"
#include "app/desktop.h"
#include "app/registration.h"
#include "foundation/memory_stream.h"
#include "foundation/type_ids.h"
#include "views/view_test_support.h"
#include "views/window.h"

namespace ks {
namespace {

using test::ViewTest;

class CountingDesktop : public Desktop {
public:
    int tileErrors = 0;
    using Desktop::Desktop;
    void tileError() override { ++tileErrors; }
};

class DesktopTest : public ViewTest {
protected:
    CountingDesktop* desk = nullptr;
    std::vector<Window*> windows;  // in insertion order: the last one is in front

    void makeDesktop(int w, int h) {
        desk = new CountingDesktop(Rect(0, 1, static_cast<int16_t>(w), static_cast<int16_t>(h + 1)));
        top->insert(desk);
    }
    Window* addWindow(bool tileable = true) {
        auto* win = new Window(Rect(5, 2, 40, 12), "w", 0);
        if (tileable) win->options |= Option::Tileable;
        desk->insert(win);
        windows.push_back(win);
        return win;
    }
};

TEST_F(DesktopTest, BackgroundFillsWithLightShadeInEntryOne) {
    makeDesktop(80, 23);
    ASSERT_NE(desk->background, nullptr);
    EXPECT_EQ(desk->background->pattern, 0xB0);
    EXPECT_EQ(desk->last, desk->background);
    EXPECT_EQ(ch(0, 1), 0xB0);
    EXPECT_EQ(ch(79, 23), 0xB0);
    EXPECT_EQ(attr(3, 5), test::appAttr(1));
    EXPECT_EQ(ch(0, 24), 0x00);  // the row below the desktop is untouched
}

// Seven windows in an 80 x 23 desktop: two columns, three rows; the second column holds
// one more. The back-most window gets position 0, the front-most the last position.
// Each rectangle goes through locate, which keeps a window at least 6 rows high.
TEST_F(DesktopTest, TilesSevenWindowsInTwoColumns) {
    makeDesktop(80, 23);
    for (int i = 0; i < 7; ++i) addWindow();
    desk->tile(desk->getExtent());
    const Rect expected[7] = {
        Rect(0, 0, 40, 7),   Rect(0, 7, 40, 15),   Rect(0, 15, 40, 23),  Rect(40, 0, 80, 6),
        Rect(40, 5, 80, 11), Rect(40, 11, 80, 17), Rect(40, 17, 80, 23),
    };
    for (int i = 0; i < 7; ++i) EXPECT_EQ(windows[i]->getBounds(), expected[i]) << "window " << i;
    EXPECT_EQ(desk->tileErrors, 0);
}

TEST_F(DesktopTest, TileShapesFollowTheCount) {
    struct Case {
        int n;
        bool columnsFirst;
        Rect frontMost;  // the last position
        Rect backMost;   // position 0
    };
    const Case cases[] = {
        {1, false, Rect(0, 0, 80, 23), Rect(0, 0, 80, 23)},
        {2, false, Rect(0, 11, 80, 23), Rect(0, 0, 80, 11)},   // one column of two
        {3, false, Rect(0, 15, 80, 23), Rect(0, 0, 80, 7)},    // one column of three
        {4, false, Rect(40, 11, 80, 23), Rect(0, 0, 40, 11)},  // two by two
        {6, false, Rect(40, 15, 80, 23), Rect(0, 0, 40, 7)},   // two columns of three
        {2, true, Rect(40, 0, 80, 23), Rect(0, 0, 40, 23)},    // one row of two
    };
    for (const Case& c : cases) {
        SetUp();
        makeDesktop(80, 23);
        desk->tileColumnsFirst = c.columnsFirst;
        for (int i = 0; i < c.n; ++i) addWindow();
        desk->tile(desk->getExtent());
        EXPECT_EQ(windows.back()->getBounds(), c.frontMost) << c.n << " windows";
        EXPECT_EQ(windows.front()->getBounds(), c.backMost) << c.n << " windows";
        windows.clear();
        TearDown();
    }
}

TEST_F(DesktopTest, CascadeOffsetsTheFrontMostMost) {
    makeDesktop(80, 23);
    for (int i = 0; i < 7; ++i) addWindow();
    desk->cascade(desk->getExtent());
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(windows[i]->getBounds(), Rect(static_cast<int16_t>(i), static_cast<int16_t>(i), 80, 23)) << i;
    EXPECT_EQ(desk->tileErrors, 0);
}

TEST_F(DesktopTest, OnlyVisibleTileableWindowsTakePart) {
    makeDesktop(80, 23);
    Window* plain = addWindow(false);
    Window* a = addWindow();
    Window* hidden = addWindow();
    hidden->hide();
    Window* b = addWindow();
    desk->tile(desk->getExtent());
    EXPECT_EQ(plain->getBounds(), Rect(5, 2, 40, 12));
    EXPECT_EQ(hidden->getBounds(), Rect(5, 2, 40, 12));
    EXPECT_EQ(a->getBounds(), Rect(0, 0, 80, 11));
    EXPECT_EQ(b->getBounds(), Rect(0, 11, 80, 23));
}

TEST_F(DesktopTest, NothingToArrangeIsNoError) {
    makeDesktop(80, 23);
    addWindow(false);
    desk->tile(desk->getExtent());
    desk->cascade(desk->getExtent());
    EXPECT_EQ(desk->tileErrors, 0);
    EXPECT_EQ(windows[0]->getBounds(), Rect(5, 2, 40, 12));
}

TEST_F(DesktopTest, ArrangementsThatDoNotFitCallTileErrorAndMoveNothing) {
    makeDesktop(80, 23);
    for (int i = 0; i < 3; ++i) addWindow();
    // 20 - 3 columns is above the minimum width 16, but 8 - 3 rows is below 6.
    desk->cascade(Rect(0, 0, 20, 8));
    EXPECT_EQ(desk->tileErrors, 1);
    // Three rows do not fit into two.
    desk->tile(Rect(0, 0, 80, 2));
    EXPECT_EQ(desk->tileErrors, 2);
    for (Window* w : windows) EXPECT_EQ(w->getBounds(), Rect(5, 2, 40, 12));
}

TEST_F(DesktopTest, NextAndPrevMoveTheFocus) {
    makeDesktop(80, 23);
    Window* a = addWindow();
    Window* b = addWindow();
    Window* c = addWindow();
    EXPECT_EQ(desk->current, c);
    Event e = Event::command(Command::Prev);
    desk->handleEvent(e);
    EXPECT_EQ(e.what, EventKind::Nothing);
    // The current window went behind every other window, just in front of the background.
    EXPECT_EQ(desk->background->prevSibling(), c);
    EXPECT_EQ(desk->current, b);

    e.what = EventKind::CommandEvent;
    e.message.command = Command::Next;
    desk->handleEvent(e);
    EXPECT_EQ(e.what, EventKind::Nothing);
    EXPECT_NE(desk->current, b);
    (void)a;
}

TEST_F(DesktopTest, StreamRoundTripKeepsWindowsBackgroundAndLayoutChoice) {
    if (findRegistration(TypeId::Background) == nullptr) registerAppTypes();
    auto* plain = new Desktop(Rect(0, 1, 80, 24));
    plain->tileColumnsFirst = true;
    plain->background->pattern = 0xB1;
    plain->insert(new Window(Rect(1, 1, 30, 9), "first", 1));
    plain->insert(new Window(Rect(2, 2, 40, 12), "second", 3));
    MemoryStream s;
    s.put(plain);
    destroy(plain);
    s.seek(0);
    auto* copy = s.get<Desktop>();
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(s.ok());
    ASSERT_NE(copy->background, nullptr);
    EXPECT_EQ(static_cast<View*>(copy->background), copy->last);
    EXPECT_EQ(copy->background->pattern, 0xB1);
    EXPECT_TRUE(copy->tileColumnsFirst);
    auto* front = dynamic_cast<Window*>(copy->first());
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->number, 3);
    EXPECT_EQ(front->getBounds(), Rect(2, 2, 40, 12));
    destroy(copy);
}

}  // namespace
}  // namespace ks
