// The mouse service: handler calls, event bits, counter, ranges.
#include <gtest/gtest.h>

#include <vector>

#include "platform/display.h"
#include "platform/mouse.h"

namespace ms = platform::mouse;
namespace dp = platform::display;

namespace {

struct Call {
    uint16_t events, buttons;
    int16_t x, y;
    bool operator==(const Call&) const = default;
};
std::vector<Call> calls;

void record(uint16_t events, uint16_t buttons, int16_t x, int16_t y) { calls.push_back({events, buttons, x, y}); }

class Mouse : public testing::Test {
protected:
    void SetUp() override {
        dp::resetDisplay();
        dp::setMode(dp::Mode::Vga640x480);
        ms::resetMouse();
        calls.clear();
    }
    // Back to text mode and a mouse with no button held, for whatever runs next.
    void TearDown() override {
        ms::resetMouse();
        dp::resetDisplay();
    }
};

TEST_F(Mouse, ResetReportsThreeButtonsAndAHiddenCentredPointer) {
    EXPECT_EQ(ms::reset(), 3);
    EXPECT_EQ(ms::showCounter(), -1);
    EXPECT_FALSE(ms::pointerVisible());
    EXPECT_EQ(ms::x(), 320);
    EXPECT_EQ(ms::y(), 240);
    ms::setPresent(false);
    EXPECT_EQ(ms::reset(), 0);
    EXPECT_FALSE(ms::raiseMouse(1, 1, 1));
    ms::setPresent(true);
}

TEST_F(Mouse, ChangesCallTheHandlerWithEventBitsInOrder) {
    ms::reset();
    ms::setUserHandler(ms::MouseEvent::All, record);
    ms::raiseMouse(100, 50, 0);
    ms::raiseMouse(100, 50, ms::MouseButtons::Left);
    ms::raiseMouse(104, 50, ms::MouseButtons::Left | ms::MouseButtons::Right);
    ms::raiseMouse(104, 50, 0);
    EXPECT_FALSE(ms::raiseMouse(104, 50, 0));  // nothing changed: no call
    const std::vector<Call> expected = {
        {ms::MouseEvent::Moved, 0, 100, 50},        {ms::MouseEvent::LeftPressed, 1, 100, 50},
        {ms::MouseEvent::Moved, 1, 104, 50},        {ms::MouseEvent::RightPressed, 3, 104, 50},
        {ms::MouseEvent::LeftReleased, 2, 104, 50}, {ms::MouseEvent::RightReleased, 0, 104, 50},
    };
    EXPECT_EQ(calls, expected);
}

TEST_F(Mouse, TheMaskFiltersAndZeroRemovesTheHandler) {
    ms::reset();
    ms::setUserHandler(ms::MouseEvent::MiddlePressed | ms::MouseEvent::MiddleReleased, record);
    ms::raiseMouse(10, 10, 0);
    ms::raiseMouse(10, 10, ms::MouseButtons::Middle);
    ms::raiseMouse(10, 10, 0);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].events, ms::MouseEvent::MiddlePressed);
    EXPECT_EQ(calls[1].events, ms::MouseEvent::MiddleReleased);
    ms::setUserHandler(0, record);
    ms::raiseMouse(20, 20, 1);
    EXPECT_EQ(calls.size(), 2u);
}

// Each turn is one call at the pointer's place; the handler reads the notches while it
// runs (0 outside), and a mask without the wheel bits hears nothing of it.
TEST_F(Mouse, WheelTurnsCallTheHandlerWithTheirNotches) {
    ms::reset();
    ms::raiseMouse(0, 0, 0);  // no button left held by an earlier test
    static std::vector<int16_t> notches;
    notches.clear();
    ms::setUserHandler(ms::MouseEvent::All, [](uint16_t e, uint16_t b, int16_t x, int16_t y) {
        record(e, b, x, y);
        notches.push_back(ms::wheelMotion());
    });
    ms::raiseMouse(100, 50, ms::MouseButtons::Left);
    EXPECT_TRUE(ms::raiseWheel(-2, 3));
    EXPECT_FALSE(ms::raiseWheel(0, 0));
    const std::vector<Call> expected = {
        {ms::MouseEvent::Moved, 0, 100, 50},
        {ms::MouseEvent::LeftPressed, 1, 100, 50},
        {ms::MouseEvent::WheelMoved, 1, 100, 50},
        {ms::MouseEvent::HorizontalWheelMoved, 1, 100, 50},
    };
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(notches, (std::vector<int16_t>{0, 0, 3, -2}));
    EXPECT_EQ(ms::wheelMotion(), 0);

    calls.clear();
    ms::setUserHandler(ms::MouseEvent::Moved | ms::MouseEvent::LeftPressed | ms::MouseEvent::LeftReleased, record);
    ms::raiseWheel(0, 1);
    EXPECT_TRUE(calls.empty());
    ms::setUserHandler(0, nullptr);
    ms::raiseMouse(0, 0, 0);  // no button left held for the next test
}

TEST_F(Mouse, PositionsStayInTheRanges) {
    ms::reset();
    ms::setHorizontalRange(639, 0);  // the wrong way round
    ms::setVerticalRange(0, 199);
    ms::raiseMouse(700, 300, 0);
    EXPECT_EQ(ms::x(), 639);
    EXPECT_EQ(ms::y(), 199);
    ms::setPosition(-5, 20);
    EXPECT_EQ(ms::x(), 0);
    EXPECT_EQ(ms::y(), 20);
}

TEST_F(Mouse, PointerShowsOnVgaAndEgaOnlyWhileTheCounterIsZero) {
    ms::reset();
    ms::show();
    EXPECT_TRUE(ms::pointerVisible());
    ms::show();  // does not go above 0
    EXPECT_EQ(ms::showCounter(), 0);
    ms::hide();
    ms::hide();
    ms::show();
    EXPECT_FALSE(ms::pointerVisible());
    ms::show();
    EXPECT_TRUE(ms::pointerVisible());
    dp::setMode(dp::Mode::Vesa800x600);
    EXPECT_FALSE(ms::pointerVisible());  // the driver draws it there
}

}  // namespace
