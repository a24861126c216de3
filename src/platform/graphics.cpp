// The graphics library: drivers, detection, modes, results and the basic fills.
#include "platform/graphics.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/graphics_state.h"

namespace platform::graphics {

// Linked drivers are known only by name, and RegisterDriver compares names without regard to case.
const LinkedDriver egaVgaDriver{"EGAVGA"};
const LinkedDriver vesa16Driver{"VESA16"};

namespace detail {

namespace {
// The single library state shared by every drawing file; all access goes through state().
GraphState graphState;
}

GraphState& state() { return graphState; }

// Restores every setting to its default after a mode change. The viewport and aspect ratio come
// from maxX and maxY, so those must already hold the new mode's size, as enterMode arranges.
void resetDefaults() {
    GraphState& s = graphState;
    s.viewPort = {0, 0, s.maxX, s.maxY, true};
    s.color = 15;
    s.bkColor = 0;
    s.fillPattern = FillPattern::SolidFill;
    s.fillColor = 15;
    std::memset(s.userFill, 0xFF, sizeof s.userFill);
    s.curX = s.curY = 0;
    s.lineStyle = LineStyle::SolidLn;
    s.userLinePattern = 0xFFFF;
    s.thickness = LineThickness::NormWidth;
    s.writeMode = WriteMode::CopyPut;
    // 640 x 350 has pixels taller than wide; the other modes have square pixels.
    s.xAsp = s.maxY + 1 == 350 ? 7750 : 10000;
    s.yAsp = 10000;
    s.arc = {0, 0, 0, 0, 0, 0};
    s.font = Font::DefaultFont;
    s.direction = TextDirection::HorizDir;
    s.charSize = 1;
    s.horiz = TextJustify::LeftText;
    s.vert = TextJustify::TopText;
    s.multX = s.divX = s.multY = s.divY = 1;
}

// Returns the 16-bit pattern of the current line style; SolidLn and any unknown style give all
// bits set. DottedLn's 0xCCCC is binary 1100 repeated: two pixels on, two off.
uint16_t linePattern() {
    switch (graphState.lineStyle) {
        case LineStyle::DottedLn: return 0xCCCC;
        case LineStyle::CenterLn: return 0xFC78;
        case LineStyle::DashedLn: return 0xF8F8;
        case LineStyle::UserBitLn: return graphState.userLinePattern;
        default: return 0xFFFF;
    }
}

// Outside graphics mode the members keep their defaults. Otherwise the origin is the viewport's
// top-left corner. The clip box starts as the whole screen and is narrowed to the viewport only
// when clipping is on, so it never reaches past the screen.
Canvas::Canvas() {
    const GraphState& s = graphState;
    if (!display::isGraphicsMode()) return;
    originX = s.viewPort.x1;
    originY = s.viewPort.y1;
    x1 = 0;
    y1 = 0;
    x2 = display::width() - 1;
    y2 = display::height() - 1;
    if (s.viewPort.clip) {
        x1 = std::max<int64_t>(x1, s.viewPort.x1);
        y1 = std::max<int64_t>(y1, s.viewPort.y1);
        x2 = std::min<int64_t>(x2, s.viewPort.x2);
        y2 = std::min<int64_t>(y2, s.viewPort.y2);
    }
}

// Reports the recorded rows once, as the half-open range [dirtyFirst, dirtyLast + 1), and only
// when that range is not empty.
Canvas::~Canvas() {
    if (dirtyFirst <= dirtyLast) display::markDirty(int(dirtyFirst), int(dirtyLast) + 1);
}

// Coordinates are absolute, because no origin is added here. The colour is masked to 4 bits, so 17
// draws as 1. NotPut ignores the old pixel and writes the inverted colour: colour 3 becomes 12.
void Canvas::put(int64_t x, int64_t y, int color, int mode) {
    if (!inside(x, y)) return;
    uint8_t& p = display::row(int(y))[x];
    const uint8_t c = uint8_t(color & 15);
    switch (mode) {
        case WriteMode::XorPut: p = uint8_t(p ^ c); break;
        case WriteMode::OrPut: p = uint8_t(p | c); break;
        case WriteMode::AndPut: p = uint8_t(p & c); break;
        case WriteMode::NotPut: p = uint8_t(c ^ 15); break;
        default: p = c; break;
    }
    touch(y, y);
}

// Fills an inclusive span clipped to the canvas box. EmptyFill is drawn as the solid pattern in
// the background colour. The pattern row is chosen by absolute y & 7 and the bit by x & 7, so
// patterns stay anchored to the screen.
void Canvas::fillSpan(int64_t xa, int64_t xb, int64_t y) {
    if (y < y1 || y > y2) return;
    xa = std::max(xa, x1);
    xb = std::min(xb, x2);
    if (xa > xb) return;
    const GraphState& s = graphState;
    const bool empty = s.fillPattern == FillPattern::EmptyFill;
    const uint8_t fg = uint8_t((empty ? s.bkColor : s.fillColor) & 15);
    const uint8_t bg = uint8_t(s.bkColor & 15);
    const uint8_t bits = fillPatternBits(empty ? FillPattern::SolidFill : s.fillPattern)[y & 7];
    uint8_t* r = display::row(int(y));
    // A row with all eight bits set needs no per-pixel test.
    if (bits == 0xFF) {
        std::memset(r + xa, fg, size_t(xb - xa + 1));
    } else {
        for (int64_t x = xa; x <= xb; ++x) r[x] = (bits & (0x80 >> (x & 7))) ? fg : bg;
    }
    touch(y, y);
}

// Returns the 8 pattern rows for a fill pattern. UserFill returns the user pattern stored in the
// state. Any other value outside 0-11 falls back to solid; for example, 13 or -1 both give 0xFF
// rows.
const uint8_t* fillPatternBits(int pattern) {
    static const uint8_t patterns[12][8] = {
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // empty
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // solid
        {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // lines
        {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // light slashes
        {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},  // thick slashes
        {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},  // thick backslashes
        {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},  // light backslashes
        {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // hatch
        {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // cross hatch
        {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // interleaving lines
        {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // widely spaced dots
        {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // closely spaced dots
    };
    if (pattern == FillPattern::UserFill) return graphState.userFill;
    if (pattern < 0 || pattern > 11) pattern = FillPattern::SolidFill;
    return patterns[pattern];
}

// Writes a plain copy, with no write mode, after clipping to the viewport when clipping is on and
// then to the screen. It marks nothing dirty, so the caller must do that.
void plotAbsolute(int x, int y, int color) {
    const GraphState& s = graphState;
    if (s.viewPort.clip && (x < s.viewPort.x1 || x > s.viewPort.x2 || y < s.viewPort.y1 || y > s.viewPort.y2)) return;
    if (x < 0 || y < 0 || x >= display::width() || y >= display::height()) return;
    display::row(y)[x] = uint8_t(color & 15);
}

// Coordinates are absolute and must come with x1 <= x2 and y1 <= y2; a box left empty after
// clipping draws nothing. Rows y1..y2 are then reported dirty as a half-open range.
void fillRectAbsolute(int x1, int y1, int x2, int y2) {
    const GraphState& s = graphState;
    if (s.viewPort.clip) {
        x1 = std::max(x1, s.viewPort.x1);
        y1 = std::max(y1, s.viewPort.y1);
        x2 = std::min(x2, s.viewPort.x2);
        y2 = std::min(y2, s.viewPort.y2);
    }
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, display::width() - 1);
    y2 = std::min(y2, display::height() - 1);
    if (x1 > x2 || y1 > y2) return;
    bool empty = s.fillPattern == FillPattern::EmptyFill;
    uint8_t fg = uint8_t((empty ? s.bkColor : s.fillColor) & 15);
    uint8_t bg = uint8_t(s.bkColor & 15);
    const uint8_t* bits = fillPatternBits(empty ? FillPattern::SolidFill : s.fillPattern);
    for (int y = y1; y <= y2; ++y) {
        uint8_t* r = display::row(y);
        uint8_t rowBits = bits[y & 7];
        if (rowBits == 0xFF) {
            // The +1 makes the span inclusive: x1 = 5 and x2 = 9 fill 5 pixels.
            std::memset(r + x1, fg, size_t(x2 - x1) + 1);
        } else {
            for (int x = x1; x <= x2; ++x) r[x] = (rowBits & (0x80 >> (x & 7))) ? fg : bg;
        }
    }
    display::markDirty(y1, y2 + 1);
}

}  // namespace detail

using detail::state;

namespace {

// The registered flag is set when RegisterDriver has seen the same name, whether that call came
// before installation or after it.
struct UserDriver {
    std::string name;
    DetectFunc detect = nullptr;
    bool registered = false;
};
// An entry's index plus FirstUserDriver is its driver number. Entries are only appended, so each
// number stays stable.
std::vector<UserDriver> userDrivers;
// Names passed to RegisterDriver, each kept once when compared without regard to case.
std::vector<std::string> registeredNames;
// The text mode the machine was in before graphics: always the colour text mode here.
constexpr uint16_t textModeBeforeGraph = display::Mode::Text;

// Compares two names without regard to case, so "egavga" matches "EGAVGA".
bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The display mode for a driver's mode; 0 when the driver has no such mode.
uint16_t displayModeFor(int driver, int mode) {
    if (driver == GraphDriver::Vga) {
        if (mode == GraphMode::VgaHi) return display::Mode::Vga640x480;
        if (mode == GraphMode::VgaMed) return display::Mode::Ega640x350;
        return 0;
    }
    if (driver == GraphDriver::Ega) return mode == GraphMode::EgaHi ? display::Mode::Ega640x350 : 0;
    if (driver >= GraphDriver::FirstUserDriver) {
        if (mode == GraphMode::Vesa800x600) return display::Mode::Vesa800x600;
        if (mode == GraphMode::Vesa1024x768) return display::Mode::Vesa1024x768;
    }
    return 0;
}

// Enters a mode and resets the library state; false (with the result set) on failure.
bool enterMode(int driver, int mode) {
    uint16_t m = displayModeFor(driver, mode);
    if (m == 0) {
        state().result = GraphError::InvalidMode;
        return false;
    }
    if (!display::setMode(m)) {
        state().result = GraphError::NotDetected;
        return false;
    }
    state().driver = driver;
    state().mode = mode;
    state().maxX = display::width() - 1;
    state().maxY = display::height() - 1;
    detail::resetDefaults();
    return true;
}

}  // namespace

// EGAVGA always serves VGA (9). VESA16 serves the user driver of that name if one is installed;
// otherwise it serves the number the next installation will get. For example, with two other
// drivers installed it returns 12. Any other name gives InvalidDriver.
int RegisterDriver(const LinkedDriver& driver) {
    std::string name = driver.name ? driver.name : "";
    int number;
    if (sameName(name, egaVgaDriver.name)) {
        number = GraphDriver::Vga;
    } else if (sameName(name, vesa16Driver.name)) {
        number = -1;
        for (size_t i = 0; i < userDrivers.size(); ++i)
            if (sameName(userDrivers[i].name, name)) number = GraphDriver::FirstUserDriver + int(i);
        if (number < 0) number = GraphDriver::FirstUserDriver + int(userDrivers.size());
    } else {
        state().result = GraphError::InvalidDriver;
        return GraphError::InvalidDriver;
    }
    bool known = false;
    for (auto& n : registeredNames) known = known || sameName(n, name);
    if (!known) registeredNames.push_back(name);
    // Marks an already installed driver of the same name so that InitGraph accepts it.
    for (auto& u : userDrivers)
        if (sameName(u.name, name)) u.registered = true;
    return number;
}

// A null or empty name gives InvalidDriver. Installing a known name replaces its detection routine
// and keeps its number. At most 10 drivers fit, and an eleventh gives Error. A new entry starts as
// registered if RegisterDriver already saw its name.
int InstallUserDriver(const char* name, DetectFunc detect) {
    std::string n = name ? name : "";
    if (n.empty()) {
        state().result = GraphError::InvalidDriver;
        return GraphError::InvalidDriver;
    }
    for (size_t i = 0; i < userDrivers.size(); ++i) {
        if (sameName(userDrivers[i].name, n)) {
            userDrivers[i].detect = detect;
            return GraphDriver::FirstUserDriver + int(i);
        }
    }
    if (userDrivers.size() >= 10) {
        state().result = GraphError::Error;
        return GraphError::Error;
    }
    UserDriver u;
    u.name = n;
    u.detect = detect;
    for (auto& r : registeredNames) u.registered = u.registered || sameName(r, n);
    userDrivers.push_back(u);
    return GraphDriver::FirstUserDriver + int(userDrivers.size()) - 1;
}

// The fail helper records the code in the result and returns it through driver. User detection
// routines run in installation order; a null routine is skipped, and the first answer >= 0 wins.
// An adapter value not listed in the switch leaves chosenDriver at -1, which the checks below
// reject as InvalidDriver.
void InitGraph(int& driver, int& mode, const char* /*path*/) {
    auto fail = [&](int code) {
        state().result = code;
        driver = code;
    };
    int chosenDriver = driver, chosenMode = mode;
    if (driver == GraphDriver::Detect) {
        chosenDriver = -1;
        for (size_t i = 0; i < userDrivers.size() && chosenDriver < 0; ++i) {
            if (!userDrivers[i].detect) continue;
            int m = userDrivers[i].detect();
            if (m >= 0) {
                chosenDriver = GraphDriver::FirstUserDriver + int(i);
                chosenMode = m;
            }
        }
        if (chosenDriver < 0) {
            switch (display::adapter()) {
                case display::Adapter::Vga:
                    chosenDriver = GraphDriver::Vga;
                    chosenMode = GraphMode::VgaHi;
                    break;
                case display::Adapter::Ega:
                    chosenDriver = GraphDriver::Ega;
                    chosenMode = GraphMode::EgaHi;
                    break;
                case display::Adapter::None: return fail(GraphError::NotDetected);
            }
        }
    }
    // The driver must be linked in.
    if (chosenDriver == GraphDriver::Vga || chosenDriver == GraphDriver::Ega) {
        // EGA and VGA both need EGAVGA registered. VGA also needs a VGA adapter, while EGA accepts
        // any adapter except None, including a VGA one.
        bool linked = false;
        for (auto& n : registeredNames) linked = linked || sameName(n, egaVgaDriver.name);
        if (!linked) return fail(GraphError::FileNotFound);
        if (display::adapter() == display::Adapter::None ||
            (chosenDriver == GraphDriver::Vga && display::adapter() != display::Adapter::Vga))
            return fail(GraphError::NotDetected);
    } else if (chosenDriver >= GraphDriver::FirstUserDriver &&
               chosenDriver < GraphDriver::FirstUserDriver + int(userDrivers.size())) {
        if (!userDrivers[size_t(chosenDriver - GraphDriver::FirstUserDriver)].registered)
            return fail(GraphError::FileNotFound);
    } else {
        return fail(GraphError::InvalidDriver);
    }
    // The mode is checked only here. A bad mode for a valid driver gives InvalidMode, and driver
    // receives -10.
    if (!enterMode(chosenDriver, chosenMode)) return fail(state().result);
    state().initialised = true;
    state().result = GraphError::Ok;
    driver = chosenDriver;
    mode = chosenMode;
}

// Reading the result clears it, so a second call returns Ok.
int GraphResult() {
    int r = state().result;
    state().result = GraphError::Ok;
    return r;
}

const char* GraphErrorMsg(int code) {
    switch (code) {
        case GraphError::Ok: return "No error";
        case GraphError::NoInitGraph: return "Graphics not installed (use InitGraph)";
        case GraphError::NotDetected: return "Graphics hardware not detected";
        case GraphError::FileNotFound: return "Device driver file not found";
        case GraphError::InvalidDriver: return "Invalid device driver file";
        case GraphError::NoLoadMem: return "Not enough memory to load driver";
        case GraphError::NoScanMem: return "Out of memory in scan fill";
        case GraphError::NoFloodMem: return "Out of memory in flood fill";
        case GraphError::FontNotFound: return "Font file not found";
        case GraphError::NoFontMem: return "Not enough memory to load font";
        case GraphError::InvalidMode: return "Invalid graphics mode for selected driver";
        case GraphError::Error: return "Graphics error";
        case GraphError::IoError: return "Graphics I/O error";
        case GraphError::InvalidFont: return "Invalid font file";
        case GraphError::InvalidFontNum: return "Invalid font number";
        case GraphError::InvalidVersion: return "Invalid version number";
        default: return "Graphics error";
    }
}

int GetMaxX() { return state().maxX; }
int GetMaxY() { return state().maxY; }
int GetMaxColor() { return 15; }
int GetGraphMode() { return state().mode; }

// Any driver number below FirstUserDriver, including the state before InitGraph, is reported as
// EGAVGA.
const char* GetDriverName() {
    if (state().driver >= GraphDriver::FirstUserDriver) return vesa16Driver.name;
    return egaVgaDriver.name;
}

// The current driver decides the name because mode numbers overlap: mode 1 is "640 x 350 VGA"
// under VGA but "1024 x 768 VESA" under a user driver.
const char* GetModeName(int mode) {
    int d = state().driver;
    if (d >= GraphDriver::FirstUserDriver) {
        if (mode == GraphMode::Vesa800x600) return "800 x 600 VESA";
        if (mode == GraphMode::Vesa1024x768) return "1024 x 768 VESA";
    } else if (d == GraphDriver::Vga) {
        if (mode == GraphMode::VgaHi) return "640 x 480 VGA";
        if (mode == GraphMode::VgaMed) return "640 x 350 VGA";
    } else if (d == GraphDriver::Ega) {
        if (mode == GraphMode::EgaHi) return "640 x 350 EGA";
    }
    return "Invalid mode";
}

// Failure keeps the result that enterMode set, along with the previous driver and mode.
void SetGraphMode(int mode) {
    if (!state().initialised) {
        state().result = GraphError::NoInitGraph;
        return;
    }
    if (enterMode(state().driver, mode)) state().result = GraphError::Ok;
}

// Leaves the initialised flag and the library state alone, so SetGraphMode can return to graphics;
// only CloseGraph clears the flag.
void RestoreCrtMode() { display::setMode(textModeBeforeGraph); }

void CloseGraph() {
    if (!state().initialised) return;
    display::setMode(textModeBeforeGraph);
    state().initialised = false;
}

// The corners are absolute, must lie on the screen and must be ordered; otherwise the call gives
// Error and the viewport is unchanged. The current position moves to the new origin.
void SetViewPort(int x1, int y1, int x2, int y2, bool clip) {
    auto& s = state();
    if (x1 < 0 || y1 < 0 || x2 > s.maxX || y2 > s.maxY || x1 > x2 || y1 > y2) {
        s.result = GraphError::Error;
        return;
    }
    s.viewPort = {x1, y1, x2, y2, clip};
    s.curX = s.curY = 0;
}

// Colours are masked silently to 0-15.
void SetColor(int color) { state().color = color & 15; }
int GetColor() { return state().color; }
void SetBkColor(int color) { state().bkColor = color & 15; }
int GetBkColor() { return state().bkColor; }

// Patterns 0-12 are accepted, including UserFill. The colour is masked like SetColor.
void SetFillStyle(int pattern, int color) {
    if (pattern < FillPattern::EmptyFill || pattern > FillPattern::UserFill) {
        state().result = GraphError::Error;
        return;
    }
    state().fillPattern = pattern;
    state().fillColor = color & 15;
}

// Corners may come in either order. For example, Bar(10, 20, 5, 3) with the viewport at (100, 50)
// fills absolute x 105..110 and y 53..70, with clipping left to fillRectAbsolute.
void Bar(int x1, int y1, int x2, int y2) {
    if (!display::isGraphicsMode()) return;
    const auto& v = state().viewPort;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    detail::fillRectAbsolute(x1 + v.x1, y1 + v.y1, x2 + v.x1, y2 + v.y1);
}

// Ignores the viewport's clipping and checks only the screen bounds.
unsigned GetPixel(int x, int y) {
    const auto& v = state().viewPort;
    x += v.x1;
    y += v.y1;
    if (x < 0 || y < 0 || x >= display::width() || y >= display::height()) return 0;
    return display::row(y)[x];
}

// The row is marked dirty whenever it lies on the screen, whether or not plotAbsolute drew
// anything.
void PutPixel(int x, int y, int color) {
    const auto& v = state().viewPort;
    int ax = x + v.x1, ay = y + v.y1;
    detail::plotAbsolute(ax, ay, color);
    if (ay >= 0 && ay < display::height()) display::markDirty(ay, ay + 1);
}

}  // namespace platform::graphics
