// The keyboard service: key tables, the BIOS ring, shift state and the interrupt chain.
#include "platform/keyboard.h"

#include <csignal>
#include <cstring>

#include "platform/code_page.h"
#include "platform/pump_hooks.h"
#include "platform/utf8.h"

namespace platform::keyboard {

volatile std::sig_atomic_t ctrlBreakHit = 0;

namespace {

// The four layers of a key: plain, Shift, Ctrl, Alt.
struct Layers {
    uint16_t plain, shift, ctrl, alt;
};

constexpr uint16_t Letter = 0xFFFF;  // marker: the layers of a letter key are computed

// Keys without the 0xE0 prefix, by scan code.
// clang-format off
const Layers mainKeys[0x59] = {
    /*00*/ {0, 0, 0, 0},
    /*01 Esc*/ {0x011B, 0x011B, 0x011B, 0x0100},
    /*02 1*/ {0x0231, 0x0221, 0, 0x7800},
    /*03 2*/ {0x0332, 0x0340, 0x0300, 0x7900},
    /*04 3*/ {0x0433, 0x0423, 0, 0x7A00},
    /*05 4*/ {0x0534, 0x0524, 0, 0x7B00},
    /*06 5*/ {0x0635, 0x0625, 0, 0x7C00},
    /*07 6*/ {0x0736, 0x075E, 0x071E, 0x7D00},
    /*08 7*/ {0x0837, 0x0826, 0, 0x7E00},
    /*09 8*/ {0x0938, 0x092A, 0, 0x7F00},
    /*0A 9*/ {0x0A39, 0x0A28, 0, 0x8000},
    /*0B 0*/ {0x0B30, 0x0B29, 0, 0x8100},
    /*0C -*/ {0x0C2D, 0x0C5F, 0x0C1F, 0x8200},
    /*0D =*/ {0x0D3D, 0x0D2B, 0, 0x8300},
    /*0E Backspace*/ {0x0E08, 0x0E08, 0x0E7F, 0x0E00},
    /*0F Tab*/ {0x0F09, 0x0F00, 0x9400, 0xA500},
    /*10-19 QWERTYUIOP*/ {Letter, 0, 0, 0}, {Letter, 0, 0, 0}, {Letter, 0, 0, 0}, {Letter, 0, 0, 0},
    {Letter, 0, 0, 0}, {Letter, 0, 0, 0}, {Letter, 0, 0, 0}, {Letter, 0, 0, 0}, {Letter, 0, 0, 0},
    {Letter, 0, 0, 0},
    /*1A [*/ {0x1A5B, 0x1A7B, 0x1A1B, 0x1A00},
    /*1B ]*/ {0x1B5D, 0x1B7D, 0x1B1D, 0x1B00},
    /*1C Enter*/ {0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},
    /*1D Ctrl*/ {0, 0, 0, 0},
    /*1E-26 ASDFGHJKL*/ {Letter, 0, 0, 0}, {Letter, 0, 0, 0}, {Letter, 0, 0, 0}, {Letter, 0, 0, 0},
    {Letter, 0, 0, 0}, {Letter, 0, 0, 0}, {Letter, 0, 0, 0}, {Letter, 0, 0, 0}, {Letter, 0, 0, 0},
    /*27 ;*/ {0x273B, 0x273A, 0, 0x2700},
    /*28 '*/ {0x2827, 0x2822, 0, 0x2800},
    /*29 `*/ {0x2960, 0x297E, 0, 0x2900},
    /*2A LShift*/ {0, 0, 0, 0},
    /*2B \*/ {0x2B5C, 0x2B7C, 0x2B1C, 0x2B00},
    /*2C-32 ZXCVBNM*/ {Letter, 0, 0, 0}, {Letter, 0, 0, 0}, {Letter, 0, 0, 0}, {Letter, 0, 0, 0},
    {Letter, 0, 0, 0}, {Letter, 0, 0, 0}, {Letter, 0, 0, 0},
    /*33 ,*/ {0x332C, 0x333C, 0, 0x3300},
    /*34 .*/ {0x342E, 0x343E, 0, 0x3400},
    /*35 /*/ {0x352F, 0x353F, 0, 0x3500},
    /*36 RShift*/ {0, 0, 0, 0},
    /*37 keypad * */ {0x372A, 0x372A, 0x9600, 0x3700},
    /*38 Alt*/ {0, 0, 0, 0},
    /*39 Space*/ {0x3920, 0x3920, 0x3920, 0x3920},
    /*3A Caps Lock*/ {0, 0, 0, 0},
    /*3B-44 F1-F10*/ {0x3B00, 0x5400, 0x5E00, 0x6800}, {0x3C00, 0x5500, 0x5F00, 0x6900},
    {0x3D00, 0x5600, 0x6000, 0x6A00}, {0x3E00, 0x5700, 0x6100, 0x6B00}, {0x3F00, 0x5800, 0x6200, 0x6C00},
    {0x4000, 0x5900, 0x6300, 0x6D00}, {0x4100, 0x5A00, 0x6400, 0x6E00}, {0x4200, 0x5B00, 0x6500, 0x6F00},
    {0x4300, 0x5C00, 0x6600, 0x7000}, {0x4400, 0x5D00, 0x6700, 0x7100},
    /*45 Num Lock*/ {0, 0, 0, 0},
    /*46 Scroll Lock*/ {0, 0, 0, 0},
    // Keypad with Num Lock off; the Shift layer is the digit.
    /*47 7 Home*/ {0x4700, 0x4737, 0x7700, 0},
    /*48 8 Up*/ {0x4800, 0x4838, 0x8D00, 0},
    /*49 9 PgUp*/ {0x4900, 0x4939, 0x8400, 0},
    /*4A keypad -*/ {0x4A2D, 0x4A2D, 0x8E00, 0x4A00},
    /*4B 4 Left*/ {0x4B00, 0x4B34, 0x7300, 0},
    /*4C 5*/ {0x4C00, 0x4C35, 0x8F00, 0},
    /*4D 6 Right*/ {0x4D00, 0x4D36, 0x7400, 0},
    /*4E keypad +*/ {0x4E2B, 0x4E2B, 0x9000, 0x4E00},
    /*4F 1 End*/ {0x4F00, 0x4F31, 0x7500, 0},
    /*50 2 Down*/ {0x5000, 0x5032, 0x9100, 0},
    /*51 3 PgDn*/ {0x5100, 0x5133, 0x7600, 0},
    /*52 0 Ins*/ {0x5200, 0x5230, 0x9200, 0},
    /*53 . Del*/ {0x5300, 0x532E, 0x9300, 0},
    /*54-56*/ {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},
    /*57 F11*/ {0x8500, 0x8700, 0x8900, 0x8B00},
    /*58 F12*/ {0x8600, 0x8800, 0x8A00, 0x8C00},
};
// clang-format on

// Letters by scan code 0x10-0x32 (0 for the non-letter keys in between).
const char letterAt[0x33 - 0x10 + 1] = "QWERTYUIOP\0\0\0\0ASDFGHJKL\0\0\0\0\0ZXCVBNM";

bool isLetterScan(uint8_t scan) { return scan >= 0x10 && scan <= 0x32 && letterAt[scan - 0x10] != 0; }

// Extended keys: the grey cursor block, keypad Enter and "/".
struct ExtendedKey {
    uint8_t scan;
    Layers layers;
};
const ExtendedKey extendedKeys[] = {
    {0x1C, {0x1C0D, 0x1C0D, 0x1C0A, 0xA600}},  // keypad Enter
    {0x35, {0x352F, 0x352F, 0x9500, 0xA400}},  // keypad /
    {0x47, {0x4700, 0x4700, 0x7700, 0x9700}},  // Home
    {0x48, {0x4800, 0x4800, 0x8D00, 0x9800}},  // Up
    {0x49, {0x4900, 0x4900, 0x8400, 0x9900}},  // PgUp
    {0x4B, {0x4B00, 0x4B00, 0x7300, 0x9B00}},  // Left
    {0x4D, {0x4D00, 0x4D00, 0x7400, 0x9D00}},  // Right
    {0x4F, {0x4F00, 0x4F00, 0x7500, 0x9F00}},  // End
    {0x50, {0x5000, 0x5000, 0x9100, 0xA000}},  // Down
    {0x51, {0x5100, 0x5100, 0x7600, 0xA100}},  // PgDn
    {0x52, {0x5200, 0x5200, 0x9200, 0xA200}},  // Ins
    {0x53, {0x5300, 0x5300, 0x9300, 0xA300}},  // Del
};

bool isKeypadCursorScan(uint8_t scan) { return scan >= 0x47 && scan <= 0x53 && scan != 0x4A && scan != 0x4E; }

int keypadDigit(uint8_t scan) {
    switch (scan) {
        case 0x47: return 7;
        case 0x48: return 8;
        case 0x49: return 9;
        case 0x4B: return 4;
        case 0x4C: return 5;
        case 0x4D: return 6;
        case 0x4F: return 1;
        case 0x50: return 2;
        case 0x51: return 3;
        case 0x52: return 0;
        default: return -1;
    }
}

// The service's state: the BIOS data of the keyboard and the interrupt in progress.
struct KeyboardState {
    KeyBuffer buffer;
    uint8_t shiftByte = 0;
    uint8_t port = 0;
    bool portIsExtended = false;
    KeyboardHook* chainHead = nullptr;
    KeyStroke currentStroke;
    bool storedThisInterrupt = false;
    int altNumber = -1;  // value typed with Alt + keypad digits, -1 while none
};
KeyboardState service;

// The BIOS's own step of the keyboard interrupt.
void biosStep() {
    const KeyStroke& s = service.currentStroke;
    uint8_t scan = s.key.scan;
    if (s.release) {
        if (scan == 0x38 && service.altNumber >= 0) {  // Alt released after keypad digits
            service.storedThisInterrupt = storeKey(uint16_t(service.altNumber & 0xFF));
            service.altNumber = -1;
        }
        return;
    }
    if (scan == 0x38 && !s.key.extended) service.altNumber = -1;  // a fresh Alt press
    if ((s.shift & ShiftFlag::Ctrl) && scan == 0x46) {            // Ctrl+Break
        ctrlBreakHit = 1;
        return;
    }
    if (!s.key.extended && (s.shift & ShiftFlag::Alt) && !(s.shift & ShiftFlag::Ctrl) && keypadDigit(scan) >= 0) {
        service.altNumber = (service.altNumber < 0 ? 0 : service.altNumber) * 10 + keypadDigit(scan);
        service.altNumber %= 1000;
        return;
    }
    // Ins toggles the insert state.
    if (scan == 0x52 && !(s.shift & (ShiftFlag::Ctrl | ShiftFlag::Alt))) {
        bool cursorKey =
            s.key.extended || ((s.shift & ShiftFlag::NumLock) != 0) == ((s.shift & ShiftFlag::AnyShift) != 0);
        if (cursorKey) service.shiftByte ^= ShiftFlag::Insert;
    }
    if (s.code != 0) service.storedThisInterrupt = storeKey(s.code);
}

void onSigint(int) { ctrlBreakHit = 1; }

}  // namespace

uint8_t shiftState() { return service.shiftByte; }
void setShiftState(uint8_t state) { service.shiftByte = state; }

KeyBuffer& keyBuffer() { return service.buffer; }

bool bufferEmpty() { return service.buffer.head == service.buffer.tail; }
bool bufferFull() { return (service.buffer.tail + 1) % RingSlots == service.buffer.head; }

bool storeKey(uint16_t code) {
    if (bufferFull()) return false;
    service.buffer.ring[service.buffer.tail] = code;
    service.buffer.tail = uint8_t((service.buffer.tail + 1) % RingSlots);
    return true;
}

bool keyPressed() {
    pumpHooks.poll();
    if (bufferEmpty()) pumpHooks.noKeyWaiting();
    return !bufferEmpty();
}

bool peekKey(uint16_t& code) {
    if (!keyPressed()) return false;
    code = service.buffer.ring[service.buffer.head];
    return true;
}

uint16_t readKey() {
    pumpHooks.poll();
    while (bufferEmpty()) pumpHooks.idleWait();
    uint16_t code = service.buffer.ring[service.buffer.head];
    service.buffer.head = uint8_t((service.buffer.head + 1) % RingSlots);
    return code;
}

void discardKeys() {
    pumpHooks.poll();
    service.buffer.head = service.buffer.tail;
}

void installBreakSignalHandler() {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = onSigint;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, nullptr);
}

void installHook(KeyboardHook& hook) {
    if (hook.installed) return;
    hook.previous = service.chainHead;
    hook.installed = true;
    service.chainHead = &hook;
}

void removeHook(KeyboardHook& hook) {
    if (!hook.installed) return;
    for (KeyboardHook** p = &service.chainHead; *p; p = &(*p)->previous) {
        if (*p == &hook) {
            *p = hook.previous;
            break;
        }
    }
    hook.previous = nullptr;
    hook.installed = false;
}

void passOn(KeyboardHook& hook) {
    KeyboardHook* next = hook.previous;
    if (next && next->handler)
        next->handler(*next);
    else
        biosStep();
}

uint8_t readPort() { return service.port; }
bool portExtended() { return service.portIsExtended; }

uint16_t biosKeyCode(PcKey key, uint8_t shift) {
    const bool alt = shift & ShiftFlag::Alt, ctrl = shift & ShiftFlag::Ctrl;
    const bool shifted = shift & ShiftFlag::AnyShift;
    const Layers* layers = nullptr;
    if (key.extended) {
        for (const auto& e : extendedKeys)
            if (e.scan == key.scan) layers = &e.layers;
        if (!layers) return 0;
    } else {
        if (key.scan >= sizeof mainKeys / sizeof mainKeys[0]) return 0;
        if (isLetterScan(key.scan)) {
            uint8_t upper = uint8_t(letterAt[key.scan - 0x10]);
            uint16_t hi = uint16_t(key.scan << 8);
            if (alt) return hi;
            if (ctrl) return hi | uint16_t(upper - 0x40);
            bool caps = (shift & ShiftFlag::CapsLock) != 0;
            return hi | (shifted != caps ? upper : uint8_t(upper + 0x20));
        }
        layers = &mainKeys[key.scan];
        if (isKeypadCursorScan(key.scan) && !alt && !ctrl) {
            // Num Lock swaps the plain and Shift layers of the keypad.
            bool digit = shifted != ((shift & ShiftFlag::NumLock) != 0);
            return digit ? layers->shift : layers->plain;
        }
    }
    if (alt) return layers->alt;
    if (ctrl) return layers->ctrl;
    return shifted ? layers->shift : layers->plain;
}

bool keyForCharacter(uint8_t character, PcKey& key, uint8_t& shift) {
    if (character == 0) return false;
    const uint8_t layers[] = {0, ShiftFlag::LeftShift, ShiftFlag::Ctrl};
    for (uint8_t s : layers) {
        for (size_t i = 1; i < sizeof mainKeys / sizeof mainKeys[0]; ++i) {
            const auto scan = static_cast<uint8_t>(i);
            if (scan == 0x37 || (scan >= 0x47 && scan <= 0x53)) continue;  // keypad: use the main keys
            uint16_t code = biosKeyCode(PcKey{scan, false}, s);
            if (code != 0 && (code & 0xFF) == character) {
                key = PcKey{scan, false};
                shift = s;
                return true;
            }
        }
    }
    return false;
}

namespace {

// A typed character's place in the code page; false for control characters (never
// text from a layout) and characters the code page lacks.
bool typedCharacter(char32_t u, uint8_t& c) { return u >= 0x20 && u != 0x7F && unicodeToCp437(u, c); }

}  // namespace

uint16_t layoutKeyCode(PcKey key, uint8_t shift, const char* text, bool altGr, bool textComesApart) {
    const uint16_t us = biosKeyCode(key, shift);
    const bool plainLayer = !(shift & (ShiftFlag::Ctrl | ShiftFlag::Alt)) || (altGr && text);
    const uint8_t ch = uint8_t(us & 0xFF);
    const bool printable = ch >= 0x20 && ch != 0x7F;
    if (!plainLayer || !(printable || (altGr && text))) return us;
    if (!text) return textComesApart ? 0 : us;
    const std::string typed(text);
    size_t at = 0;
    uint8_t c;
    if (typed.empty() || !typedCharacter(decodeUtf8(typed, at), c)) return 0;
    // Below 0x20 the key's code would read as a Ctrl key (0x15 is Ctrl+U's character).
    return c < 0x20 ? uint16_t(c) : uint16_t(key.scan << 8 | c);
}

void typedTextCodes(const char* utf8, std::vector<uint16_t>& out) {
    const std::string typed(utf8);
    for (size_t at = 0; at < typed.size();) {
        uint8_t c;
        if (typedCharacter(decodeUtf8(typed, at), c)) out.push_back(c);
    }
}

bool raiseKeyInterrupt(const KeyStroke& stroke) {
    service.port = uint8_t((stroke.key.scan & 0x7F) | (stroke.release ? 0x80 : 0));
    service.portIsExtended = stroke.key.extended;
    service.shiftByte = uint8_t((stroke.shift & 0x7F) | (service.shiftByte & ShiftFlag::Insert));
    service.currentStroke = stroke;
    service.currentStroke.shift = service.shiftByte;
    service.storedThisInterrupt = false;
    if (service.chainHead && service.chainHead->handler)
        service.chainHead->handler(*service.chainHead);
    else
        biosStep();
    return service.storedThisInterrupt;
}

void resetKeyboard() {
    KeyboardHook* chain = service.chainHead;  // hooks stay installed: their owners remove them
    service = KeyboardState{};
    service.chainHead = chain;
    ctrlBreakHit = 0;
}

}  // namespace platform::keyboard
