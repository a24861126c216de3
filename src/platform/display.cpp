// The display adapter: display memory, palette registers, mode set and the VESA BIOS.
#include "platform/display.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace platform::display {

// setMode copies this into the palette registers each time. DisplayState starts with the same
// values.
const uint8_t standardPalette[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

namespace {

// The card's state: the adapter, the mode, display memory and the palette registers.
struct DisplayState {
    Adapter currentAdapter = Adapter::Vga;
    uint16_t mode = Mode::Text;
    int modeWidth = 0, modeHeight = 0;
    std::vector<uint8_t> memory;
    uint8_t palette[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    // A half-open row range [dirtyFirst, dirtyEnd). It widens to cover every change until
    // clearDirty.
    int dirtyFirst = 0, dirtyEnd = 0;  // empty when equal
    // Only ever increases, including across resetDisplay.
    uint64_t changes = 0;
    // The graphics frame shown before the last switch to text mode.
    std::vector<uint8_t> savedMemory;
    int savedWidth = 0, savedHeight = 0;
    uint8_t savedPalette[16] = {};
    int cellColumns = 0, cellRows = 0;  // the cell screen's grid; 0: modes keep their sizes
    TextPlaneSource planeSource = nullptr;
    // A one-shot flag set by noteCellScreenResized and cleared when takeCellScreenResize reads it.
    bool cellScreenResized = false;
};
// The one card that every function here reads and writes; resetDisplay replaces it whole.
DisplayState card;

// The video BIOS's data: the list of VESA modes it supports, at C000:0100.
constexpr uint16_t BiosSegment = 0xC000;
constexpr uint16_t ModeListOffset = 0x0100;
// The 0xFFFF entry ends the list. realModePointer hands out this array for the far address stored
// in the VESA block.
const uint16_t vesaModeList[] = {Mode::Vesa800x600, Mode::Vesa1024x768, 0xFFFF};

// False for any mode number not listed, which is how modeSupported and setMode reject unknown
// modes. Text mode reports 0 x 0.
bool dimensions(uint16_t m, int& w, int& h) {
    switch (m) {
        case Mode::Text: w = 0, h = 0; return true;
        case Mode::Ega640x350: w = 640, h = 350; return true;
        case Mode::Vga640x480: w = 640, h = 480; return true;
        case Mode::Vesa800x600: w = 800, h = 600; return true;
        case Mode::Vesa1024x768: w = 1024, h = 768; return true;
        default: return false;
    }
}

// A mode's size, or the cell screen's grid in that mode's cells.
bool modeSize(uint16_t m, int& w, int& h) {
    // Text mode is never resized. With a 100 x 30 cell grid, Ega640x350 gives 800 x 420 and
    // Vga640x480 gives 800 x 480.
    if (!dimensions(m, w, h)) return false;
    if (m != Mode::Text && card.cellColumns > 0 && card.cellRows > 0) {
        w = card.cellColumns * 8;
        h = card.cellRows * (m == Mode::Ega640x350 ? 14 : 16);
    }
    return true;
}

}  // namespace

Adapter adapter() { return card.currentAdapter; }
void setAdapter(Adapter a) { card.currentAdapter = a; }

bool configureAdapterFromEnvironment() {
    const char* v = std::getenv("KSDEMO_ADAPTER");
    std::string s = v ? v : "";
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // The value is lower-cased first, so "EGA" selects the EGA card. An unknown value returns
    // false before any assignment.
    if (s == "ega")
        card.currentAdapter = Adapter::Ega;
    else if (s == "none")
        card.currentAdapter = Adapter::None;
    else if (s.empty() || s == "vga")
        card.currentAdapter = Adapter::Vga;
    else
        return false;
    return true;
}

bool modeSupported(uint16_t m) {
    int w, h;
    // Unknown modes are refused before the adapter is asked. Text mode passes even on
    // Adapter::None.
    if (!dimensions(m, w, h)) return false;
    if (m == Mode::Text) return true;
    switch (card.currentAdapter) {
        case Adapter::Vga: return true;
        case Adapter::Ega: return m == Mode::Ega640x350;
        case Adapter::None: return false;
    }
    return false;
}

bool setMode(uint16_t m) {
    int w, h;
    if (!modeSupported(m) || !modeSize(m, w, h)) return false;
    // The frame is saved only when going from graphics to text, so a second switch to text keeps
    // the earlier frame. It is copied before memory is reassigned below.
    if (card.mode != Mode::Text && m == Mode::Text) {
        card.savedMemory = card.memory;
        card.savedWidth = card.modeWidth;
        card.savedHeight = card.modeHeight;
        std::memcpy(card.savedPalette, card.palette, sizeof card.palette);
    }
    card.mode = m;
    card.modeWidth = w;
    card.modeHeight = h;
    // Every pixel becomes colour 0; text mode gets an empty buffer because its size is 0 x 0.
    card.memory.assign(size_t(w) * size_t(h), 0);
    std::memcpy(card.palette, standardPalette, sizeof card.palette);
    markAllDirty();
    return true;
}

uint16_t currentMode() { return card.mode; }
bool isGraphicsMode() { return card.mode != Mode::Text; }
int width() { return card.modeWidth; }
int height() { return card.modeHeight; }

uint8_t* row(int y) {
    // In text mode the height is 0, so every row is nullptr.
    if (y < 0 || y >= card.modeHeight) return nullptr;
    return card.memory.data() + size_t(y) * size_t(card.modeWidth);
}

void markDirty(int firstRow, int endRow) {
    firstRow = std::max(firstRow, 0);
    endRow = std::min(endRow, card.modeHeight);
    // A range that is empty after clipping changes neither the range nor the count.
    if (firstRow >= endRow) return;
    if (card.dirtyFirst == card.dirtyEnd) {
        card.dirtyFirst = firstRow;
        card.dirtyEnd = endRow;
    } else {
        // Ranges are merged into one span. [10,20) then [30,40) gives [10,40), so rows 20-29 are
        // converted too.
        card.dirtyFirst = std::min(card.dirtyFirst, firstRow);
        card.dirtyEnd = std::max(card.dirtyEnd, endRow);
    }
    ++card.changes;
}

void markAllDirty() {
    card.dirtyFirst = 0;
    // Covers at least one row, so isDirty() turns true even in text mode, where the height is 0.
    card.dirtyEnd = std::max(card.modeHeight, 1);  // text mode: still "changed" (a black frame)
    ++card.changes;
}

bool isDirty() { return card.dirtyFirst != card.dirtyEnd; }
int dirtyFirstRow() { return card.dirtyFirst; }
int dirtyEndRow() { return card.dirtyEnd; }
void clearDirty() { card.dirtyFirst = card.dirtyEnd = 0; }
uint64_t changeCount() { return card.changes; }

// The index wraps: 17 reads register 1.
uint8_t paletteRegister(int index) { return card.palette[index & 15]; }

void setPaletteRegister(int index, uint8_t egaColor) {
    // Only the six colour bits are kept.
    card.palette[index & 15] = egaColor & 0x3F;
    markAllDirty();
}

uint32_t egaColorToRgb(uint8_t c) {
    // Each gun: the primary bit counts two thirds, the secondary one third.
    auto gun = [c](int primary, int secondary) -> uint32_t {
        return uint32_t(((c >> primary) & 1) * 0xAA + ((c >> secondary) & 1) * 0x55);
    };
    // For 20 (bits 4 and 2): red 0xAA, green 0x55, blue 0, giving 0xAA5500.
    return gun(2, 5) << 16 | gun(1, 4) << 8 | gun(0, 3);
}

uint32_t colorToRgb(uint8_t color) { return egaColorToRgb(card.palette[color & 15]); }

bool lastFrame(const uint8_t*& pixels, int& w, int& h, uint8_t pal[16]) {
    if (card.mode != Mode::Text) {
        // The pixels point into live display memory, which the next setMode reallocates.
        pixels = card.memory.data();
        w = card.modeWidth;
        h = card.modeHeight;
        std::memcpy(pal, card.palette, sizeof card.palette);
        return true;
    }
    if (card.savedMemory.empty()) return false;
    pixels = card.savedMemory.data();
    w = card.savedWidth;
    h = card.savedHeight;
    std::memcpy(pal, card.savedPalette, sizeof card.savedPalette);
    return true;
}

void setCellScreen(int columns, int rows) {
    // Negative sizes count as 0, and a 0 in either one means the modes keep their own sizes.
    card.cellColumns = std::max(columns, 0);
    card.cellRows = std::max(rows, 0);
}

void noteCellScreenResized() { card.cellScreenResized = true; }

bool takeCellScreenResize() {
    const bool r = card.cellScreenResized;
    card.cellScreenResized = false;
    return r;
}

// Cells only when both grid sizes are non-zero.
bool hasPixelScreen() { return card.cellColumns == 0 || card.cellRows == 0; }

void setTextPlane(TextPlaneSource source) { card.planeSource = source; }

bool textPlane(TextPlane& plane) {
    // The plane is reset before the source runs, so the source starts from the defaults. A size of
    // 0 or less, or no cells, counts as no grid.
    plane = TextPlane{};
    if (!card.planeSource || !card.planeSource(plane) || plane.columns <= 0 || plane.rows <= 0 || !plane.cells) {
        plane = TextPlane{};
        return false;
    }
    return true;
}

uint16_t vesaControllerInfo(uint8_t block[256]) {
    // EGA and no adapter return before the block is touched.
    if (card.currentAdapter != Adapter::Vga) return 0x4F00;
    std::memset(block, 0, 256);
    std::memcpy(block, "VESA", 4);
    block[4] = 0x02;  // version 1.2
    // Bytes 4-5 hold the version 0x0102, low byte first.
    block[5] = 0x01;
    // offset 6: far address of the OEM string (none)
    block[10] = 0;  // capabilities
    // The far address is stored as offset word, then segment word, each low byte first.
    block[14] = ModeListOffset & 0xFF;
    block[15] = ModeListOffset >> 8;
    block[16] = BiosSegment & 0xFF;
    block[17] = BiosSegment >> 8;
    block[18] = 16;  // 16 x 64 KB of display memory
    return 0x004F;
}

const void* realModePointer(uint32_t farAddress) {
    // Only this exact segment:offset pair resolves.
    if (farAddress == (uint32_t(BiosSegment) << 16 | ModeListOffset)) return vesaModeList;
    return nullptr;
}

void resetDisplay() {
    // The change count only grows (watchers compare it); the text plane stays with the
    // screen driver that published it.
    const uint64_t changesSoFar = card.changes;
    const TextPlaneSource plane = card.planeSource;
    // This also drops the saved frame, the cell grid and a pending resize note.
    card = DisplayState{};
    card.changes = changesSoFar;
    card.planeSource = plane;
}

}  // namespace platform::display
