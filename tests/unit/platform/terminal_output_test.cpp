// Writing frames to a terminal: the bytes are played on a small terminal model, which
// must then show the frame; changed cells only, short moves, colours in three depths.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/keyboard.h"
#include "platform/terminal_output.h"
#include "platform/utf8.h"

namespace term = platform::terminal;
using term::Cell;
using term::ColorDepth;
using term::Frame;
using term::OutputEncoder;

namespace {

// The standard palette as the display presents it.
constexpr uint32_t StandardPalette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                          0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                          0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Copies the sixteen colours into the frame's palette after sizing it, so every cell, whose
// colours are palette indices, has a real RGB value to compare against what the model received.
Frame makeFrame(int columns, int rows) {
    Frame f;
    f.resize(columns, rows);
    std::copy(std::begin(StandardPalette), std::end(StandardPalette), f.palette);
    return f;
}

// A terminal that understands exactly what the encoder may send; anything else fails
// the test. Colours are kept as the numbers sent (RGB, 256-colour index, ANSI index).
struct TerminalModel {
    // One screen position as last written: the decoded character and the colour numbers in force
    // when it was written, with -1 meaning no colour has been set yet.
    struct Shown {
        char32_t character = U' ';
        int64_t foreground = -1, background = -1;
    };
    int columns, rows;
    std::vector<Shown> cells;
    int column = 0, row = 0;
    // Set after writing into the last column; only a carriage return or a cursor-moving CSI clears
    // it, and writing while it is set fails the test instead of wrapping.
    bool pendingWrap = false;
    int64_t foreground = -1, background = -1;
    bool cursorVisible = true;
    int cursorShape = 0;
    // Incremented by a synchronised-update begin and decremented by its end, so a balanced frame
    // leaves it at 0.
    int syncDepth = 0;
    // Tests reset this between frames to count how many cells a single encode rewrote.
    int written = 0;  // characters written

    // Starts blank, with the cursor at the top-left and no colour set.
    TerminalModel(int c, int r) : columns(c), rows(r), cells(size_t(c * r)) {}

    // Plays the bytes in order; any byte the encoder must never send (another escape type, a
    // control byte other than CR and LF, a scroll or a wrap) stops the test through a fatal
    // assertion.
    void feed(const std::string& s) {
        size_t i = 0;
        while (i < s.size()) {
            const char c = s[i];
            if (c == '\x1b') {
                ASSERT_LT(i + 1, s.size());
                ASSERT_EQ(s[i + 1], '[') << "only CSI sequences";
                size_t j = i + 2;
                while (j < s.size() && !(s[j] >= 0x40 && s[j] <= 0x7E)) ++j;
                ASSERT_LT(j, s.size());
                csi(s.substr(i + 2, j - i - 2), s[j]);
                i = j + 1;
            } else if (c == '\r') {
                column = 0;
                pendingWrap = false;
                ++i;
            } else if (c == '\n') {
                ASSERT_LT(row + 1, rows) << "a line feed on the last row scrolls";
                ++row;
                pendingWrap = false;
                ++i;
            } else {
                // Any byte from 0x20 upward starts a UTF-8 sequence that decodeUtf8 consumes,
                // moving i past it.
                ASSERT_GE(static_cast<unsigned char>(c), 0x20) << "control byte " << int(c);
                const char32_t u = platform::decodeUtf8(s, i);
                ASSERT_FALSE(pendingWrap) << "writing past the last column wraps";
                // A character may only be written after colours are set; the default -1 would
                // otherwise slip into a cell unnoticed.
                ASSERT_GE(foreground, 0);
                ASSERT_GE(background, 0);
                // Row-major index: row 3, column 10 on an 80-column screen is cell 250.
                cells[size_t(row * columns + column)] = Shown{u, foreground, background};
                ++written;
                if (column + 1 < columns)
                    ++column;
                else
                    pendingWrap = true;
            }
        }
    }

    // Splits CSI parameters at semicolons, giving -1 for an empty field: "13;41" gives 13 and 41,
    // ";5" gives -1 and 5, "" gives one -1. The loop runs while i <= size so that an empty or
    // trailing field is still counted.
    static std::vector<long> numbers(const std::string& p) {
        std::vector<long> n;
        size_t i = 0;
        while (i <= p.size()) {
            size_t j = p.find(';', i);
            if (j == std::string::npos) j = p.size();
            n.push_back(j > i ? std::stol(p.substr(i, j - i)) : -1);
            i = j + 1;
        }
        return n;
    }

    void csi(const std::string& p, char f) {
        // SGR, cursor shape and mode set/reset leave the pending wrap as it was; every other CSI
        // moves the cursor and so clears it.
        pendingWrap = f == 'm' || f == 'q' || f == 'h' || f == 'l' ? pendingWrap : false;
        if (p == "?25" && (f == 'h' || f == 'l'))
            cursorVisible = f == 'h';
        else if (p == "?2026" && (f == 'h' || f == 'l'))
            syncDepth += f == 'h' ? 1 : -1;
        else if (f == 'q')
            cursorShape = int(std::stol(p));
        else if (f == 'J') {
            ASSERT_EQ(p, "2");
            // Erase-display fills every cell with the current colours, so the encoder must set
            // colours before clearing.
            for (auto& c : cells) c = Shown{U' ', foreground, background};
        } else if (f == 'm')
            sgr(numbers(p));
        else {
            const std::vector<long> n = numbers(p);
            // A missing first parameter counts as 1, as in "\x1b[H" going to the home position or
            // "\x1b[C" moving one column.
            const long a = n[0] < 0 ? 1 : n[0];
            switch (f) {
                case 'H':
                    // Positions are 1-based: "13;41H" puts the cursor at row 12, column 40.
                    row = int(a) - 1;
                    column = n.size() > 1 && n[1] > 0 ? int(n[1]) - 1 : 0;
                    break;
                case 'A': row -= int(a); break;
                case 'B': row += int(a); break;
                case 'C': column += int(a); break;
                case 'D': column -= int(a); break;
                default: FAIL() << "unexpected CSI " << p << f;
            }
            // Relative moves that leave the screen fail here rather than being clamped.
            ASSERT_TRUE(row >= 0 && row < rows && column >= 0 && column < columns) << p << f;
        }
    }

    // Walks the parameter list; extended colours consume their extra parameters through the index
    // jumps, and at() throws if the encoder sends too few.
    void sgr(const std::vector<long>& n) {
        for (size_t i = 0; i < n.size(); ++i) {
            const long v = n[i];
            if (v == 0)
                foreground = background = 7;
            else if ((v == 38 || v == 48) && n.at(i + 1) == 2) {
                // "38;2;255;255;85" packs to 0xFFFF55, the same form as a palette entry sent in
                // true colour.
                const int64_t rgb = n.at(i + 2) << 16 | n.at(i + 3) << 8 | n.at(i + 4);
                (v == 38 ? foreground : background) = rgb;
                i += 4;
            } else if ((v == 38 || v == 48) && n.at(i + 1) == 5) {
                (v == 38 ? foreground : background) = n.at(i + 2);
                i += 2;
            } else if (v >= 30 && v <= 37)
                foreground = v - 30;
            else if (v >= 90 && v <= 97)
                foreground = v - 90 + 8;
            else if (v >= 40 && v <= 47)
                background = v - 40;
            else if (v >= 100 && v <= 107)
                background = v - 100 + 8;
            else
                FAIL() << "unexpected SGR " << v;
        }
    }
};

// The colour number the model should hold for a palette RGB at the given depth, using the encoder
// library's own nearest-colour functions.
int64_t sent(uint32_t rgb, ColorDepth depth) {
    switch (depth) {
        case ColorDepth::TrueColor: return rgb;
        case ColorDepth::Colors256: return term::nearest256(rgb);
        case ColorDepth::Ansi16: break;
    }
    return term::nearestAnsi16(rgb);
}

// The terminal model shows the frame: characters, colours and cursor.
void expectShows(const TerminalModel& t, const Frame& f, ColorDepth depth) {
    for (int r = 0; r < f.rows; ++r) {
        for (int c = 0; c < f.columns; ++c) {
            const Cell& cell = f.at(c, r);
            const auto& shown = t.cells[size_t(r * f.columns + c)];
            // Character 0 is expected as a blank; every other code page byte as its Unicode glyph.
            const char32_t glyph = cell.character ? platform::cp437ToUnicode(cell.character) : U' ';
            ASSERT_EQ(shown.character, glyph) << "at " << c << "," << r;
            ASSERT_EQ(shown.foreground, sent(f.palette[cell.foreground], depth)) << "at " << c << "," << r;
            ASSERT_EQ(shown.background, sent(f.palette[cell.background], depth)) << "at " << c << "," << r;
        }
    }
    ASSERT_EQ(t.cursorVisible, f.cursor.visible);
    if (f.cursor.visible) {
        EXPECT_EQ(t.column, f.cursor.column);
        EXPECT_EQ(t.row, f.cursor.row);
        // The model stores the number from the cursor-shape CSI: 1 for a block cursor, 3
        // otherwise.
        EXPECT_EQ(t.cursorShape, f.cursor.block ? 1 : 3);
    }
    // Every synchronised-update begin must be closed within the same encode.
    EXPECT_EQ(t.syncDepth, 0);
}

TEST(TerminalOutput, RandomFramesInEveryDepthShowExactly) {
    for (ColorDepth depth : {ColorDepth::TrueColor, ColorDepth::Colors256, ColorDepth::Ansi16}) {
        for (bool sync : {true, false}) {
            SCOPED_TRACE(testing::Message() << "depth " << int(depth) << " sync " << sync);
            // A fixed seed makes every depth and sync combination replay the same sequence of
            // frames.
            std::mt19937 random(1234);
            OutputEncoder encoder({depth, sync});
            TerminalModel terminal(23, 7);
            Frame f = makeFrame(23, 7);
            // Frame 0 has no changes, so the first encode is the full initial write; later frames
            // test the difference path.
            for (int frame = 0; frame < 60; ++frame) {
                // Every character (the control glyphs and 0x00 included), a few
                // changes per frame, now and then a palette change or a cursor move.
                const int changes = frame == 0 ? 0 : int(random() % 12);
                for (int k = 0; k < changes; ++k) {
                    Cell& c = f.at(int(random() % 23), int(random() % 7));
                    // Takes the low byte of a random value, so every value 0..255, 0 included, is
                    // reached.
                    c.character = uint8_t(random());
                    if (random() % 2) c.foreground = uint8_t(random() % 16);
                    if (random() % 3 == 0) c.background = uint8_t(random() % 16);
                }
                // Palette changes on frames 4, 13, 22 and so on; cursor changes on frames 2, 7, 12
                // and so on.
                if (frame % 9 == 4) f.palette[random() % 16] = uint32_t(random() & 0xFFFFFF);
                if (frame % 5 == 2) {
                    f.cursor.visible = random() % 4 != 0;
                    f.cursor.column = int(random() % 23);
                    f.cursor.row = int(random() % 7);
                    f.cursor.block = random() % 2;
                }
                terminal.feed(encoder.encode(f));
                ASSERT_NO_FATAL_FAILURE(expectShows(terminal, f, depth)) << "frame " << frame;
            }
        }
    }
}

TEST(TerminalOutput, NoChangeGivesNothing) {
    OutputEncoder encoder;
    Frame f = makeFrame(80, 25);
    f.cursor = {10, 5, true, false};
    EXPECT_FALSE(encoder.encode(f).empty());
    // Once the terminal matches the frame, an identical frame produces no bytes at all, not even
    // sync markers.
    EXPECT_EQ(encoder.encode(f), "");
    f.palette[9] = 0x123456;  // a colour no cell uses
    // An unused palette entry changes no shown cell, so nothing is sent.
    EXPECT_EQ(encoder.encode(f), "");
}

TEST(TerminalOutput, AChangedCellGivesOnlyItsMoveAndCharacter) {
    OutputEncoder encoder;
    Frame f = makeFrame(80, 25);
    encoder.encode(f);
    f.at(40, 12).character = 'X';
    // With the default options the output is wrapped in sync markers; cell (40,12) gives the
    // 1-based position 13;41, and no colour sequence appears because the colours are unchanged.
    EXPECT_EQ(encoder.encode(f), "\x1b[?2026h\x1b[13;41HX\x1b[?2026l");
    // Two cells apart on one row: the unchanged one between is written rather than moved over.
    f.at(10, 3).character = 'A';
    f.at(12, 3).character = 'C';
    // Writing the unchanged blank at column 11 costs one byte, fewer than any cursor move.
    EXPECT_EQ(encoder.encode(f), "\x1b[?2026h\x1b[4;11HA C\x1b[?2026l");
    // Further apart: a relative move.
    f.at(10, 3).character = 'a';
    f.at(30, 3).character = 'b';
    // After "A C" the cursor sits at column 13; 3D goes back to 10, writing 'a' leaves it at 11,
    // and 19C reaches 30.
    EXPECT_EQ(encoder.encode(f), "\x1b[?2026h\x1b[3Da\x1b[19Cb\x1b[?2026l");
    // The first cell of the next row: CR LF.
    f.at(79, 5).character = 'y';
    f.at(0, 6).character = 'z';
    // Writing 'y' in the last column leaves a pending wrap, which CR LF clears while reaching
    // (0,6).
    EXPECT_EQ(encoder.encode(f), "\x1b[?2026h\x1b[6;80Hy\r\nz\x1b[?2026l");
}

TEST(TerminalOutput, CharactersGoOutAsTheirGlyphs) {
    OutputEncoder encoder({ColorDepth::Ansi16, false});
    Frame f = makeFrame(6, 1);
    const uint8_t characters[6] = {0x00, 0x01, 0x15, 0x7F, 0xDB, 'A'};
    for (int i = 0; i < 6; ++i) f.at(i, 0).character = characters[i];
    // Without sync, the first encode resets attributes, clears the screen, hides the cursor, homes
    // and sets colours before writing; 0x00 goes out as a space.
    EXPECT_EQ(encoder.encode(f),
              "\x1b[0m\x1b[2J\x1b[?25l\x1b[H\x1b[37;40m \xe2\x98\xba\xc2\xa7\xe2\x8c\x82\xe2\x96\x88"
              "A");
}

TEST(TerminalOutput, ColoursInTheThreeDepths) {
    struct DepthCase {
        ColorDepth depth;
        const char* expected;
    };
    const DepthCase cases[] = {
        {ColorDepth::TrueColor, "\x1b[38;2;255;255;85;48;2;0;0;170m"},
        {ColorDepth::Colors256, "\x1b[38;5;227;48;5;19m"},
        {ColorDepth::Ansi16, "\x1b[93;44m"},
    };
    for (const DepthCase& c : cases) {
        OutputEncoder encoder({c.depth, false});
        Frame f = makeFrame(4, 1);
        encoder.encode(f);
        // Foreground 14 and background 1; column 2 of row 0 is sent as 1;3.
        f.at(2, 0) = Cell{'Q', 14, 1};
        EXPECT_EQ(encoder.encode(f), std::string("\x1b[1;3H") + c.expected + "Q") << int(c.depth);
    }
}

TEST(TerminalOutput, NearestColours) {
    EXPECT_EQ(term::nearest256(0x000000), 16);
    EXPECT_EQ(term::nearest256(0xFFFFFF), 231);
    EXPECT_EQ(term::nearest256(0xFF0000), 196);
    EXPECT_EQ(term::nearest256(0x5F87AF), 67);
    EXPECT_EQ(term::nearest256(0x808080), 244);
    EXPECT_EQ(term::nearest256(0x121212), 233);
    // The standard palette lands on the ANSI colours of the same look.
    const uint8_t ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(term::nearestAnsi16(StandardPalette[i]), ansi[i]) << i;
}

TEST(TerminalOutput, APaletteChangeRewritesTheCellsOfThatColourOnly) {
    for (ColorDepth depth : {ColorDepth::TrueColor, ColorDepth::Colors256, ColorDepth::Ansi16}) {
        OutputEncoder encoder({depth, true});
        TerminalModel terminal(10, 3);
        Frame f = makeFrame(10, 3);
        f.at(1, 0) = Cell{'a', 3, 0};
        f.at(5, 1) = Cell{'b', 0, 3};
        f.at(9, 2) = Cell{'c', 4, 0};
        terminal.feed(encoder.encode(f));
        terminal.written = 0;
        f.palette[3] = 0x00FFFF;  // cyan made light: another look in every depth
        terminal.feed(encoder.encode(f));
        // Palette entry 3 is the foreground of 'a' and the background of 'b'; 'c' uses entry 4, so
        // only two cells are rewritten.
        EXPECT_EQ(terminal.written, 2) << int(depth);
        expectShows(terminal, f, depth);
    }
    // A change too small for 16 colours to show writes nothing there.
    OutputEncoder ansi({ColorDepth::Ansi16, true});
    Frame f = makeFrame(10, 3);
    f.at(1, 0) = Cell{'a', 3, 0};
    ansi.encode(f);
    f.palette[3] = 0x00A8A8;
    // In 16 colours this entry maps to the same ANSI index as before, so nothing changes on
    // screen.
    EXPECT_EQ(ansi.encode(f), "");
}

TEST(TerminalOutput, CursorPlaceShapeAndVisibility) {
    OutputEncoder encoder;
    Frame f = makeFrame(20, 5);
    f.cursor = {3, 2, true, false};
    encoder.encode(f);
    f.cursor.block = true;  // overwrite mode
    // Only the shape changes; the cursor stays at column 3, row 2.
    EXPECT_EQ(encoder.encode(f), "\x1b[1 q");
    f.cursor.column = 7;
    // Moving the cursor from column 3 to column 7 is a relative move of 4.
    EXPECT_EQ(encoder.encode(f), "\x1b[4C");
    f.cursor.visible = false;
    EXPECT_EQ(encoder.encode(f), "\x1b[?25l");
    f.cursor.visible = true;
    EXPECT_EQ(encoder.encode(f), "\x1b[?25h");
}

TEST(TerminalOutput, ANewSizeOrInvalidateWritesEverythingAgain) {
    OutputEncoder encoder;
    Frame f = makeFrame(8, 2);
    encoder.encode(f);
    encoder.invalidate();
    TerminalModel again(8, 2);
    again.feed(encoder.encode(f));
    // After invalidate, all 8 x 2 cells are written again.
    EXPECT_EQ(again.written, 16);
    Frame bigger = makeFrame(9, 3);
    TerminalModel resized(9, 3);
    const std::string out = encoder.encode(bigger);
    // A different size clears the screen before writing all 9 x 3 = 27 cells.
    EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
    resized.feed(out);
    EXPECT_EQ(resized.written, 27);
    expectShows(resized, bigger, ColorDepth::TrueColor);
}

TEST(TerminalOutput, AFrameWhoseCellsDoNotFitItsSizeGivesNothing) {
    OutputEncoder encoder;
    Frame f = makeFrame(8, 2);
    // Fifteen cells for an 8 x 2 frame: the encoder sends nothing rather than reading past the
    // cells.
    f.cells.pop_back();
    EXPECT_EQ(encoder.encode(f), "");
    f.columns = 0;
    EXPECT_EQ(encoder.encode(f), "");
}

}  // namespace
