// The event record that travels from the driver through the view tree, the event
// kinds and masks, mouse buttons, the named key codes and the shared command numbers.
#pragma once

#include <cstdint>

#include "foundation/geometry.h"

namespace ks {

// Kinds of event, as bits in Event::what.
namespace EventKind {
constexpr uint16_t Nothing = 0x0000;
constexpr uint16_t MouseDown = 0x0001;
constexpr uint16_t MouseUp = 0x0002;
constexpr uint16_t MouseMove = 0x0004;
constexpr uint16_t MouseAuto = 0x0008;
constexpr uint16_t KeyDown = 0x0010;
// The mouse wheel turned (Event::mouse.wheel says how far). A kind of its own, outside
// MouseEvents, so that no view that handles mouse events takes a turn of the wheel for a
// click; groups route it like the mouse kinds, to the view under the pointer.
constexpr uint16_t MouseWheel = 0x0020;
constexpr uint16_t CommandEvent = 0x0100;
constexpr uint16_t BroadcastEvent = 0x0200;

// The four mouse kinds.
constexpr uint16_t MouseEvents = 0x000F;
// The event mask of a new view: MouseDown, KeyDown and CommandEvent.
constexpr uint16_t DefaultViewMask = 0x0111;
}  // namespace EventKind

// Buttons held during a mouse event.
namespace MouseButton {
constexpr uint8_t Left = 0x01;
constexpr uint8_t Right = 0x02;
constexpr uint8_t Middle = 0x04;
}  // namespace MouseButton

// Key codes: scan code in the high byte, character in the low byte, exactly as the
// keyboard service reports them.
namespace Key {
constexpr uint16_t Esc = 0x011B;
constexpr uint16_t Enter = 0x1C0D;
constexpr uint16_t CtrlEnter = 0x1C0A;
constexpr uint16_t Tab = 0x0F09;
constexpr uint16_t ShiftTab = 0x0F00;
constexpr uint16_t Backspace = 0x0E08;
constexpr uint16_t Space = 0x3920;
constexpr uint16_t Up = 0x4800;
constexpr uint16_t Down = 0x5000;
constexpr uint16_t Left = 0x4B00;
constexpr uint16_t Right = 0x4D00;
constexpr uint16_t Home = 0x4700;
constexpr uint16_t End = 0x4F00;
constexpr uint16_t PgUp = 0x4900;
constexpr uint16_t PgDn = 0x5100;
constexpr uint16_t Ins = 0x5200;
constexpr uint16_t Del = 0x5300;
constexpr uint16_t CtrlLeft = 0x7300;
constexpr uint16_t CtrlRight = 0x7400;
constexpr uint16_t CtrlPgUp = 0x8400;
constexpr uint16_t CtrlPgDn = 0x7600;
// Keypad keys with Num Lock on: the cursor key's scan code with the digit.
constexpr uint16_t Keypad2 = 0x5032;
constexpr uint16_t Keypad4 = 0x4B34;
constexpr uint16_t Keypad6 = 0x4D36;
// The function keys and their Shift, Ctrl and Alt combinations that menus and status
// lines offer.
constexpr uint16_t F1 = 0x3B00;
constexpr uint16_t F2 = 0x3C00;
constexpr uint16_t F3 = 0x3D00;
constexpr uint16_t F4 = 0x3E00;
constexpr uint16_t F5 = 0x3F00;
constexpr uint16_t F6 = 0x4000;
constexpr uint16_t F7 = 0x4100;
constexpr uint16_t F8 = 0x4200;
constexpr uint16_t F9 = 0x4300;
constexpr uint16_t F10 = 0x4400;
constexpr uint16_t ShiftF6 = 0x5900;
constexpr uint16_t CtrlF5 = 0x6200;
constexpr uint16_t AltF3 = 0x6A00;
// Ctrl with a letter: the letter key's scan code with the control character.
constexpr uint16_t CtrlA = 0x1E01;
constexpr uint16_t CtrlB = 0x3002;
constexpr uint16_t CtrlC = 0x2E03;
constexpr uint16_t CtrlD = 0x2004;
constexpr uint16_t CtrlE = 0x1205;
constexpr uint16_t CtrlF = 0x2106;
constexpr uint16_t CtrlG = 0x2207;
constexpr uint16_t CtrlH = 0x2308;
constexpr uint16_t CtrlI = 0x1709;
constexpr uint16_t CtrlJ = 0x240A;
constexpr uint16_t CtrlK = 0x250B;
constexpr uint16_t CtrlL = 0x260C;
constexpr uint16_t CtrlM = 0x320D;
constexpr uint16_t CtrlN = 0x310E;
constexpr uint16_t CtrlO = 0x180F;
constexpr uint16_t CtrlP = 0x1910;
constexpr uint16_t CtrlQ = 0x1011;
constexpr uint16_t CtrlR = 0x1312;
constexpr uint16_t CtrlS = 0x1F13;
constexpr uint16_t CtrlT = 0x1414;
constexpr uint16_t CtrlU = 0x1615;
constexpr uint16_t CtrlV = 0x2F16;
constexpr uint16_t CtrlW = 0x1117;
constexpr uint16_t CtrlX = 0x2D18;
constexpr uint16_t CtrlY = 0x1519;
constexpr uint16_t CtrlZ = 0x2C1A;
// Alt with a letter or a key of the top row: the scan code alone.
constexpr uint16_t AltA = 0x1E00;
constexpr uint16_t AltB = 0x3000;
constexpr uint16_t AltC = 0x2E00;
constexpr uint16_t AltD = 0x2000;
constexpr uint16_t AltE = 0x1200;
constexpr uint16_t AltF = 0x2100;
constexpr uint16_t AltG = 0x2200;
constexpr uint16_t AltH = 0x2300;
constexpr uint16_t AltI = 0x1700;
constexpr uint16_t AltJ = 0x2400;
constexpr uint16_t AltK = 0x2500;
constexpr uint16_t AltL = 0x2600;
constexpr uint16_t AltM = 0x3200;
constexpr uint16_t AltN = 0x3100;
constexpr uint16_t AltO = 0x1800;
constexpr uint16_t AltP = 0x1900;
constexpr uint16_t AltQ = 0x1000;
constexpr uint16_t AltR = 0x1300;
constexpr uint16_t AltS = 0x1F00;
constexpr uint16_t AltT = 0x1400;
constexpr uint16_t AltU = 0x1600;
constexpr uint16_t AltV = 0x2F00;
constexpr uint16_t AltW = 0x1100;
constexpr uint16_t AltX = 0x2D00;
constexpr uint16_t AltY = 0x1500;
constexpr uint16_t AltZ = 0x2C00;
constexpr uint16_t Alt1 = 0x7800;
constexpr uint16_t Alt2 = 0x7900;
constexpr uint16_t Alt3 = 0x7A00;
constexpr uint16_t Alt4 = 0x7B00;
constexpr uint16_t Alt5 = 0x7C00;
constexpr uint16_t Alt6 = 0x7D00;
constexpr uint16_t Alt7 = 0x7E00;
constexpr uint16_t Alt8 = 0x7F00;
constexpr uint16_t Alt9 = 0x8000;
constexpr uint16_t Alt0 = 0x8100;
constexpr uint16_t AltMinus = 0x8200;
constexpr uint16_t AltEqual = 0x8300;
// Codes the keyboard service does not produce; the driver's keyboard hook stores
// them for Alt+Space, Ctrl+Ins, Shift+Ins, Ctrl+Del, Shift+Del and Alt+Backspace.
constexpr uint16_t AltSpace = 0x0200;
constexpr uint16_t CtrlIns = 0x0400;
constexpr uint16_t ShiftIns = 0x0500;
constexpr uint16_t CtrlDel = 0x0600;
constexpr uint16_t ShiftDel = 0x0700;
constexpr uint16_t AltBackspace = 0x0800;

// A letter key typed plainly (or with Shift): its scan code on the US layout with the
// letter itself, so letter('n') is 0x316E and letter('N') 0x314E. 0 for anything else.
constexpr uint16_t letter(char c) {
    constexpr const char* rows = "qwertyuiop\0\0\0\0asdfghjkl\0\0\0\0\0zxcvbnm";
    constexpr uint8_t firstScan = 0x10, rowsLength = 35;
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower < 'a' || lower > 'z') return 0;
    for (uint8_t i = 0; i < rowsLength; ++i)
        if (rows[i] == lower) return static_cast<uint16_t>(((firstScan + i) << 8) | static_cast<uint8_t>(c));
    return 0;
}

// The control character of Ctrl with a letter, scan code 0: a key-table entry written
// so matches whichever key gives that character (ctrlChar('K') is 0x000B).
constexpr uint16_t ctrlChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<uint16_t>(c - 'A' + 1) : 0; }
}  // namespace Key

// Command numbers shared by the view core, the application shell and the dialogs.
// Commands 0-255 can be disabled (see CommandSet); 256 and above are always enabled.
// Later layers add their own numbers to this namespace.
namespace Command {
constexpr uint16_t Valid = 0;
constexpr uint16_t Quit = 1;
constexpr uint16_t Menu = 3;
constexpr uint16_t Close = 4;
constexpr uint16_t Zoom = 5;
constexpr uint16_t Resize = 6;
constexpr uint16_t Next = 7;
constexpr uint16_t Prev = 8;
constexpr uint16_t Help = 9;
constexpr uint16_t OK = 10;
constexpr uint16_t Cancel = 11;
constexpr uint16_t Yes = 12;
constexpr uint16_t No = 13;
constexpr uint16_t Default = 14;
constexpr uint16_t ReceivedFocus = 50;
constexpr uint16_t ReleasedFocus = 51;
constexpr uint16_t CommandSetChanged = 52;
constexpr uint16_t ScrollBarChanged = 53;
constexpr uint16_t ScrollBarClicked = 54;
constexpr uint16_t SelectWindowNum = 55;
constexpr uint16_t ListItemSelected = 56;
constexpr uint16_t RecordHistory = 60;
constexpr uint16_t GrabDefault = 61;
constexpr uint16_t ReleaseDefault = 62;
}  // namespace Command

// Mouse part of an event: buttons held, whether the press that began this button
// sequence was a double click, and the position in screen cells. A MouseWheel event
// also carries the notches the wheel turned: y positive towards the user (scroll down),
// x positive to the right (a sideways wheel, or the wheel turned with Shift held).
struct MouseEventData {
    uint8_t buttons = 0;
    uint8_t doubleClick = 0;
    Point where;
    Point wheel;
};

// A character typed through the keyboard layout (or entered with Alt and the keypad
// digits) arrives with scan code 0. It is text, never a command, even where its code
// page value is below 0x20 (a typed section sign is 0x15, the character of Ctrl+U). The
// characters that keys themselves carry (Backspace, Tab, line feed, Enter, Esc) still
// act as those keys when entered with Alt and the keypad.
constexpr bool isTypedCharacter(uint16_t keyCode) {
    const uint8_t scan = static_cast<uint8_t>(keyCode >> 8), ch = static_cast<uint8_t>(keyCode & 0xFF);
    if (scan != 0 || ch == 0) return false;
    return ch != 0x08 && ch != 0x09 && ch != 0x0A && ch != 0x0D && ch != 0x1B;
}

// Key part of an event: the 16-bit key code.
struct KeyEventData {
    uint16_t keyCode = 0;

    // Text to insert whatever its character code (see isTypedCharacter).
    constexpr bool typedCharacter() const { return isTypedCharacter(keyCode); }

    constexpr uint8_t charCode() const { return static_cast<uint8_t>(keyCode & 0xFF); }
    constexpr uint8_t scanCode() const { return static_cast<uint8_t>(keyCode >> 8); }
};

// Message part of a command or broadcast: the command and its information, usually the
// address of an object; some commands carry a number, read as its low 16 bits.
struct MessageEventData {
    uint16_t command = 0;
    void* infoPtr = nullptr;

    int16_t infoInt() const { return static_cast<int16_t>(reinterpret_cast<uintptr_t>(infoPtr) & 0xFFFF); }
    uint16_t infoWord() const { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(infoPtr) & 0xFFFF); }
    void setInfoInt(int value) {
        infoPtr = reinterpret_cast<void*>(static_cast<uintptr_t>(static_cast<uint16_t>(value)));
    }
};

// An event, passed by reference and overwritten in place. `what` selects which of the
// three parts is meaningful; the others stay zero as the driver delivers an event.
struct Event {
    uint16_t what = EventKind::Nothing;
    MouseEventData mouse;
    KeyEventData keyDown;
    MessageEventData message;

    // Empties the whole record (what = Nothing, every field zero).
    void clear() { *this = Event{}; }

    // Events as the driver or a view makes them, the parts not named left zero.
    static constexpr Event key(uint16_t keyCode) {
        Event e;
        e.what = EventKind::KeyDown;
        e.keyDown.keyCode = keyCode;
        return e;
    }
    static constexpr Event command(uint16_t command, void* infoPtr = nullptr) {
        Event e;
        e.what = EventKind::CommandEvent;
        e.message.command = command;
        e.message.infoPtr = infoPtr;
        return e;
    }
    static constexpr Event broadcast(uint16_t command, void* infoPtr = nullptr) {
        Event e = Event::command(command, infoPtr);
        e.what = EventKind::BroadcastEvent;
        return e;
    }
    // A mouse event of the given kind (`mouse` itself names the mouse part).
    static constexpr Event mouseAt(uint16_t kind, Point where, uint8_t buttons, bool doubleClick = false) {
        Event e;
        e.what = kind;
        e.mouse.buttons = buttons;
        e.mouse.doubleClick = doubleClick ? 1 : 0;
        e.mouse.where = where;
        return e;
    }
};

}  // namespace ks
