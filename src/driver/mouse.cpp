/*
 * Turns mouse-service callbacks into driver events: mouseHandler records the current state and
 * queues left and right button changes and wheel turns in a ring buffer, and getMouseEvent drains
 * it into Down, Up, Move, Auto and Wheel events with double-click detection. On VESA screens the
 * driver draws the pointer itself into display memory, saving the pixels beneath, under a
 * show/hide counter and a busy flag shared with the screen driver. detectMouse must set
 * buttonCount before initEvents installs the handler; doneEvents removes it.
 */
#include "driver/mouse.h"

#include <algorithm>
#include <cstring>

#include "driver/globals.h"
#include "driver/key_map.h"
#include "driver/state.h"
#include "platform/display.h"
#include "platform/host.h"
#include "platform/mouse.h"
#include "platform/timer.h"

namespace ks {

namespace service = platform::mouse;
namespace display = platform::display;

namespace {

// Button changes of the left and right buttons (middle-button changes and moves
// alone are not queued).
constexpr uint16_t queuedEvents = service::MouseEvent::LeftPressed | service::MouseEvent::LeftReleased |
                                  service::MouseEvent::RightPressed | service::MouseEvent::RightReleased;
// Turns of the wheel are queued too, in order with the button changes.
constexpr uint16_t wheelEvents = service::MouseEvent::WheelMoved | service::MouseEvent::HorizontalWheelMoved;

using driver_detail::QueueEntry;

driver_detail::MouseState& state = driverState.mouse;
driver_detail::SoftPointer& pointer = driverState.pointer;

// Only the low 16 bits are kept; elapsed times are taken as uint16_t differences, so a wrap
// between two ticks still subtracts right.
uint16_t biosTick() { return static_cast<uint16_t>(platform::timer::ticks() & 0xFFFF); }

// Cells are 8 pixels wide and fontHeight rows high, 16 if unset: pixel (100, 40) with 16-row cells
// is cell (12, 2).
Point cellOf(int16_t x, int16_t y) { return Point(x / 8, y / (fontHeight != 0 ? fontHeight : 16)); }

void buildPointerCopies() {
    for (int k = 0; k < 8; ++k)
        for (int r = 0; r < 16; ++r) {
            const uint32_t andBits = static_cast<uint32_t>(static_cast<uint16_t>(~service::pointerAndMask[r]));
            // Each 16-bit mask row goes into a 24-bit row with bit 23 as the leftmost pixel, its
            // first bit landing at bit 23 - k; the and-copy has 1s outside the mask, so those
            // pixels are kept.
            pointer.andCopies[k][r] = 0xFFFFFFu & ~(andBits << (8 - k));
            pointer.orCopies[k][r] = (static_cast<uint32_t>(service::pointerOrMask[r]) << (8 - k)) & 0xFFFFFFu;
        }
}

void drawPointerAt(int16_t x, int16_t y) {
    const int width = display::width();
    const int height = display::height();
    if (width <= 0 || x < 0 || y < 0 || x >= width || y >= height) return;
    // Fewer 8-pixel groups near the right edge: with maxPixelX 639 and x 630, two groups are used,
    // starting at savedX 624.
    const int bytes = x <= maxPixelX - 16 ? 3 : (x <= maxPixelX - 8 ? 2 : 1);
    pointer.savedX = x & ~7;
    pointer.savedWidth = std::min(bytes * 8, width - pointer.savedX);
    pointer.savedRows = std::min(16, height - y);
    const int shift = x & 7;
    for (int r = 0; r < pointer.savedRows; ++r) {
        uint8_t* p = display::row(y + r) + pointer.savedX;
        // Each display row holds one byte per pixel; the pixels under the pointer are saved before
        // it is drawn over them.
        std::memcpy(pointer.saved[r], p, pointer.savedWidth);
        const uint32_t andRow = pointer.andCopies[shift][r];
        const uint32_t orRow = pointer.orCopies[shift][r];
        for (int i = 0; i < pointer.savedWidth; ++i) {
            const uint32_t bit = 1u << (23 - i);
            uint8_t px = p[i];
            // A clear and-bit turns the pixel to 0 and a set or-bit to colour 15.
            if (!(andRow & bit)) px = 0;
            if (orRow & bit) px = 15;
            p[i] = px;
        }
    }
    display::markDirty(y, y + pointer.savedRows);
    pointer.x = x;
    pointer.y = y;
    pointer.drawn = true;
}

void erasePointer() {
    if (!pointer.drawn) return;
    for (int r = 0; r < pointer.savedRows; ++r)
        std::memcpy(display::row(pointer.y + r) + pointer.savedX, pointer.saved[r], pointer.savedWidth);
    display::markDirty(pointer.y, pointer.y + pointer.savedRows);
    pointer.drawn = false;
}

// Around a screenshot the pointer drawn into display memory is lifted off the screen
// and put back, so that screenshots show the screen alone, as on the smaller screens.
bool& pointerLiftedForScreenshot = driverState.pointerLiftedForScreenshot;

void liftPointerForScreenshot() {
    pointerLiftedForScreenshot = pointer.drawn;
    erasePointer();
}

void restorePointerAfterScreenshot() {
    if (pointerLiftedForScreenshot) drawPointerAt(pointer.x, pointer.y);
    pointerLiftedForScreenshot = false;
}

// The handler's part: follows the mouse unless the screen driver holds the pointer or
// it is hidden.
void movePointer() {
    // busy is set while the screen driver holds the pointer or a draw is in progress, so a handler
    // call then leaves it alone; a negative counter means hidden.
    if (pointer.busy || pointer.counter < 0) return;
    pointer.busy = true;
    if (!pointer.drawn || pointer.x != state.x || pointer.y != state.y) {
        // Erasing first matters: drawPointerAt saves what lies beneath, which must be the screen
        // without the old pointer.
        erasePointer();
        drawPointerAt(state.x, state.y);
    }
    mouseWhere = cellOf(state.x, state.y);
    pointer.busy = false;
}

// The next state to judge: the oldest queued button change, or the current state.
void takeState(uint8_t& buttons, int16_t& x, int16_t& y, uint16_t& tick) {
    uint16_t b;
    if (state.count == 0) {
        b = state.buttons;
        x = state.x;
        y = state.y;
        tick = biosTick();
    } else {
        const QueueEntry& e = state.queue[state.readPos];
        b = e.buttons;
        x = e.x;
        y = e.y;
        tick = e.tick;
        state.readPos = (state.readPos + 1) % mouseQueueSize;
        --state.count;
    }
    // Only a lone left or right press is swapped: b & 3 of 1 becomes 2 and 2 becomes 1, while both
    // held stay 3.
    if (mouseReverse && ((b & 3) == 1 || (b & 3) == 2)) b ^= 3;
    buttons = static_cast<uint8_t>(b);
}

}  // namespace

void mouseHandler(uint16_t events, uint16_t buttons, int16_t x, int16_t y) {
    state.buttons = buttons;
    state.x = x;
    state.y = y;
    mouseMoved = true;
    Point wheel;
    if ((events & wheelEvents) != 0) {
        // The wheel turned with Shift held scrolls sideways.
        const int16_t notches = service::wheelMotion();
        if ((events & service::MouseEvent::HorizontalWheelMoved) != 0 || (shiftState() & 0x03) != 0)
            wheel.x = notches;
        else
            wheel.y = notches;
    }
    // When the queue holds mouseQueueSize entries the change is not queued; the current state is
    // still recorded above.
    if (((events & queuedEvents) != 0 || wheel != Point()) && state.count < mouseQueueSize) {
        state.queue[state.writePos] = QueueEntry{biosTick(), buttons, x, y, wheel};
        state.writePos = (state.writePos + 1) % mouseQueueSize;
        ++state.count;
    }
    if (vesaScreen)
        movePointer();
    else
        mouseWhere = cellOf(x, y);
}

uint8_t detectMouse() {
    const int buttons = service::reset();
    if (buttons > 0) {
        service::setPosition(0, 0);
        buttonCount = static_cast<uint8_t>(buttons);
    } else {
        buttonCount = 0;
    }
    return buttonCount;
}

void initEvents() {
    if (buttonCount == 0) return;
    if (vesaScreen) {
        buildPointerCopies();
        pointer.x = pointer.y = 0;
        // The pointer starts hidden at -1 so the showMouse call below brings it to 0 and draws it.
        pointer.counter = -1;
        pointer.drawn = false;
        pointer.busy = false;
    }
    state = driver_detail::MouseState{};
    uint16_t b = 0;
    int16_t x = 0, y = 0;
    service::getState(b, x, y);
    state.buttons = b;
    state.x = x;
    state.y = y;
    // The last state is seeded from the current one so the first getMouseEvent reports no change
    // for buttons already held.
    state.lastButtons = static_cast<uint8_t>(b);
    state.lastX = x;
    state.lastY = y;
    mouseWhere = cellOf(x, y);
    service::setUserHandler(service::MouseEvent::All, mouseHandler);
    if (vesaScreen) platform::host::setScreenshotHooks(liftPointerForScreenshot, restorePointerAfterScreenshot);
    if (vesaScreen)
        showMouse();
    else
        service::show();
    state.installed = true;
    service::setHorizontalRange(0, maxPixelX);
    service::setVerticalRange(0, maxPixelY);
}

void doneEvents() {
    if (buttonCount == 0 || !state.installed) return;
    service::hide();
    service::setUserHandler(0, nullptr);
    platform::host::setScreenshotHooks(nullptr, nullptr);
    state.installed = false;
}

bool eventsInstalled() { return state.installed; }

void showMouse() {
    if (buttonCount == 0) return;
    if (!vesaScreen) {
        service::show();
        return;
    }
    // Shows and hides nest: after two hides from 0 the counter is -2, the first show makes it -1
    // and returns, and the second reaches 0 and draws.
    if (pointer.counter < 0) {
        ++pointer.counter;
        if (pointer.counter < 0) return;
    }
    pointer.busy = true;
    erasePointer();  // shown already: draw it afresh rather than over itself
    drawPointerAt(state.x, state.y);
    mouseWhere = cellOf(state.x, state.y);
    pointer.busy = false;
}

void hideMouse() {
    if (buttonCount == 0) return;
    if (!vesaScreen) {
        service::hide();
        return;
    }
    // Only the hide that takes the counter from 0 to -1 erases the pointer.
    if (pointer.counter == 0) {
        pointer.busy = true;
        erasePointer();
        pointer.busy = false;
    }
    --pointer.counter;
}

void getMouseEvent(Event& e) {
    e.clear();
    if (!state.installed) return;

    // A wheel entry at the head of the queue is reported before any button changes queued after
    // it, keeping their order.
    if (state.count > 0 && state.queue[state.readPos].wheel != Point()) {
        // A turn of the wheel: an event of its own at the pointer's place, which leaves
        // the state of the buttons and the position alone (a move there comes after).
        const QueueEntry& entry = state.queue[state.readPos];
        state.readPos = (state.readPos + 1) % mouseQueueSize;
        --state.count;
        uint16_t held = entry.buttons;
        if (mouseReverse && ((held & 3) == 1 || (held & 3) == 2)) held ^= 3;
        e.what = EventKind::MouseWheel;
        e.mouse.buttons = static_cast<uint8_t>(held);
        e.mouse.where = cellOf(entry.x, entry.y);
        e.mouse.wheel = entry.wheel;
        return;
    }

    uint8_t b;
    int16_t x, y;
    uint16_t t;
    takeState(b, x, y, t);

    uint16_t what = EventKind::Nothing;
    bool isDouble = state.lastDouble;
    if (b != state.lastButtons) {
        if (state.lastButtons == 0) {
            // A press from no buttons is a double click when the same buttons go down at the same
            // pixel within doubleDelay ticks of the previous press: with doubleDelay 8, presses at
            // ticks 100 and 105 qualify.
            isDouble = b == state.downButtons && x == state.downX && y == state.downY &&
                       static_cast<uint16_t>(t - state.downTick) < doubleDelay;
            state.downButtons = b;
            state.downX = x;
            state.downY = y;
            state.downTick = t;
            state.autoTick = t;
            state.autoDelay = repeatDelay;
            what = EventKind::MouseDown;
        } else if (b == 0) {
            what = EventKind::MouseUp;
        } else {
            // A press or release while another button is held keeps the old buttons, so no event
            // comes from it beyond a possible move.
            b = state.lastButtons;  // a change while others stay down counts as none
        }
    }
    if (what == EventKind::Nothing) {
        if (x != state.lastX || y != state.lastY) {
            what = EventKind::MouseMove;
        } else if (b != 0 && static_cast<uint16_t>(t - state.autoTick) >= state.autoDelay) {
            what = EventKind::MouseAuto;
            state.autoTick = t;
            state.autoDelay = 1;
        } else {
            return;  // no move, and no button held long enough to repeat
        }
    }

    state.lastButtons = b;
    state.lastX = x;
    state.lastY = y;
    // lastDouble changes only on a press, so the Move, Auto and Up events after a double click
    // also report doubleClick 1.
    if (what == EventKind::MouseDown) state.lastDouble = isDouble;
    e.what = what;
    e.mouse.buttons = b;
    e.mouse.doubleClick = state.lastDouble ? 1 : 0;
    e.mouse.where = cellOf(x, y);
}

int mouseQueueCount() { return state.count; }

bool softwarePointer() { return vesaScreen && buttonCount != 0; }
void takePointer() { pointer.busy = true; }
void releasePointer() { pointer.busy = false; }
bool pointerDrawn() { return pointer.drawn; }

void resetMouseForTests() {
    state = driver_detail::MouseState{};
    pointer = driver_detail::SoftPointer{};
    pointerLiftedForScreenshot = false;
    mouseMoved = false;
    mouseWhere = Point();
}

}  // namespace ks
