/*
 * Draws into the one-bit bitmap that createBitmap allocates. Every drawing call does nothing
 * without a bitmap and skips pixels outside it, since the size reads as 0 by 0 until the bitmap
 * exists. Points and lines change bits through apply, which sets, clears or inverts the masked
 * bits of one byte; glyphs are only ORed in.
 */
#include "gfxdemo/mono_bitmap.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "driver/globals.h"
#include "foundation/memory.h"
#include "gfxdemo/globals.h"
#include "platform/fonts.h"

namespace ks {

namespace {

int pixelWidth() { return bitmapCreated ? bitmapWidth * 8 : 0; }
int pixelHeight() { return bitmapCreated ? bitmapHeight * fontHeight : 0; }

void apply(uint8_t& byte, uint8_t mask, int16_t op) {
    if (op == BitmapOp::Set)
        byte = uint8_t(byte | mask);
    else if (op > 0)
        byte = uint8_t(byte & ~mask);
    else
        byte = uint8_t(byte ^ mask);
}

// The byte holding pixel (x, y), which must lie inside the bitmap.
uint8_t& byteAt(int x, int y) { return bitmapMemory[size_t(y) * bitmapWidth + size_t(x) / 8]; }

}  // namespace

void createBitmap(uint16_t width, uint16_t height, uint8_t attribute) {
    bitmapCellAttr = attribute;
    if (bitmapCreated) return;
    const uint32_t size = uint32_t(width) * height * fontHeight;
    // The extra 16 bytes let the start round up to a 16-byte boundary: a block at an address
    // ending in 8 starts its bitmap 8 bytes later, and the unaligned block is kept in
    // gfxDemoState.
    if (size == 0 || size > 65504) return;
    void* block;
    {
        SoftAllocation soft;
        block = getMem(size + 16);
    }
    if (block == nullptr) return;
    gfxDemoState.bitmapBlock = block;
    const uintptr_t aligned = (reinterpret_cast<uintptr_t>(block) + 15) & ~uintptr_t(15);
    bitmapMemory = reinterpret_cast<uint8_t*>(aligned);
    bitmapWidth = width;
    bitmapHeight = height;
    bitmapCellCount = uint16_t(width * height);
    bitmapCreated = true;
}

void pixelOp(int x, int y, int16_t op) {
    if (x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) return;
    // Example: x 10 gives mask 0x80 >> 2 = 0x20 in byte 1 of its row.
    apply(byteAt(x, y), uint8_t(0x80 >> (x & 7)), op);
}

bool getPixelBit(int x, int y) {
    if (x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) return false;
    return (byteAt(x, y) & (0x80 >> (x & 7))) != 0;
}

void drawBitmapLine(int x1, int y1, int x2, int y2, int16_t op) {
    if (!bitmapCreated) return;
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // Vertical lines go pixel by pixel through pixelOp, which drops rows outside the bitmap.
    if (x1 == x2) {
        for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) pixelOp(x1, y, op);
        return;
    }
    if (y1 == y2) {
        // Whole bytes between the two edge masks.
        if (y1 < 0 || y1 >= pixelHeight()) return;
        // Clamping keeps the visible part of a horizontal line partly outside the bitmap; a line
        // wholly outside gives a > b and draws nothing.
        const int a = std::max(x1, 0), b = std::min(x2, pixelWidth() - 1);
        if (a > b) return;
        uint8_t* row = &bitmapMemory[size_t(y1) * bitmapWidth];
        const int firstByte = a / 8, lastByte = b / 8;
        // Example: a 3, b 18 gives bytes 0 to 2, left mask 0x1F, right mask 0xE0 and byte 1 whole;
        // a 2, b 5 share byte 0 with 0x3F & 0xFC = 0x3C.
        const uint8_t leftMask = uint8_t(0xFF >> (a & 7)), rightMask = uint8_t(0xFF << (7 - (b & 7)));
        if (firstByte == lastByte) {
            apply(row[firstByte], uint8_t(leftMask & rightMask), op);
            return;
        }
        apply(row[firstByte], leftMask, op);
        for (int i = firstByte + 1; i < lastByte; ++i) apply(row[i], 0xFF, op);
        apply(row[lastByte], rightMask, op);
        return;
    }
    // The midpoint method along the major axis; x always grows.
    const int dx = x2 - x1, dy = std::abs(y2 - y1), ystep = y2 > y1 ? 1 : -1;
    const bool xMajor = dx >= dy;
    const int d = xMajor ? dx : dy, e = xMajor ? dy : dx;
    // The loop plots d + 1 pixels. Example (0,0) to (4,2): err starts at 0 and alternates -4, 0,
    // plotting (0,0), (1,1), (2,1), (3,2), (4,2).
    int err = 2 * e - d;
    int x = x1, y = y1;
    for (int i = 0; i <= d; ++i) {
        pixelOp(x, y, op);
        if (err >= 0) {
            if (xMajor)
                y += ystep;
            else
                ++x;
            err += 2 * (e - d);
        } else {
            err += 2 * e;
        }
        if (xMajor)
            ++x;
        else
            y += ystep;
    }
}

void stampGlyph(int x, int y, uint8_t character) {
    if (!bitmapCreated) return;
    const uint8_t* font = platform::fonts::fontForHeight(fontHeight);
    if (font == nullptr) return;
    const uint8_t* glyph = font + size_t(character) * fontHeight;
    // The shift is x mod 8 even for negative x: x -3 gives shift 5 and byteX -1, so only the right
    // part lands, in byte 0; x 10 gives shift 2 across bytes 1 and 2.
    const int shift = ((x % 8) + 8) % 8;
    const int byteX = (x - shift) / 8;
    for (int r = 0; r < fontHeight; ++r) {
        const int py = y + r;
        if (py < 0 || py >= pixelHeight()) continue;
        uint8_t* row = &bitmapMemory[size_t(py) * bitmapWidth];
        const uint8_t left = uint8_t(glyph[r] >> shift);
        const uint8_t right = shift == 0 ? 0 : uint8_t(glyph[r] << (8 - shift));
        if (byteX >= 0 && byteX < bitmapWidth) row[byteX] |= left;
        if (byteX + 1 >= 0 && byteX + 1 < bitmapWidth) row[byteX + 1] |= right;
    }
}

}  // namespace ks
