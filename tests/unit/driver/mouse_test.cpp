#include "driver/mouse.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>

#include "driver_fixture.h"
#include "platform/host.h"

namespace ks {
namespace {

namespace svc = platform::mouse;

class MouseTest : public DriverTest {
protected:
    void SetUp() override {
        DriverTest::SetUp();
        startMouse();
        drain();
    }

    // Moves the mouse to a pixel with the buttons held (the service calls the handler).
    static void mouse(int x, int y, uint16_t buttons) { svc::raiseMouse(x, y, buttons); }

    static Event next() {
        Event e;
        getMouseEvent(e);
        return e;
    }

    static void drain() {
        for (int i = 0; i < 100 && next().what != EventKind::Nothing; ++i) {}
    }

    // Presses and releases the left button at a pixel; returns the press event.
    static Event click(int x, int y) {
        mouse(x, y, svc::MouseButtons::Left);
        const Event down = next();
        mouse(x, y, 0);
        EXPECT_EQ(next().what, EventKind::MouseUp);
        return down;
    }
};

TEST_F(MouseTest, PressMoveRelease) {
    mouse(100, 100, 0);
    Event e = next();
    EXPECT_EQ(e.what, EventKind::MouseMove);
    EXPECT_EQ(e.mouse.where, Point(12, 6));
    EXPECT_EQ(e.mouse.buttons, 0);
    EXPECT_EQ(mouseWhere, Point(12, 6));

    mouse(100, 100, svc::MouseButtons::Left);
    e = next();
    EXPECT_EQ(e.what, EventKind::MouseDown);
    EXPECT_EQ(e.mouse.buttons, MouseButton::Left);
    EXPECT_EQ(e.mouse.doubleClick, 0);

    mouse(101, 100, svc::MouseButtons::Left);  // within the same cell
    e = next();
    EXPECT_EQ(e.what, EventKind::MouseMove);
    EXPECT_EQ(e.mouse.where, Point(12, 6));
    EXPECT_EQ(e.mouse.buttons, MouseButton::Left);

    mouse(101, 100, 0);
    e = next();
    EXPECT_EQ(e.what, EventKind::MouseUp);
    EXPECT_EQ(e.mouse.buttons, 0);
    EXPECT_EQ(next().what, EventKind::Nothing);
    EXPECT_TRUE(mouseMoved);
}

TEST_F(MouseTest, DoubleClickNeedsSamePixelAndFewerThanDoubleDelayTicks) {
    struct Case {
        int gapTicks;
        int dx;
        bool expected;
    } cases[] = {{7, 0, true}, {8, 0, false}, {0, 0, true}, {3, 1, false}};
    int x = 40;
    for (const Case& c : cases) {
        x += 40;  // away from the previous case
        ticks(20);
        EXPECT_EQ(click(x, 200).mouse.doubleClick, 0);
        ticks(c.gapTicks);
        mouse(x + c.dx, 200, 0);
        drain();
        mouse(x + c.dx, 200, svc::MouseButtons::Left);
        const Event down = next();
        EXPECT_EQ(down.what, EventKind::MouseDown);
        EXPECT_EQ(down.mouse.doubleClick != 0, c.expected) << c.gapTicks << " ticks, " << c.dx << " pixels";
        mouse(x + c.dx, 200, 0);
        const Event up = next();  // the release carries the press's flag
        EXPECT_EQ(up.what, EventKind::MouseUp);
        EXPECT_EQ(up.mouse.doubleClick != 0, c.expected);
    }
}

TEST_F(MouseTest, DoubleClickOfTheOtherButtonDoesNotCount) {
    click(300, 300);
    mouse(300, 300, svc::MouseButtons::Right);
    EXPECT_EQ(next().mouse.doubleClick, 0);
}

TEST_F(MouseTest, HeldButtonRepeatsAfterRepeatDelayThenEveryTick) {
    mouse(50, 50, svc::MouseButtons::Left);
    ASSERT_EQ(next().what, EventKind::MouseDown);
    for (int t = 1; t < 8; ++t) {
        ticks(1);
        EXPECT_EQ(next().what, EventKind::Nothing) << t;
    }
    ticks(1);
    Event e = next();
    EXPECT_EQ(e.what, EventKind::MouseAuto);
    EXPECT_EQ(e.mouse.buttons, MouseButton::Left);
    EXPECT_EQ(e.mouse.where, Point(6, 3));
    EXPECT_EQ(next().what, EventKind::Nothing);  // same tick
    ticks(1);
    EXPECT_EQ(next().what, EventKind::MouseAuto);
    ticks(1);
    EXPECT_EQ(next().what, EventKind::MouseAuto);

    repeatDelay = 3;  // the setting counts from the next press
    mouse(50, 50, 0);
    drain();
    ticks(20);
    EXPECT_EQ(next().what, EventKind::Nothing);  // released and still: no repeats
    mouse(50, 50, svc::MouseButtons::Left);
    ASSERT_EQ(next().what, EventKind::MouseDown);
    ticks(3);
    EXPECT_EQ(next().what, EventKind::MouseAuto);
}

TEST_F(MouseTest, SecondButtonWhileHeldIsNoNewPress) {
    mouse(80, 80, svc::MouseButtons::Left);
    ASSERT_EQ(next().what, EventKind::MouseDown);
    mouse(80, 80, svc::MouseButtons::Left | svc::MouseButtons::Right);
    EXPECT_EQ(next().what, EventKind::Nothing);
    mouse(90, 80, svc::MouseButtons::Left | svc::MouseButtons::Right);
    Event e = next();
    EXPECT_EQ(e.what, EventKind::MouseMove);
    EXPECT_EQ(e.mouse.buttons, MouseButton::Left);
    mouse(90, 80, svc::MouseButtons::Right);  // left up, right still down
    EXPECT_EQ(next().what, EventKind::Nothing);
    mouse(90, 80, 0);
    e = next();
    EXPECT_EQ(e.what, EventKind::MouseUp);
    EXPECT_EQ(e.mouse.buttons, 0);
}

TEST_F(MouseTest, ReversedButtons) {
    mouseReverse = true;
    mouse(10, 10, svc::MouseButtons::Right);
    Event e = next();
    EXPECT_EQ(e.what, EventKind::MouseDown);
    EXPECT_EQ(e.mouse.buttons, MouseButton::Left);
    mouse(10, 10, 0);
    next();
    mouse(10, 10, svc::MouseButtons::Left);
    EXPECT_EQ(next().mouse.buttons, MouseButton::Right);
    mouse(10, 10, 0);
    next();
    ticks(20);
    mouse(10, 10, svc::MouseButtons::Left | svc::MouseButtons::Right);
    // Both buttons at once (two handler calls, queued separately).
    e = next();
    EXPECT_EQ(e.mouse.buttons, MouseButton::Right);
    drain();
    mouse(12, 10, svc::MouseButtons::Left | svc::MouseButtons::Right);
    EXPECT_EQ(next().mouse.buttons, MouseButton::Right);
}

TEST_F(MouseTest, ReversedBothButtonsStayBoth) {
    mouseReverse = true;
    // Pressing both together arrives as one change when the service reports them at once.
    mouseHandler(svc::MouseEvent::LeftPressed | svc::MouseEvent::RightPressed, 3, 10, 10);
    const Event e = next();
    EXPECT_EQ(e.what, EventKind::MouseDown);
    EXPECT_EQ(e.mouse.buttons, 3);
}

// A turn of the wheel is an event of its own kind, in order with the clicks around it,
// and leaves the button sequence alone: no press, no release, no move of its own.
TEST_F(MouseTest, WheelTurnsAreWheelEventsInOrderWithClicks) {
    mouse(100, 100, 0);
    drain();
    svc::raiseWheel(0, 2);
    Event e = next();
    EXPECT_EQ(e.what, EventKind::MouseWheel);
    EXPECT_EQ(e.what & EventKind::MouseEvents, 0);
    EXPECT_EQ(e.mouse.where, Point(12, 6));
    EXPECT_EQ(e.mouse.wheel, Point(0, 2));
    EXPECT_EQ(e.mouse.buttons, 0);
    EXPECT_EQ(next().what, EventKind::Nothing);

    mouse(100, 100, svc::MouseButtons::Left);
    svc::raiseWheel(0, -1);
    mouse(100, 100, 0);
    e = next();
    EXPECT_EQ(e.what, EventKind::MouseDown);
    e = next();
    EXPECT_EQ(e.what, EventKind::MouseWheel);
    EXPECT_EQ(e.mouse.wheel, Point(0, -1));
    EXPECT_EQ(e.mouse.buttons, MouseButton::Left);
    EXPECT_EQ(next().what, EventKind::MouseUp);

    // Turned between two clicks, it does not spoil the double click.
    mouse(100, 100, svc::MouseButtons::Left);
    e = next();
    EXPECT_EQ(e.what, EventKind::MouseDown);
    EXPECT_NE(e.mouse.doubleClick, 0);
}

TEST_F(MouseTest, WheelWithShiftOrSidewaysScrollsAcross) {
    const struct {
        uint8_t shift;
        int dx, dy;
        Point expected;
    } cases[] = {
        {0x00, 0, 1, Point(0, 1)},   {0x01, 0, 1, Point(1, 0)}, {0x02, 0, -3, Point(-3, 0)},
        {0x00, -1, 0, Point(-1, 0)}, {0x04, 0, 1, Point(0, 1)},  // Ctrl is no Shift
    };
    for (const auto& c : cases) {
        platform::keyboard::setShiftState(c.shift);
        svc::raiseWheel(c.dx, c.dy);
        const Event e = next();
        EXPECT_EQ(e.what, EventKind::MouseWheel);
        EXPECT_EQ(e.mouse.wheel, c.expected) << int(c.shift) << " " << c.dx << "," << c.dy;
    }
    platform::keyboard::setShiftState(0);
}

TEST_F(MouseTest, QueueKeepsSixteenButtonChangesAndDropsTheRest) {
    for (int i = 0; i < 10; ++i) {
        mouse(100 + i, 100, svc::MouseButtons::Left);
        mouse(100 + i, 100, 0);
    }
    EXPECT_EQ(mouseQueueCount(), mouseQueueSize);
    int downs = 0, ups = 0;
    for (Event e = next(); e.what != EventKind::Nothing; e = next()) {
        if (e.what == EventKind::MouseDown) ++downs;
        if (e.what == EventKind::MouseUp) ++ups;
        ASSERT_LT(downs + ups, 40);
    }
    // 8 presses and 8 releases; the last two clicks are lost.
    EXPECT_EQ(downs, 8);
    EXPECT_EQ(ups, 8);
}

TEST_F(MouseTest, MovesAndMiddleButtonAreNotQueued) {
    mouse(200, 200, 0);
    mouse(210, 200, 0);
    mouse(210, 200, svc::MouseButtons::Middle);
    EXPECT_EQ(mouseQueueCount(), 0);
    const Event e = next();  // taken from the current state
    EXPECT_EQ(e.what, EventKind::MouseDown);
    EXPECT_EQ(e.mouse.buttons, MouseButton::Middle);
}

TEST_F(MouseTest, NothingWithoutTheHandler) {
    doneEvents();
    EXPECT_FALSE(eventsInstalled());
    mouse(20, 20, svc::MouseButtons::Left);
    Event e = Event::key(0x1234);
    getMouseEvent(e);
    EXPECT_EQ(e.what, EventKind::Nothing);
    EXPECT_EQ(e.keyDown.keyCode, 0);
}

TEST_F(MouseTest, WithoutAMouseNothingStarts) {
    doneEvents();
    svc::setPresent(false);
    EXPECT_EQ(detectMouse(), 0);
    initEvents();
    EXPECT_FALSE(eventsInstalled());
}

TEST_F(MouseTest, ServicePointerIsShownOnVgaAndCountsHides) {
    EXPECT_EQ(svc::showCounter(), 0);
    hideMouse();
    hideMouse();
    EXPECT_EQ(svc::showCounter(), -2);
    showMouse();
    showMouse();
    EXPECT_EQ(svc::showCounter(), 0);
    EXPECT_FALSE(pointerDrawn());  // the service draws it, not the driver
}

// On the VESA screens the driver draws the pointer into display memory.
class SoftPointerTest : public DriverTest {
protected:
    void SetUp() override {
        DriverTest::SetUp();
        ASSERT_TRUE(openGrid(platform::display::Adapter::Vga, {"/2"}));
        for (int i = 0; i < screenWidth * screenHeight; ++i) screenBuffer[i] = makeCell(' ', 0x70);
        updateScreen();
        startMouse();
    }
};

TEST_F(SoftPointerTest, DrawnHiddenAndMoved) {
    ASSERT_TRUE(softwarePointer());
    EXPECT_TRUE(pointerDrawn());  // at (0, 0)
    EXPECT_EQ(pixel(0, 0), 0);    // AND bit 0: black
    EXPECT_EQ(pixel(1, 1), 15);   // OR bit 1: white
    EXPECT_EQ(pixel(2, 0), 7);    // outside the shape: the screen shows
    EXPECT_EQ(pixel(4, 15), 7);

    hideMouse();
    EXPECT_FALSE(pointerDrawn());
    EXPECT_EQ(pixel(0, 0), 7);
    EXPECT_EQ(pixel(1, 1), 7);
    hideMouse();
    showMouse();
    EXPECT_FALSE(pointerDrawn());  // hidden twice needs showing twice
    showMouse();
    EXPECT_TRUE(pointerDrawn());

    svc::raiseMouse(203, 101, 0);
    EXPECT_EQ(pixel(1, 1), 7);  // erased at the old place
    EXPECT_EQ(pixel(203, 101), 0);
    EXPECT_EQ(pixel(204, 102), 15);
    EXPECT_EQ(mouseWhere, Point(25, 6));
}

TEST_F(SoftPointerTest, UpdateUnderThePointerRepaintsAroundIt) {
    svc::raiseMouse(200, 100, 0);
    setCell(25, 6, makeCell(' ', 0x20));  // the cell under the pointer changes
    updateScreen();
    EXPECT_TRUE(pointerDrawn());
    EXPECT_EQ(pixel(201, 101), 15);  // still drawn over the new cell
    EXPECT_EQ(pixel(207, 96), 2);    // the new cell beside the shape
    hideMouse();
    EXPECT_EQ(pixel(201, 101), 2);  // and under it the new cell, not the old one
    EXPECT_EQ(pixel(200, 100), 2);
}

TEST_F(SoftPointerTest, ScreenshotsShowTheScreenWithoutThePointer) {
    svc::raiseMouse(8, 8, 0);
    ASSERT_EQ(pixel(9, 9), 15);
    const std::string path = testing::TempDir() + "soft_pointer_shot.png";
    ASSERT_TRUE(platform::host::writeScreenshot(path));
    EXPECT_EQ(pixel(9, 9), 15);  // back on the screen afterwards
    EXPECT_TRUE(pointerDrawn());

    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_bytepp rows = png_get_rows(png, info);
    const png_bytep p = rows[9] + 9 * 3;
    // Light grey (colour 7), the blank under the pointer, not the pointer's white.
    EXPECT_EQ(p[0], 0xAA);
    EXPECT_EQ(p[1], 0xAA);
    EXPECT_EQ(p[2], 0xAA);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    std::remove(path.c_str());
}

TEST_F(SoftPointerTest, RightAndBottomEdges) {
    svc::raiseMouse(1023, 767, 0);
    EXPECT_TRUE(pointerDrawn());
    EXPECT_EQ(pixel(1023, 767), 0);
    hideMouse();
    EXPECT_EQ(pixel(1023, 767), 7);
}

}  // namespace
}  // namespace ks
