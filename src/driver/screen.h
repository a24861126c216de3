// The graphics screen driver: shows the grid of cells in screenBuffer on a 16-colour
// graphics screen, painting only the cells that differ from what the display shows
// (shownCells), with the driver's own 8-pixel-wide fonts; draws the blinking text
// cursor and the graphic cells of the off-screen bitmap.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "driver/draw_buffer.h"
#include "foundation/geometry.h"

namespace ks {

// Pixel rows of the text cursor.
namespace CursorHeight {
constexpr uint8_t Hidden = 0;
constexpr uint8_t Normal = 2;
constexpr uint8_t Insert = 4;
}  // namespace CursorHeight

// The first call starts the graphics library (adapter detection, the VESA screens when
// the first command-line parameter is "/1", "/2", "/3" or "-1" ... "-3"), fixes the grid
// and allocates screenBuffer and shownCells (filled with blanks in 0x07). Every call
// sets the graphics mode again, which clears the display; shownCells is then reset to
// blanks in 0x07 so the next update repaints every other cell. On a start-up failure
// returns false with the message to print ("EGA/VGA : ...", "VESA : ..." or
// "Graphics error: ..."); the program then exits with code 1.
bool openScreen(std::string& error);
// Back to text mode (around the shell escape); the cell arrays stay.
void closeScreen();
// Whether openScreen has succeeded once.
bool screenOpen();

// The screen update lock: lock raises the counter; unlock lowers it (unless 0) and,
// when it reaches 0, brings the display up to date.
void lockScreenUpdate();
void unlockScreenUpdate();
// Paints every cell of screenBuffer that differs from shownCells (the cursor and the
// mouse pointer are kept out of the way meanwhile).
void updateScreen();

// Places the text cursor at a cell with a height in pixel rows (CursorHeight; Hidden
// hides it). A drawn cursor is erased first; the new one shows at the next blink.
void placeCursor(int x, int y, uint8_t height);
// Called once per pass of every modal loop: toggles the cursor when a blink is due.
void blinkCursor();
// The cursor as placed: position, height and whether it is drawn now.
Point cursorPos();
uint8_t cursorHeight();
bool cursorDrawn();
// The timer hook that makes a blink due every third tick (a period of six ticks).
void installCursorBlinkHook();
void removeCursorBlinkHook();
// Whether a blink is due (cleared by blinkCursor).
bool blinkDue();

// Exchanges the bottom row of screenBuffer with screenWidth cells of the caller.
void swapBottomRow(std::span<Cell> cells);

// Repaints the graphic cells (bit 15 set) inside an area of the screen after the
// bitmap changed: their values are the same, so the update would not notice. The text
// cursor and the mouse pointer are kept out of the way where they touch such cells.
void refreshBitmapArea(Rect area);

// The mode number the graphics library gave (meaningful once the screen is open).
int graphDriver();
int graphMode();

// Cells painted since start (statistics for tests and benchmarks).
uint64_t paintedCells();

// Forgets the screen for tests: the next openScreen starts the graphics library again
// (the cell arrays are reallocated to the new grid).
void resetScreenForTests();

}  // namespace ks
