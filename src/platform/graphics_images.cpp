// The graphics library: saving a rectangle of the screen and putting it back.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/graphics_state.h"

namespace platform::graphics {

using detail::state;

namespace {

// Images larger than this (a 4096 x 4096 rectangle) are refused.
constexpr uint64_t MaxImageSize = 4 + 4096ull * 4096ull;

// Gives the size including both corners, in either order: x1 = 10, x2 = 3 gives w = 8. Each side
// must fit a 16-bit header (at most 65536), and 64-bit sums keep w * h from overflowing.
bool imageExtent(int x1, int y1, int x2, int y2, uint64_t& w, uint64_t& h) {
    w = uint64_t(std::abs(int64_t(x2) - x1)) + 1;
    h = uint64_t(std::abs(int64_t(y2) - y1)) + 1;
    return w <= 65536 && h <= 65536 && 4 + w * h <= MaxImageSize;
}

}  // namespace

// A four-byte header plus one byte per pixel: an 8 by 5 rectangle needs 44 bytes. Refused sizes
// return 0.
unsigned ImageSize(int x1, int y1, int x2, int y2) {
    uint64_t w, h;
    if (!imageExtent(x1, y1, x2, y2, w, h)) {
        state().result = GraphError::Error;
        return 0;
    }
    return unsigned(4 + w * h);
}

// Stores width - 1 and height - 1 as little-endian 16-bit values, then the pixels row by row.
// Points off the screen, or all points outside graphics mode, are stored as 0.
void GetImage(int x1, int y1, int x2, int y2, void* bitmap) {
    uint64_t w, h;
    if (bitmap == nullptr || !imageExtent(x1, y1, x2, y2, w, h)) {
        state().result = GraphError::Error;
        return;
    }
    const int64_t left = std::min(x1, x2) + int64_t(state().viewPort.x1);
    const int64_t top = std::min(y1, y2) + int64_t(state().viewPort.y1);
    auto* out = static_cast<uint8_t*>(bitmap);
    const uint16_t wm1 = uint16_t(w - 1), hm1 = uint16_t(h - 1);
    out[0] = uint8_t(wm1);
    out[1] = uint8_t(wm1 >> 8);
    out[2] = uint8_t(hm1);
    out[3] = uint8_t(hm1 >> 8);
    uint8_t* p = out + 4;
    const bool graphics = display::isGraphicsMode();
    for (uint64_t j = 0; j < h; ++j) {
        const int64_t y = top + int64_t(j);
        const uint8_t* row = graphics && y >= 0 && y < display::height() ? display::row(int(y)) : nullptr;
        for (uint64_t i = 0; i < w; ++i) {
            const int64_t x = left + int64_t(i);
            *p++ = row && x >= 0 && x < display::width() ? row[x] : 0;
        }
    }
}

// Reads the header written by GetImage and draws only the part that falls inside the canvas, with
// each byte put through the given mode.
void PutImage(int x, int y, const void* bitmap, int mode) {
    if (bitmap == nullptr || mode < WriteMode::CopyPut || mode > WriteMode::NotPut) {
        state().result = GraphError::Error;
        return;
    }
    const auto* in = static_cast<const uint8_t*>(bitmap);
    const int64_t w = int64_t(in[0] | in[1] << 8) + 1, h = int64_t(in[2] | in[3] << 8) + 1;
    const uint8_t* pixels = in + 4;
    detail::Canvas c;
    const int64_t left = x + c.originX, top = y + c.originY;
    // Clipping is done on indices: a top of -3 with the canvas starting at row 0 gives j0 = 3,
    // skipping the first three stored rows.
    const int64_t j0 = std::max<int64_t>(0, c.y1 - top), j1 = std::min<int64_t>(h - 1, c.y2 - top);
    const int64_t i0 = std::max<int64_t>(0, c.x1 - left), i1 = std::min<int64_t>(w - 1, c.x2 - left);
    for (int64_t j = j0; j <= j1; ++j)
        for (int64_t i = i0; i <= i1; ++i) c.put(left + i, top + j, pixels[j * w + i], mode);
}

}  // namespace platform::graphics
