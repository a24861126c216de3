/*
 * Drives the keyboard driver through the simulated keyboard service: keystrokes are raised as
 * interrupts, the service stores codes in its buffer, and getKeyEvent turns them into KeyDown
 * events. The tests check that the installed hook supplies codes the service leaves out for some
 * shift combinations. They also check that the hook is installed by initSysError and removed by
 * doneSysError, and how an empty buffer is reported.
 */
#include "driver/keyboard.h"

#include <gtest/gtest.h>

#include "driver/key_map.h"
#include "driver_fixture.h"

namespace ks {
namespace {

namespace kb = platform::keyboard;
namespace Shift = kb::ShiftFlag;

using KeyboardTest = DriverTest;

// Presses a key (extended keys: the grey cursor block) in a shift state and releases it.
void press(uint8_t scan, bool extended, uint8_t shift) {
    // The press carries the service's own code for this key and shift state, as a real keystroke
    // would. The release that follows has code 0, so it stores nothing.
    kb::KeyStroke s;
    s.key = kb::PcKey{scan, extended};
    s.shift = shift;
    s.code = kb::biosKeyCode(s.key, shift);
    kb::raiseKeyInterrupt(s);
    s.release = true;
    s.code = 0;
    kb::raiseKeyInterrupt(s);
}

// 0xFFFF stands for "no KeyDown arrived", so a missing key fails the comparison instead of
// matching a real code.
uint16_t nextKey() {
    Event e;
    getKeyEvent(e);
    return e.what == EventKind::KeyDown ? e.keyDown.keyCode : 0xFFFF;
}

TEST_F(KeyboardTest, HookAddsTheMissingCodes) {
    installKeyboardHook();
    struct Case {
        uint8_t scan;
        bool extended;
        uint8_t shift;
        uint16_t expected;
    } cases[] = {
        {0x39, false, Shift::Alt, Key::AltSpace},
        {0x52, true, Shift::Ctrl, Key::CtrlIns},
        {0x52, true, Shift::LeftShift, Key::ShiftIns},
        {0x52, true, Shift::RightShift, Key::ShiftIns},
        {0x53, true, Shift::Ctrl, Key::CtrlDel},
        {0x53, true, Shift::LeftShift, Key::ShiftDel},
        {0x53, true, Shift::Ctrl | Shift::LeftShift, Key::CtrlDel},  // the first entry that fits
        {0x0E, false, Shift::Alt, Key::AltBackspace},
        {0x53, true, 0, Key::Del},  // plain keys as the service gives them
        {0x39, false, 0, Key::Space},
        {0x0E, false, 0, Key::Backspace},
    };
    // Reading a second time after each press checks that neither the hook nor the release adds an
    // extra key.
    for (const Case& c : cases) {
        press(c.scan, c.extended, c.shift);
        EXPECT_EQ(nextKey(), c.expected) << std::hex << int(c.scan) << " shift " << int(c.shift);
        EXPECT_EQ(nextKey(), 0xFFFF) << "one key per press";
    }
}

// Here the service stores code 0, so the hook must put CtrlIns into the buffer itself.
TEST_F(KeyboardTest, HookAppendsWhenTheServiceStoresNothing) {
    installKeyboardHook();
    kb::KeyStroke s;
    s.key = kb::PcKey{0x52, true};
    s.shift = Shift::Ctrl;
    s.code = 0;
    kb::raiseKeyInterrupt(s);
    EXPECT_EQ(nextKey(), Key::CtrlIns);
}

TEST_F(KeyboardTest, WithoutTheHookTheServiceCodesArrive) {
    press(0x53, true, Shift::LeftShift);
    EXPECT_EQ(nextKey(), kb::biosKeyCode(kb::PcKey{0x53, true}, Shift::LeftShift));
    EXPECT_NE(kb::biosKeyCode(kb::PcKey{0x53, true}, Shift::LeftShift), Key::ShiftDel);
}

TEST_F(KeyboardTest, InstalledWithTheCriticalErrorHandling) {
    initSysError();
    EXPECT_TRUE(keyboardHookInstalled());
    doneSysError();
    EXPECT_FALSE(keyboardHookInstalled());
    press(0x53, true, Shift::LeftShift);
    EXPECT_NE(nextKey(), Key::ShiftDel);
}

TEST_F(KeyboardTest, EmptyBufferGivesNothingWithZeroFields) {
    Event e;
    e.what = EventKind::MouseDown;
    e.mouse.buttons = 3;
    // The event is preset to a mouse press to show that getKeyEvent clears its fields when the
    // buffer is empty.
    getKeyEvent(e);
    EXPECT_EQ(e.what, EventKind::Nothing);
    EXPECT_EQ(e.mouse.buttons, 0);
    kb::storeKey(Key::letter('a'));
    getKeyEvent(e);
    EXPECT_EQ(e.what, EventKind::KeyDown);
    EXPECT_EQ(e.keyDown.keyCode, Key::letter('a'));
    EXPECT_EQ(e.keyDown.charCode(), 'a');
    EXPECT_EQ(e.keyDown.scanCode(), 0x1E);
}

TEST_F(KeyboardTest, ShiftStateIsTheServicesByte) {
    kb::setShiftState(Shift::Ctrl | Shift::RightShift);
    EXPECT_EQ(shiftState(), Shift::Ctrl | Shift::RightShift);
}

}  // namespace
}  // namespace ks
