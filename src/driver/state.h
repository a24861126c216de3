// Everything the screen and input driver keeps between calls, in one struct: the named
// globals of driver/globals.h (which are references into it) and the private state of
// the screen, mouse, keyboard and critical-error parts. resetDriverState puts all of it
// back to its start-up values, as a program that has just started finds it.
#pragma once

#include <cstdint>
#include <vector>

#include "driver/command_set.h"
#include "driver/draw_buffer.h"
#include "driver/event.h"
#include "driver/mouse.h"
#include "driver/screen.h"
#include "foundation/geometry.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/timer.h"

namespace ks {

namespace driver_detail {

// Enabled commands 0-255 at start: all except Close, Zoom, Resize, Next and Prev.
constexpr CommandSet initialCommands() {
    CommandSet s = CommandSet::all();
    for (uint16_t c : {Command::Close, Command::Zoom, Command::Resize, Command::Next, Command::Prev}) s.disableCmd(c);
    return s;
}

// The text cursor as the screen driver last drew it.
struct CursorState {
    uint8_t x = 0;
    uint8_t y = 0;
    uint8_t height = CursorHeight::Hidden;
    bool drawn = false;
    bool blinkDue = false;
};

// A button change or wheel turn waiting for getMouseEvent.
struct QueueEntry {
    uint16_t tick = 0;
    uint16_t buttons = 0;
    int16_t x = 0;
    int16_t y = 0;
    Point wheel;  // a turn of the wheel when not (0, 0); the buttons are then only held
};

struct MouseState {
    bool installed = false;

    // The current state, as the handler last saw it.
    uint16_t buttons = 0;
    int16_t x = 0;
    int16_t y = 0;

    // Button changes waiting for getMouseEvent.
    QueueEntry queue[mouseQueueSize];
    int count = 0;
    int readPos = 0;
    int writePos = 0;

    // What getMouseEvent last delivered.
    uint8_t lastButtons = 0;
    bool lastDouble = false;
    int16_t lastX = 0;
    int16_t lastY = 0;
    // The last press, for double clicks.
    uint8_t downButtons = 0;
    int16_t downX = 0;
    int16_t downY = 0;
    uint16_t downTick = 0;
    // Auto-repeat: the tick of the last MouseDown or MouseAuto and the interval.
    uint16_t autoTick = 0;
    uint16_t autoDelay = 0;
};

// The pointer the driver draws on the VESA screens, straight into display memory.
struct SoftPointer {
    int counter = -1;  // shown while 0
    bool drawn = false;
    bool busy = false;
    int16_t x = 0;  // where it is drawn
    int16_t y = 0;
    // The pixels under it: up to 24 x 16, starting at a pixel column that is a
    // multiple of 8.
    uint8_t saved[16][24] = {};
    int savedX = 0;
    int savedWidth = 0;
    int savedRows = 0;
    // The shape shifted right by 0-7 pixels into 24-pixel rows (bit 23 leftmost).
    uint32_t andCopies[8][16] = {};
    uint32_t orCopies[8][16] = {};
};

}  // namespace driver_detail

struct DriverState {
    // ---- the named globals, with their start-up values (see driver/globals.h) ----
    uint16_t positionalEvents = EventKind::MouseEvents | EventKind::MouseWheel;
    uint16_t focusedEvents = EventKind::KeyDown | EventKind::CommandEvent;
    CommandSet commandSet = driver_detail::initialCommands();
    bool commandSetChanged = false;

    uint8_t screenWidth = 0;
    uint8_t screenHeight = 0;
    uint8_t fontHeight = 16;
    Rect screenRect;
    int16_t maxPixelX = 0;
    int16_t maxPixelY = 0;
    Cell* screenBuffer = nullptr;
    Cell* shownCells = nullptr;
    uint16_t screenLock = 0;
    bool vesaScreen = false;
    uint8_t shadowAttr = 0x08;

    uint8_t* bitmapMemory = nullptr;
    uint16_t bitmapWidth = 0;
    uint16_t bitmapHeight = 0;
    uint16_t bitmapCellCount = 0;
    uint8_t bitmapCellAttr = 0;

    uint8_t buttonCount = 0;
    bool mouseReverse = false;
    uint16_t doubleDelay = 8;
    uint16_t repeatDelay = 8;
    bool mouseMoved = false;
    Point mouseWhere;

    // ---- the screen ----
    bool graphicsStarted = false;
    int driverNumber = 0;
    int modeNumber = 0;
    // The VESA modes the detection may choose: entry i is the mode number of the
    // graphics library's VESA mode i; 0 disables an entry. Entry 0 is never looked for.
    uint16_t vesaModeTable[3] = {0x0102, 0x0104, 0x0000};
    // Whether this start asked for the VESA screens. The graphics library keeps a user
    // driver once installed; a later start without the parameter must not get it.
    bool vesaWanted = false;
    std::vector<Cell> bufferCells;
    std::vector<Cell> shownStore;
    const uint8_t* font = nullptr;
    uint64_t paintCount = 0;
    driver_detail::CursorState cursor;
    platform::timer::TimerHook blinkHook;
    unsigned blinkTicks = 0;

    // ---- the mouse ----
    driver_detail::MouseState mouse;
    driver_detail::SoftPointer pointer;
    bool pointerLiftedForScreenshot = false;

    // ---- the keyboard and the critical-error handler ----
    platform::keyboard::KeyboardHook keyboardHook;
    bool sysErrorInstalled = false;
    platform::dos::CriticalErrorHook previousCriticalErrorHook = nullptr;
};

// The one instance.
extern DriverState driverState;

// Takes the driver's hooks out of the machine (keyboard, timer, mouse handler,
// critical-error hook) and puts every field back to its start-up value. The screen is
// then closed as far as the driver knows: openScreen starts it afresh.
void resetDriverState();

}  // namespace ks
