/*
 * Tests the core view layer: drawing and clipping, shadows, palette lookups through owners, the
 * global command set, message routing, geometry on resize and move, dragging, cursor placement,
 * focus, hiding and restacking. Each test builds views under the fixture's top group and reads the
 * resulting screen through ch, attr, cell and text. Tests that drag or read input first queue keys
 * or mouse events on top, then call the method whose loop reads them. When that script runs out,
 * top ends the loop and counts it in overruns, so overruns == 0 means every queued event was used
 * as planned.
 */
#include "views/view.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "view_test_support.h"

namespace ks {
namespace {

using test::appAttr;
using test::FillView;
using test::Recorder;
using test::ViewTest;

// A view (or group) with a palette of its own.
template <class Base>
class WithPalette : public Base {
public:
    std::vector<uint8_t> pal;
    WithPalette(const Rect& r, std::vector<uint8_t> entries) : Base(r) {
        // The first byte is the entry count, so entries {5, 6} are stored as {2, 5, 6}, and {} as
        // a single 0.
        pal.push_back(static_cast<uint8_t>(entries.size()));
        pal.insert(pal.end(), entries.begin(), entries.end());
    }
    // Returns a pointer into pal, so pal must not grow after construction or earlier pointers
    // would dangle.
    Palette getPalette() const override { return pal.data(); }
};
using PaletteView = WithPalette<View>;
using PaletteGroup = WithPalette<Group>;

// ---- drawing ----

TEST_F(ViewTest, DefaultDrawFillsWithBlanksInColourOne) {
    top->insert(new View(Rect(2, 3, 6, 5)));
    for (int y = 3; y < 5; ++y)
        for (int x = 2; x < 6; ++x) {
            EXPECT_EQ(ch(x, y), ' ');
            EXPECT_EQ(attr(x, y), appAttr(1));
        }
    // Bounds are half-open: column 6 and row 5 lie just outside the view and must hold the value
    // of cells never written.
    EXPECT_EQ(cell(6, 3), 0x0700);
    EXPECT_EQ(cell(2, 5), 0x0700);
}

TEST_F(ViewTest, FullyCoveredViewIsNotDrawnNorTouchesTheCursor) {
    auto* back = new FillView(Rect(5, 5, 10, 8), 'b');
    back->state |= StateFlag::CursorVisible;
    top->insert(back);
    top->insert(new FillView(Rect(0, 0, 20, 20), 'f'));
    ASSERT_EQ(top->current, nullptr);
    back->state |= StateFlag::Focused;  // as if it had the focus
    // The cursor is hidden first, so any cursor change made by repaint would show in cursorHeight.
    placeCursor(0, 0, CursorHeight::Hidden);
    back->draws = 0;

    EXPECT_FALSE(back->exposed());
    back->repaint();
    EXPECT_EQ(back->draws, 0);
    EXPECT_EQ(cursorHeight(), CursorHeight::Hidden);
    EXPECT_EQ(ch(5, 5), 'f');
}

// Which views in front leave some row of a 10-wide view at (10, 5) visible.
TEST_F(ViewTest, ExposedFollowsTheViewsInFront) {
    struct Case {
        const char* what;
        std::vector<Rect> inFront;
        bool exposed;
    };
    const Case cases[] = {
        {"nothing in front", {}, true},
        {"left part covered", {Rect(0, 0, 15, 30)}, true},
        {"right part covered", {Rect(15, 0, 80, 30)}, true},
        {"both sides covered, a gap between", {Rect(0, 0, 14, 30), Rect(16, 0, 80, 30)}, true},
        {"a view strictly inside, both ends open", {Rect(12, 0, 18, 30)}, true},
        {"strictly inside plus both ends covered",
         {Rect(12, 0, 18, 30), Rect(0, 0, 12, 30), Rect(18, 0, 30, 30)},
         false},
        {"covered in two halves", {Rect(0, 0, 15, 30), Rect(15, 0, 80, 30)}, false},
        {"one row left open", {Rect(0, 0, 80, 7), Rect(0, 8, 80, 30)}, true},
        {"covered row by row", {Rect(0, 0, 80, 7), Rect(0, 7, 80, 30)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* v = new FillView(Rect(10, 5, 20, 10), 'v');
        top->insert(v);
        std::vector<View*> front;
        for (const Rect& r : c.inFront) {
            front.push_back(new View(r));
            top->insert(front.back());
        }
        // Exposed holds when some row of v keeps at least one cell no front view covers; in the
        // row-by-row case rows 5..6 and 7..9 are each fully covered.
        EXPECT_EQ(v->exposed(), c.exposed);
        // Front views and v are destroyed each round, so every case starts from an empty top.
        for (View* f : front) destroy(f);
        destroy(v);
    }
}

TEST_F(ViewTest, ShadowDarkensTwoColumnsAndOneRowKeepingCharacters) {
    top->insert(new FillView(Rect(0, 0, 80, 30), '.'));
    auto* w = new FillView(Rect(10, 5, 20, 10), 'w');
    w->state |= StateFlag::Shadow;
    top->insert(w);

    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x) {
            // The shadow is offset by (2, 1): two columns right of the view for rows 6..9, and row
            // 10 from column 12 to 21.
            const bool inside = x >= 10 && x < 20 && y >= 5 && y < 10;
            const bool rightShadow = (x == 20 || x == 21) && y >= 6 && y < 10;
            const bool bottomShadow = y == 10 && x >= 12 && x < 22;
            SCOPED_TRACE(testing::Message() << "cell " << x << "," << y);
            if (inside) {
                EXPECT_EQ(ch(x, y), 'w');
            } else if (rightShadow || bottomShadow) {
                EXPECT_EQ(ch(x, y), '.');
                EXPECT_EQ(attr(x, y), shadowAttr);
            } else {
                EXPECT_EQ(ch(x, y), '.');
                // ASSERT_EQ returns from the test at the first mismatch, so one wrong region does
                // not produce thousands of failures.
                ASSERT_EQ(attr(x, y), appAttr(1));
            }
        }

    // Taking the shadow away redraws what lay under it.
    w->setState(StateFlag::Shadow, false);
    // The true argument includes the shadow cells, so (20, 6) on the right strip and (12, 10) on
    // the bottom strip are repainted from the view beneath.
    w->drawUnderView(true, nullptr);
    EXPECT_EQ(attr(20, 6), appAttr(1));
    EXPECT_EQ(attr(12, 10), appAttr(1));
}

TEST_F(ViewTest, ShadowMarksGraphicCellsInsteadOfRecolouringThem) {
    // Set before the insert, so the background's draw and the shadow pass both treat indices below
    // 100 as bitmap cells.
    bitmapCellCount = 100;
    // A background of graphic cells 0..79 on row 0 and one index past the bitmap.
    class GraphicView : public View {
    public:
        using View::View;
        void draw() override {
            DrawBuffer b;
            // Columns 0..39 get their own index, below the 100 of the bitmap; columns 40..79 get
            // 200, past it.
            for (int x = 0; x < size.x; ++x) b[x] = static_cast<Cell>(CellFlag::Graphic | (x < 40 ? x : 200));
            writeLine(0, 0, size.x, size.y, b.data());
        }
    };
    top->insert(new GraphicView(Rect(0, 0, 80, 3)));
    auto* w = new FillView(Rect(34, 0, 40, 2), 'w');
    w->state |= StateFlag::Shadow;
    top->insert(w);
    // Reset so later tests see no bitmap; the cells checked below were already written.
    bitmapCellCount = 0;
    // w spans 34..39 on rows 0..1, so row 2 from 36 to 41 is its bottom shadow; index 36 keeps its
    // graphic form and gains the shadow flag.
    EXPECT_EQ(cell(36, 2), CellFlag::Graphic | CellFlag::GraphicShadow | 36);
    EXPECT_EQ(cell(39, 2), CellFlag::Graphic | CellFlag::GraphicShadow | 39);
    // Index 200 is past the bitmap: an ordinary cell in the shadow attribute.
    EXPECT_EQ(cell(40, 1), makeCell(200, shadowAttr));
    EXPECT_EQ(cell(41, 2), makeCell(200, shadowAttr));
    EXPECT_EQ(cell(42, 2), CellFlag::Graphic | 200);  // outside the shadow
}

TEST_F(ViewTest, WritesAreClippedToTheViewAndItsOwners) {
    auto* g = new Group(Rect(10, 10, 20, 15));
    g->options &= static_cast<uint16_t>(~Option::Buffered);
    top->insert(g);
    auto* v = new FillView(Rect(-3, -2, 30, 30), 'v');
    g->insert(v);
    // v reaches outside g on every side, but only g's 10 x 5 area shows it; cells around it were
    // never written and stay 0.
    for (int y = 8; y < 18; ++y)
        for (int x = 5; x < 30; ++x) {
            const bool inside = x >= 10 && x < 20 && y >= 10 && y < 15;
            EXPECT_EQ(ch(x, y), inside ? 'v' : 0) << x << "," << y;
        }
    // writeStr cuts at the view's right edge; writeBuf takes a row per buffer row.
    auto* s = new View(Rect(40, 1, 45, 3));
    top->insert(s);
    // Starting at column 2 of a view 5 wide, only "abc" fits; column 45 lies outside s and keeps
    // its 0.
    s->writeStr(2, 0, "abcdef", 1);
    EXPECT_EQ(text(1, 40, 46), std::string("  abc") + '\0');
    const Cell cells[4] = {makeCell('1', 0x1F), makeCell('2', 0x1F), makeCell('3', 0x1F), makeCell('4', 0x1F)};
    // Cells are read row by row: cells 0..1 fill row 1 and cells 2..3 fill row 2.
    s->writeBuf(0, 0, 2, 2, cells);
    EXPECT_EQ(text(1, 40, 42), "12");
    EXPECT_EQ(text(2, 40, 42), "34");
    // A zero width and a negative height both write nothing, so row 1 still reads "12".
    s->writeBuf(0, 0, 0, 2, cells);  // nothing for w = 0
    s->writeLine(0, 0, 2, -1, cells);
    EXPECT_EQ(text(1, 40, 42), "12");
}

// ---- palettes ----

TEST_F(ViewTest, PaletteLookupsWithoutOwner) {
    PaletteView v(Rect(0, 0, 1, 1), {5, 6});
    // Low byte 1 maps to 5 and high byte 2 maps to 6, each looked up on its own.
    EXPECT_EQ(v.getColor(0x0201), 0x0605);
    // Index 3 is past the two entries, and index 0 is never valid; both give errorAttr.
    EXPECT_EQ(v.getColor(3) & 0xFF, errorAttr);
    EXPECT_EQ(v.getColor(0x0001), 0x0005);  // a zero high byte stays 0
    EXPECT_EQ(v.getColor(0) & 0xFF, errorAttr);
    PaletteView zero(Rect(0, 0, 1, 1), {0, 7});
    EXPECT_EQ(zero.mapColor(1), errorAttr);  // an entry of 0
    View plain(Rect(0, 0, 1, 1));
    EXPECT_EQ(plain.mapColor(9), 9);  // no palette anywhere: the index itself
}

TEST_F(ViewTest, PaletteLookupsThroughOwners) {
    auto* g = new PaletteGroup(Rect(0, 0, 10, 10), {4, 5, 6, 7});
    top->insert(g);
    auto* v = new PaletteView(Rect(0, 0, 2, 2), {2, 3, 9});
    g->insert(v);
    auto* empty = new PaletteView(Rect(2, 2, 3, 3), {});
    g->insert(empty);
    // Each owner with a palette maps the index again, up to top's application palette.
    EXPECT_EQ(v->mapColor(1), appAttr(5));  // 1 -> 2 -> 5 -> application entry 5
    EXPECT_EQ(v->mapColor(2), appAttr(6));
    EXPECT_EQ(v->mapColor(3), errorAttr);  // 9 is past the group's four entries
    EXPECT_EQ(v->mapColor(4), errorAttr);  // past the view's own three
    EXPECT_EQ(v->getColor(0x0201), (appAttr(6) << 8) | appAttr(5));
    // 3 passes through the empty palette unchanged, then the group maps it to 6.
    EXPECT_EQ(empty->mapColor(3), appAttr(6));  // an empty palette passes the index on
    EXPECT_EQ(g->mapColor(65), errorAttr);
}

// ---- commands and messages ----

TEST_F(ViewTest, EnablingAndDisablingCommandsTracksChanges) {
    // commandSetChanged is raised only when a call actually alters the set.
    View::enableCommands(CommandSet{Command::Quit});  // already enabled
    EXPECT_FALSE(commandSetChanged);
    View::enableCommands(CommandSet{Command::Quit, Command::Close});
    EXPECT_TRUE(commandSetChanged);
    EXPECT_TRUE(View::commandEnabled(Command::Close));
    commandSetChanged = false;
    View::disableCommands(CommandSet{Command::Zoom});  // already disabled
    EXPECT_FALSE(commandSetChanged);
    View::disableCommands(CommandSet{Command::Close, Command::Zoom});
    EXPECT_TRUE(commandSetChanged);
    EXPECT_FALSE(View::commandEnabled(Command::Close));
    EXPECT_TRUE(View::commandEnabled(300));
    View::disableCommand(300);
    // Command 300 stays enabled after disableCommand; the test expects disabling to leave such
    // numbers unaffected.
    EXPECT_TRUE(View::commandEnabled(300));
    commandSetChanged = false;
    View::setCommands(View::getCommands());
    EXPECT_FALSE(commandSetChanged);
    CommandSet s = View::getCommands();
    s -= Command::Quit;
    View::setCommands(s);
    EXPECT_TRUE(commandSetChanged);
    EXPECT_FALSE(View::commandEnabled(Command::Quit));
}

TEST_F(ViewTest, MessageReturnsTheViewThatAnswered) {
    // A null receiver yields null. A receiver that leaves the event uncleared also yields null, as
    // on the next line.
    EXPECT_EQ(message(static_cast<View*>(nullptr), EventKind::BroadcastEvent, 100, nullptr), nullptr);
    auto* r = new Recorder(Rect(0, 0, 1, 1));
    top->insert(r);
    EXPECT_EQ(message(r, EventKind::BroadcastEvent, 100, nullptr), nullptr);  // not cleared
    r->takeKeys = true;
    // With takeKeys the recorder clears the key event, which makes it the answering view.
    EXPECT_EQ(message(r, EventKind::KeyDown, 0, nullptr), r);
    // Through a group: the answering subview.
    EXPECT_EQ(message(top, EventKind::KeyDown, 0, nullptr), r);
}

// ---- geometry ----

TEST_F(ViewTest, BoundsAfterResizeFollowsTheGrowMode) {
    struct Case {
        uint8_t grow;
        Point delta;
        Rect expected;
    };
    // The owner grew from 40 x 20 to 40 + delta.
    const Case cases[] = {
        {GrowMode::HiX, Point(10, 0), Rect(10, 5, 30, 10)},
        {GrowMode::LoX | GrowMode::HiX, Point(10, 0), Rect(20, 5, 30, 10)},
        {GrowMode::HiY, Point(0, 4), Rect(10, 5, 20, 14)},
        {GrowMode::All, Point(-5, -3), Rect(5, 2, 15, 7)},
        {0, Point(10, 10), Rect(10, 5, 20, 10)},
        // Relative: 40 -> 80 doubles the edges (rounding half up), 20 -> 30 by 3/2.
        {GrowMode::All | GrowMode::Rel, Point(40, 10), Rect(20, 8, 40, 15)},
        // Wider than 132 columns is cut.
        {GrowMode::HiX, Point(200, 0), Rect(10, 5, 142, 10)},
    };
    // HiX moves the right edge by delta.x (20 + 10 = 30); LoX with HiX shifts both. Rel scales
    // edges by the new over the old size: x 10 * 80 / 40 = 20, and y 5 * 30 / 20 = 7.5, rounded to
    // 8. In the last case the width is capped at 132, so b.x is 10 + 132 = 142.
    for (const Case& c : cases) {
        auto* owner = new Group(Rect(0, 0, 40, 20));
        // The owner's size is grown by hand, so relative mode reads the new size against the old
        // one.
        owner->size += c.delta;
        View v(Rect(10, 5, 20, 10));
        v.growMode = c.grow;
        // v lives on the stack, so the owner link is cleared before the group is destroyed.
        v.owner = owner;  // consulted for its size only
        Rect r;
        v.boundsAfterResize(r, c.delta);
        v.owner = nullptr;
        EXPECT_EQ(r, c.expected) << int(c.grow) << " " << r.a.x << "," << r.a.y << "," << r.b.x << "," << r.b.y;
        destroy(owner);
    }
}

TEST_F(ViewTest, LocateClampsToSizeLimitsAndRedrawsWhatItUncovered) {
    top->insert(new FillView(Rect(0, 0, 80, 30), '.'));
    auto* v = new FillView(Rect(10, 10, 14, 12), 'v');
    top->insert(v);
    v->moveTo(30, 20);
    EXPECT_EQ(v->getBounds(), Rect(30, 20, 34, 22));
    // Moving away redrew the background where v used to be.
    EXPECT_EQ(ch(10, 10), '.');
    EXPECT_EQ(ch(30, 20), 'v');
    // The width is cut to 80, the owner's width.
    v->locate(Rect(0, 0, 200, 5));  // wider than the owner
    EXPECT_EQ(v->getBounds(), Rect(0, 0, 80, 5));
    Point g = v->toGlobal(Point(1, 2));
    EXPECT_EQ(g, Point(1, 2));
    auto* inner = new Group(Rect(5, 6, 20, 20));
    top->insert(inner);
    auto* w = new View(Rect(2, 3, 4, 5));
    inner->insert(w);
    // Offsets add up through the owners: inner at (5, 6) plus w at (2, 3) plus (1, 1) gives (8,
    // 10).
    EXPECT_EQ(w->toGlobal(Point(1, 1)), Point(8, 10));
    EXPECT_EQ(w->toLocal(Point(8, 10)), Point(1, 1));
    EXPECT_TRUE(w->containsPoint(Point(7, 9)));
    // Global 9 is local 2, which equals w's width, so the point lies outside.
    EXPECT_FALSE(w->containsPoint(Point(9, 9)));  // the b edge is outside
    // The clip rect is in w's own coordinates.
    EXPECT_EQ(w->getClipRect(), Rect(0, 0, 2, 2));
}

// ---- dragging ----

class DragTest : public ViewTest {
protected:
    FillView* v = nullptr;
    void SetUp() override {
        ViewTest::SetUp();
        // Growing reads the shift state, so it is cleared before and after each test to keep tests
        // independent.
        platform::keyboard::setShiftState(0);
        top->insert(new FillView(Rect(0, 0, 80, 30), '.'));
        v = new FillView(Rect(10, 10, 20, 15), 'v');
        top->insert(v);
    }
    void TearDown() override {
        platform::keyboard::setShiftState(0);
        ViewTest::TearDown();
    }
    void dragByKeys(uint8_t mode) {
        Event e;
        e.what = EventKind::CommandEvent;
        // A non-mouse event starts a keyboard drag, and dragView reads the queued keys. Limits are
        // top's extent, with sizes from 4 x 2 to 40 x 20.
        v->dragView(e, mode, top->getExtent(), Point(4, 2), Point(40, 20));
    }
};

TEST_F(DragTest, KeyboardMovesAndEnterKeeps) {
    top->key(Key::Right);
    top->key(Key::Right);
    top->key(Key::Keypad2);  // Down from the keypad with Shift-less Num Lock: scan code counts
    top->key(Key::CtrlLeft);
    top->key(Key::Enter);
    dragByKeys(DragMode::Move);
    // Two Rights and a Down give (12, 11), and Ctrl-Left moves 8 columns left to x = 4.
    EXPECT_EQ(v->getBounds(), Rect(4, 11, 14, 16));
    EXPECT_EQ(ch(4, 11), 'v');
    EXPECT_EQ(ch(18, 11), '.');
    EXPECT_FALSE(v->hasState(StateFlag::Dragging));
    EXPECT_EQ(top->overruns, 0);
}

TEST_F(DragTest, EscRestoresTheBoundsFromBeforeTheDrag) {
    top->key(Key::Right);
    top->key(Key::Down);
    top->key(Key::End);
    top->key(Key::Esc);
    dragByKeys(DragMode::Move | DragMode::Grow);
    // End moved the view, but Esc puts back the bounds saved at the start, and the old place is
    // redrawn.
    EXPECT_EQ(v->getBounds(), Rect(10, 10, 20, 15));
    EXPECT_EQ(ch(10, 10), 'v');
    EXPECT_EQ(ch(75, 11), '.');
}

TEST_F(DragTest, GrowingNeedsShift) {
    top->key(Key::Right);
    top->key(Key::Down);
    top->key(Key::Enter);
    dragByKeys(DragMode::Grow);  // no Shift held: nothing changes
    EXPECT_EQ(v->getBounds(), Rect(10, 10, 20, 15));

    platform::keyboard::setShiftState(platform::keyboard::ShiftFlag::LeftShift);
    top->key(Key::Right);
    top->key(Key::Down);
    top->key(Key::Left);
    top->key(Key::Left);
    top->key(Key::Enter);
    dragByKeys(DragMode::Move | DragMode::Grow);  // Shift: the size, not the place
    // With Shift, Right and Down add one each, and two Lefts take two, giving width 9 and height 6
    // while the origin stays.
    EXPECT_EQ(v->getBounds(), Rect(10, 10, 19, 16));
}

TEST_F(DragTest, LimitsKeepTheViewInside) {
    top->key(Key::PgUp);
    top->key(Key::Home);
    top->key(Key::Up);
    top->key(Key::Left);
    top->key(Key::Enter);
    // LimitLoY keeps the whole view below the top; without LimitLoX one column stays in.
    dragByKeys(DragMode::Move | DragMode::LimitLoY);
    EXPECT_EQ(v->getBounds(), Rect(-1, 0, 9, 5));
    top->key(Key::PgDn);
    top->key(Key::End);
    top->key(Key::Enter);
    dragByKeys(DragMode::Move | DragMode::LimitAll);
    // LimitAll keeps the whole 10 x 5 view inside the 80 x 30 extent.
    EXPECT_EQ(v->getBounds(), Rect(70, 25, 80, 30));
}

TEST_F(DragTest, MouseMovesAndResizes) {
    top->mouse(EventKind::MouseMove, 16, 13);
    top->mouse(EventKind::MouseMove, 30, 2);
    top->mouse(EventKind::MouseUp, 30, 2);
    Event down = Event::mouseAt(EventKind::MouseDown, Point(12, 11), 0);
    v->dragView(down, DragMode::Move | DragMode::LimitLoY, top->getExtent(), Point(4, 2), Point(40, 20));
    // The view moves with the mouse's offset from the press: (30 - 12, 2 - 11) = (18, -9), from
    // (10, 10) to (28, 1).
    EXPECT_EQ(v->getBounds(), Rect(28, 1, 38, 6));

    // Resizing by the corner: the size follows the mouse, within the size limits.
    top->mouse(EventKind::MouseMove, 45, 9);
    top->mouse(EventKind::MouseMove, 29, 1);
    top->mouse(EventKind::MouseUp, 29, 1);
    down.what = EventKind::MouseDown;
    down.mouse.where = Point(37, 5);
    v->dragView(down, DragMode::Grow, top->getExtent(), Point(4, 2), Point(40, 20));
    // The release would give width 10 - 8 = 2 and height 5 - 4 = 1; the minimum size raises them
    // to 4 x 2.
    EXPECT_EQ(v->getBounds(), Rect(28, 1, 32, 3));
    EXPECT_EQ(top->overruns, 0);
}

// ---- state, focus and the cursor ----

TEST_F(ViewTest, CursorFollowsTheFocusedViewAndHidesUnderOthers) {
    auto* r = new Recorder(Rect(10, 5, 20, 10));
    top->insert(r);
    ASSERT_EQ(top->current, r);
    ASSERT_TRUE(r->hasState(StateFlag::Focused));
    r->showCursor();
    r->setCursor(3, 2);
    // Local (3, 2) plus the view's origin (10, 5) gives (13, 7).
    EXPECT_EQ(cursorPos(), Point(13, 7));
    EXPECT_EQ(cursorHeight(), CursorHeight::Normal);
    r->blockCursor();
    EXPECT_EQ(cursorHeight(), CursorHeight::Insert);
    r->setCursor(10, 2);  // outside the view
    EXPECT_EQ(cursorHeight(), CursorHeight::Hidden);
    r->setCursor(3, 2);
    auto* cover = new View(Rect(12, 6, 15, 8));
    top->insert(cover);
    r->drawCursor();
    // The cursor cell (13, 7) lies under cover, so drawing the cursor hides it.
    EXPECT_EQ(cursorHeight(), CursorHeight::Hidden);
    destroy(cover);
    r->hideCursor();
    EXPECT_EQ(cursorHeight(), CursorHeight::Hidden);
}

// A view that refuses to let the focus go.
class Stubborn : public Recorder {
public:
    bool letGo = false;
    using Recorder::Recorder;
    // Only ReleasedFocus is refused, and only while letGo is false.
    bool valid(uint16_t c) override { return c != Command::ReleasedFocus || letGo; }
};

TEST_F(ViewTest, FocusAsksAValidatingViewBeforeLeavingIt) {
    auto* a = new Stubborn(Rect(0, 0, 5, 1));
    // Option::Validate is what makes a focus change ask valid before leaving a.
    a->options |= Option::Validate;
    auto* b = new Recorder(Rect(0, 1, 5, 2));
    top->insert(a);
    top->insert(b);
    a->select();
    ASSERT_EQ(top->current, a);
    EXPECT_FALSE(b->focus());
    EXPECT_EQ(top->current, a);
    a->letGo = true;
    EXPECT_TRUE(b->focus());
    EXPECT_EQ(top->current, b);
    EXPECT_TRUE(b->hasState(StateFlag::Selected | StateFlag::Focused));
    EXPECT_FALSE(a->hasState(StateFlag::Selected));
    EXPECT_FALSE(a->hasState(StateFlag::Focused));
}

TEST_F(ViewTest, MouseDownFocusesAndIsClearedUnlessFirstClick) {
    auto* a = new Recorder(Rect(0, 0, 5, 1));
    auto* b = new Recorder(Rect(0, 1, 5, 2));
    top->insert(a);
    top->insert(b);
    a->select();
    Event e = Event::mouseAt(EventKind::MouseDown, Point(1, 1), 0);
    // (1, 1) lies in b; the click that selects b is cleared unless b has FirstClick.
    top->handleEvent(e);
    EXPECT_EQ(top->current, b);
    EXPECT_FALSE(b->saw(EventKind::MouseDown));  // the focusing click is used up
    e.what = EventKind::MouseDown;
    top->handleEvent(e);
    EXPECT_TRUE(b->saw(EventKind::MouseDown));  // already selected: it gets the click

    a->options |= Option::FirstClick;
    e.what = EventKind::MouseDown;
    e.mouse.where = Point(1, 0);
    // With FirstClick, the selecting click also reaches a.
    top->handleEvent(e);
    EXPECT_EQ(top->current, a);
    EXPECT_TRUE(a->saw(EventKind::MouseDown));
}

TEST_F(ViewTest, HidingAndShowingRedrawsAndMovesTheCurrentView) {
    top->insert(new FillView(Rect(0, 0, 80, 30), '.'));
    auto* a = new Recorder(Rect(0, 0, 5, 1));
    auto* b = new Recorder(Rect(10, 10, 15, 12));
    top->insert(a);
    top->insert(b);
    EXPECT_EQ(top->current, b);
    EXPECT_EQ(ch(10, 10), ' ');
    // Hiding redraws the background and moves current to the other selectable view.
    b->hide();
    EXPECT_EQ(ch(10, 10), '.');
    EXPECT_EQ(top->current, a);
    EXPECT_FALSE(b->hasState(StateFlag::Exposed));
    b->show();
    EXPECT_EQ(ch(10, 10), ' ');
    EXPECT_TRUE(b->hasState(StateFlag::Exposed));
}

TEST_F(ViewTest, PlaceBeforeRestacksAndRedraws) {
    auto* a = new FillView(Rect(0, 0, 10, 5), 'a');
    auto* b = new FillView(Rect(5, 2, 15, 8), 'b');
    top->insert(a);
    top->insert(b);
    EXPECT_EQ(ch(6, 3), 'b');
    a->bringToFront();
    EXPECT_EQ(top->first(), a);
    EXPECT_EQ(ch(6, 3), 'a');
    // Null means the back, which top keeps as last.
    a->placeBefore(nullptr);  // to the back
    EXPECT_EQ(top->last, a);
    EXPECT_EQ(ch(6, 3), 'b');
    EXPECT_EQ(ch(1, 1), 'a');
    a->placeBefore(b);  // from the back to the front again
    EXPECT_EQ(top->first(), a);
    EXPECT_EQ(ch(6, 3), 'a');
    // Placing a view before itself leaves the order unchanged.
    b->placeBefore(b);
    EXPECT_EQ(top->last, b);
}

}  // namespace
}  // namespace ks
