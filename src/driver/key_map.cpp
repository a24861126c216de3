/*
 * Translates between key codes (scan code in the high byte, character in the low byte) and the
 * characters of Alt and Ctrl keys, using fixed tables indexed by the scan code's offset from the
 * table's first scan code.
 */
#include "driver/key_map.h"

#include "driver/event.h"
#include "platform/keyboard.h"

namespace ks {

// 0 marks the scan codes between the letter rows that have no Alt letter.
const char altLetterTable[35] = {'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', 0,   0,
                                 0,   0,   'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', 0,
                                 0,   0,   0,   0,   'Z', 'X', 'C', 'V', 'B', 'N', 'M'};
const char altDigitTable[12] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '-', '='};

const CtrlCursorEntry ctrlCursorTable[11] = {
    {0x13, Key::Left}, {0x04, Key::Right}, {0x05, Key::Up},        {0x18, Key::Down},
    {0x01, Key::Home}, {0x06, Key::End},   {0x07, Key::Del},       {0x16, Key::Ins},
    {0x12, Key::PgUp}, {0x03, Key::PgDn},  {0x08, Key::Backspace},
};

namespace {
constexpr uint8_t AltSpaceChar = 0xF0;
constexpr uint8_t FirstLetterScan = 0x10, LastLetterScan = 0x32;
constexpr uint8_t FirstDigitScan = 0x78, LastDigitScan = 0x83;
}  // namespace

uint8_t altKeyChar(uint16_t keyCode) {
    // Alt codes carry no character, so any code with a low byte is rejected; 0x1E00 gives scan
    // 0x1E, table index 14, 'A', and 0x8300 gives '='.
    if ((keyCode & 0xFF) != 0) return 0;
    const uint8_t scan = static_cast<uint8_t>(keyCode >> 8);
    if (scan == 0x02) return AltSpaceChar;
    if (scan >= FirstLetterScan && scan <= LastLetterScan)
        return static_cast<uint8_t>(altLetterTable[scan - FirstLetterScan]);
    if (scan >= FirstDigitScan && scan <= LastDigitScan)
        return static_cast<uint8_t>(altDigitTable[scan - FirstDigitScan]);
    return 0;
}

uint16_t altKeyCode(uint8_t ch) {
    // Needed because the gap entries of altLetterTable are 0: without this check, 0 would match
    // scan 0x1A and yield a code.
    if (ch == 0) return 0;
    // Lower-case letters fold to upper case, so 'a' and 'A' both give 0x1E00.
    if (ch >= 'a' && ch <= 'z') ch = static_cast<uint8_t>(ch - 'a' + 'A');
    if (ch == AltSpaceChar) return Key::AltSpace;
    for (int scan = FirstLetterScan; scan <= LastLetterScan; ++scan)
        if (static_cast<uint8_t>(altLetterTable[scan - FirstLetterScan]) == ch) return static_cast<uint16_t>(scan << 8);
    for (int scan = FirstDigitScan; scan <= LastDigitScan; ++scan)
        if (static_cast<uint8_t>(altDigitTable[scan - FirstDigitScan]) == ch) return static_cast<uint16_t>(scan << 8);
    return 0;
}

uint8_t ctrlKeyChar(uint16_t keyCode) {
    const uint8_t c = static_cast<uint8_t>(keyCode & 0xFF);
    // Only the low byte counts: byte 0x13 gives 0x53, 'S', whatever the scan code.
    return (c >= 1 && c <= 26) ? static_cast<uint8_t>(c + 0x40) : 0;
}

uint16_t ctrlToCursorKey(uint16_t keyCode) {
    if (isTypedCharacter(keyCode)) return keyCode;  // typed text is never a cursor key
    const uint8_t c = static_cast<uint8_t>(keyCode & 0xFF);
    // The first match wins; Ctrl-S, byte 0x13, becomes Key::Left.
    for (const CtrlCursorEntry& e : ctrlCursorTable)
        if (e.ch == c) return e.keyCode;
    return keyCode;
}

uint8_t shiftState() { return platform::keyboard::shiftState(); }

}  // namespace ks
