// The 16-colour graphics library over display memory.
//
// Its interface keeps the shape of the classic PC graphics library: drivers are
// registered (linked into the program) or installed as user drivers with a detection
// routine, InitGraph detects the adapter and enters graphics mode, and every call
// leaves a result code that GraphResult reports once (reading it resets it to Ok).
//
// Start-up and the few drawing calls the screen driver needs live in graphics.cpp; the
// drawing operations of the graphics demonstration are added in further files of this
// library (graphics_*.cpp) and declared below as they come. All share the library state
// of graphics_state.h.
#pragma once

#include <cstdint>

namespace platform::graphics {

// Result codes.
namespace GraphError {
constexpr int Ok = 0;
constexpr int NoInitGraph = -1;      // graphics not initialised
constexpr int NotDetected = -2;      // no graphics hardware detected
constexpr int FileNotFound = -3;     // driver file not found (a driver that was never registered)
constexpr int InvalidDriver = -4;    // invalid driver
constexpr int NoLoadMem = -5;        // no memory to load the driver
constexpr int NoScanMem = -6;        // out of memory in scan fill
constexpr int NoFloodMem = -7;       // out of memory in flood fill
constexpr int FontNotFound = -8;     // font file not found
constexpr int NoFontMem = -9;        // no memory to load the font
constexpr int InvalidMode = -10;     // invalid mode for the selected driver
constexpr int Error = -11;           // general error (also a detection's "not present")
constexpr int IoError = -12;         // I/O error
constexpr int InvalidFont = -13;     // invalid font file
constexpr int InvalidFontNum = -14;  // invalid font number
constexpr int InvalidVersion = -18;  // invalid driver version
}  // namespace GraphError

// Driver numbers. User drivers get numbers from FirstUserDriver on, in installation order.
namespace GraphDriver {
constexpr int Detect = 0;
constexpr int Ega = 3;
constexpr int Vga = 9;
constexpr int FirstUserDriver = 10;
}  // namespace GraphDriver

// Modes of the built-in drivers. The VESA 16-colour driver has mode 0 (800 x 600) and
// mode 1 (1024 x 768).
namespace GraphMode {
constexpr int EgaHi = 1;   // 640 x 350
constexpr int VgaMed = 1;  // 640 x 350
constexpr int VgaHi = 2;   // 640 x 480
constexpr int Vesa800x600 = 0;
constexpr int Vesa1024x768 = 1;
}  // namespace GraphMode

// A driver linked into the program. Its name is what a user driver installation refers
// to ("EGAVGA", "VESA16").
struct LinkedDriver {
    const char* name;
};
extern const LinkedDriver egaVgaDriver;
extern const LinkedDriver vesa16Driver;

// Registers a linked driver. Returns the driver number it serves (>= 0) or a negative
// result code. A user driver of the same name (installed before or after) is then
// available to InitGraph.
int RegisterDriver(const LinkedDriver& driver);

// A detection routine of a user driver: returns the mode to use (>= 0), or a negative
// code when its hardware is not present.
using DetectFunc = int (*)();

// Installs a user driver by name with its detection routine and returns its driver
// number (FirstUserDriver, FirstUserDriver + 1, ...), or a negative code. Installing a
// name again replaces the detection routine and keeps the number.
int InstallUserDriver(const char* name, DetectFunc detect);

// Enters graphics mode. With driver == Detect the adapter is detected: every installed
// user driver's detection is asked first, in installation order, and the first answer
// >= 0 selects that driver and mode; otherwise the built-in detection gives VGA (9,
// VgaHi) or EGA (3, EgaHi); nothing found gives NotDetected. A selected user driver
// that was not registered gives FileNotFound. On success driver and mode are filled in,
// the graphics mode is set (screen cleared), the library state is reset to its defaults
// and the result is Ok; on failure driver receives the (negative) result code.
// path is the driver directory of the original library and is ignored.
void InitGraph(int& driver, int& mode, const char* path);

// The result of the last operation; reading it resets it to Ok.
int GraphResult();
// The message text for a result code ("Graphics hardware not detected", ...).
const char* GraphErrorMsg(int code);

// Largest pixel coordinates of the current mode (e.g. 639 and 479).
int GetMaxX();
int GetMaxY();
// Largest colour number (15).
int GetMaxColor();
int GetGraphMode();
// Driver and mode names of the current graphics mode ("EGAVGA"/"VESA16", "640 x 480 VGA").
const char* GetDriverName();
const char* GetModeName(int mode);

// Enters a mode of the driver chosen by InitGraph again: screen cleared, library state
// reset to its defaults. An unknown mode gives InvalidMode; without InitGraph NoInitGraph.
void SetGraphMode(int mode);
// Back to the text mode that was active before InitGraph.
void RestoreCrtMode();
// Leaves graphics mode for good; InitGraph must be called again before drawing.
void CloseGraph();

// Fill patterns.
namespace FillPattern {
constexpr int EmptyFill = 0;  // the background colour
constexpr int SolidFill = 1;
constexpr int LineFill = 2;
constexpr int LtSlashFill = 3;
constexpr int SlashFill = 4;
constexpr int BkSlashFill = 5;
constexpr int LtBkSlashFill = 6;
constexpr int HatchFill = 7;
constexpr int XHatchFill = 8;
constexpr int InterleaveFill = 9;
constexpr int WideDotFill = 10;
constexpr int CloseDotFill = 11;
constexpr int UserFill = 12;
}  // namespace FillPattern

// Viewport: drawing coordinates are relative to its top-left corner and, with clip on,
// drawing outside it is cut off. After InitGraph and SetGraphMode it is the whole screen.
void SetViewPort(int x1, int y1, int x2, int y2, bool clip);
// Drawing colour (0..GetMaxColor) and the background colour (palette entry 0 shows it).
void SetColor(int color);
int GetColor();
void SetBkColor(int color);
int GetBkColor();
// Fill pattern and colour for Bar and the filled shapes. EmptyFill fills with the
// background colour whatever the colour argument.
void SetFillStyle(int pattern, int color);
// Fills the rectangle with corners (x1, y1) and (x2, y2), both inclusive, in viewport
// coordinates, with the fill pattern and colour; no outline.
void Bar(int x1, int y1, int x2, int y2);
// Colour of the pixel at (x, y) in viewport coordinates; 0 outside the screen. Reading
// display memory never changes anything (the 1024 x 768 mode needs no bank selection).
unsigned GetPixel(int x, int y);
// Sets the pixel at (x, y) in viewport coordinates (clipped).
void PutPixel(int x, int y, int color);

}  // namespace platform::graphics
