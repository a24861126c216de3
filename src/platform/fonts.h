// The PC character set (code page 437) as 8-pixel-wide bitmap fonts.
//
// The tables are generated at build time by tools/fontconv from the console fonts
// installed on the build machine; no glyph data lives in the source tree.
// Glyph c of a font with height h occupies bytes [c*h, c*h + h): one byte per pixel
// row from the top, bit 7 the leftmost pixel.
#pragma once

#include <cstdint>

namespace platform::fonts {

constexpr int GlyphCount = 256;

extern const uint8_t font8x16[GlyphCount * 16];
extern const uint8_t font8x14[GlyphCount * 14];
extern const uint8_t font8x8[GlyphCount * 8];

// The table for a glyph height of 16, 14 or 8 rows; nullptr for any other height.
const uint8_t* fontForHeight(int height);

}  // namespace platform::fonts
