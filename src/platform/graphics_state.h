// The graphics library's shared state (for the files of the library only).
#pragma once

#include <cstdint>

#include "platform/graphics.h"

namespace platform::graphics::detail {

struct ViewPort {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // absolute corners, inclusive
    bool clip = true;
};

struct GraphState {
    bool initialised = false;  // InitGraph succeeded and CloseGraph not called since
    int result = GraphError::Ok;
    int driver = 0;            // driver number chosen by InitGraph
    int mode = 0;              // current mode of that driver
    int maxX = 0, maxY = 0;
    ViewPort viewPort;
    int color = 15;
    int bkColor = 0;
    int fillPattern = FillPattern::SolidFill;
    int fillColor = 15;
    uint8_t userFill[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    int curX = 0, curY = 0;    // current position (viewport-relative)
};

GraphState& state();

// Resets colours, styles, viewport and position to their defaults for the current mode.
void resetDefaults();

// The 8 x 8 bit pattern of a fill pattern (bit 7 of row y&7 is the pixel at x&7 == 0).
const uint8_t* fillPatternBits(int pattern);

// Writes one pixel at absolute screen coordinates, clipped to the screen and, when the
// viewport clips, to the viewport. Does not mark rows changed.
void plotAbsolute(int x, int y, int color);

// Fills the absolute rectangle (inclusive corners, already ordered) with the fill style,
// clipped, and marks the rows changed.
void fillRectAbsolute(int x1, int y1, int x2, int y2);

}  // namespace platform::graphics::detail
