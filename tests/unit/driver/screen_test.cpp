#include "driver/screen.h"

#include <gtest/gtest.h>

#include "driver_fixture.h"
#include "platform/fonts.h"
#include "platform/graphics.h"

namespace ks {
namespace {

using platform::display::Adapter;

using ScreenTest = DriverTest;

// The pixels a glyph should give in two colours.
std::vector<uint8_t> glyphPixels(uint8_t ch, uint8_t fg, uint8_t bg) {
    const uint8_t* glyph = platform::fonts::fontForHeight(fontHeight) + ch * fontHeight;
    std::vector<uint8_t> out;
    for (int k = 0; k < fontHeight; ++k)
        for (int i = 0; i < 8; ++i) out.push_back((glyph[k] & (0x80 >> i)) ? fg : bg);
    return out;
}

TEST_F(ScreenTest, GridFollowsAdapterAndParameter) {
    struct Case {
        Adapter adapter;
        std::vector<std::string> params;
        int columns, rows, font, maxX, maxY;
    } cases[] = {
        {Adapter::Vga, {}, 80, 30, 16, 639, 479},
        {Adapter::Vga, {"/1"}, 100, 37, 16, 799, 599},  // the card lists 0x104 too
        {Adapter::Vga, {"-1"}, 100, 37, 16, 799, 599},
        {Adapter::Vga, {"/2"}, 128, 48, 16, 1023, 767},
        {Adapter::Vga, {"-3"}, 128, 48, 16, 1023, 767},
        {Adapter::Vga, {"/4"}, 80, 30, 16, 639, 479},
        {Adapter::Vga, {"/2x"}, 80, 30, 16, 639, 479},
        {Adapter::Vga, {"FILE.TXT", "/2"}, 80, 30, 16, 639, 479},  // only the first parameter counts
        {Adapter::Ega, {}, 80, 25, 14, 639, 349},
        {Adapter::Ega, {"/2"}, 80, 25, 14, 639, 349},  // no VESA BIOS
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(openGrid(c.adapter, c.params));
        EXPECT_EQ(screenWidth, c.columns);
        EXPECT_EQ(screenHeight, c.rows);
        EXPECT_EQ(fontHeight, c.font);
        EXPECT_EQ(maxPixelX, c.maxX);
        EXPECT_EQ(maxPixelY, c.maxY);
        EXPECT_EQ(screenRect, Rect(0, 0, c.columns, c.rows));
        EXPECT_EQ(vesaScreen, c.columns > 80);
        for (int i = 0; i < c.columns * c.rows; ++i) ASSERT_EQ(screenBuffer[i], 0x0700);
    }
}

TEST_F(ScreenTest, ACellScreenGivesItsGridAndTheDriverPublishesWhatItShows) {
    // The screen shown in a terminal of 100 x 40: every open takes that grid, the VESA
    // screens' too; a new size is taken at the next open.
    platform::display::setCellScreen(100, 40);
    for (const std::vector<std::string>& params : {std::vector<std::string>{}, {"/2"}}) {
        ASSERT_TRUE(openGrid(Adapter::Vga, params));
        EXPECT_EQ(screenWidth, 100);
        EXPECT_EQ(screenHeight, 40);
        EXPECT_EQ(maxPixelX, 799);
        EXPECT_EQ(maxPixelY, 639);
    }
    platform::display::setCellScreen(132, 43);
    std::string error;
    ASSERT_TRUE(openScreen(error));
    EXPECT_EQ(screenRect, Rect(0, 0, 132, 43));

    // The plane is the grid as painted: a cell shows there only after the update.
    screenBuffer[3] = 0x1E41;
    platform::display::TextPlane plane;
    ASSERT_TRUE(platform::display::textPlane(plane));
    EXPECT_EQ(plane.columns, 132);
    EXPECT_EQ(plane.rows, 43);
    EXPECT_EQ(plane.cellHeight, 16);
    EXPECT_EQ(plane.cells[3], 0x0700);
    updateScreen();
    ASSERT_TRUE(platform::display::textPlane(plane));
    EXPECT_EQ(plane.cells[3], 0x1E41);
    placeCursor(7, 2, CursorHeight::Insert);
    ASSERT_TRUE(platform::display::textPlane(plane));
    EXPECT_TRUE(plane.cursorVisible);
    EXPECT_TRUE(plane.cursorLarge);
    EXPECT_EQ(plane.cursorColumn, 7);
    EXPECT_EQ(plane.cursorRow, 2);
    placeCursor(7, 2, CursorHeight::Hidden);
    ASSERT_TRUE(platform::display::textPlane(plane));
    EXPECT_FALSE(plane.cursorVisible);

    platform::display::setCellScreen(0, 0);
    ASSERT_TRUE(openGrid(Adapter::Vga, {}));
    EXPECT_EQ(screenWidth, 80);
    EXPECT_EQ(screenHeight, 30);
}

TEST_F(ScreenTest, NoAdapterFailsWithTheLibrarysMessage) {
    platform::display::setAdapter(Adapter::None);
    platform::dos::setParameters("/test/ksdemo", {});
    resetScreenForTests();
    std::string error;
    EXPECT_FALSE(openScreen(error));
    EXPECT_EQ(error, std::string("Graphics error: ") +
                         platform::graphics::GraphErrorMsg(platform::graphics::GraphError::NotDetected));
}

TEST_F(ScreenTest, PaintsGlyphsBlanksAndEveryPixelOfTheCell) {
    setCell(3, 2, makeCell('A', 0x1E));
    setCell(4, 2, makeCell(' ', 0x4E));
    setCell(5, 2, makeCell(0xDB, 0x2C));  // a full block: every pixel foreground
    updateScreen();
    EXPECT_EQ(cellPixels(3, 2), glyphPixels('A', 0x0E, 0x01));
    EXPECT_EQ(cellPixels(4, 2), std::vector<uint8_t>(8 * 16, 0x04));
    EXPECT_EQ(cellPixels(5, 2), glyphPixels(0xDB, 0x0C, 0x02));
    EXPECT_EQ(cellPixels(6, 2), std::vector<uint8_t>(8 * 16, 0x00));  // untouched
    EXPECT_EQ(shownCells[2 * 80 + 3], makeCell('A', 0x1E));
}

TEST_F(ScreenTest, OnlyChangedCellsArePainted) {
    updateScreen();
    uint64_t before = paintedCells();
    updateScreen();
    EXPECT_EQ(paintedCells(), before);  // nothing changed

    setCell(10, 10, makeCell('x', 0x1F));
    setCell(10, 10, makeCell('y', 0x2F));  // written twice before the update
    setCell(11, 10, 0x0700);               // written with what the display shows
    updateScreen();
    EXPECT_EQ(paintedCells() - before, 1u);
    EXPECT_EQ(cellPixels(10, 10), glyphPixels('y', 0x0F, 0x02));
}

TEST_F(ScreenTest, NestedLocksReachTheDisplayOnceAtTheOutermostUnlock) {
    const uint64_t before = paintedCells();
    lockScreenUpdate();
    lockScreenUpdate();
    setCell(0, 0, makeCell('a', 0x70));
    unlockScreenUpdate();
    EXPECT_EQ(paintedCells(), before);
    setCell(1, 0, makeCell('b', 0x70));
    unlockScreenUpdate();
    EXPECT_EQ(paintedCells() - before, 2u);
    EXPECT_EQ(screenLock, 0);
    unlockScreenUpdate();  // already 0: stays 0
    EXPECT_EQ(screenLock, 0);
}

TEST_F(ScreenTest, ReopeningRepaintsEverythingButDefaultBlanks) {
    for (int i = 0; i < 80 * 30; ++i) screenBuffer[i] = (i % 3 == 0) ? makeCell('#', 0x1F) : Cell(0x0700);
    screenBuffer[4] = makeCell(' ', 0x70);  // a blank in another colour
    screenBuffer[5] = makeCell('x', 0x07);  // not a blank
    updateScreen();
    const int expected = 80 * 30 / 3 + 2;

    closeScreen();
    EXPECT_FALSE(platform::display::isGraphicsMode());
    std::string error;
    ASSERT_TRUE(openScreen(error));
    const uint64_t before = paintedCells();
    updateScreen();
    EXPECT_EQ(paintedCells() - before, static_cast<uint64_t>(expected));
    EXPECT_EQ(cellPixels(0, 0), glyphPixels('#', 0x0F, 0x01));
    EXPECT_EQ(cellPixels(4, 0), std::vector<uint8_t>(8 * 16, 0x07));
}

TEST_F(ScreenTest, CursorInvertsTheBottomRowsAndBlinks) {
    installCursorBlinkHook();
    setCell(7, 4, makeCell(' ', 0x16));  // background 1 everywhere
    updateScreen();
    placeCursor(7, 4, CursorHeight::Normal);
    blinkCursor();
    EXPECT_FALSE(cursorDrawn());  // not drawn before a blink is due

    ticks(2);
    EXPECT_FALSE(blinkDue());
    ticks(1);  // every third tick
    EXPECT_TRUE(blinkDue());
    blinkCursor();
    EXPECT_TRUE(cursorDrawn());
    EXPECT_FALSE(blinkDue());
    for (int k = 0; k < 16; ++k)
        for (int i = 0; i < 8; ++i) ASSERT_EQ(pixel(7 * 8 + i, 4 * 16 + k), k >= 14 ? 14 : 1) << k << "," << i;

    ticks(3);
    blinkCursor();  // the second blink erases it
    EXPECT_FALSE(cursorDrawn());
    EXPECT_EQ(cellPixels(7, 4), std::vector<uint8_t>(8 * 16, 1));

    placeCursor(7, 4, CursorHeight::Insert);
    ticks(3);
    blinkCursor();
    EXPECT_EQ(pixel(7 * 8, 4 * 16 + 11), 1);
    EXPECT_EQ(pixel(7 * 8, 4 * 16 + 12), 14);

    // Moving it erases the drawn cursor at once.
    placeCursor(8, 4, CursorHeight::Normal);
    EXPECT_FALSE(cursorDrawn());
    EXPECT_EQ(cellPixels(7, 4), std::vector<uint8_t>(8 * 16, 1));

    // Hidden: no blink draws it.
    placeCursor(8, 4, CursorHeight::Hidden);
    ticks(3);
    blinkCursor();
    EXPECT_FALSE(cursorDrawn());
}

TEST_F(ScreenTest, UpdateErasesTheCursorAndItReturnsAtTheNextBlink) {
    installCursorBlinkHook();
    setCell(2, 2, makeCell(' ', 0x30));
    updateScreen();
    placeCursor(2, 2, CursorHeight::Normal);
    ticks(3);
    blinkCursor();
    ASSERT_TRUE(cursorDrawn());

    setCell(2, 2, makeCell(' ', 0x50));  // the cell under the cursor changes
    updateScreen();
    EXPECT_FALSE(cursorDrawn());
    EXPECT_EQ(cellPixels(2, 2), std::vector<uint8_t>(8 * 16, 5));
    EXPECT_EQ(cursorHeight(), CursorHeight::Normal);
    ticks(3);
    blinkCursor();
    EXPECT_TRUE(cursorDrawn());
    EXPECT_EQ(pixel(16, 2 * 16 + 15), 10);
}

class GraphicCellTest : public DriverTest {
protected:
    // A bitmap 2 cells wide and 1 high: column 0 all set bits, column 1 the pattern
    // 0xF0 on every pixel row.
    uint8_t bits[2 * 16];
    void SetUp() override {
        DriverTest::SetUp();
        for (int k = 0; k < 16; ++k) {
            bits[k * 2] = 0xFF;
            bits[k * 2 + 1] = 0xF0;
        }
        bitmapMemory = bits;
        bitmapWidth = 2;
        bitmapHeight = 1;
        bitmapCellCount = 2;
        bitmapCellAttr = 0x3F;
    }
};

TEST_F(GraphicCellTest, GraphicCellsComeFromTheBitmap) {
    setCell(0, 0, CellFlag::Graphic | 1);
    setCell(1, 0, CellFlag::Graphic | CellFlag::GraphicShadow | 1);  // in a shadow
    setCell(2, 0, CellFlag::Graphic | 2);                            // index beyond the count
    setCell(3, 0, CellFlag::Graphic | 0x0020);                       // ... and a blank
    updateScreen();
    std::vector<uint8_t> pattern, shadowed;
    for (int k = 0; k < 16; ++k)
        for (int i = 0; i < 8; ++i) {
            pattern.push_back(i < 4 ? 15 : 3);
            shadowed.push_back(i < 4 ? 8 : 0);
        }
    EXPECT_EQ(cellPixels(0, 0), pattern);
    EXPECT_EQ(cellPixels(1, 0), shadowed);
    // As text: character 0x02, attribute 0x80 (black on dark grey).
    EXPECT_EQ(cellPixels(2, 0), glyphPixels(0x02, 0x00, 0x08));
    EXPECT_EQ(cellPixels(3, 0), std::vector<uint8_t>(8 * 16, 0x08));
}

TEST_F(GraphicCellTest, RefreshRepaintsOnlyGraphicCells) {
    setCell(0, 1, CellFlag::Graphic | 0);
    setCell(1, 1, makeCell('z', 0x1F));
    setCell(5, 1, CellFlag::Graphic | 1);  // outside the area
    updateScreen();
    platform::display::row(16)[8] = 9;  // spoil the text cell: a repaint would mend it
    for (uint8_t& b : bits) b = 0x0F;   // the bitmap changes; the cells do not
    const uint64_t before = paintedCells();

    refreshBitmapArea(Rect(0, 1, 3, 2));
    EXPECT_EQ(paintedCells() - before, 1u);
    EXPECT_EQ(pixel(0, 16), 3);
    EXPECT_EQ(pixel(4, 16), 15);
    EXPECT_EQ(pixel(8, 16), 9);       // the text cell was left alone
    EXPECT_EQ(pixel(5 * 8, 16), 15);  // the graphic cell outside still shows the old bits
    EXPECT_EQ(shownCells[80 + 0], CellFlag::Graphic | 0);

    refreshBitmapArea(Rect(-5, -5, 200, 200));  // cut to the screen
    EXPECT_EQ(pixel(5 * 8, 16), 3);
}

TEST_F(ScreenTest, SwapBottomRowExchangesCells) {
    for (int c = 0; c < 80; ++c) setCell(c, 29, makeCell(static_cast<uint8_t>('a' + c % 26), 0x17));
    std::vector<Cell> line(80, makeCell('!', 0x4F));
    swapBottomRow(line);
    EXPECT_EQ(screenBuffer[29 * 80 + 3], makeCell('!', 0x4F));
    EXPECT_EQ(line[3], makeCell('d', 0x17));
    swapBottomRow(line);
    EXPECT_EQ(screenBuffer[29 * 80 + 3], makeCell('d', 0x17));
    EXPECT_EQ(line[3], makeCell('!', 0x4F));
}

TEST_F(ScreenTest, RowsOfTheScriptDumpAreWhatTheDisplayShows) {
    setCell(0, 0, makeCell(0x01, 0x1F));
    setCell(1, 0, makeCell('k', 0x2E));
    updateScreen();
    setCell(2, 0, makeCell('q', 0x70));  // not yet shown
    const std::string dump = platform::script::textDump(screenWidth, screenHeight, shownCells);
    EXPECT_EQ(dump.substr(0, dump.find('\n')), "☺k" + std::string(78, ' '));
}

}  // namespace
}  // namespace ks
