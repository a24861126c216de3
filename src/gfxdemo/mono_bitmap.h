// The mono bitmap: one bit per pixel, off the screen, shown in views through the screen
// driver's graphic cells. bitmapWidth bytes make a pixel row; the pixel (x, y) is bit
// 7 - x mod 8 of byte y * bitmapWidth + x div 8. Pixels outside the bitmap (or with no
// bitmap at all) are never touched.
#pragma once

#include <cstdint>

namespace ks {

// What an operation does to a pixel: Set (0) sets it, any positive value clears it,
// any negative value inverts it.
namespace BitmapOp {
constexpr int16_t Set = 0;
constexpr int16_t Clear = 1;
constexpr int16_t Invert = -1;
}  // namespace BitmapOp

// Sets bitmapCellAttr (every time). The first time only, makes a bitmap of width x
// height cells (width * height * fontHeight bytes, 16-byte aligned), unless that is 0 or
// more than 65504 bytes or the memory cannot be had. It is never freed.
void createBitmap(uint16_t width, uint16_t height, uint8_t attribute);
void pixelOp(int x, int y, int16_t op);
bool getPixelBit(int x, int y);
// Applies op to every pixel of the line, both end points included.
void drawBitmapLine(int x1, int y1, int x2, int y2, int16_t op);
// ORs the glyph of the screen driver's current font into the bitmap, its top-left
// pixel at (x, y).
void stampGlyph(int x, int y, uint8_t character);

}  // namespace ks
