// The screen and input driver's named globals, grouped by what they serve. Each is a
// reference into the driver's one state (driver/state.h), which resetDriverState puts
// back to its start-up values.
#pragma once

#include <csignal>
#include <cstdint>

#include "driver/command_set.h"
#include "driver/draw_buffer.h"
#include "foundation/geometry.h"

namespace ks {

// ---- event routing and the enabled commands ----

// Event kinds a group delivers to the top-most subview under the mouse: the four mouse
// kinds and the wheel (0x002F).
extern uint16_t& positionalEvents;
// Event kinds a group routes through its pre-process, focused and post-process phases
// (0x0110: KeyDown and CommandEvent).
extern uint16_t& focusedEvents;
// Enabled commands 0-255: all except Close, Zoom, Resize, Next and Prev at start.
extern CommandSet& commandSet;
// Set when an enable or disable operation actually changed commandSet.
extern bool& commandSetChanged;

// ---- the screen ----

// Grid size in cells and pixel rows per cell, fixed at start-up.
extern uint8_t& screenWidth;
extern uint8_t& screenHeight;
extern uint8_t& fontHeight;
// (0, 0, screenWidth, screenHeight): the bounds of the program view.
extern Rect& screenRect;
// Largest pixel x and y of the graphics mode.
extern int16_t& maxPixelX;
extern int16_t& maxPixelY;
// The cells the view tree draws into, row after row, screenWidth per row.
extern Cell*& screenBuffer;
// The same layout: what the display shows now.
extern Cell*& shownCells;
// The screen update lock: nested drawing reaches the display when it drops to 0.
extern uint16_t& screenLock;
// Whether the grid is one of the VESA screens (the driver then draws the mouse pointer).
extern bool& vesaScreen;

// Attribute of shadowed cells; graphic cells in a shadow are painted in its colours.
extern uint8_t& shadowAttr;

// ---- the off-screen bitmap behind graphic cells ----

// bitmapWidth bytes per pixel row, bitmapHeight * fontHeight pixel rows, bit 7 of each
// byte the leftmost pixel.
extern uint8_t*& bitmapMemory;
// Its size in cells.
extern uint16_t& bitmapWidth;
extern uint16_t& bitmapHeight;
// bitmapWidth * bitmapHeight; 0 while there is no bitmap.
extern uint16_t& bitmapCellCount;
// Set bits take the low nibble's colour, clear bits the high nibble's.
extern uint8_t& bitmapCellAttr;

// ---- mouse settings and state ----

// Number of mouse buttons; 0 means no mouse.
extern uint8_t& buttonCount;
// Exchange the left and right buttons.
extern bool& mouseReverse;
// Most timer ticks between the two presses of a double click.
extern uint16_t& doubleDelay;
// Ticks from a press to the first MouseAuto.
extern uint16_t& repeatDelay;
// Set by every call of the mouse handler; readers clear it.
extern bool& mouseMoved;
// The cell under the mouse pointer.
extern Point& mouseWhere;

// ---- break handling ----

// Set when Ctrl-Break was pressed (or the terminal sent an interrupt); readers clear it.
extern volatile std::sig_atomic_t& ctrlBreakHit;

// Puts the whole driver back to its start-up state (driver/state.h).
void resetDriverState();

}  // namespace ks
