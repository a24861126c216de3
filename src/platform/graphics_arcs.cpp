// The graphics library: circles, arcs, ellipses, pie slices and sectors.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/graphics_state.h"

namespace platform::graphics {

using detail::state;

namespace {

constexpr double Pi = 3.14159265358979323846;
// Radii are 16-bit as in the classic library; larger ones are taken as this.
constexpr int64_t MaxRadius = 32767;

int64_t clampRadius(int r) { return std::clamp<int64_t>(r, 0, MaxRadius); }

struct Offset {
    int64_t x, y;  // x to the right, y upwards, both >= 0
};

// The outline of an ellipse in one quadrant, from (0, ry) to (rx, 0), by the midpoint
// method (all terms taken four times to stay in integers). Equal radii give a circle
// made from one octant, so that it is exactly symmetric about its diagonals.
void quadrant(int64_t rx, int64_t ry, std::vector<Offset>& out) {
    out.clear();
    if (rx == 0 || ry == 0) {
        for (int64_t y = ry; y >= 0; --y) out.push_back({0, y});
        for (int64_t x = 1; x <= rx; ++x) out.push_back({x, 0});
        return;
    }
    if (rx == ry) {
        std::vector<Offset> octant;
        int64_t x = 0, y = rx, d = 1 - rx;
        while (x <= y) {
            octant.push_back({x, y});
            if (d < 0) {
                d += 2 * x + 3;
            } else {
                d += 2 * (x - y) + 5;
                --y;
            }
            ++x;
        }
        out = octant;
        for (auto it = octant.rbegin(); it != octant.rend(); ++it)
            if (it->x != it->y) out.push_back({it->y, it->x});
        return;
    }
    using Wide = __int128;
    const Wide rx2 = Wide(rx) * rx, ry2 = Wide(ry) * ry;
    int64_t x = 0, y = ry;
    Wide p = 4 * ry2 - 4 * rx2 * ry + rx2;
    while (ry2 * x <= rx2 * y) {
        out.push_back({x, y});
        ++x;
        if (p < 0) {
            p += 4 * (2 * ry2 * x + ry2);
        } else {
            --y;
            p += 4 * (2 * ry2 * x - 2 * rx2 * y + ry2);
        }
    }
    p = ry2 * (2 * x + 1) * (2 * x + 1) + 4 * rx2 * (y - 1) * (y - 1) - 4 * rx2 * ry2;
    while (y >= 0) {
        out.push_back({x, y});
        --y;
        if (p > 0) {
            p += 4 * (rx2 - 2 * rx2 * y);
        } else {
            ++x;
            p += 4 * (2 * ry2 * x - 2 * rx2 * y + rx2);
        }
    }
}

// An angle range in degrees: [start, end] with start in [0, 360), end above it by less
// than 360, or the whole turn.
struct AngleRange {
    double start = 0, end = 360;
    bool whole = true;
    bool contains(double a) const {
        if (whole) return true;
        return (a >= start && a <= end) || (a + 360 >= start && a + 360 <= end);
    }
};

AngleRange angleRange(int stAngle, int endAngle) {
    AngleRange r;
    const int64_t span = int64_t(endAngle) - stAngle;
    if (span >= 360 || span <= -360) return r;
    r.whole = false;
    r.start = double(((stAngle % 360) + 360) % 360);
    double e = double(((endAngle % 360) + 360) % 360);
    if (e < r.start || (e == r.start && span != 0)) e += 360;
    r.end = e;
    return r;
}

// The angle in degrees [0, 360) of an outline point, measured on the ellipse made round.
double angleOf(int64_t dx, int64_t dyUp, int64_t rx, int64_t ry) {
    double a = (rx == 0 || ry == 0) ? std::atan2(double(dyUp), double(dx))
                                    : std::atan2(double(dyUp) * double(rx), double(dx) * double(ry));
    a = a * 180.0 / Pi;
    if (a < 0) a += 360;
    if (a >= 360) a -= 360;
    return a;
}

// The point of the ellipse at an angle, rounded (absolute).
void pointAt(int64_t cx, int64_t cy, int64_t rx, int64_t ry, double degrees, int64_t& x, int64_t& y) {
    const double t = degrees * Pi / 180.0;
    x = cx + int64_t(std::llround(std::cos(t) * double(rx)));
    y = cy - int64_t(std::llround(std::sin(t) * double(ry)));
}

// The outline pixels of an elliptical arc (absolute centre), in the current thickness
// (a thick outline is three concentric outlines).
void addArc(const detail::Canvas& c, detail::PixelSet& set, int64_t cx, int64_t cy, int64_t rx, int64_t ry,
            const AngleRange& range) {
    // Quickly skip figures wholly off the canvas.
    if (cx + rx + 1 < c.x1 || cx - rx - 1 > c.x2 || cy + ry + 1 < c.y1 || cy - ry - 1 > c.y2) return;
    const bool thick = state().thickness == LineThickness::ThickWidth;
    std::vector<Offset> q;
    for (int64_t o = thick ? -1 : 0; o <= (thick ? 1 : 0); ++o) {
        const int64_t ex = rx + o, ey = ry + o;
        if (ex < 0 || ey < 0) continue;
        quadrant(ex, ey, q);
        for (const Offset& p : q) {
            for (int sx = -1; sx <= 1; sx += 2) {
                for (int sy = -1; sy <= 1; sy += 2) {
                    const int64_t dx = sx * p.x, dy = sy * p.y;
                    const int64_t x = cx + dx, y = cy - dy;
                    if (!c.inside(x, y)) continue;
                    if (range.whole || range.contains(angleOf(dx, dy, ex, ey))) set.add(x, y);
                }
            }
        }
    }
}

void recordArc(int64_t cx, int64_t cy, int64_t rx, int64_t ry, int stAngle, int endAngle, int64_t originX,
               int64_t originY) {
    int64_t xs, ys, xe, ye;
    pointAt(cx, cy, rx, ry, stAngle, xs, ys);
    pointAt(cx, cy, rx, ry, endAngle, xe, ye);
    state().arc = {int(cx - originX), int(cy - originY), int(xs - originX),
                   int(ys - originY), int(xe - originX), int(ye - originY)};
}

// The vertical radius of a circle of radius r under the aspect ratio.
int64_t aspectRadius(int64_t r) {
    const int64_t xa = state().xAsp, ya = state().yAsp;
    return std::min<int64_t>((2 * r * xa + ya) / (2 * ya), MaxRadius);
}

void drawArc(int x, int y, int stAngle, int endAngle, int64_t rx, int64_t ry) {
    detail::Canvas c;
    const int64_t cx = x + c.originX, cy = y + c.originY;
    detail::PixelSet set;
    addArc(c, set, cx, cy, rx, ry, angleRange(stAngle, endAngle));
    set.paint(c, state().color, WriteMode::CopyPut);
    recordArc(cx, cy, rx, ry, stAngle, endAngle, c.originX, c.originY);
}

// A filled elliptical wedge with its outline: the arc and the two radii.
void drawSector(int x, int y, int stAngle, int endAngle, int64_t rx, int64_t ry) {
    detail::Canvas c;
    const int64_t cx = x + c.originX, cy = y + c.originY;
    const AngleRange range = angleRange(stAngle, endAngle);
    const double from = range.whole ? double(((stAngle % 360) + 360) % 360) : range.start;
    const double to = range.whole ? from + 360 : range.end;
    std::vector<detail::PointF> poly;
    poly.push_back({double(cx), double(cy)});
    // Corners every degree at most, closer on large figures so the edge stays within a
    // tenth of a pixel of the outline.
    const double radius = double(std::max(rx, ry));
    const double stepDeg = std::min(1.0, radius > 0 ? std::sqrt(0.8 / radius) * 180.0 / Pi : 1.0);
    for (double a = from;; a += stepDeg) {
        if (a > to) a = to;
        const double t = a * Pi / 180.0;
        poly.push_back({double(cx) + std::cos(t) * double(rx), double(cy) - std::sin(t) * double(ry)});
        if (a >= to) break;
    }
    if (cx + rx >= c.x1 && cx - rx <= c.x2 && cy + ry >= c.y1 && cy - ry <= c.y2) detail::fillPolygon(c, poly);
    detail::PixelSet set;
    addArc(c, set, cx, cy, rx, ry, range);
    int64_t xs, ys, xe, ye;
    pointAt(cx, cy, rx, ry, stAngle, xs, ys);
    pointAt(cx, cy, rx, ry, endAngle, xe, ye);
    set.addLine(c, cx, cy, xs, ys, false);
    set.addLine(c, cx, cy, xe, ye, false);
    set.paint(c, state().color, WriteMode::CopyPut);
    recordArc(cx, cy, rx, ry, stAngle, endAngle, c.originX, c.originY);
}

}  // namespace

void GetAspectRatio(int& xAsp, int& yAsp) {
    xAsp = state().xAsp;
    yAsp = state().yAsp;
}

void SetAspectRatio(int xAsp, int yAsp) {
    if (xAsp <= 0 || yAsp <= 0) {
        state().result = GraphError::Error;
        return;
    }
    state().xAsp = xAsp;
    state().yAsp = yAsp;
}

void Circle(int x, int y, int radius) {
    const int64_t r = clampRadius(radius);
    detail::Canvas c;
    detail::PixelSet set;
    addArc(c, set, x + c.originX, y + c.originY, r, aspectRadius(r), AngleRange{});
    set.paint(c, state().color, WriteMode::CopyPut);
}

void Arc(int x, int y, int stAngle, int endAngle, int radius) {
    const int64_t r = clampRadius(radius);
    drawArc(x, y, stAngle, endAngle, r, aspectRadius(r));
}

void Ellipse(int x, int y, int stAngle, int endAngle, int xRadius, int yRadius) {
    drawArc(x, y, stAngle, endAngle, clampRadius(xRadius), clampRadius(yRadius));
}

void FillEllipse(int x, int y, int xRadius, int yRadius) {
    const int64_t rx = clampRadius(xRadius), ry = clampRadius(yRadius);
    detail::Canvas c;
    const int64_t cx = x + c.originX, cy = y + c.originY;
    // Each row is filled between the outline's pixels on it.
    std::vector<Offset> q;
    quadrant(rx, ry, q);
    std::vector<int64_t> widest(size_t(ry) + 1, 0);
    for (const Offset& p : q) widest[size_t(p.y)] = std::max(widest[size_t(p.y)], p.x);
    for (int64_t dy = 0; dy <= ry; ++dy) {
        c.fillSpan(cx - widest[size_t(dy)], cx + widest[size_t(dy)], cy - dy);
        if (dy != 0) c.fillSpan(cx - widest[size_t(dy)], cx + widest[size_t(dy)], cy + dy);
    }
    detail::PixelSet set;
    addArc(c, set, cx, cy, rx, ry, AngleRange{});
    set.paint(c, state().color, WriteMode::CopyPut);
}

void PieSlice(int x, int y, int stAngle, int endAngle, int radius) {
    const int64_t r = clampRadius(radius);
    drawSector(x, y, stAngle, endAngle, r, aspectRadius(r));
}

void Sector(int x, int y, int stAngle, int endAngle, int xRadius, int yRadius) {
    drawSector(x, y, stAngle, endAngle, clampRadius(xRadius), clampRadius(yRadius));
}

void GetArcCoords(ArcCoordsType& arcCoords) { arcCoords = state().arc; }

}  // namespace platform::graphics
