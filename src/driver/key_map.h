// The driver's key-mapping functions: Alt-letter and Alt-digit characters, Ctrl
// letters, the WordStar-style Ctrl keys that stand for cursor keys, and the keyboard
// shift state.
#pragma once

#include <cstdint>

namespace ks {

// The character that an Alt key code stands for: a letter for Alt-letter, a digit,
// '-' or '=' for the Alt row of digits, 0xF0 for Alt-Space (0x0200); 0 for anything
// else, and for any code whose character byte is not 0.
uint8_t altKeyChar(uint16_t keyCode);
// The Alt key code for a character (letters in either case, digits, '-', '=',
// 0xF0 for Alt-Space); 0 when there is none.
uint16_t altKeyCode(uint8_t ch);
// 'A'-'Z' for a key code whose character is 1-26 (Ctrl-A to Ctrl-Z); else 0.
uint8_t ctrlKeyChar(uint16_t keyCode);
// The cursor key that a Ctrl key stands for (Ctrl-S Left, Ctrl-D Right, Ctrl-E Up,
// Ctrl-X Down, Ctrl-A Home, Ctrl-F End, Ctrl-G Del, Ctrl-V Ins, Ctrl-R PgUp,
// Ctrl-C PgDn, Ctrl-H Backspace), judged by the character byte alone; any other key
// code, and a typed character (scan code 0, see isTypedCharacter), is returned unchanged.
uint16_t ctrlToCursorKey(uint16_t keyCode);
// The keyboard's shift-state byte: bit 0 right Shift, bit 1 left Shift, bit 2 Ctrl,
// bit 3 Alt, bits 4-7 the lock and insert states.
uint8_t shiftState();

// The mapping tables.
extern const char altLetterTable[35];  // scan codes 0x10-0x32
extern const char altDigitTable[12];   // scan codes 0x78-0x83
struct CtrlCursorEntry {
    uint8_t ch;
    uint16_t keyCode;
};
extern const CtrlCursorEntry ctrlCursorTable[11];

}  // namespace ks
