// The driver's one state: a reset leaves it as a program finds it when it starts, with
// none of its hooks left in the machine, so that no test inherits another's driver.
#include <gtest/gtest.h>

#include "driver/state.h"
#include "driver_fixture.h"

namespace ks {
namespace {

using DriverStateTest = DriverTest;

TEST_F(DriverStateTest, ResetTakesTheHooksOutAndPutsEveryValueBack) {
    const platform::dos::CriticalErrorHook systemHook = platform::dos::setCriticalErrorHook(nullptr);
    platform::dos::setCriticalErrorHook(systemHook);
    startMouse();
    initSysError();
    installCursorBlinkHook();
    ASSERT_TRUE(eventsInstalled());
    ASSERT_TRUE(keyboardHookInstalled());

    commandSet = CommandSet::all();
    commandSetChanged = true;
    positionalEvents = 0;
    focusedEvents = 0;
    shadowAttr = 0x70;
    mouseReverse = true;
    doubleDelay = 2;
    repeatDelay = 3;
    screenLock = 2;
    bitmapCellAttr = 0x3F;
    mouseWhere = Point(5, 6);

    resetDriverState();

    EXPECT_FALSE(eventsInstalled());
    EXPECT_FALSE(keyboardHookInstalled());
    EXPECT_FALSE(driverState.blinkHook.installed);
    EXPECT_EQ(platform::dos::setCriticalErrorHook(systemHook), systemHook);

    for (uint16_t c : {Command::Close, Command::Zoom, Command::Resize, Command::Next, Command::Prev})
        EXPECT_FALSE(commandSet.has(c)) << c;
    EXPECT_TRUE(commandSet.has(Command::Quit));
    EXPECT_FALSE(commandSetChanged);
    EXPECT_EQ(positionalEvents, EventKind::MouseEvents | EventKind::MouseWheel);
    EXPECT_EQ(focusedEvents, EventKind::KeyDown | EventKind::CommandEvent);
    EXPECT_EQ(shadowAttr, 0x08);
    EXPECT_EQ(buttonCount, 0);
    EXPECT_FALSE(mouseReverse);
    EXPECT_EQ(doubleDelay, 8);
    EXPECT_EQ(repeatDelay, 8);
    EXPECT_EQ(screenLock, 0);
    EXPECT_EQ(bitmapCellAttr, 0);
    EXPECT_EQ(mouseWhere, Point());
    EXPECT_EQ(screenBuffer, nullptr);
    EXPECT_EQ(screenWidth, 0);
    EXPECT_EQ(fontHeight, 16);

    // The screen then starts again as at a program's start.
    std::string error;
    ASSERT_TRUE(openScreen(error)) << error;
    EXPECT_EQ(screenWidth, 80);
    EXPECT_NE(screenBuffer, nullptr);
}

}  // namespace
}  // namespace ks
