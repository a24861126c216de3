// The graphics library: current position, lines, rectangles and polylines, line
// settings and the write mode.
#include <algorithm>

#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/graphics_state.h"

namespace platform::graphics {

namespace detail {

// At normal thickness this adds one pixel. At thick width it adds three pixels across the line,
// spread vertically for mostly horizontal lines and horizontally otherwise, each one clipped on
// its own.
void PixelSet::addThick(const Canvas& c, int64_t x, int64_t y, bool acrossY) {
    if (state().thickness != LineThickness::ThickWidth) {
        if (c.inside(x, y)) add(x, y);
        return;
    }
    for (int64_t o = -1; o <= 1; ++o) {
        const int64_t px = acrossY ? x : x + o, py = acrossY ? y + o : y;
        if (c.inside(px, py)) add(px, py);
    }
}

// Step k along the line tests pattern bit 15 - (k & 15), so 0xF0F0 draws four pixels on and four
// off. Unstyled lines use all ones.
void PixelSet::addLine(const Canvas& c, int64_t xa, int64_t ya, int64_t xb, int64_t yb, bool styled) {
    const uint16_t pattern = styled ? linePattern() : 0xFFFF;
    const bool thick = state().thickness == LineThickness::ThickWidth;
    // A diagonal, with equal spans, counts as x-major.
    const bool xMajor = (xb > xa ? xb - xa : xa - xb) >= (yb > ya ? yb - ya : ya - yb);
    // A thick line's outer pixels may lie inside the canvas while its middle does not:
    // rasterise the middle on a canvas one pixel larger across the line.
    if (!thick) {
        rasterLine(c, xa, ya, xb, yb, [&](int64_t x, int64_t y, int64_t k) {
            if (pattern & (0x8000 >> (k & 15))) add(x, y);
        });
        return;
    }
    // Only the axis across the line is widened, so the line's ends are still clipped at the canvas
    // edge.
    Canvas wider;
    wider.x1 = c.x1 - (xMajor ? 0 : 1);
    wider.x2 = c.x2 + (xMajor ? 0 : 1);
    wider.y1 = c.y1 - (xMajor ? 1 : 0);
    wider.y2 = c.y2 + (xMajor ? 1 : 0);
    rasterLine(wider, xa, ya, xb, yb, [&](int64_t x, int64_t y, int64_t k) {
        if (pattern & (0x8000 >> (k & 15))) addThick(c, x, y, xMajor);
    });
}

// Keys pack y in the upper 16 bits and x in the lower. Sorting and removing duplicates paints each
// pixel once, which keeps overlapping pieces from cancelling under XOR. The set is emptied for
// reuse.
void PixelSet::paint(Canvas& c, int color, int mode) {
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (uint32_t k : keys) c.put(k & 0xFFFF, k >> 16, color, mode);
    keys.clear();
}

// Takes viewport-relative ends, draws in the current style, thickness, colour and write mode.
void drawLine(int64_t xa, int64_t ya, int64_t xb, int64_t yb) {
    Canvas c;
    PixelSet set;
    set.addLine(c, xa + c.originX, ya + c.originY, xb + c.originX, yb + c.originY, true);
    set.paint(c, state().color, state().writeMode);
}

}  // namespace detail

using detail::state;

int GetX() { return state().curX; }
int GetY() { return state().curY; }

void MoveTo(int x, int y) {
    state().curX = x;
    state().curY = y;
}

void MoveRel(int dx, int dy) {
    state().curX += dx;
    state().curY += dy;
}

void LineTo(int x, int y) {
    detail::drawLine(state().curX, state().curY, x, y);
    MoveTo(x, y);
}

// The sum is taken in 64 bits for drawing; the stored position is narrowed back to int.
void LineRel(int dx, int dy) {
    const int64_t x = int64_t(state().curX) + dx, y = int64_t(state().curY) + dy;
    detail::drawLine(state().curX, state().curY, x, y);
    MoveTo(int(x), int(y));
}

void Line(int x1, int y1, int x2, int y2) { detail::drawLine(x1, y1, x2, y2); }

// The four edges share one set, so each corner is painted once even in XOR mode.
void Rectangle(int x1, int y1, int x2, int y2) {
    detail::Canvas c;
    detail::PixelSet set;
    const int64_t ax1 = x1 + c.originX, ay1 = y1 + c.originY, ax2 = x2 + c.originX, ay2 = y2 + c.originY;
    set.addLine(c, ax1, ay1, ax2, ay1, true);
    set.addLine(c, ax2, ay1, ax2, ay2, true);
    set.addLine(c, ax2, ay2, ax1, ay2, true);
    set.addLine(c, ax1, ay2, ax1, ay1, true);
    set.paint(c, state().color, state().writeMode);
}

// Draws an open polyline: unlike FillPoly, the last point is not joined back to the first.
void DrawPoly(int count, const PointType* points) {
    if (count < 2 || points == nullptr) return;
    detail::Canvas c;
    detail::PixelSet set;
    for (int i = 0; i + 1 < count; ++i)
        set.addLine(c, points[i].x + c.originX, points[i].y + c.originY, points[i + 1].x + c.originX,
                    points[i + 1].y + c.originY, true);
    set.paint(c, state().color, state().writeMode);
}

// Invalid input changes nothing and sets the error result. A pattern is stored only with the
// user-bit style, so other styles keep the previous user pattern.
void SetLineStyle(int lineStyle, uint16_t pattern, int thickness) {
    if (lineStyle < LineStyle::SolidLn || lineStyle > LineStyle::UserBitLn ||
        (thickness != LineThickness::NormWidth && thickness != LineThickness::ThickWidth)) {
        state().result = GraphError::Error;
        return;
    }
    state().lineStyle = lineStyle;
    if (lineStyle == LineStyle::UserBitLn) state().userLinePattern = pattern;
    state().thickness = thickness;
}

void GetLineSettings(LineSettingsType& settings) {
    settings.lineStyle = state().lineStyle;
    // Reports the pattern actually used for drawing, not the stored user pattern.
    settings.pattern = detail::linePattern();
    settings.thickness = state().thickness;
}

// Only copy and XOR are accepted here; other modes set the error result.
void SetWriteMode(int mode) {
    if (mode != WriteMode::CopyPut && mode != WriteMode::XorPut) {
        state().result = GraphError::Error;
        return;
    }
    state().writeMode = mode;
}

int GetWriteMode() { return state().writeMode; }

}  // namespace platform::graphics
