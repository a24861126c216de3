// Writing the screen to a terminal: the bytes that turn the cells the terminal shows
// into the next frame's cells.
//
// Only cells whose character or shown colour changed are written, with the shortest
// cursor moves between them; colours go out as 24-bit SGR, as the nearest of the 256
// colours or as the nearest of the 16 ANSI colours, as the terminal takes them. A
// palette change thus rewrites exactly the cells whose colours now look different.
// Each cell's character is the Unicode form of its code-page glyph (0x00 as a blank,
// the control positions as their glyphs). A frame can be wrapped in synchronized-output
// brackets (CSI ? 2026 h / l) so the terminal shows it at once. The cursor (place,
// shown or hidden, underline or block) is set at the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::terminal {

struct Cell {
    uint8_t character = ' ';  // code page 437
    uint8_t foreground = 7;   // colour numbers 0-15
    uint8_t background = 0;
    char16_t glyph = 0;  // a Unicode character shown instead (braille), 0: none
    bool operator==(const Cell&) const = default;
};

struct Frame {
    int columns = 0, rows = 0;
    std::vector<Cell> cells;    // row by row, columns x rows
    uint32_t palette[16] = {};  // 0xRRGGBB of each colour number
    struct Cursor {
        int column = 0, row = 0;
        bool visible = false;
        bool block = false;  // block in overwrite mode, underline otherwise
    } cursor;

    void resize(int columns, int rows);
    Cell& at(int column, int row) { return cells[size_t(row) * size_t(columns) + size_t(column)]; }
    const Cell& at(int column, int row) const { return cells[size_t(row) * size_t(columns) + size_t(column)]; }
};

enum class ColorDepth { TrueColor, Colors256, Ansi16 };

// The nearest of xterm's 256 colours (the cube and the grey ramp, 16-255, whose values
// do not depend on the terminal's theme) and of the 16 ANSI colours (taken with the
// standard PC values: 0 black, 1 red, 2 green, 3 brown, 4 blue ... 15 white).
uint8_t nearest256(uint32_t rgb);
uint8_t nearestAnsi16(uint32_t rgb);

class OutputEncoder {
public:
    struct Options {
        ColorDepth depth = ColorDepth::TrueColor;
        bool synchronizedOutput = true;
    };

    OutputEncoder() = default;
    explicit OutputEncoder(Options options) : options_(options) {}

    // The bytes that show frame, given that the terminal shows the frame encoded last
    // (after invalidate or a change of size: an unknown screen, which is cleared and
    // written whole). Empty when nothing changed.
    std::string encode(const Frame& frame);
    // The terminal's screen, colours and cursor are unknown (start, after a shell ran,
    // after a resize): the next frame is written whole.
    void invalidate();

private:
    // A cell as the terminal shows it: the character and the colours as sent.
    struct Shown {
        char32_t character = 0;  // Unicode
        uint32_t foreground = 0, background = 0;
        bool operator==(const Shown&) const = default;
    };
    // A palette colour as it is sent: RGB, or the index of the nearest colour.
    uint32_t colourSent(uint32_t rgb) const;
    void moveTo(std::string& out, const std::vector<Shown>& next, int column, int row);
    void shorterMove(const std::vector<Shown>& next, int column, int row, std::string& best);
    void writeColours(std::string& out, const Shown& cell);
    static void writeCharacter(std::string& out, char32_t character);

    Options options_;
    bool valid_ = false;
    int columns_ = 0, rows_ = 0;
    std::vector<Shown> shown_;
    // The terminal's cursor and pen: -1 where unknown.
    int column_ = -1, row_ = -1;
    int64_t foreground_ = -1, background_ = -1;
    bool cursorVisible_ = true;  // as far as is known: a terminal starts with it shown
    int cursorShape_ = -1;
};

}  // namespace platform::terminal
