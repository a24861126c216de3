// The mouse service.
#include "platform/mouse.h"

#include <algorithm>

#include "platform/display.h"
#include "platform/pump_hooks.h"

namespace platform::mouse {

const uint16_t pointerAndMask[16] = {0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F,
                                     0x003F, 0x003F, 0x01FF, 0x10FF, 0x30FF, 0xF87F, 0xF87F, 0xFC7F};
const uint16_t pointerOrMask[16] = {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
                                    0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000};

namespace {

bool present = true;
int counter = -1;
uint16_t currentButtons = 0;
int curX = 0, curY = 0;
int minX = 0, maxX = 639, minY = 0, maxY = 479;
uint16_t handlerMask = 0;
UserHandler handler = nullptr;
int16_t wheelNotches = 0;  // the turn being reported, during the handler's call

void screenRanges() {
    int w = display::width(), h = display::height();
    if (w <= 0 || h <= 0) w = 640, h = 200;  // text mode: the text screen in pixels
    minX = 0, maxX = w - 1, minY = 0, maxY = h - 1;
}

void call(uint16_t events) {
    if (handler && (events & handlerMask)) handler(events, currentButtons, int16_t(curX), int16_t(curY));
}

}  // namespace

void setPresent(bool p) { present = p; }

int reset() {
    if (!present) return 0;
    counter = -1;
    screenRanges();
    curX = (minX + maxX + 1) / 2;
    curY = (minY + maxY + 1) / 2;
    handler = nullptr;
    handlerMask = 0;
    return 3;
}

void show() {
    if (counter < 0) ++counter;
}

void hide() { --counter; }

int showCounter() { return counter; }

void getState(uint16_t& b, int16_t& x, int16_t& y) {
    pumpHooks.poll();
    b = currentButtons;
    x = int16_t(curX);
    y = int16_t(curY);
}

uint16_t buttons() { return currentButtons; }
int16_t x() { return int16_t(curX); }
int16_t y() { return int16_t(curY); }

void setPosition(int x, int y) {
    curX = std::clamp(x, minX, maxX);
    curY = std::clamp(y, minY, maxY);
}

void setHorizontalRange(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    minX = lo, maxX = hi;
    curX = std::clamp(curX, minX, maxX);
}

void setVerticalRange(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    minY = lo, maxY = hi;
    curY = std::clamp(curY, minY, maxY);
}

void setUserHandler(uint16_t eventMask, UserHandler h) {
    handlerMask = h ? eventMask : 0;
    handler = eventMask ? h : nullptr;
}

int16_t wheelMotion() { return wheelNotches; }

bool pointerVisible() {
    if (!present || counter < 0) return false;
    uint16_t m = display::currentMode();
    return m == display::Mode::Vga640x480 || m == display::Mode::Ega640x350;
}

bool raiseMouse(int x, int y, uint16_t newButtons) {
    if (!present) return false;
    bool changed = false;
    x = std::clamp(x, minX, maxX);
    y = std::clamp(y, minY, maxY);
    if (x != curX || y != curY) {
        curX = x, curY = y;
        changed = true;
        call(MouseEvent::Moved);
    }
    struct { uint16_t bit, pressed, released; } const order[] = {
        {MouseButtons::Left, MouseEvent::LeftPressed, MouseEvent::LeftReleased},
        {MouseButtons::Right, MouseEvent::RightPressed, MouseEvent::RightReleased},
        {MouseButtons::Middle, MouseEvent::MiddlePressed, MouseEvent::MiddleReleased},
    };
    for (auto& o : order) {
        bool was = currentButtons & o.bit, now = newButtons & o.bit;
        if (was == now) continue;
        currentButtons = uint16_t(now ? currentButtons | o.bit : currentButtons & ~o.bit);
        changed = true;
        call(now ? o.pressed : o.released);
    }
    return changed;
}

void resetMouse() {
    present = true;
    counter = -1;
    currentButtons = 0;
    curX = curY = 0;
    minX = 0, maxX = 639, minY = 0, maxY = 479;
    handlerMask = 0;
    handler = nullptr;
    wheelNotches = 0;
}

bool raiseWheel(int dx, int dy) {
    if (!present) return false;
    bool reported = false;
    const struct { int notches; uint16_t event; } turns[] = {{dy, MouseEvent::WheelMoved},
                                                             {dx, MouseEvent::HorizontalWheelMoved}};
    for (auto& t : turns) {
        if (t.notches == 0) continue;
        wheelNotches = int16_t(std::clamp(t.notches, -32768, 32767));
        call(t.event);
        wheelNotches = 0;
        reported = true;
    }
    return reported;
}

}  // namespace platform::mouse
