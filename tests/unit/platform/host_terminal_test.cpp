// The terminal presenter's pure parts: the size check, the braille form of graphic
// cells, the frame built from the driver's text plane, the colour depth and OSC 52.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/host_terminal.h"

namespace term = platform::terminal;
namespace dp = platform::display;

namespace {

TEST(TerminalSize, SmallestIs80x25AndTheMessageSaysWhy) {
    struct Case {
        int columns, rows;
        bool ok;
        const char* message;
    };
    const Case cases[] = {
        {80, 25, true, ""},
        {300, 100, true, ""},
        {79, 25, false, "the terminal is 79 x 25; it needs at least 80 x 25"},
        {80, 24, false, "the terminal is 80 x 24; it needs at least 80 x 25"},
        {0, 0, false, "cannot tell the terminal's size; it needs at least 80 x 25"},
    };
    for (const Case& c : cases) {
        std::string message;
        EXPECT_EQ(term::checkGridSize(c.columns, c.rows, message), c.ok) << c.columns << "x" << c.rows;
        EXPECT_EQ(message, c.message);
    }
    int w = 0, h = 0;
    term::gridForTerminal(300, 100, w, h);
    EXPECT_EQ(w, 132);  // the widest row a view draws
    EXPECT_EQ(h, 100);
    term::gridForTerminal(100, 300, w, h);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 255);  // the driver counts rows in a byte
}

// An 8 x h cell of background 1 with the given pixels set to colour 14.
struct CellPixels {
    std::vector<std::vector<uint8_t>> rows;
    std::vector<const uint8_t*> pointers;
    explicit CellPixels(int height) : rows(size_t(height), std::vector<uint8_t>(8, 1)) {
        for (auto& r : rows) pointers.push_back(r.data());
    }
    void set(int x, int y, uint8_t colour = 14) { rows[size_t(y)][size_t(x)] = colour; }
    uint8_t dots(int height) const { return term::brailleDots(pointers.data(), height, 0, 1); }
};

TEST(TerminalBraille, EachQuarterBlockGivesItsDot) {
    // Braille dots: 1 2 3 7 down the left column, 4 5 6 8 down the right one.
    struct Case {
        int x, y;
        uint8_t dots;
    };
    const Case cases[] = {
        {0, 0, 0x01},  {3, 3, 0x01}, {0, 4, 0x02}, {2, 7, 0x02},  {1, 8, 0x04},
        {0, 15, 0x40}, {4, 0, 0x08}, {7, 5, 0x10}, {5, 11, 0x20}, {7, 15, 0x80},
    };
    for (const Case& c : cases) {
        CellPixels cell(16);
        cell.set(c.x, c.y);
        EXPECT_EQ(cell.dots(16), c.dots) << c.x << "," << c.y;
    }
    CellPixels empty(16);
    EXPECT_EQ(empty.dots(16), 0);
    // Any colour but the background counts, black on blue too.
    CellPixels dark(16);
    dark.set(6, 13, 0);
    EXPECT_EQ(dark.dots(16), 0x80);
}

TEST(TerminalBraille, FourteenRowCellsSplitIntoQuartersOfItsRows) {
    // Rows 0-2, 3-6, 7-9, 10-13.
    const std::pair<int, uint8_t> cases[] = {{2, 0x01}, {3, 0x02},  {6, 0x02}, {7, 0x04},
                                             {9, 0x04}, {10, 0x40}, {13, 0x40}};
    for (auto [y, dots] : cases) {
        CellPixels cell(14);
        cell.set(0, y);
        EXPECT_EQ(cell.dots(14), dots) << "row " << y;
    }
}

// A 2 x 2 grid: a text cell, a graphic cell, a shadowed graphic cell, a NUL.
uint16_t planeCells[4] = {0x1F41, 0x8000, 0xC001, 0x0700};
bool smallPlane(dp::TextPlane& plane) {
    plane.columns = 2;
    plane.rows = 2;
    plane.cellHeight = 16;
    plane.cells = planeCells;
    plane.graphicAttr = 0x2E;        // yellow on green
    plane.graphicShadowAttr = 0x08;  // dark gray on black
    plane.cursorColumn = 1;
    plane.cursorRow = 0;
    plane.cursorVisible = true;
    plane.cursorLarge = true;
    return true;
}

struct PlaneFixture : testing::Test {
    void SetUp() override {
        dp::resetDisplay();
        dp::setCellScreen(2, 2);
        ASSERT_TRUE(dp::setMode(dp::Mode::Vga640x480));
        dp::setTextPlane(smallPlane);
    }
    void TearDown() override {
        dp::setTextPlane(nullptr);
        dp::resetDisplay();
    }
};

TEST_F(PlaneFixture, CellScreenGivesEveryModeTheGridsPixelSize) {
    EXPECT_EQ(dp::width(), 16);
    EXPECT_EQ(dp::height(), 32);
    EXPECT_FALSE(dp::hasPixelScreen());
    ASSERT_TRUE(dp::setMode(dp::Mode::Ega640x350));
    EXPECT_EQ(dp::height(), 28);  // 14-row cells
    dp::setCellScreen(0, 0);
    ASSERT_TRUE(dp::setMode(dp::Mode::Vga640x480));
    EXPECT_EQ(dp::width(), 640);
    EXPECT_TRUE(dp::hasPixelScreen());
}

TEST_F(PlaneFixture, FrameShowsTextCellsAndGraphicCellsAsBrailleInTheirColours) {
    // The plain graphic cell (1, 0): a pixel in its top-left block and its bottom-right
    // one, in the green cell's foreground; the shadowed one (0, 1) stays empty except one
    // pixel of its own background, which shows no dot.
    for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 16; ++x) dp::row(y)[x] = 2;  // the cell's green background
    dp::row(0)[8 + 1] = 14;
    dp::row(15)[8 + 7] = 3;
    dp::row(16 + 5)[2] = 0;
    term::Frame frame;
    dp::TextPlane plane;
    ASSERT_TRUE(dp::textPlane(plane));
    term::buildFrame(plane, frame);
    ASSERT_EQ(frame.columns, 2);
    ASSERT_EQ(frame.rows, 2);
    EXPECT_EQ(frame.at(0, 0), (term::Cell{'A', 0xF, 0x1, 0}));
    EXPECT_EQ(frame.at(1, 0), (term::Cell{' ', 0xE, 0x2, char16_t(0x2800 + 0x01 + 0x80)}));
    EXPECT_EQ(frame.at(0, 1), (term::Cell{' ', 0x8, 0x0, char16_t(0x2800)}));
    EXPECT_EQ(frame.at(1, 1), (term::Cell{0, 0x7, 0x0, 0}));
    EXPECT_EQ(frame.palette[1], 0x0000AAu);
    EXPECT_TRUE(frame.cursor.visible);
    EXPECT_TRUE(frame.cursor.block);
    EXPECT_EQ(frame.cursor.column, 1);

    // A palette change shows in the frame's colours.
    dp::setPaletteRegister(1, 0x3F);
    term::buildFrame(plane, frame);
    EXPECT_EQ(frame.palette[1], 0xFFFFFFu);
}

TEST_F(PlaneFixture, BrailleCellsReachTheTerminalAsUnicode) {
    for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 16; ++x) dp::row(y)[x] = 2;
    dp::row(3)[8] = 14;
    term::Frame frame;
    dp::TextPlane plane;
    ASSERT_TRUE(dp::textPlane(plane));
    term::buildFrame(plane, frame);
    term::OutputEncoder encoder;
    const std::string bytes = encoder.encode(frame);
    EXPECT_NE(bytes.find("\xE2\xA0\x81"), std::string::npos);  // U+2801
    EXPECT_NE(bytes.find('A'), std::string::npos);
}

TEST(TextPlane, NoneWithoutASourceOrAnEmptyGrid) {
    dp::setTextPlane(nullptr);
    dp::TextPlane plane;
    EXPECT_FALSE(dp::textPlane(plane));
    EXPECT_EQ(plane.cells, nullptr);
    dp::setTextPlane([](dp::TextPlane& p) {
        p.columns = 0;
        p.cells = planeCells;
        return true;
    });
    EXPECT_FALSE(dp::textPlane(plane));
    dp::setTextPlane(nullptr);
}

TEST(TerminalColours, DepthFromTheEnvironment) {
    struct Case {
        const char* colorTerm;
        const char* term;
        term::ColorDepth depth;
    };
    const Case cases[] = {
        {"truecolor", "xterm", term::ColorDepth::TrueColor},
        {"24bit", nullptr, term::ColorDepth::TrueColor},
        {nullptr, "tmux-256color", term::ColorDepth::Colors256},
        {"yes", "xterm-256color", term::ColorDepth::Colors256},
        {nullptr, "linux", term::ColorDepth::Ansi16},
        {nullptr, nullptr, term::ColorDepth::Ansi16},
    };
    for (const Case& c : cases)
        EXPECT_EQ(term::colorDepthFor(c.colorTerm, c.term), c.depth)
            << (c.colorTerm ? c.colorTerm : "-") << " " << (c.term ? c.term : "-");
}

TEST(TerminalClipboard, Osc52CarriesTheTextInBase64) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"\xE2\x82\xAC", "4oKs"},
    };
    for (const auto& [text, base64] : cases) EXPECT_EQ(term::clipboardSequence(text), "\x1b]52;c;" + base64 + "\a");
}

}  // namespace
