/*
 * Adds missing key codes through a keyboard interrupt hook that runs after the platform's own
 * handling and edits the key ring it fills; getKeyEvent just polls the platform for a waiting key.
 */
#include "driver/keyboard.h"

#include "driver/state.h"
#include "platform/keyboard.h"

namespace ks {

namespace kb = platform::keyboard;

const ExtraKey extraKeyTable[6] = {
    {0x39, 0x08, Key::AltSpace},      // Alt+Space
    {0x52, 0x04, Key::CtrlIns},       // Ctrl+Ins
    {0x52, 0x03, Key::ShiftIns},      // Shift+Ins
    {0x53, 0x04, Key::CtrlDel},       // Ctrl+Del
    {0x53, 0x03, Key::ShiftDel},      // Shift+Del
    {0x0E, 0x08, Key::AltBackspace},  // Alt+Backspace
};

namespace {

kb::KeyboardHook& hook = driverState.keyboardHook;

void keyboardInterrupt(kb::KeyboardHook& self) {
    const uint8_t scan = kb::readPort();
    const uint8_t shift = kb::shiftState();
    kb::KeyBuffer& buffer = kb::keyBuffer();
    // Compared with the tail after passOn to tell whether the service stored a key for this press.
    const uint8_t tailBefore = buffer.tail;
    kb::passOn(self);
    if (scan & 0x80) return;  // a release
    for (const ExtraKey& k : extraKeyTable) {
        if (k.scanCode != scan || (k.shiftMask & shift) == 0) continue;
        if (buffer.tail != tailBefore)
            buffer.ring[(buffer.tail + kb::RingSlots - 1) % kb::RingSlots] = k.keyCode;
        else
            kb::storeKey(k.keyCode);
        return;
    }
}

}  // namespace

void getKeyEvent(Event& e) {
    e.clear();
    if (kb::keyPressed()) {
        e.what = EventKind::KeyDown;
        e.keyDown.keyCode = kb::readKey();
    }
}

void installKeyboardHook() {
    hook.handler = keyboardInterrupt;
    kb::installHook(hook);
}

void removeKeyboardHook() { kb::removeHook(hook); }

bool keyboardHookInstalled() { return hook.installed; }

}  // namespace ks
