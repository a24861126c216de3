// The display adapter: 16-colour display memory, the palette registers and the
// adapter's answers to identification calls.
//
// Display memory holds one byte per pixel, the colour number 0-15, row after row with
// width() bytes per row. Painting code writes the rows directly (row()) and then tells
// which rows it changed (markDirty), so that the presenter converts only those rows.
// Colour numbers are turned into RGB only at presentation, through the 16 palette
// registers, each holding an EGA colour value 0-63 (bits: 0 blue, 1 green, 2 red at
// two-thirds intensity, 3 blue, 4 green, 5 red at one-third).
#pragma once

#include <cstdint>

namespace platform::display {

// Video modes as the video BIOS numbers them.
namespace Mode {
constexpr uint16_t Text = 0x0003;          // 80 x 25 colour text; nothing of it is shown
constexpr uint16_t Ega640x350 = 0x0010;    // 640 x 350, 16 colours
constexpr uint16_t Vga640x480 = 0x0012;    // 640 x 480, 16 colours
constexpr uint16_t Vesa800x600 = 0x0102;   // VESA 800 x 600, 16 colours
constexpr uint16_t Vesa1024x768 = 0x0104;  // VESA 1024 x 768, 16 colours
}  // namespace Mode

// The card the machine answers as. The default is a VGA card with a VESA BIOS that
// lists modes 0x102 and 0x104; KSDEMO_ADAPTER=ega gives an EGA card without VESA,
// KSDEMO_ADAPTER=none a machine on which no graphics mode can be set.
enum class Adapter { Vga, Ega, None };

Adapter adapter();
void setAdapter(Adapter a);
// Reads KSDEMO_ADAPTER ("vga", "ega", "none", without regard to case; unset or empty:
// vga). False for any other value, which leaves the adapter as it was.
bool configureAdapterFromEnvironment();

// Whether the adapter supports a mode (text mode always).
bool modeSupported(uint16_t mode);

// Sets a video mode: display memory is cleared to colour 0, the palette registers get
// the standard set, everything is marked changed. Returns false (and changes nothing)
// for a mode the adapter lacks.
bool setMode(uint16_t mode);
uint16_t currentMode();
bool isGraphicsMode();
// Pixels of the current graphics mode; 0 x 0 in text mode.
int width();
int height();

// Display memory: row y (0 <= y < height()) as width() bytes, each a colour 0-15.
// Valid until the next setMode.
uint8_t* row(int y);
inline uint8_t* pixelRow(int y) { return row(y); }

// Change tracking for the presenter. Rows [firstRow, endRow) were changed; the range is
// clipped to the screen. markAllDirty also covers palette changes.
void markDirty(int firstRow, int endRow);
void markAllDirty();
bool isDirty();
int dirtyFirstRow();  // meaningful while isDirty()
int dirtyEndRow();
void clearDirty();
// Increases on every change of memory, palette or mode (a cheap "anything new?" test).
uint64_t changeCount();

// Palette registers 0-15 holding EGA colour values 0-63.
extern const uint8_t standardPalette[16];  // 0,1,2,3,4,5,20,7,56,57,58,59,60,61,62,63
uint8_t paletteRegister(int index);
void setPaletteRegister(int index, uint8_t egaColor);  // marks everything changed
// 0x00RRGGBB for an EGA colour value (each gun 0, 0x55, 0xAA or 0xFF).
uint32_t egaColorToRgb(uint8_t egaColor);
// 0x00RRGGBB of colour number 0-15 through the current palette registers.
uint32_t colorToRgb(uint8_t color);

// The frame the screen shows or last showed: display memory of the current graphics
// mode, or, in text mode, of the graphics mode that was left last (so that the screen
// can still be captured after the program went back to text mode). False when no
// graphics mode was ever set. palette receives the 16 palette registers of that frame.
bool lastFrame(const uint8_t*& pixels, int& width, int& height, uint8_t palette[16]);

// The VESA BIOS: function 0x4F00 (return controller information). Fills the 256-byte
// block and returns the value the BIOS leaves in AX: 0x004F on success, with the block
// starting with the signature "VESA", the version 0x0102 at offset 4 and at offset 14
// the far address (offset word, then segment word) of the list of supported mode
// numbers, 16-bit each, ended by 0xFFFF. Without a VESA BIOS (EGA, none) the call
// returns 0x4F00 unchanged and leaves the block alone.
uint16_t vesaControllerInfo(uint8_t block[256]);
// Turns a far address (segment in the high word, offset in the low word, as read from
// offset 14 of the block) into a pointer to the memory it names. Only the video BIOS's
// own data (the mode list) can be reached; nullptr for anything else.
const void* realModePointer(uint32_t farAddress);

// ---- the cell screen (the terminal presenter) ----

// When the screen is shown as cells (in a terminal), every graphics mode takes the size
// of that grid: columns x 8 by rows x the mode's cell height (14 on the EGA screen, 16
// on the others), so the driver's grid follows the terminal. 0 x 0 (the default): the
// modes keep their own sizes. Takes effect at the next setMode.
void setCellScreen(int columns, int rows);
// The presenter took a new cell screen size (the terminal was resized): the driver is to
// set its mode again, which gives the new grid. takeCellScreenResize answers once.
void noteCellScreenResized();
bool takeCellScreenResize();
// Whether the screen is shown as pixels (a window, a headless run) rather than as
// cells; pictures drawn with the graphics library need pixels.
bool hasPixelScreen();

// ---- the text plane ----

// The grid of cells the screen driver shows, published by it so that the text dumps and
// the terminal presenter can show cells rather than pixels.
struct TextPlane {
    int columns = 0, rows = 0;
    int cellHeight = 16;  // pixel rows of a cell in display memory
    // Row after row: the character (code page 437) in the low byte, the attribute
    // (background high nibble, foreground low) in the high byte. A cell with bit 15 set
    // is a graphic cell: its picture is in display memory, in graphicAttr's colours
    // (graphicShadowAttr's when bit 14 is set too).
    const uint16_t* cells = nullptr;
    uint8_t graphicAttr = 0x0F;
    uint8_t graphicShadowAttr = 0x08;
    // The text cursor: its cell, whether it shows, and whether it is the large one
    // (overwrite mode) rather than the underline.
    int cursorColumn = 0, cursorRow = 0;
    bool cursorVisible = false;
    bool cursorLarge = false;
};
// Fills the plane; false when there is no grid (yet).
using TextPlaneSource = bool (*)(TextPlane& plane);
// nullptr: no grid.
void setTextPlane(TextPlaneSource source);
// The grid as the driver shows it now; false (and an empty plane) without one.
bool textPlane(TextPlane& plane);

// Back to the machine as it is switched on (tests): a VGA card in text mode, the
// standard palette, nothing changed and no frame left from an earlier graphics mode.
void resetDisplay();

}  // namespace platform::display
