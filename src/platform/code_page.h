// Code page 437, the PC's character set, and Unicode.
#pragma once

#include <cstdint>

namespace platform {

// Code page 437 <-> Unicode. 0x00 maps to U+0000, 0x01-0x1F and 0x7F to their glyphs
// (U+263A ... U+25BC, U+2302). unicodeToCp437 returns false when the character has no
// place in the code page (control characters map to themselves).
char32_t cp437ToUnicode(uint8_t c);
bool unicodeToCp437(char32_t u, uint8_t& out);

}  // namespace platform
