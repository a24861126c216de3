// The keyboard service of a PC with a 101-key keyboard.
//
// Key codes are 16 bits: the scan code in the high byte, the character in the low byte.
// The codes are those of the enhanced keyboard service (F11 and F12, Ctrl and Alt with
// the cursor keys, Alt with Enter, Tab, Backspace, Esc and the bracket keys all
// reported), delivered the way the classic read-key call hands them over: the grey
// cursor block gives the same codes as the keypad keys (character 0, e.g. Up 0x4800,
// never 0x48E0), the grey Enter gives 0x1C0D (Ctrl 0x1C0A) and the grey "/" 0x352F.
// Summary of the layers:
//   letters       plain 'a' | Shift 'A' (Caps Lock swaps) | Ctrl 1-26 | Alt char 0
//   digits 1-0    plain/Shift characters | Ctrl-2 0x0300, Ctrl-6 0x071E | Alt 0x7800-0x8100
//   F1-F10        0x3B00.. | Shift 0x5400.. | Ctrl 0x5E00.. | Alt 0x6800..
//   F11, F12      0x8500, 0x8600 | Shift 0x8700, 0x8800 | Ctrl 0x8900, 0x8A00 | Alt 0x8B00, 0x8C00
//   cursor block  Home 4700 Up 4800 PgUp 4900 Left 4B00 Right 4D00 End 4F00 Down 5000
//                 PgDn 5100 Ins 5200 Del 5300 (Shift: the same codes) |
//                 Ctrl 7700 8D00 8400 7300 7400 7500 9100 7600 9200 9300 |
//                 Alt 9700 9800 9900 9B00 9D00 9F00 A000 A100 A200 A300
//   keypad        Num Lock off: as the cursor block, 5 gives 0x4C00, Shift gives the digit
//                 (0x4737 ...); Num Lock on: digits, Shift gives the cursor codes;
//                 Alt + keypad digits enters a character by its decimal code (scan 0)
// Alt+Space gives 0x3920, Ctrl+Ins 0x9200, Shift+Del 0x5300 etc. as the service does;
// the screen driver's hook adds its own codes for those.
// Ctrl+C gives 0x2E03 (it never ends the program). Ctrl+Break stores no key and sets
// ctrlBreakHit, as does SIGINT from the terminal.
//
// Keys arrive as keyboard interrupts raised at poll points: for each press and release
// the keyboard port holds the scan code (bit 7 set on release), the shift state is
// updated, and the interrupt chain runs: installed hooks first (newest first), each
// handing on with passOn, down to the BIOS step that stores the key's code in the
// 16-entry ring.
#pragma once

#include <csignal>
#include <cstdint>
#include <vector>

namespace platform::keyboard {

// The shift-state byte (0040:0017).
namespace ShiftFlag {
constexpr uint8_t RightShift = 0x01;
constexpr uint8_t LeftShift = 0x02;
constexpr uint8_t Ctrl = 0x04;
constexpr uint8_t Alt = 0x08;
constexpr uint8_t ScrollLock = 0x10;
constexpr uint8_t NumLock = 0x20;
constexpr uint8_t CapsLock = 0x40;
constexpr uint8_t Insert = 0x80;
constexpr uint8_t AnyShift = 0x03;
}  // namespace ShiftFlag

uint8_t shiftState();

// ---- the key buffer ----

// The BIOS ring of 16 key-code slots (0040:001E), with head (next to read) and tail
// (next to write) as slot indices 0-15. As on the original, one slot always stays free,
// so it holds at most 15 keys: it is empty when head == tail and full when
// (tail + 1) % 16 == head.
constexpr int RingSlots = 16;
struct KeyBuffer {
    uint8_t head = 0;
    uint8_t tail = 0;
    uint16_t ring[RingSlots] = {};
};
KeyBuffer& keyBuffer();
// Appends a key code unless the ring is full; false when it was dropped.
bool storeKey(uint16_t code);
bool bufferEmpty();
bool bufferFull();

// The key-waiting test: a poll point, then whether a key is waiting. Finding none is
// waiting for input (the pump's noKeyWaiting hook: it may end a headless run).
bool keyPressed();
// Reads the next key (scan code high, character low). A poll point; waits (idling,
// at most one pacing interval at a time) until a key arrives.
uint16_t readKey();
// Like keyPressed, and when a key is waiting, its code without taking it out.
bool peekKey(uint16_t& code);
// Throws away every waiting key (after a poll point).
void discardKeys();

// ---- Ctrl-Break ----

// Set by Ctrl+Break and by a terminal's SIGINT (the program never ends on them). The
// screen driver reads and clears it.
extern volatile std::sig_atomic_t ctrlBreakHit;
// Installs the SIGINT handler that sets ctrlBreakHit (done by the host at start-up).
void installBreakSignalHandler();

// ---- the keyboard interrupt chain ----

struct KeyboardHook {
    void (*handler)(KeyboardHook& self) = nullptr;
    void* context = nullptr;           // free for the owner
    KeyboardHook* previous = nullptr;  // set by installHook
    bool installed = false;
};
void installHook(KeyboardHook& hook);
void removeHook(KeyboardHook& hook);
// Runs the rest of the chain (the older hooks, then the BIOS step).
void passOn(KeyboardHook& hook);

// The keyboard port during an interrupt: the set-1 scan code of the key, bit 7 set for
// a release. Extended keys (grey cursor block, right Ctrl/Alt, keypad Enter and "/")
// give the scan code without their 0xE0 prefix; portExtended tells them apart.
uint8_t readPort();
bool portExtended();

// ---- key translation ----

// A physical key: its set-1 scan code and whether it is an extended (0xE0) key.
struct PcKey {
    uint8_t scan = 0;
    bool extended = false;
};
// The code the keyboard service stores for a press of the key in the given shift
// state; 0 when it stores nothing (modifier and lock keys, Ctrl with most digits...).
uint16_t biosKeyCode(PcKey key, uint8_t shift);
// The key and shift keys (Shift, Ctrl) that type a code page 437 character on a US
// keyboard; false for characters no key types (they are entered with scan code 0).
bool keyForCharacter(uint8_t character, PcKey& key, uint8_t& shift);

// ---- the host's keyboard layout ----

// The code a key press stores when the host's layout gives the characters. `text` is the
// UTF-8 text the layout produced with the press (nullptr: none came with it). A press
// on the plain or Shift layer, or with AltGr, stores the text's character: with the
// key's scan code, or as a typed character (scan code 0: text, never a Ctrl key) where
// code page 437 places it below 0x20; a character outside the code page stores
// nothing. Without text such a press stores nothing when `textComesApart` (the host
// delivers the layout's text on its own: a dead key, a compose sequence, an input
// method still composing; the result arrives as typed text), else the US character
// stands. Keys with Ctrl or Alt, and keys that type no character, keep their US codes.
uint16_t layoutKeyCode(PcKey key, uint8_t shift, const char* text, bool altGr, bool textComesApart);
// The codes of text typed without a key (a composed character, an input method): each
// code page 437 character as a typed character with scan code 0; control characters and
// characters outside the code page are dropped.
void typedTextCodes(const char* utf8, std::vector<uint16_t>& out);

// ---- raising interrupts (the host pump and the script player) ----

// One keyboard interrupt: sets the port, applies the new shift state (the Insert
// toggle on an Ins press and the lock keys are kept by the service itself), and runs
// the chain. The BIOS step stores `code` if it is not 0 and this is a press.
// Returns true when a key was stored.
struct KeyStroke {
    PcKey key;
    bool release = false;
    uint8_t shift = 0;  // shift state while the key goes down or up
    uint16_t code = 0;  // code to store (0: none), normally biosKeyCode(key, shift)
};
bool raiseKeyInterrupt(const KeyStroke& stroke);

// Sets the shift-state byte directly (start-up, tests).
void setShiftState(uint8_t state);
// Empties the ring and clears the chain's state (tests).
void resetKeyboard();

}  // namespace platform::keyboard
