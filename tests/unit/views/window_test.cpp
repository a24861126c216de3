#include "views/window.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "view_test_support.h"
#include "views/frame.h"
#include "views/list_pane.h"
#include "views/scroll_bar.h"

namespace ks {
namespace {

using test::appAttr;
using test::FillView;
using test::ViewTest;

// Frame colours of a blue window with the tests' application palette.
constexpr uint8_t passiveAttr = appAttr(8);
constexpr uint8_t activeAttr = appAttr(9);
constexpr uint8_t iconAttr = appAttr(10);

class WindowTest : public ViewTest {
protected:
    Window* open(const Rect& r, std::string_view title, int16_t number) {
        auto* w = new Window(r, title, number);
        top->insert(w);
        return w;
    }
    void deliver() {
        Event e;
        top->getEvent(e);
        top->handleEvent(e);
    }
};

TEST_F(WindowTest, ActiveFrameShowsDoubleLinesTitleNumberAndIcons) {
    top->insert(new FillView(Rect(0, 0, 80, 30), '.'));
    open(Rect(0, 0, 20, 8), "Ab", 1);
    // Top row: corners, the close icon at 2, the number at size-7, the title in the
    // middle with a blank on each side, the zoom icon at size-5.
    EXPECT_EQ(ch(0, 0), 0xC9);
    EXPECT_EQ(ch(1, 0), 0xCD);
    EXPECT_EQ(text(0, 2, 5), "[\xFE]");
    EXPECT_EQ(attr(2, 0), activeAttr);
    EXPECT_EQ(attr(3, 0), iconAttr);
    EXPECT_EQ(text(0, 8, 12), " Ab ");
    EXPECT_EQ(attr(9, 0), activeAttr);
    EXPECT_EQ(ch(13, 0), '1');
    EXPECT_EQ(text(0, 15, 18), "[\x18]");
    EXPECT_EQ(attr(16, 0), iconAttr);
    EXPECT_EQ(ch(19, 0), 0xBB);
    // Sides and bottom, with the resize corner in the icon colour.
    EXPECT_EQ(ch(0, 3), 0xBA);
    EXPECT_EQ(ch(19, 3), 0xBA);
    EXPECT_EQ(ch(5, 3), ' ');
    EXPECT_EQ(ch(0, 7), 0xC8);
    EXPECT_EQ(ch(17, 7), 0xCD);
    EXPECT_EQ(text(7, 18, 20), "\xC4\xD9");
    EXPECT_EQ(attr(19, 7), iconAttr);
    // The shadow.
    EXPECT_EQ(attr(20, 1), shadowAttr);
    EXPECT_EQ(attr(2, 8), shadowAttr);
}

TEST_F(WindowTest, PassiveFrameShowsSingleLinesWithoutIcons) {
    Window* w = open(Rect(0, 0, 20, 8), "Ab", 12);
    open(Rect(40, 10, 60, 18), "Other", 2);  // takes the selection
    EXPECT_FALSE(w->hasState(StateFlag::Active));
    EXPECT_EQ(ch(0, 0), 0xDA);
    EXPECT_EQ(text(0, 1, 8), std::string(7, '\xC4'));
    EXPECT_EQ(attr(0, 0), passiveAttr);
    EXPECT_EQ(ch(13, 0), 0xC4);  // number 12: no digit
    EXPECT_EQ(text(0, 8, 12), " Ab ");
    EXPECT_EQ(ch(19, 0), 0xBF);
    EXPECT_EQ(ch(0, 4), 0xB3);
    EXPECT_EQ(ch(0, 7), 0xC0);
    EXPECT_EQ(ch(19, 7), 0xD9);
    EXPECT_EQ(ch(18, 7), 0xC4);
}

TEST_F(WindowTest, LongTitlesAreCutAndNarrowFramesShowNone) {
    open(Rect(0, 0, 16, 6), "ABCDEFGHIJ", 0);
    EXPECT_EQ(text(0, 5, 11), "ABCDEF");  // the icons take the blanks beside it
    std::string longTitle(100, 'x');
    Window* w = open(Rect(0, 10, 30, 16), longTitle, 0);
    EXPECT_EQ(w->getTitle(0).size(), maxTitleLength);
    // A frame of its own, 9 wide, inside a window: no title text.
    auto* f = new Frame(Rect(0, 0, 9, 3));
    w->insert(f);
    EXPECT_EQ(text(10, 0, 9).find('x'), std::string::npos);
}

// A list whose items read "item N".
class TextList : public ListPane {
public:
    using ListPane::ListPane;
    std::string getText(int16_t item, int16_t) override { return "item " + std::to_string(item); }
};

// The view, marked to have a frame drawn around it.
View* framed(View* v) {
    v->options |= Option::Framed;
    return v;
}

TEST_F(WindowTest, FramedControlsMakeJointsInTheFrame) {
    // Controls go in before the window is shown, as a dialog's do.
    auto* w = new Window(Rect(0, 0, 30, 12), "", 0);
    w->insert(framed(new TextList(Rect(6, 1, 12, 11), 1, nullptr, nullptr)));
    w->insert(framed(new View(Rect(14, 5, 29, 7))));
    top->insert(w);

    // Active window: double-line tees above and below the list, single lines beside it.
    EXPECT_EQ(ch(5, 0), 0xD1);
    EXPECT_EQ(ch(12, 0), 0xD1);
    EXPECT_EQ(ch(5, 11), 0xCF);
    EXPECT_EQ(ch(12, 11), 0xCF);
    EXPECT_EQ(ch(5, 5), 0xB3);
    EXPECT_EQ(ch(12, 5), 0xB3);
    // The band reaches the right edge: joints beside it, a box around it inside.
    EXPECT_EQ(ch(29, 4), 0xB6);
    EXPECT_EQ(ch(29, 7), 0xB6);
    EXPECT_EQ(ch(13, 4), 0xDA);
    EXPECT_EQ(ch(13, 7), 0xC0);
    EXPECT_EQ(ch(20, 4), 0xC4);

    // Passive: single-line tees.
    open(Rect(50, 20, 70, 28), "", 0);
    EXPECT_EQ(ch(5, 0), 0xC2);
    EXPECT_EQ(ch(12, 11), 0xC1);
    EXPECT_EQ(ch(29, 4), 0xB4);
    EXPECT_EQ(ch(0, 3), 0xB3);

    // A band from the left edge gives the left-hand joints.
    auto* w2 = new Window(Rect(40, 0, 60, 10), "", 0);
    w2->insert(framed(new View(Rect(1, 3, 19, 5))));
    top->insert(w2);
    EXPECT_EQ(ch(40, 2), 0xC7);
    EXPECT_EQ(ch(59, 2), 0xB6);
    open(Rect(0, 20, 20, 28), "", 0);
    EXPECT_EQ(ch(40, 5), 0xC3);
    EXPECT_EQ(ch(59, 5), 0xB4);
}

TEST_F(WindowTest, SelectingEnablesTheWindowCommands) {
    Window* w = open(Rect(0, 0, 20, 8), "", 0);
    for (uint16_t c : {Command::Close, Command::Zoom, Command::Resize, Command::Next, Command::Prev})
        EXPECT_TRUE(View::commandEnabled(c)) << c;
    w->hide();  // nothing selected any more
    for (uint16_t c : {Command::Close, Command::Zoom, Command::Resize, Command::Next, Command::Prev})
        EXPECT_FALSE(View::commandEnabled(c)) << c;

    auto* fixed = new Window(Rect(0, 0, 20, 8), "", 0);
    fixed->flags = WindowFlag::Close;
    top->insert(fixed);
    EXPECT_TRUE(View::commandEnabled(Command::Close));
    EXPECT_TRUE(View::commandEnabled(Command::Next));
    EXPECT_FALSE(View::commandEnabled(Command::Zoom));
    EXPECT_FALSE(View::commandEnabled(Command::Resize));
}

TEST_F(WindowTest, SelectWindowNumReachesOnlyItsWindow) {
    Window* one = open(Rect(0, 0, 20, 8), "one", 1);
    Window* two = open(Rect(5, 5, 25, 13), "two", 2);
    ASSERT_EQ(top->current, two);
    EXPECT_EQ(message(top, EventKind::BroadcastEvent, Command::SelectWindowNum, reinterpret_cast<void*>(1)), one);
    EXPECT_EQ(top->current, one);
    EXPECT_EQ(top->first(), one);
    EXPECT_EQ(message(top, EventKind::BroadcastEvent, Command::SelectWindowNum, reinterpret_cast<void*>(7)), nullptr);
    EXPECT_EQ(top->current, one);
}

TEST_F(WindowTest, CloseCommandClosesOnlyTheNamedWindow) {
    Window* one = open(Rect(0, 0, 20, 8), "one", 1);
    Window* two = open(Rect(5, 5, 25, 13), "two", 2);
    top->command(Command::Close, one);  // goes to the focused window, two: not its own
    deliver();
    EXPECT_EQ(top->indexOf(two), 1);
    EXPECT_EQ(top->indexOf(one), 2);
    top->command(Command::Close);  // no info: the focused window
    deliver();
    EXPECT_EQ(top->indexOf(one), 1);
    EXPECT_EQ(top->last, one);
    EXPECT_EQ(top->current, one);
}

TEST_F(WindowTest, CloseOnAModalWindowEndsItsRunWithCancel) {
    // A window whose modal loop ends on Cancel, as a dialog's does.
    class Dialogish : public Window {
    public:
        using Window::Window;
        void handleEvent(Event& e) override {
            Window::handleEvent(e);
            if (e.what == EventKind::CommandEvent && e.message.command == Command::Cancel) {
                endModal(Command::Cancel);
                clearEvent(e);
            }
        }
    };
    auto* d = new Dialogish(Rect(10, 5, 40, 15), "Modal", 0);
    top->command(Command::Close);
    EXPECT_EQ(top->runModal(d), Command::Cancel);
    EXPECT_EQ(top->overruns, 0);
    EXPECT_EQ(d->owner, nullptr);  // not destroyed: removed after its run
    destroy(d);
}

TEST_F(WindowTest, CloseIconByMouse) {
    Window* w = open(Rect(10, 5, 40, 15), "", 0);
    // Pressed and released away from the icon: nothing closes, the icon is back.
    pressOn(top, {13, 5}, {{13, 5}, {20, 5}}, {20, 5});
    EXPECT_TRUE(top->pushed.empty());
    EXPECT_EQ(w->frame->iconState, FrameIcon::None);
    EXPECT_EQ(ch(13, 5), 0xFE);
    // Pressed and released on it: a Close for this window.
    pressOn(top, {13, 5}, {}, {14, 5});
    ASSERT_EQ(top->pushed.size(), 1u);
    EXPECT_EQ(top->pushed[0].what, EventKind::CommandEvent);
    EXPECT_EQ(top->pushed[0].message.command, Command::Close);
    EXPECT_EQ(top->pushed[0].message.infoPtr, w);
    deliver();
    EXPECT_EQ(top->last, nullptr);
    EXPECT_EQ(top->overruns, 0);
}

TEST_F(WindowTest, ZoomTogglesBetweenTheLargestSizeAndZoomRect) {
    top->insert(new FillView(Rect(0, 0, 80, 30), '.'));
    Window* w = open(Rect(10, 5, 40, 15), "", 0);
    top->command(Command::Zoom);
    deliver();
    EXPECT_EQ(w->getBounds(), Rect(0, 0, 80, 30));
    EXPECT_EQ(w->zoomRect, Rect(10, 5, 40, 15));
    EXPECT_EQ(ch(76, 0), 0x12);  // the zoom icon shows the window is at its largest
    EXPECT_EQ(ch(79, 29), 0xD9);
    EXPECT_EQ(w->frame->getBounds(), Rect(0, 0, 80, 30));
    top->command(Command::Zoom);
    deliver();
    EXPECT_EQ(w->getBounds(), Rect(10, 5, 40, 15));
    EXPECT_EQ(ch(36, 5), 0x18);
    EXPECT_EQ(ch(50, 20), '.');

    // A double click on the title bar asks for a zoom too.
    Event down = Event::mouseAt(EventKind::MouseDown, Point(20, 5), 0, true);
    top->handleEvent(down);
    ASSERT_EQ(top->pushed.size(), 1u);
    EXPECT_EQ(top->pushed[0].message.command, Command::Zoom);
}

TEST_F(WindowTest, KeyboardResizeCommandWithEscRestoresTheBounds) {
    top->insert(new FillView(Rect(0, 0, 80, 30), '.'));
    Window* w = open(Rect(10, 5, 40, 15), "", 0);
    top->command(Command::Resize);
    top->key(Key::Right);
    top->key(Key::Down);
    top->key(Key::Esc);
    deliver();
    EXPECT_EQ(w->getBounds(), Rect(10, 5, 40, 15));
    EXPECT_EQ(ch(10, 5), 0xC9);
    EXPECT_EQ(ch(40, 15), '.');
    EXPECT_FALSE(w->frame->hasState(StateFlag::Dragging));

    top->command(Command::Resize);
    top->key(Key::Left);
    top->key(Key::Up);
    top->key(Key::Enter);
    deliver();
    EXPECT_EQ(w->getBounds(), Rect(9, 4, 39, 14));
    EXPECT_EQ(ch(9, 4), 0xC9);
    EXPECT_EQ(ch(39, 14), '.');
    EXPECT_EQ(attr(39, 14), shadowAttr);
    EXPECT_EQ(top->overruns, 0);
}

// Every key of a keyboard move or resize, each from the same place, kept with Enter.
TEST_F(WindowTest, KeyboardMoveAndResizeKeys) {
    struct Case {
        uint16_t key;
        uint8_t shift;  // Shift held: resize
        Rect bounds;
    };
    const Case cases[] = {
        {Key::Home, 0, Rect(0, 5, 30, 15)},         {Key::End, 0, Rect(50, 5, 80, 15)},
        {Key::PgUp, 0, Rect(10, 0, 40, 10)},        {Key::PgDn, 0, Rect(10, 20, 40, 30)},
        {Key::CtrlLeft, 0, Rect(2, 5, 32, 15)},     {Key::CtrlRight, 0, Rect(18, 5, 48, 15)},
        {Key::Right, 0x01, Rect(10, 5, 41, 15)},    {Key::Down, 0x02, Rect(10, 5, 40, 16)},
        {Key::CtrlLeft, 0x01, Rect(10, 5, 32, 15)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Window* w = open(Rect(10, 5, 40, 15), "", 0);
        top->command(Command::Resize);
        top->key(c.key);
        top->key(Key::Enter);
        platform::keyboard::setShiftState(c.shift);
        deliver();
        platform::keyboard::setShiftState(0);
        EXPECT_EQ(w->getBounds(), c.bounds);
        EXPECT_FALSE(w->frame->hasState(StateFlag::Dragging));
        destroy(w);
    }
    EXPECT_EQ(top->overruns, 0);
}

TEST_F(WindowTest, DraggingByTheTitleBarAndTheCorner) {
    top->insert(new FillView(Rect(0, 0, 80, 30), '.'));
    Window* w = open(Rect(10, 5, 40, 15), "", 0);
    top->mouse(EventKind::MouseMove, 25, 8);
    top->mouse(EventKind::MouseUp, 25, 8);
    Event down = Event::mouseAt(EventKind::MouseDown, Point(20, 5), 0);
    top->handleEvent(down);
    EXPECT_EQ(w->getBounds(), Rect(15, 8, 45, 18));
    // The corner resizes, no smaller than minWinSize.
    top->mouse(EventKind::MouseMove, 20, 10);
    top->mouse(EventKind::MouseUp, 20, 10);
    down.what = EventKind::MouseDown;
    down.mouse.where = Point(44, 17);
    top->handleEvent(down);
    EXPECT_EQ(w->getBounds(), Rect(15, 8, 31, 14));
    EXPECT_EQ(ch(30, 13), 0xD9);
    EXPECT_EQ(top->overruns, 0);
}

TEST_F(WindowTest, StandardScrollBarsTakeTheirEdges) {
    Window* w = open(Rect(0, 0, 30, 10), "", 0);
    ScrollBar* v = w->standardScrollBar(ScrollBarOption::Vertical | ScrollBarOption::HandleKeyboard);
    ScrollBar* h = w->standardScrollBar(ScrollBarOption::Horizontal);
    EXPECT_EQ(v->getBounds(), Rect(29, 1, 30, 9));
    EXPECT_EQ(h->getBounds(), Rect(2, 9, 28, 10));
    EXPECT_NE(v->options & Option::PostProcess, 0);
    EXPECT_EQ(h->options & Option::PostProcess, 0);
    EXPECT_EQ(ch(29, 1), 0x1E);
    EXPECT_EQ(ch(29, 8), 0x1F);
    EXPECT_EQ(ch(2, 9), 0x11);
    EXPECT_EQ(ch(27, 9), 0x10);
    // Zoomed, the bars follow the edges.
    w->zoom();
    EXPECT_EQ(v->getBounds(), Rect(79, 1, 80, 29));
    EXPECT_EQ(h->getBounds(), Rect(2, 29, 78, 30));
}

TEST_F(WindowTest, BufferedWindowsComeBackFromTheirCaches) {
    top->insert(new FillView(Rect(0, 0, 80, 30), '.'));
    auto* back = new Window(Rect(5, 5, 35, 15), "Back", 1);
    auto* backInside = new FillView(Rect(1, 1, 29, 9), 'b');
    back->insert(backInside);
    top->insert(back);
    auto* front = new Window(Rect(20, 8, 50, 18), "Front", 2);
    auto* frontInside = new FillView(Rect(1, 1, 29, 9), 'f');
    front->insert(frontInside);
    top->insert(front);
    ASSERT_NE(back->buffer, nullptr);
    ASSERT_NE(front->buffer, nullptr);
    const int backDraws = backInside->draws;
    const int frontDraws = frontInside->draws;
    EXPECT_EQ(ch(25, 10), 'f');

    // The window in front moves away: the one behind comes back from its cache.
    front->moveTo(45, 15);
    EXPECT_EQ(ch(25, 10), 'b');
    EXPECT_EQ(attr(25, 10), appAttr(8));  // colour 1 through the blue window palette
    EXPECT_EQ(ch(34, 10), 0xB3);          // its right edge
    EXPECT_EQ(backInside->draws, backDraws);
    // The moved window itself is copied from its cache at the new place.
    EXPECT_EQ(ch(46, 16), 'f');
    EXPECT_EQ(ch(45, 15), 0xC9);
    EXPECT_EQ(frontInside->draws, frontDraws);

    // Selecting the back window changes its frame, drawn into its cache, not its inside.
    back->select();
    EXPECT_EQ(ch(5, 5), 0xC9);
    EXPECT_EQ(ch(45, 15), 0xDA);
    EXPECT_EQ(backInside->draws, backDraws);
}

TEST_F(WindowTest, WindowPalettesPickTheirBlocks) {
    Window* w = open(Rect(0, 0, 20, 8), "", 0);
    EXPECT_EQ(w->mapColor(6), appAttr(13));
    w->palette = static_cast<uint16_t>(WindowPalette::Cyan);
    EXPECT_EQ(w->mapColor(6), appAttr(21));
    w->palette = static_cast<uint16_t>(WindowPalette::Gray);
    EXPECT_EQ(w->mapColor(1), appAttr(24));
    w->palette = 77;  // not a scheme (a broken stream): blue
    EXPECT_EQ(w->mapColor(1), appAttr(8));
}

}  // namespace
}  // namespace ks
