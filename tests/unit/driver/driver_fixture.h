// A machine for driver tests: a VGA card (or another grid), the virtual clock, an
// empty keyboard and, when asked for, a mouse.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/globals.h"
#include "driver/keyboard.h"
#include "driver/mouse.h"
#include "driver/screen.h"
#include "driver/sys_error.h"
#include "platform/display.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/script.h"
#include "platform/timer.h"

namespace ks {

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::timer::startClock(platform::timer::Moment{2024, 5, 17, 9, 30, 0}, true);
        platform::keyboard::resetKeyboard();
        platform::keyboard::setShiftState(0);
        platform::script::load({});
        platform::mouse::resetMouse();
        platform::mouse::setPresent(false);
        resetDriverState();
        ASSERT_TRUE(openGrid(platform::display::Adapter::Vga, {}));
    }

    void TearDown() override {
        resetDriverState();
        platform::mouse::setPresent(false);
        platform::script::load({});
        platform::display::setAdapter(platform::display::Adapter::Vga);
        platform::display::setCellScreen(0, 0);
    }

    // Starts the graphics screen afresh on an adapter with command-line parameters.
    bool openGrid(platform::display::Adapter adapter, std::vector<std::string> params) {
        platform::display::setAdapter(adapter);
        platform::dos::setParameters("/test/ksdemo", params);
        resetScreenForTests();
        std::string error;
        return openScreen(error);
    }

    // A mouse with the event handling started.
    void startMouse() {
        platform::mouse::setPresent(true);
        platform::mouse::raiseMouse(0, 0, 0);  // no button left held by an earlier test
        ASSERT_NE(detectMouse(), 0);
        initEvents();
    }

    // Lets n timer ticks pass (the timer hooks run for each).
    static void ticks(int n) {
        const uint32_t target = platform::timer::ticks() + static_cast<uint32_t>(n);
        while (platform::timer::ticks() < target) {
            platform::timer::advance(1000);
            platform::timer::raiseTicks();
        }
    }

    static uint8_t pixel(int x, int y) { return platform::display::row(y)[x]; }

    // The pixels of a cell, row after row (8 x fontHeight).
    static std::vector<uint8_t> cellPixels(int col, int row) {
        std::vector<uint8_t> out;
        for (int k = 0; k < fontHeight; ++k)
            for (int i = 0; i < 8; ++i) out.push_back(pixel(col * 8 + i, row * fontHeight + k));
        return out;
    }

    static void setCell(int col, int row, Cell c) { screenBuffer[row * screenWidth + col] = c; }
};

}  // namespace ks
