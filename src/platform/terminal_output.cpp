/*
 * Turns each Frame into the bytes that change the terminal's screen from the frame encoded last.
 * encode maps every Cell to a Shown (Unicode character plus colours as sent) and compares it with
 * shown_, the cells the terminal is taken to show. For each cell that differs it calls moveTo,
 * writeColours and writeCharacter in that order, and each updates the tracked cursor (column_,
 * row_) or pen (foreground_, background_) so that state already in place is not sent again.
 * invalidate puts all of this state back to unknown, so the next encode clears the screen and
 * writes every cell.
 */
#include "platform/terminal_output.h"

#include <algorithm>
#include <cstdlib>

#include "platform/code_page.h"
#include "platform/utf8.h"

namespace platform::terminal {

namespace {

// Squared Euclidean distance between two 0xRRGGBB colours; callers only compare distances, so no
// root is taken. For example, 0xFF0000 against 0xAA0000 gives 85 * 85 = 7225.
int distance(uint32_t a, uint32_t b) {
    const int dr = int(a >> 16 & 0xFF) - int(b >> 16 & 0xFF);
    const int dg = int(a >> 8 & 0xFF) - int(b >> 8 & 0xFF);
    const int db = int(a & 0xFF) - int(b & 0xFF);
    return dr * dr + dg * dg + db * db;
}

// The levels of xterm's 6 x 6 x 6 colour cube.
constexpr int CubeLevels[6] = {0, 95, 135, 175, 215, 255};

// Index 0-5 of the cube level closest to v; a tie keeps the lower index because the test is
// strict. For v = 115, 95 and 135 are both 20 away, so index 1 (95) wins.
int nearestCubeLevel(int v) {
    int best = 0;
    for (int i = 1; i < 6; ++i)
        if (std::abs(CubeLevels[i] - v) < std::abs(CubeLevels[best] - v)) best = i;
    return best;
}

uint32_t rgbOf(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

// The ANSI colours in their order, with the PC's values.
constexpr uint32_t Ansi16[16] = {0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
                                 0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};

void appendNumber(std::string& out, long n) { out += std::to_string(n); }

}  // namespace

// Negative sizes become 0, and every cell is reset to the default Cell; earlier contents are not
// kept.
void Frame::resize(int newColumns, int newRows) {
    columns = std::max(newColumns, 0);
    rows = std::max(newRows, 0);
    cells.assign(size_t(columns) * size_t(rows), Cell{});
}

// Builds two candidates, the cube entry from each channel's nearest level and the grey-ramp entry
// from the channel average, and returns the closer one (the cube on a tie). For 0x808080 the cube
// gives level 135 on each channel, index 16 + 72 + 12 + 2 = 102, at distance 147; the grey step is
// (128 - 8 + 5) / 10 = 12, level 128, at distance 0, so 244 is returned.
uint8_t nearest256(uint32_t rgb) {
    const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
    const int ri = nearestCubeLevel(r), gi = nearestCubeLevel(g), bi = nearestCubeLevel(b);
    const uint8_t cube = uint8_t(16 + 36 * ri + 6 * gi + bi);
    const int cubeDistance = distance(rgb, rgbOf(CubeLevels[ri], CubeLevels[gi], CubeLevels[bi]));
    // The grey ramp: 232-255 are 8, 18 ... 238.
    const int average = (r + g + b) / 3;
    // Rounds to the nearest step of 10 above 8; the clamp keeps very dark and very light averages
    // on the ramp (255 would give step 25, so it is held at 23, level 238).
    const int grey = std::clamp((average - 8 + 5) / 10, 0, 23);
    const int level = 8 + 10 * grey;
    const int greyDistance = distance(rgb, rgbOf(level, level, level));
    return greyDistance < cubeDistance ? uint8_t(232 + grey) : cube;
}

// Linear search over the 16 PC values; a tie keeps the lower index.
uint8_t nearestAnsi16(uint32_t rgb) {
    uint8_t best = 0;
    for (uint8_t i = 1; i < 16; ++i)
        if (distance(rgb, Ansi16[i]) < distance(rgb, Ansi16[best])) best = i;
    return best;
}

// -1 can never equal a sent colour (int64_t holds every uint32_t), so the next writeColours must
// emit both colours. Setting cursorVisible_ to true makes encode hide the cursor explicitly, and
// cursorShape_ = -1 forces the shape to be sent again.
void OutputEncoder::invalidate() {
    valid_ = false;
    column_ = row_ = -1;
    foreground_ = background_ = -1;
    cursorShape_ = -1;
    cursorVisible_ = true;
}

// Shown cells hold this value, not the palette's RGB. At the reduced depths, a palette change that
// maps to the same index therefore rewrites nothing.
uint32_t OutputEncoder::colourSent(uint32_t rgb) const {
    rgb &= 0xFFFFFF;
    switch (options_.depth) {
        case ColorDepth::TrueColor: return rgb;
        case ColorDepth::Colors256: return nearest256(rgb);
        case ColorDepth::Ansi16: break;
    }
    return nearestAnsi16(rgb);
}

// Only the colours that differ from the pen are sent, both in one SGR. For example, a new
// foreground of 256-colour 196 with the background unchanged gives ESC [38;5;196m.
void OutputEncoder::writeColours(std::string& out, const Shown& cell) {
    const bool fg = foreground_ != int64_t(cell.foreground), bg = background_ != int64_t(cell.background);
    if (!fg && !bg) return;
    out += "\x1b[";
    auto colour = [&](uint32_t value, bool background) {
        switch (options_.depth) {
            case ColorDepth::TrueColor:
                out += background ? "48;2;" : "38;2;";
                appendNumber(out, value >> 16 & 0xFF);
                out += ';';
                appendNumber(out, value >> 8 & 0xFF);
                out += ';';
                appendNumber(out, value & 0xFF);
                break;
            case ColorDepth::Colors256:
                out += background ? "48;5;" : "38;5;";
                appendNumber(out, value);
                break;
            case ColorDepth::Ansi16:
                // Indices 0-7 use 30-37 or 40-47; 8-15 use the bright codes 90-97 or 100-107.
                // Foreground 9 gives 30 + 9 - 8 + 60 = 91.
                appendNumber(out, (background ? 40 : 30) + (value < 8 ? long(value) : long(value) - 8 + 60));
                break;
        }
    };
    if (fg) colour(cell.foreground, false);
    if (fg && bg) out += ';';
    if (bg) colour(cell.background, true);
    out += 'm';
    foreground_ = cell.foreground;
    background_ = cell.background;
}

void OutputEncoder::writeCharacter(std::string& out, char32_t character) { appendUtf8(out, character); }

namespace {

// The absolute move to (column, row), the top left corner said shortest.
std::string absoluteMove(int row, int column) {
    // CSI H defaults both numbers to 1, so row 0 column 0 is just ESC [H, and column 0 drops the
    // column. Row 4 column 9 gives ESC [5;10H, while row 0 column 5 still needs ESC [1;6H.
    std::string s = "\x1b[";
    if (row != 0 || column != 0) {
        appendNumber(s, row + 1);
        if (column != 0) {
            s += ';';
            appendNumber(s, column + 1);
        }
    }
    return s + 'H';
}

// n cells up, down, right or left (final 'A', 'B', 'C', 'D').
std::string relativeMove(int n, char final) {
    // A count of 1 is the default, so it is omitted.
    std::string s = "\x1b[";
    if (n > 1) s += std::to_string(n);
    return s + final;
}

}  // namespace

// Moves the terminal's cursor to (column, row) by the shortest of the moves that are
// safe from where it is: an absolute move, a relative one, CR and LF, or rewriting the
// few unchanged cells in between when they share the current colours.
void OutputEncoder::moveTo(std::string& out, const std::vector<Shown>& next, int column, int row) {
    if (row == row_ && column == column_) return;
    std::string best = absoluteMove(row, column);
    // Relative moves need a known row; with row_ at -1 the absolute move is the only one used.
    if (row_ >= 0) shorterMove(next, column, row, best);
    out += best;
    row_ = row;
    column_ = column;
}

// Replaces best with a shorter move from the known cursor row (and column), if any.
void OutputEncoder::shorterMove(const std::vector<Shown>& next, int column, int row, std::string& best) {
    auto consider = [&](std::string candidate) {
        if (candidate.size() < best.size()) best = std::move(candidate);
    };
    const int down = row - row_;
    const char vertical = down > 0 ? 'B' : 'A';
    // CR reaches column 0 from any column, including the unknown one after writing the last
    // column, which is why these moves are considered before the return on an unknown column_. LF
    // moves down exactly one row.
    if (column == 0) {
        if (down == 0)
            consider("\r");
        else if (down == 1)
            consider("\r\n");
        else
            consider("\r" + relativeMove(std::abs(down), vertical));
    }
    // Every move below is relative to the current column, so it must be known.
    if (column_ < 0) return;
    if (down == 0 && column != column_)
        consider(relativeMove(std::abs(column - column_), column > column_ ? 'C' : 'D'));
    if (column == column_ && down != 0) consider(relativeMove(std::abs(down), vertical));
    // Cells skipped by encode are unchanged, so writing next's characters puts back what is
    // already shown and leaves the cursor on the target. This only works when they share the pen's
    // colours, since no SGR is sent. Two ASCII cells cost 2 bytes against 4 for ESC [2C; the size
    // compared is in UTF-8 bytes, so wide characters weigh correctly.
    if (down == 0 && column > column_ && column - column_ <= 4) {
        std::string rewrite;
        bool same = true;
        for (int c = column_; c < column && same; ++c) {
            const Shown& s = next[size_t(row) * size_t(columns_) + size_t(c)];
            same = int64_t(s.foreground) == foreground_ && int64_t(s.background) == background_;
            writeCharacter(rewrite, s.character);
        }
        if (same) consider(rewrite);
    }
}

std::string OutputEncoder::encode(const Frame& frame) {
    // A malformed frame gives no bytes and leaves every tracked state as it was.
    if (frame.columns <= 0 || frame.rows <= 0 || frame.cells.size() != size_t(frame.columns) * size_t(frame.rows))
        return {};
    std::string out;
    if (!valid_ || frame.columns != columns_ || frame.rows != rows_) {
        // An unknown screen: plain colours, cleared, every cell written.
        invalidate();
        out += "\x1b[0m\x1b[2J";
        columns_ = frame.columns;
        rows_ = frame.rows;
        // valid_ is false here, so every cell is written and these placeholder values are never
        // compared.
        shown_.assign(frame.cells.size(), Shown{});
    }

    uint32_t colours[16];  // each colour number as sent
    // Each palette entry is reduced once per frame; cells index it with & 15, so colour numbers
    // above 15 wrap.
    for (int i = 0; i < 16; ++i) colours[i] = colourSent(frame.palette[i]);
    std::vector<Shown> next(frame.cells.size());
    for (size_t i = 0; i < next.size(); ++i) {
        const Cell& cell = frame.cells[i];
        // glyph wins over character; character 0 shows as a blank, and anything else is converted
        // through code page 437.
        const char32_t u = cell.glyph ? char32_t(cell.glyph) : cell.character ? cp437ToUnicode(cell.character) : U' ';
        next[i] = Shown{u, colours[cell.foreground & 15], colours[cell.background & 15]};
    }

    bool wroteCells = false;
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) {
            const size_t i = size_t(row) * size_t(columns_) + size_t(column);
            if (valid_ && next[i] == shown_[i]) continue;
            // The cursor is hidden only once per frame, before the first written cell. With
            // synchronized output the terminal shows the frame at once, so hiding is not needed.
            if (!wroteCells && !options_.synchronizedOutput && cursorVisible_) {
                out += "\x1b[?25l";  // no cursor flying over the screen while it is written
                cursorVisible_ = false;
            }
            wroteCells = true;
            moveTo(out, next, column, row);
            writeColours(out, next[i]);
            writeCharacter(out, next[i].character);
            // After the last column the terminal waits to wrap: the column is unknown.
            column_ = column + 1 < columns_ ? column + 1 : -1;
        }
    }
    // The terminal now shows next, so it becomes the base for the following frame's diff.
    shown_ = std::move(next);
    valid_ = true;

    const Frame::Cursor& cursor = frame.cursor;
    if (cursor.visible) {
        const int shape = cursor.block ? 1 : 3;  // blinking block, blinking underline
        if (shape != cursorShape_) {
            out += "\x1b[";
            appendNumber(out, shape);
            out += " q";
            cursorShape_ = shape;
        }
        // The clamp keeps an out-of-range cursor on the nearest edge cell. shown_ is passed
        // because it already equals the new frame.
        moveTo(out, shown_, std::clamp(cursor.column, 0, columns_ - 1), std::clamp(cursor.row, 0, rows_ - 1));
        if (!cursorVisible_) out += "\x1b[?25h";
        cursorVisible_ = true;
    } else if (cursorVisible_) {
        out += "\x1b[?25l";
        cursorVisible_ = false;
    }
    // The brackets are added only when cells were written; a frame that only moves or changes the
    // cursor goes out unwrapped.
    if (wroteCells && options_.synchronizedOutput) out = "\x1b[?2026h" + out + "\x1b[?2026l";
    return out;
}

}  // namespace platform::terminal
