// The mouse service.
#include "platform/mouse.h"

#include <algorithm>

#include "platform/display.h"
#include "platform/pump_hooks.h"

namespace platform::mouse {

// Row i of each mask is row i of the pointer; the presenter reads the two tables together, one bit
// per pixel, as mouse.h describes.
const uint16_t pointerAndMask[16] = {0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F,
                                     0x003F, 0x003F, 0x01FF, 0x10FF, 0x30FF, 0xF87F, 0xF87F, 0xFC7F};
const uint16_t pointerOrMask[16] = {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
                                    0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000};

namespace {

// The service's state: the mouse as it is plugged in, until a program sets it up.
struct MouseState {
    bool present = true;
    // -1 is hidden. show() stops at 0, and hide() can push the counter lower without limit.
    int counter = -1;
    uint16_t currentButtons = 0;
    int curX = 0, curY = 0;
    // The 640 x 480 defaults apply until reset() or a range call; reset() replaces them with the
    // current mode's screen.
    int minX = 0, maxX = 639, minY = 0, maxY = 479;
    uint16_t handlerMask = 0;
    UserHandler handler = nullptr;
    int16_t wheelNotches = 0;  // the turn being reported, during the handler's call
};
MouseState service;

// A mode that reports no pixel size gets a 640 x 200 range. The ranges are replaced outright, so
// earlier range calls are lost.
void screenRanges() {
    int w = display::width(), h = display::height();
    if (w <= 0 || h <= 0) w = 640, h = 200;  // text mode: the text screen in pixels
    service.minX = 0, service.maxX = w - 1, service.minY = 0, service.maxY = h - 1;
}

// The handler runs only when one is set and at least one event bit meets its mask. Positions are
// narrowed to int16_t, as the handler's arguments are.
void call(uint16_t events) {
    if (service.handler && (events & service.handlerMask))
        service.handler(events, service.currentButtons, int16_t(service.curX), int16_t(service.curY));
}

}  // namespace

void setPresent(bool p) { service.present = p; }

// With no mouse this returns 0 and leaves every field alone. Held buttons survive a reset. For a
// 0-639 by 0-199 range the centre is ((0+639+1)/2, (0+199+1)/2) = (320, 100).
int reset() {
    if (!service.present) return 0;
    service.counter = -1;
    screenRanges();
    service.curX = (service.minX + service.maxX + 1) / 2;
    service.curY = (service.minY + service.maxY + 1) / 2;
    service.handler = nullptr;
    service.handlerMask = 0;
    return 3;
}

void show() {
    // Starting from -1, two hides give -3; one show then gives -2, so the pointer is still hidden.
    if (service.counter < 0) ++service.counter;
}

void hide() { --service.counter; }

int showCounter() { return service.counter; }

void getState(uint16_t& b, int16_t& x, int16_t& y) {
    // Polling first lets pending host events update the buttons and position before they are read.
    pumpHooks.poll();
    b = service.currentButtons;
    x = int16_t(service.curX);
    y = int16_t(service.curY);
}

uint16_t buttons() { return service.currentButtons; }
int16_t x() { return int16_t(service.curX); }
int16_t y() { return int16_t(service.curY); }

void setPosition(int x, int y) {
    service.curX = std::clamp(x, service.minX, service.maxX);
    service.curY = std::clamp(y, service.minY, service.maxY);
}

void setHorizontalRange(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    service.minX = lo, service.maxX = hi;
    // Narrowing a range pulls the current position inside it, without a Moved call.
    service.curX = std::clamp(service.curX, service.minX, service.maxX);
}

void setVerticalRange(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    service.minY = lo, service.maxY = hi;
    service.curY = std::clamp(service.curY, service.minY, service.maxY);
}

void setUserHandler(uint16_t eventMask, UserHandler h) {
    // If either the mask or the handler is zero, both are cleared, so call() never sees a handler
    // with an empty mask.
    service.handlerMask = h ? eventMask : 0;
    service.handler = eventMask ? h : nullptr;
}

int16_t wheelMotion() { return service.wheelNotches; }

bool pointerVisible() {
    if (!service.present || service.counter < 0) return false;
    uint16_t m = display::currentMode();
    return m == display::Mode::Vga640x480 || m == display::Mode::Ega640x350;
}

bool raiseMouse(int x, int y, uint16_t newButtons) {
    if (!service.present) return false;
    bool changed = false;
    // Clamping comes before the comparison. A host move outside the range that clamps to the same
    // pixel reports no Moved.
    x = std::clamp(x, service.minX, service.maxX);
    y = std::clamp(y, service.minY, service.maxY);
    if (x != service.curX || y != service.curY) {
        service.curX = x, service.curY = y;
        changed = true;
        call(MouseEvent::Moved);
    }
    struct {
        uint16_t bit, pressed, released;
    } const order[] = {
        {MouseButtons::Left, MouseEvent::LeftPressed, MouseEvent::LeftReleased},
        {MouseButtons::Right, MouseEvent::RightPressed, MouseEvent::RightReleased},
        {MouseButtons::Middle, MouseEvent::MiddlePressed, MouseEvent::MiddleReleased},
    };
    for (auto& o : order) {
        bool was = service.currentButtons & o.bit, now = newButtons & o.bit;
        if (was == now) continue;
        // The bit is updated before the call, so the handler gets the buttons as they are after
        // this one change.
        service.currentButtons = uint16_t(now ? service.currentButtons | o.bit : service.currentButtons & ~o.bit);
        changed = true;
        call(now ? o.pressed : o.released);
    }
    return changed;
}

void resetMouse() { service = MouseState{}; }

bool raiseWheel(int dx, int dy) {
    if (!service.present) return false;
    bool reported = false;
    const struct {
        int notches;
        uint16_t event;
    } turns[] = {{dy, MouseEvent::WheelMoved}, {dx, MouseEvent::HorizontalWheelMoved}};
    for (auto& t : turns) {
        if (t.notches == 0) continue;
        // The turn is stored only for the duration of the call and reset to 0 afterwards. That is
        // why wheelMotion() reads 0 outside a wheel event.
        service.wheelNotches = int16_t(std::clamp(t.notches, -32768, 32767));
        call(t.event);
        service.wheelNotches = 0;
        reported = true;
    }
    return reported;
}

}  // namespace platform::mouse
