// Keyboard input: key events from the keyboard service, and the keyboard hook that
// adds the key codes the service lacks (Alt+Space, Ctrl+Ins, Shift+Ins, Ctrl+Del,
// Shift+Del, Alt+Backspace).
#pragma once

#include <cstdint>

#include "driver/event.h"

namespace ks {

// A waiting key as KeyDown with its code; otherwise Nothing. The rest of the record
// is zero.
void getKeyEvent(Event& e);

// The keyboard hook (installed and removed with the critical-error handling).
void installKeyboardHook();
void removeKeyboardHook();
bool keyboardHookInstalled();

// The hook's table: a press of the scan code with any of the shift bits held stores
// the code instead of (or, when the service stores nothing, in addition to) the
// service's own.
struct ExtraKey {
    uint8_t scanCode;
    uint8_t shiftMask;
    uint16_t keyCode;
};
extern const ExtraKey extraKeyTable[6];

}  // namespace ks
