// The graphics library's shared state (for the files of the library only).
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/graphics.h"

namespace platform::graphics::detail {

struct ViewPort {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // absolute corners, inclusive
    bool clip = true;
};

struct GraphState {
    bool initialised = false;  // InitGraph succeeded and CloseGraph not called since
    int result = GraphError::Ok;
    int driver = 0;  // driver number chosen by InitGraph
    int mode = 0;    // current mode of that driver
    int maxX = 0, maxY = 0;
    ViewPort viewPort;
    int color = 15;
    int bkColor = 0;
    int fillPattern = FillPattern::SolidFill;
    int fillColor = 15;
    uint8_t userFill[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    int curX = 0, curY = 0;  // current position (viewport-relative)
    // Lines.
    int lineStyle = LineStyle::SolidLn;
    uint16_t userLinePattern = 0xFFFF;
    int thickness = LineThickness::NormWidth;
    int writeMode = WriteMode::CopyPut;
    // Circles and arcs.
    int xAsp = 10000, yAsp = 10000;
    ArcCoordsType arc = {0, 0, 0, 0, 0, 0};
    // Text.
    int font = Font::DefaultFont;
    int direction = TextDirection::HorizDir;
    int charSize = 1;
    int horiz = TextJustify::LeftText;
    int vert = TextJustify::TopText;
    int multX = 1, divX = 1, multY = 1, divY = 1;
};

GraphState& state();

// Resets colours, styles, viewport and position to their defaults for the current mode.
void resetDefaults();

// The 8 x 8 bit pattern of a fill pattern (bit 7 of row y&7 is the pixel at x&7 == 0).
const uint8_t* fillPatternBits(int pattern);

// Writes one pixel at absolute screen coordinates, clipped to the screen and, when the
// viewport clips, to the viewport. Does not mark rows changed.
void plotAbsolute(int x, int y, int color);

// Fills the absolute rectangle (inclusive corners, already ordered) with the fill style,
// clipped, and marks the rows changed.
void fillRectAbsolute(int x1, int y1, int x2, int y2);

// The 16-bit pattern of the current line style.
uint16_t linePattern();

// Where one drawing operation may put pixels, and which rows it changed. Made at the
// start of an operation from the current viewport; its destructor reports the changed
// rows to the display. Coordinates are absolute and 64-bit, so that no viewport offset
// or far-away point overflows.
class Canvas {
public:
    Canvas();
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // The clip rectangle (inclusive); empty (x1 > x2) outside graphics mode.
    int64_t x1 = 0, y1 = 0, x2 = -1, y2 = -1;
    // The viewport's top-left corner: viewport coordinates + origin = absolute.
    int64_t originX = 0, originY = 0;

    bool inside(int64_t x, int64_t y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
    // One pixel combined by a WriteMode, if inside.
    void put(int64_t x, int64_t y, int color, int mode);
    // The pixels [xa, xb] of row y in the fill style (patterns anchored to the screen).
    void fillSpan(int64_t xa, int64_t xb, int64_t y);
    // Notes rows as changed (already clipped to the canvas).
    void touch(int64_t ya, int64_t yb) {
        if (ya < dirtyFirst) dirtyFirst = ya;
        if (yb > dirtyLast) dirtyLast = yb;
    }

private:
    int64_t dirtyFirst = INT64_MAX, dirtyLast = INT64_MIN;
};

// The pixels of the straight line between two absolute points, in order from the end
// whose major-axis coordinate is smaller: visit(x, y, k) for every pixel inside the
// canvas, k being the pixel's step from that end (so that line patterns continue across
// the clipped part). The midpoint rule: on the major axis every pixel, the minor
// coordinate at step k is round-half-up of k * minor extent / major extent.
template <class Visit>
void rasterLine(const Canvas& c, int64_t xa, int64_t ya, int64_t xb, int64_t yb, Visit visit) {
    const int64_t dx = xb > xa ? xb - xa : xa - xb;
    const int64_t dy = yb > ya ? yb - ya : ya - yb;
    const bool xMajor = dx >= dy;
    // Order so that the major coordinate grows.
    if ((xMajor && xb < xa) || (!xMajor && yb < ya)) {
        std::swap(xa, xb);
        std::swap(ya, yb);
    }
    const int64_t d = xMajor ? dx : dy;  // major extent
    const int64_t e = xMajor ? dy : dx;  // minor extent
    const int64_t minorStep = xMajor ? (yb >= ya ? 1 : -1) : (xb >= xa ? 1 : -1);
    const int64_t majorStart = xMajor ? xa : ya;
    const int64_t minorStart = xMajor ? ya : xa;
    const int64_t lo = xMajor ? c.x1 : c.y1, hi = xMajor ? c.x2 : c.y2;
    int64_t kFirst = std::max<int64_t>(0, lo - majorStart);
    int64_t kLast = std::min<int64_t>(d, hi - majorStart);
    if (kFirst > kLast) return;
    if (d == 0) {
        if (c.inside(xa, ya)) visit(xa, ya, int64_t(0));
        return;
    }
    // Minor offset m at step k is floor((2ek + d) / 2d); the error before the decision
    // after pixel k is 2e(k + 1) - d - 2dm, and the minor coordinate advances when it is
    // not negative. The products need more than 64 bits for far-away end points; the
    // error itself stays within 2d.
    using Wide = __int128;
    int64_t m = int64_t((2 * Wide(e) * kFirst + d) / (2 * Wide(d)));
    int64_t err = int64_t(2 * Wide(e) * (kFirst + 1) - d - 2 * Wide(d) * m);
    for (int64_t k = kFirst; k <= kLast; ++k) {
        const int64_t major = majorStart + k, minor = minorStart + minorStep * m;
        const int64_t x = xMajor ? major : minor, y = xMajor ? minor : major;
        if (c.inside(x, y)) visit(x, y, k);
        if (err >= 0) {
            ++m;
            err += 2 * (e - d);
        } else {
            err += 2 * e;
        }
    }
}

// The pixels of one figure (a rectangle, a polyline, an arc with its radii), each kept
// once, so that a figure drawn twice in XOR mode leaves the screen as it was.
class PixelSet {
public:
    // Pixels must lie on the canvas (inside it).
    void add(int64_t x, int64_t y) { keys.push_back(uint32_t(y) << 16 | uint32_t(x)); }
    // A line's pixels in the current line style (styled) or solid, in the current
    // thickness: a thick line is three pixels wide across its major axis.
    void addLine(const Canvas& c, int64_t xa, int64_t ya, int64_t xb, int64_t yb, bool styled);
    // A pixel widened to the current thickness (three pixels across the given axis).
    void addThick(const Canvas& c, int64_t x, int64_t y, bool acrossY);
    // Sets every pixel once, combined by the write mode.
    void paint(Canvas& c, int color, int mode);
    bool empty() const { return keys.empty(); }

private:
    std::vector<uint32_t> keys;
};

// A straight line in the current colour, line style, thickness and write mode, given in
// viewport coordinates.
void drawLine(int64_t xa, int64_t ya, int64_t xb, int64_t yb);

// Fills the inside of a closed polygon (absolute coordinates, even-odd rule) with the
// fill style: every pixel whose centre lies inside or on the edge.
struct PointF {
    double x, y;
};
void fillPolygon(Canvas& c, const std::vector<PointF>& points);

}  // namespace platform::graphics::detail
