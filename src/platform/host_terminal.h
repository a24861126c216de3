// The terminal presenter's pure parts: the size a terminal must have, the braille form
// of a graphic cell, and the frame of cells the terminal is to show, built from the
// driver's text plane and display memory.
#pragma once

#include <cstdint>
#include <string>

#include "platform/display.h"
#include "platform/terminal_output.h"

namespace platform::terminal {

// The smallest terminal the program runs in; a larger one gives a larger grid, up to
// the widest row a view draws (132 cells) and the most rows the driver keeps (a byte).
// A wider terminal shows the grid at its left.
constexpr int MinColumns = 80, MinRows = 25;
constexpr int MaxColumns = 132, MaxRows = 255;

// Whether a terminal of columns x rows can show the screen; false with the one-line
// message to print when it is too small (or its size is unknown).
bool checkGridSize(int columns, int rows, std::string& message);
// The grid a terminal of columns x rows shows: its size, at most MaxColumns x MaxRows.
void gridForTerminal(int columns, int rows, int& gridColumns, int& gridRows);

// The braille pattern (the dots of U+2800 + the result) of the cell whose pixels start
// at column x of the given pixel rows (cellHeight of them, 8 pixels wide): the cell is
// cut into 2 x 4 blocks (4 pixels wide, a quarter of the rows high) and a block's dot is
// set when any of its pixels has another colour than background.
uint8_t brailleDots(const uint8_t* const* rows, int cellHeight, int x, uint8_t background);

// The frame of plane as the terminal is to show it: each cell's character and colours,
// graphic cells as braille in their colours (their pixels read from display memory),
// the palette registers as RGB and the cursor.
void buildFrame(const display::TextPlane& plane, Frame& frame);

// The colours a terminal takes, from its environment: 24-bit when COLORTERM says
// truecolor or 24bit, 256 colours when TERM names a 256-colour terminal, else the 16.
ColorDepth colorDepthFor(const char* colorTerm, const char* term);

// The OSC 52 sequence that puts text on the terminal's clipboard.
std::string clipboardSequence(const std::string& utf8);

}  // namespace platform::terminal
