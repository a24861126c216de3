// The 16-colour graphics library over display memory.
//
// Its interface keeps the shape of the classic PC graphics library: drivers are
// registered (linked into the program) or installed as user drivers with a detection
// routine, InitGraph detects the adapter and enters graphics mode, and every call
// leaves a result code that GraphResult reports once (reading it resets it to Ok).
//
// Start-up and the few drawing calls the screen driver needs live in graphics.cpp; the
// drawing operations live in further files of this library: graphics_lines.cpp (lines,
// rectangles, polylines), graphics_arcs.cpp (circles, arcs, ellipses), graphics_fills.cpp
// (filled shapes, polygons, flood fill, 3-D bars, viewports), graphics_text.cpp (the
// 8 x 8 bitmap font and the stroked fonts), graphics_images.cpp (GetImage, PutImage) and
// graphics_palette.cpp. All share the library state of graphics_state.h.
//
// Coordinates are pixels relative to the viewport's top-left corner; with clipping on,
// nothing is drawn outside the viewport, and nothing is ever drawn outside the screen.
// Drawing outside graphics mode does nothing. Lines are direction-free: a line from A to
// B sets the same pixels as one from B to A.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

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

// ---- the drawing operations ----

// Line styles of SetLineStyle; UserBitLn takes its 16-bit pattern from the call, the
// most significant bit first along the line.
namespace LineStyle {
constexpr int SolidLn = 0;
constexpr int DottedLn = 1;
constexpr int CenterLn = 2;
constexpr int DashedLn = 3;
constexpr int UserBitLn = 4;
}  // namespace LineStyle
namespace LineThickness {
constexpr int NormWidth = 1;
constexpr int ThickWidth = 3;
}  // namespace LineThickness

// How drawn pixels combine with the screen. SetWriteMode takes CopyPut or XorPut and
// governs lines, rectangles and polylines; PutImage takes all five.
namespace WriteMode {
constexpr int CopyPut = 0;
constexpr int XorPut = 1;
constexpr int OrPut = 2;
constexpr int AndPut = 3;
constexpr int NotPut = 4;  // the image's colours inverted, copied
}  // namespace WriteMode

// Fonts: 0 is the 8 x 8 bitmap font, 1 to 10 the stroked fonts.
namespace Font {
constexpr int DefaultFont = 0;
constexpr int TriplexFont = 1;
constexpr int SmallFont = 2;
constexpr int SansSerifFont = 3;
constexpr int GothicFont = 4;
constexpr int ScriptFont = 5;
constexpr int SimplexFont = 6;
constexpr int TriplexScriptFont = 7;
constexpr int ComplexFont = 8;
constexpr int EuropeanFont = 9;
constexpr int BoldFont = 10;
}  // namespace Font
namespace TextDirection {
constexpr int HorizDir = 0;
constexpr int VertDir = 1;  // turned a quarter left: the text reads upwards
}  // namespace TextDirection
// Where the point given to OutTextXY lies on the text's box: horizontally its left
// edge, centre or right edge; vertically its bottom, centre or top. The box is
// TextWidth x TextHeight (turned for vertical text) and includes the given point's
// pixel: left/top put the box's first column/row there, right/bottom its last.
namespace TextJustify {
constexpr int LeftText = 0;
constexpr int CenterText = 1;
constexpr int RightText = 2;
constexpr int BottomText = 0;
constexpr int TopText = 2;
}  // namespace TextJustify

struct PointType {
    int x, y;
};
struct ViewPortType {
    int x1, y1, x2, y2;  // absolute corners, inclusive
    bool clip;
};
struct LineSettingsType {
    int lineStyle;
    uint16_t pattern;
    int thickness;
};
struct FillSettingsType {
    int pattern;
    int color;
};
// Eight pixel rows of 8 pixels, bit 7 the leftmost. Patterns are anchored to the screen,
// not to the shape: the pixel (x, y) takes bit 7 - x mod 8 of row y mod 8.
using FillPatternType = std::array<uint8_t, 8>;
struct TextSettingsType {
    int font;
    int direction;
    int charSize;
    int horiz;
    int vert;
};
constexpr int MaxColors = 15;
struct PaletteType {
    uint8_t size;
    int8_t colors[MaxColors + 1];  // EGA colour values 0-63; -1 in SetAllPalette: unchanged
};
// The last arc: its centre and the end points of its first and last angle.
struct ArcCoordsType {
    int x, y;
    int xStart, yStart;
    int xEnd, yEnd;
};

// The viewport's corners and clipping switch.
void GetViewSettings(ViewPortType& viewPort);
// Fills the viewport with the background colour; the current position goes to (0, 0).
void ClearViewPort();
// The whole screen cleared, the viewport reset to the screen, position (0, 0).
void ClearDevice();

// The current position (viewport-relative).
int GetX();
int GetY();
void MoveTo(int x, int y);
void MoveRel(int dx, int dy);
// Lines in the current colour, line style, thickness and write mode.
void LineTo(int x, int y);  // from the current position, which moves to (x, y)
void LineRel(int dx, int dy);
void Line(int x1, int y1, int x2, int y2);  // the current position stays
void Rectangle(int x1, int y1, int x2, int y2);
// Lines from point to point (not closed).
void DrawPoly(int count, const PointType* points);

// Unknown styles or thicknesses leave the settings and give GraphError::Error.
void SetLineStyle(int lineStyle, uint16_t pattern, int thickness);
void GetLineSettings(LineSettingsType& settings);
void SetWriteMode(int mode);
int GetWriteMode();

void GetFillSettings(FillSettingsType& settings);
// Sets the user fill pattern and makes it current (FillPattern::UserFill) in color.
void SetFillPattern(const FillPatternType& pattern, int color);
void GetFillPattern(FillPatternType& pattern);
// A bar filled and outlined; with depth > 0 its right side (and with top its top) is
// drawn receding up and to the right by depth pixels across and 3/4 depth up.
void Bar3D(int x1, int y1, int x2, int y2, int depth, bool top);
// The polygon's inside (even-odd rule) filled with the fill style, then its outline
// (closed) drawn as DrawPoly would.
void FillPoly(int count, const PointType* points);
// Fills the area around (x, y) bounded by pixels of colour border (4-connected) with
// the fill style; nothing when (x, y) has that colour or lies outside the clip area.
void FloodFill(int x, int y, int border);

// Circles and arcs take the aspect ratio into account: the vertical radius is
// radius * xAsp / yAsp. Angles are degrees, counter-clockwise from three o'clock;
// an arc runs from stAngle up to endAngle (end < start wraps through 0; an end 360
// above the start or more gives the whole figure). Outlines use the current colour and
// thickness (never a line style), filled shapes the fill style.
void GetAspectRatio(int& xAsp, int& yAsp);
void SetAspectRatio(int xAsp, int yAsp);
void Circle(int x, int y, int radius);
void Arc(int x, int y, int stAngle, int endAngle, int radius);
void Ellipse(int x, int y, int stAngle, int endAngle, int xRadius, int yRadius);
void FillEllipse(int x, int y, int xRadius, int yRadius);
void PieSlice(int x, int y, int stAngle, int endAngle, int radius);
void Sector(int x, int y, int stAngle, int endAngle, int xRadius, int yRadius);
// Where the last Arc, Ellipse, PieSlice or Sector started and ended.
void GetArcCoords(ArcCoordsType& arcCoords);

// Text. Size 1 to 10 scales the font (the 8 x 8 font by that factor); size 0 with a
// stroked font takes the user size of SetUserCharSize. An unknown font gives
// GraphError::InvalidFontNum and keeps the settings.
void SetTextStyle(int font, int direction, int charSize);
void SetTextJustify(int horiz, int vert);
// The stroked fonts' size 0: widths scaled by multX / divX and heights by multY / divY
// of size 4.
void SetUserCharSize(int multX, int divX, int multY, int divY);
void GetTextSettings(TextSettingsType& settings);
// The text's length along its direction, and its height (capitals without descenders
// for the stroked fonts), in pixels.
int TextWidth(std::string_view text);
int TextHeight(std::string_view text);
// Writes text at the current position in the current colour; horizontal, left-justified
// text moves the position past it.
void OutText(std::string_view text);
void OutTextXY(int x, int y, std::string_view text);

// Images: ImageSize bytes hold the rectangle's width and height (two 16-bit values less
// one) and one byte per pixel. 0 (and GraphError::Error) for a rectangle too large.
unsigned ImageSize(int x1, int y1, int x2, int y2);
// Copies the rectangle (viewport-relative, not clipped; outside the screen reads 0).
void GetImage(int x1, int y1, int x2, int y2, void* bitmap);
// Puts an image with its top-left corner at (x, y), combined by a WriteMode, clipped.
void PutImage(int x, int y, const void* bitmap, int mode);

// Palette: 16 entries, each an EGA colour value 0-63 in the display's palette registers.
int GetPaletteSize();
void GetPalette(PaletteType& palette);
void GetDefaultPalette(PaletteType& palette);
void SetAllPalette(const PaletteType& palette);
// Sets entry index (0-15) to the colour value (0-63); otherwise GraphError::Error.
void SetPalette(int index, int color);

}  // namespace platform::graphics
