/*
 * Paints the cell grid into display memory. updateScreen compares screenBuffer with shownCells row
 * by row, paints only the cells that differ through paintCell, copies them into shownCells and
 * marks the changed pixel rows dirty. The text cursor is drawn by inverting pixels, so each paint
 * erases it first, and the timer hook's blink draws it again later. While cells under the mouse
 * pointer are painted, the pointer is hidden or, when the driver draws it, held busy. openScreen
 * must succeed before painting: it starts the graphics library once, sets the mode each time and
 * sizes both cell stores to the grid.
 */
#include "driver/screen.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "driver/globals.h"
#include "driver/mouse.h"
#include "driver/state.h"
#include "platform/display.h"
#include "platform/dos.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/script.h"
#include "platform/timer.h"

namespace ks {

namespace gfx = platform::graphics;
namespace display = platform::display;

namespace {

// ---- start-up state, the cell stores and the cursor (kept in driverState) ----

bool& graphicsStarted = driverState.graphicsStarted;
int& driverNumber = driverState.driverNumber;
int& modeNumber = driverState.modeNumber;
uint16_t (&vesaModeTable)[3] = driverState.vesaModeTable;
bool& vesaWanted = driverState.vesaWanted;

std::vector<Cell>& bufferCells = driverState.bufferCells;
std::vector<Cell>& shownStore = driverState.shownStore;
const uint8_t*& font = driverState.font;
uint64_t& paintCount = driverState.paintCount;

driver_detail::CursorState& cursor = driverState.cursor;
platform::timer::TimerHook& blinkHook = driverState.blinkHook;
unsigned& blinkTicks = driverState.blinkTicks;

// ---- painting ----

// For each glyph byte, eight bytes that are 0xFF where the bit (bit 7 leftmost) is 1.
struct ExpandTable {
    // Entry g holds the eight pixel bytes of glyph byte g in memory order, left to right; for
    // example, 0x81 gives FF 00 00 00 00 00 00 FF.
    uint64_t mask[256];
    ExpandTable() {
        for (int g = 0; g < 256; ++g) {
            uint8_t bytes[8];
            for (int i = 0; i < 8; ++i) bytes[i] = (g & (0x80 >> i)) ? 0xFF : 0x00;
            std::memcpy(&mask[g], bytes, 8);
        }
    }
};
const ExpandTable expand;

// Multiplying a colour by this repeats it in all eight bytes, so 0x0E becomes 0x0E0E0E0E0E0E0E0E:
// one cell row of that colour in a single 8-byte write.
constexpr uint64_t everyByte = 0x0101010101010101ull;

// The display memory rows of one text row, fetched once for all its cells.
struct TextRow {
    uint8_t* pixels[16];
    int height;  // a local copy: writes through byte pointers could otherwise alias it
    explicit TextRow(int row) : height(fontHeight) {
        // Text row r covers pixel rows r*height to r*height+height-1; row 2 on the 14-row EGA font
        // is pixel rows 28 to 41.
        for (int k = 0; k < height; ++k) pixels[k] = display::row(row * height + k);
    }
};

// Writes 8 x fontHeight pixels from a bit pattern (one byte per pixel row, `stride`
// bytes apart) in two colours.
inline void paintBits(const TextRow& r, int col, const uint8_t* bits, size_t stride, uint8_t fg, uint8_t bg) {
    const uint64_t fore = everyByte * fg;
    const uint64_t back = everyByte * bg;
    for (int k = 0; k < r.height; ++k) {
        const uint64_t m = expand.mask[bits[k * stride]];
        // Set bits take the foreground and clear bits the background; glyph byte 0xF0 with fg 0x0F
        // and bg 0x01 gives 0F 0F 0F 0F 01 01 01 01.
        const uint64_t px = (m & fore) | (~m & back);
        // One byte per pixel, so cell column col starts at byte col*8 of each pixel row.
        std::memcpy(r.pixels[k] + static_cast<size_t>(col) * 8, &px, 8);
    }
}

// A space needs no font lookup and is painted as solid background.
inline void paintBlank(const TextRow& r, int col, uint8_t bg) {
    const uint64_t px = everyByte * bg;
    for (int k = 0; k < r.height; ++k) std::memcpy(r.pixels[k] + static_cast<size_t>(col) * 8, &px, 8);
}

// Graphic cells outside the bitmap, or with no bitmap set, fail this test, and paintCell then
// paints them as an ordinary character from the cell's low bits.
bool validGraphic(Cell c) {
    return (c & CellFlag::Graphic) != 0 && (c & CellFlag::GraphicIndex) < bitmapCellCount && bitmapMemory != nullptr &&
           bitmapWidth != 0 && (c & CellFlag::GraphicIndex) < static_cast<unsigned>(bitmapWidth) * bitmapHeight;
}

// Paints one cell into display memory (the caller marks the rows changed).
void paintCell(const TextRow& r, int col, Cell c) {
    // Counts every painted cell, blanks and graphic cells included.
    ++paintCount;
    if (validGraphic(c)) {
        const unsigned index = c & CellFlag::GraphicIndex;
        // Low nibble is the foreground colour, high nibble the background.
        const uint8_t attr = (c & CellFlag::GraphicShadow) ? shadowAttr : bitmapCellAttr;
        // The bitmap is bitmapWidth bytes per pixel row, fontHeight pixel rows per row of cells.
        // With width 10 and fontHeight 16, index 23 starts at byte 2*16*10+3 = 323 and steps 10
        // bytes per pixel row.
        const uint8_t* bits =
            bitmapMemory + static_cast<size_t>(index / bitmapWidth) * fontHeight * bitmapWidth + index % bitmapWidth;
        paintBits(r, col, bits, bitmapWidth, attr & 0x0F, attr >> 4);
        return;
    }
    const uint8_t ch = cellChar(c);
    const uint8_t attr = cellAttr(c);
    if (ch == ' ')
        paintBlank(r, col, attr >> 4);
    else
        paintBits(r, col, font + static_cast<size_t>(ch) * fontHeight, 1, attr & 0x0F, attr >> 4);
}

void markRows(int firstRow, int endRow) {
    // Converts text rows to pixel rows; an empty range marks nothing.
    if (firstRow < endRow) display::markDirty(firstRow * fontHeight, endRow * fontHeight);
}

// Whether a cell lies in the 3 x n cells that start at the mouse pointer's cell.
bool nearPointer(int col, int row, int rows) {
    // mouseWhere is compared in cells, not pixels.
    return col >= mouseWhere.x && col < mouseWhere.x + 3 && row >= mouseWhere.y && row < mouseWhere.y + rows;
}

// Draws or erases the text cursor: inverts the colours of the bottom `height` pixel
// rows of its cell (colour n becomes 15 - n).
void toggleCursor() {
    // Off the grid or with zero height there is nothing to invert; drawn is cleared so a later
    // eraseCursor does nothing.
    if (cursor.x >= screenWidth || cursor.y >= screenHeight || cursor.height == 0) {
        cursor.drawn = false;
        return;
    }
    // The pointer is hidden only when it lies within three cells right or below of the cursor
    // cell, so its image is not inverted along with the cell.
    const bool hide = buttonCount != 0 && eventsInstalled() && nearPointer(cursor.x, cursor.y, 3);
    if (hide) hideMouse();
    // The height is capped at the cell height; Insert inverts the bottom four pixel rows.
    const int height = std::min<int>(cursor.height, fontHeight);
    const int bottom = (cursor.y + 1) * fontHeight;
    for (int y = bottom - height; y < bottom; ++y) {
        uint8_t* p = display::row(y) + static_cast<size_t>(cursor.x) * 8;
        uint64_t px;
        std::memcpy(&px, p, 8);
        // XOR with 0x0F turns colour n into 15-n in every byte, and a second XOR restores it, so
        // the same call both draws and erases.
        px ^= everyByte * 0x0F;
        std::memcpy(p, &px, 8);
    }
    display::markDirty(bottom - height, bottom);
    // Flipped, not set, because the call that draws is also the call that erases.
    cursor.drawn = !cursor.drawn;
    if (hide) showMouse();
}

void eraseCursor() {
    if (cursor.drawn) toggleCursor();
}

// Whether any of the cells the mouse pointer may cover (3 wide, `rows` high) differs
// between the screen buffer and the display.
bool pointerCellsChanged() {
    // Looks at two rows and three columns from the pointer's cell, skipping those off the grid.
    for (int r = mouseWhere.y; r < mouseWhere.y + 2; ++r) {
        if (r < 0 || r >= screenHeight) continue;
        for (int c = mouseWhere.x; c < mouseWhere.x + 3 && c < screenWidth; ++c) {
            if (c < 0) continue;
            const size_t i = static_cast<size_t>(r) * screenWidth + c;
            if (screenBuffer[i] != shownCells[i]) return true;
        }
    }
    return false;
}

// ---- start-up ----

// Whether a VESA mode list (16-bit numbers ending with 0xFFFF) holds a mode.
bool modeListed(const uint8_t* list, uint16_t mode) {
    // Reads at most 512 entries, so a list without the 0xFFFF end still stops.
    for (size_t i = 0; i < 512; ++i) {
        // Mode numbers are stored low byte first.
        const uint16_t m = static_cast<uint16_t>(list[2 * i] | (list[2 * i + 1] << 8));
        if (m == 0xFFFF) return false;
        if (m == mode) return true;
    }
    return false;
}

// The VESA driver's detection, asked by the graphics library: -11 without a VESA
// BIOS, otherwise the highest enabled mode the adapter lists (at least mode 0).
int detectVesa() {
    // Without the command-line parameter the VESA driver reports no adapter, so a user driver left
    // installed by an earlier start is not chosen.
    if (!vesaWanted) return gfx::GraphError::Error;
    uint8_t block[256] = {};
    if (display::vesaControllerInfo(block) != 0x004F || std::memcmp(block, "VESA", 4) != 0)
        return gfx::GraphError::Error;
    // Bytes 14 to 17 of the controller information block hold the real-mode far pointer to the
    // mode list; realModePointer turns it into an address.
    const uint32_t far = static_cast<uint32_t>(block[14]) | (static_cast<uint32_t>(block[15]) << 8) |
                         (static_cast<uint32_t>(block[16]) << 16) | (static_cast<uint32_t>(block[17]) << 24);
    const auto* list = static_cast<const uint8_t*>(display::realModePointer(far));
    // The loop keeps the highest listed entry; with the table {0x0102, 0x0104, 0} and an adapter
    // listing 0x0104, the answer is 1. It stays 0 when nothing matches.
    int answer = 0;
    if (list != nullptr)
        for (int i = 1; i <= 2; ++i)
            if (vesaModeTable[i] != 0 && modeListed(list, vesaModeTable[i])) answer = i;
    return answer;
}

bool initGraphics(std::string& error) {
    const std::string p = platform::dos::paramStr(1);
    int level = -1;  // the VESA level asked for on the command line; -1: none
    // "/1" gives level 0, "-3" gives level 2; any other parameter leaves -1.
    if (p.size() == 2 && (p[0] == '/' || p[0] == '-') && p[1] >= '1' && p[1] <= '3') level = p[1] - '1';

    vesaWanted = level >= 0;
    vesaModeTable[0] = 0x0102;
    vesaModeTable[1] = 0x0104;
    vesaModeTable[2] = 0x0000;
    // Level 0 leaves only entry 0 enabled, so detection answers 0. Level 1 clears entry 2, and
    // level 2 keeps the table; with entry 2 at 0 both then behave alike.
    if (level == 0 || level == 1)
        for (int i = level + 1; i <= 2; ++i) vesaModeTable[i] = 0;

    // The EGA/VGA driver is registered on every start; the VESA driver is added only when a level
    // was asked for.
    int result = gfx::RegisterDriver(gfx::egaVgaDriver);
    if (result < 0) {
        error = std::string("EGA/VGA : ") + gfx::GraphErrorMsg(result);
        return false;
    }
    if (level >= 0) {
        result = gfx::InstallUserDriver(gfx::vesa16Driver.name, detectVesa);
        if (result >= 0) result = gfx::RegisterDriver(gfx::vesa16Driver);
        if (result < 0) {
            error = std::string("VESA : ") + gfx::GraphErrorMsg(result);
            return false;
        }
    }
    int driver = gfx::GraphDriver::Detect;
    int mode = 0;
    // Detect lets the library pick driver and mode; both come back through driver and mode.
    gfx::InitGraph(driver, mode, "");
    result = gfx::GraphResult();
    if (result != gfx::GraphError::Ok) {
        error = std::string("Graphics error: ") + gfx::GraphErrorMsg(result);
        return false;
    }
    driverNumber = driver;
    modeNumber = mode;
    // Any driver other than VGA and EGA counts as a VESA screen.
    vesaScreen = driver != gfx::GraphDriver::Vga && driver != gfx::GraphDriver::Ega;
    return true;
}

// The grid of the mode just set: 8-pixel-wide cells of the driver's font height over
// the whole screen (80 x 30 on VGA, 80 x 25 on EGA, 100 x 37 and 128 x 48 on the VESA
// screens; a terminal's size when the screen is shown in a terminal).
void setGeometry() {
    fontHeight = driverNumber == gfx::GraphDriver::Ega ? 14 : 16;
    // Clamped to 255 because cell coordinates are stored in bytes.
    screenWidth = static_cast<uint8_t>(std::clamp(display::width() / 8, 0, 255));
    screenHeight = static_cast<uint8_t>(std::clamp(display::height() / fontHeight, 0, 255));
    font = platform::fonts::fontForHeight(fontHeight);
    screenRect = Rect(0, 0, screenWidth, screenHeight);
}

// The grid as shown, for the text dumps and the terminal presenter.
bool publishPlane(display::TextPlane& plane) {
    // Nothing is published before the cell stores exist or outside graphics mode.
    if (shownCells == nullptr || !display::isGraphicsMode()) return false;
    plane.columns = screenWidth;
    plane.rows = screenHeight;
    plane.cellHeight = fontHeight;
    plane.cells = shownCells;
    plane.graphicAttr = bitmapCellAttr;
    plane.graphicShadowAttr = shadowAttr;
    plane.cursorColumn = cursor.x;
    plane.cursorRow = cursor.y;
    plane.cursorVisible = cursor.height != CursorHeight::Hidden && cursor.x < screenWidth && cursor.y < screenHeight;
    plane.cursorLarge = cursor.height > CursorHeight::Normal;
    return true;
}

void blinkTick(platform::timer::TimerHook& self) {
    // A blink is due every third tick; passOn is called on each tick.
    if (++blinkTicks % 3 == 0) cursor.blinkDue = true;
    platform::timer::passOn(self);
}

void paintGraphicRow(int row, int x1, int x2) {
    // Only graphic cells are repainted and shownCells is left as it is, since their values have
    // not changed.
    const Cell* cells = screenBuffer + static_cast<size_t>(row) * screenWidth;
    const TextRow pixels(row);
    bool any = false;
    for (int c = x1; c < x2; ++c)
        if (cells[c] & CellFlag::Graphic) {
            paintCell(pixels, c, cells[c]);
            any = true;
        }
    if (any) markRows(row, row + 1);
}

}  // namespace

bool openScreen(std::string& error) {
    const bool first = !graphicsStarted;
    if (first) {
        if (!initGraphics(error)) return false;
        graphicsStarted = true;
    }
    // Setting the mode again each time clears the display, so shownCells must be reset below.
    gfx::SetGraphMode(modeNumber);
    setGeometry();
    const size_t count = static_cast<size_t>(screenWidth) * screenHeight;
    // A new grid size, or the first call, reallocates both stores; the raw pointers are taken
    // afresh because assign may move the data.
    if (bufferCells.size() != count) {
        bufferCells.assign(count, 0x0700);
        shownStore.assign(count, 0x0700);
        screenBuffer = bufferCells.data();
        shownCells = shownStore.data();
    } else if (!first) {
        // Same size on a later call: shownStore goes back to blanks in 0x07, so the next update
        // repaints every cell that is not such a blank.
        fillWords(std::span<uint16_t>(shownStore), count, 0x0700);
    }
    maxPixelX = static_cast<int16_t>(gfx::GetMaxX());
    maxPixelY = static_cast<int16_t>(gfx::GetMaxY());
    cursor.drawn = false;  // the mode set cleared it with everything else
    platform::script::setGrid(screenWidth, screenHeight, fontHeight);
    // The display then calls publishPlane whenever it needs the shown grid.
    display::setTextPlane(publishPlane);
    return true;
}

void closeScreen() {
    if (!graphicsStarted) return;
    cursor.drawn = false;
    gfx::RestoreCrtMode();
}

bool screenOpen() { return graphicsStarted; }

void lockScreenUpdate() { ++screenLock; }

void unlockScreenUpdate() {
    // An unlock without a lock is ignored, so the counter never wraps.
    if (screenLock == 0) return;
    if (--screenLock == 0) updateScreen();
}

void updateScreen() {
    if (screenBuffer == nullptr || !display::isGraphicsMode()) return;
    // Painting overwrites the cursor's inverted pixels, so the cursor is erased first. Its height
    // stays Hidden until the end so blinkCursor and publishPlane see no cursor meanwhile.
    eraseCursor();
    const uint8_t savedHeight = cursor.height;
    cursor.height = CursorHeight::Hidden;

    // The pointer is hidden only when a cell under it is about to change.
    const bool hide = buttonCount != 0 && eventsInstalled() && pointerCellsChanged();
    if (hide) hideMouse();
    const bool soft = softwarePointer();
    if (soft) takePointer();

    const int width = screenWidth;
    int firstRow = -1, endRow = -1;
    for (int r = 0; r < screenHeight; ++r) {
        const Cell* want = screenBuffer + static_cast<size_t>(r) * width;
        Cell* shown = shownCells + static_cast<size_t>(r) * width;
        // Unchanged rows are skipped with one comparison of the whole row.
        if (std::memcmp(want, shown, width * sizeof(Cell)) == 0) continue;
        const TextRow pixels(r);
        for (int c = 0; c < width; ++c) {
            if (want[c] != shown[c]) {
                paintCell(pixels, c, want[c]);
                shown[c] = want[c];
            }
        }
        if (firstRow < 0) firstRow = r;
        endRow = r + 1;
    }
    // One dirty range covers everything from the first to the last changed row, unchanged rows
    // between included.
    if (firstRow >= 0) markRows(firstRow, endRow);

    if (soft) releasePointer();
    if (hide) showMouse();
    cursor.height = savedHeight;
}

void placeCursor(int x, int y, uint8_t height) {
    // The old cursor is erased at its old place; the new one appears only at the next blink.
    eraseCursor();
    cursor.x = static_cast<uint8_t>(std::clamp(x, 0, 255));
    cursor.y = static_cast<uint8_t>(std::clamp(y, 0, 255));
    cursor.height = height;
}

void blinkCursor() {
    // Nothing toggles while the height is 0; the due flag then stays set.
    if (cursor.height != 0 && cursor.blinkDue) {
        cursor.blinkDue = false;
        toggleCursor();
    }
}

Point cursorPos() { return Point(cursor.x, cursor.y); }
uint8_t cursorHeight() { return cursor.height; }
bool cursorDrawn() { return cursor.drawn; }
bool blinkDue() { return cursor.blinkDue; }

void installCursorBlinkHook() {
    blinkHook.handler = blinkTick;
    platform::timer::installHook(blinkHook);
}

void removeCursorBlinkHook() { platform::timer::removeHook(blinkHook); }

void swapBottomRow(std::span<Cell> cells) {
    if (screenBuffer == nullptr || screenHeight == 0) return;
    // With fewer caller cells than screenWidth, only that many are exchanged.
    const size_t n = std::min<size_t>(cells.size(), screenWidth);
    std::swap_ranges(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(n),
                     screenBuffer + static_cast<size_t>(screenHeight - 1) * screenWidth);
}

void refreshBitmapArea(Rect area) {
    if (screenBuffer == nullptr || !display::isGraphicsMode()) return;
    area.intersect(screenRect);
    if (area.empty()) return;

    // The cursor inverts pixels; painting under it would leave it half drawn.
    const bool cursorOnGraphic = cursor.drawn && area.contains(Point(cursor.x, cursor.y)) &&
                                 (screenBuffer[cursor.y * screenWidth + cursor.x] & CellFlag::Graphic);
    // Erased here and drawn again at the end, so the repaint does not leave it half inverted.
    if (cursorOnGraphic) toggleCursor();

    // The pointer covers three rows of the 14-pixel EGA font and two of the 16-pixel one.
    const int pointerRows = fontHeight < 16 ? 3 : 2;
    bool pointerOnGraphic = false;
    // The column test allows one extra cell on each side of the area; the rows are checked cell by
    // cell below.
    if (buttonCount != 0 && eventsInstalled() && mouseWhere.x >= area.a.x - 1 && mouseWhere.x <= area.b.x + 1) {
        for (int r = mouseWhere.y; r < mouseWhere.y + pointerRows && r < screenHeight; ++r)
            for (int c = mouseWhere.x; c < mouseWhere.x + 3 && c < screenWidth; ++c)
                if (r >= 0 && c >= 0 && (screenBuffer[r * screenWidth + c] & CellFlag::Graphic))
                    pointerOnGraphic = true;
    }

    const bool soft = softwarePointer();
    auto paintRows = [&](int from, int to) {
        if (soft) takePointer();
        for (int r = from; r < to; ++r) paintGraphicRow(r, area.a.x, area.b.x);
        if (soft) releasePointer();
    };
    // When the pointer touches graphic cells, the rows it covers are painted last with the pointer
    // hidden. For an area of rows 5 to 10 and a pointer at row 7 with two rows, rows 5-6 and 9-10
    // are painted first, then rows 7-8.
    if (!pointerOnGraphic) {
        paintRows(area.a.y, area.b.y);
    } else {
        const int top = std::max<int>(area.a.y, mouseWhere.y);
        const int bottom = std::min<int>(area.b.y, mouseWhere.y + pointerRows);
        if (top >= bottom) {
            paintRows(area.a.y, area.b.y);
        } else {
            paintRows(area.a.y, top);
            paintRows(bottom, area.b.y);
            hideMouse();
            paintRows(top, bottom);
            showMouse();
        }
    }
    if (cursorOnGraphic) toggleCursor();
}

int graphDriver() { return driverNumber; }
int graphMode() { return modeNumber; }
uint64_t paintedCells() { return paintCount; }

// Pointers are cleared together with the vectors so nothing refers to freed cells.
void resetScreenForTests() {
    graphicsStarted = false;
    bufferCells.clear();
    shownStore.clear();
    screenBuffer = shownCells = nullptr;
    cursor = driver_detail::CursorState{};
    screenLock = 0;
}

}  // namespace ks
