// The terminal presenter's frame: cells, braille for graphic cells, colours, cursor.
#include <algorithm>
#include <cstring>

#include "platform/host_terminal.h"

namespace platform::terminal {

// Builds what the terminal presenter shows and the strings it needs: size checks, grid size,
// colour depth and a clipboard sequence. buildFrame resizes the frame to the plane, copies the 16
// palette registers as RGB, then decodes every cell. Text cells are split into a character and two
// colours. Graphic cells take the graphic attribute's colours and become braille by way of
// brailleDots, which reads the pixel rows of display memory. The cursor is copied last.
bool checkGridSize(int columns, int rows, std::string& message) {
    if (columns >= MinColumns && rows >= MinRows) return true;
    if (columns <= 0 || rows <= 0)
        message = "cannot tell the terminal's size; it needs at least " + std::to_string(MinColumns) + " x " +
                  std::to_string(MinRows);
    else
        message = "the terminal is " + std::to_string(columns) + " x " + std::to_string(rows) + "; it needs at least " +
                  std::to_string(MinColumns) + " x " + std::to_string(MinRows);
    return false;
}

// Negative sizes clamp to 0 and large ones to the maximum, so a 200 x 60 terminal gives a 132 x 60
// grid.
void gridForTerminal(int columns, int rows, int& gridColumns, int& gridRows) {
    gridColumns = std::clamp(columns, 0, MaxColumns);
    gridRows = std::clamp(rows, 0, MaxRows);
}

uint8_t brailleDots(const uint8_t* const* rows, int cellHeight, int x, uint8_t background) {
    // The dot of each block, by block column and block row (braille dots 1-8).
    static constexpr uint8_t Dot[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};
    uint8_t dots = 0;
    for (int band = 0; band < 4; ++band) {
        // Integer division splits the rows into four bands; a 14-row cell gets bands 0-2, 3-6, 7-9
        // and 10-13.
        const int top = band * cellHeight / 4, bottom = (band + 1) * cellHeight / 4;
        for (int y = top; y < bottom; ++y) {
            const uint8_t* p = rows[y] + x;
            // Pixels 0-3 set the left dot column and pixels 4-7 the right. Only a pixel's low four
            // bits are compared with the background.
            for (int i = 0; i < 8; ++i)
                if ((p[i] & 15) != background) dots |= Dot[i / 4][band];
        }
    }
    return dots;
}

void buildFrame(const display::TextPlane& plane, Frame& frame) {
    if (frame.columns != plane.columns || frame.rows != plane.rows) frame.resize(plane.columns, plane.rows);
    for (int i = 0; i < 16; ++i) frame.palette[i] = display::colorToRgb(uint8_t(i));
    // Pixels are read only when display memory covers the whole grid and the cell height fits the
    // 16-entry rows array. Otherwise graphic cells stay as the empty braille pattern 0x2800.
    const bool pixels = display::isGraphicsMode() && display::width() >= plane.columns * 8 &&
                        display::height() >= plane.rows * plane.cellHeight && plane.cellHeight > 0 &&
                        plane.cellHeight <= 16;
    const uint8_t* rows[16];
    for (int r = 0; r < plane.rows; ++r) {
        bool rowsFetched = false;
        for (int c = 0; c < plane.columns; ++c) {
            const uint16_t v = plane.cells[size_t(r) * size_t(plane.columns) + size_t(c)];
            Cell& cell = frame.at(c, r);
            // Bit 15 marks a graphic cell and bit 14 picks the shadow attribute. The attribute's
            // low nibble is the foreground and its high nibble the background.
            if (v & 0x8000) {
                const uint8_t attr = (v & 0x4000) ? plane.graphicShadowAttr : plane.graphicAttr;
                cell.character = ' ';
                cell.foreground = attr & 15;
                cell.background = attr >> 4;
                cell.glyph = 0x2800;
                if (pixels) {
                    // The row pointers are fetched once per text row, at its first graphic cell,
                    // and are reused by the row's later graphic cells.
                    if (!rowsFetched) {
                        for (int k = 0; k < plane.cellHeight; ++k) rows[k] = display::row(r * plane.cellHeight + k);
                        rowsFetched = true;
                    }
                    cell.glyph = char16_t(0x2800 + brailleDots(rows, plane.cellHeight, c * 8, cell.background));
                }
            } else {
                // In a text cell the low byte is the character, bits 8-11 the foreground and bits
                // 12-15 the background.
                cell.character = uint8_t(v);
                cell.foreground = (v >> 8) & 15;
                cell.background = (v >> 12) & 15;
                cell.glyph = 0;
            }
        }
    }
    frame.cursor.column = plane.cursorColumn;
    frame.cursor.row = plane.cursorRow;
    frame.cursor.visible = plane.cursorVisible;
    frame.cursor.block = plane.cursorLarge;
}

ColorDepth colorDepthFor(const char* colorTerm, const char* term) {
    const std::string ct = colorTerm ? colorTerm : "";
    if (ct == "truecolor" || ct == "24bit") return ColorDepth::TrueColor;
    const std::string t = term ? term : "";
    if (t.find("256color") != std::string::npos) return ColorDepth::Colors256;
    return ColorDepth::Ansi16;
}

std::string clipboardSequence(const std::string& utf8) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out = "\x1b]52;c;";
    size_t i = 0;
    // Each full group of three bytes becomes four base64 characters.
    for (; i + 2 < utf8.size(); i += 3) {
        const uint32_t n =
            uint32_t(uint8_t(utf8[i])) << 16 | uint32_t(uint8_t(utf8[i + 1])) << 8 | uint8_t(utf8[i + 2]);
        out += alphabet[n >> 18 & 63];
        out += alphabet[n >> 12 & 63];
        out += alphabet[n >> 6 & 63];
        out += alphabet[n & 63];
    }
    // One leftover byte gives two characters and "==", two leftover bytes give three characters
    // and "=".
    if (i < utf8.size()) {
        const bool two = i + 1 < utf8.size();
        const uint32_t n = uint32_t(uint8_t(utf8[i])) << 16 | (two ? uint32_t(uint8_t(utf8[i + 1])) << 8 : 0);
        out += alphabet[n >> 18 & 63];
        out += alphabet[n >> 12 & 63];
        out += two ? alphabet[n >> 6 & 63] : '=';
        out += '=';
    }
    // BEL ends the OSC sequence.
    out += '\a';
    return out;
}

}  // namespace platform::terminal
