// The graphics library: fill settings, polygons, flood fill, 3-D bars and clearing the
// viewport.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/graphics_state.h"

namespace platform::graphics {

using detail::state;

namespace detail {

// Fills a polygon by scanlines: each canvas row from ceil(minY) to floor(maxY) collects the x
// positions where edges cross it, sorts them, and fills between pairs. Fewer than three points
// draws nothing. For the square (0,0),(4,0),(4,4),(0,4), rows 0 to 3 are filled from x 0 to 4, but
// row 4 gets no crossings and stays empty, so callers draw the outline separately.
void fillPolygon(Canvas& c, const std::vector<PointF>& points) {
    const size_t n = points.size();
    if (n < 3) return;
    double minY = points[0].y, maxY = points[0].y;
    for (const PointF& p : points) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Rows outside the canvas are never visited, so a huge polygon costs only as many rows as the
    // canvas has.
    const int64_t yFirst = std::max<int64_t>(c.y1, int64_t(std::ceil(minY)));
    const int64_t yLast = std::min<int64_t>(c.y2, int64_t(std::floor(maxY)));
    std::vector<double> xs;
    for (int64_t y = yFirst; y <= yLast; ++y) {
        xs.clear();
        const double fy = double(y);
        for (size_t i = 0; i < n; ++i) {
            const PointF& a = points[i];
            const PointF& b = points[(i + 1) % n];
            // Each edge counts for the rows from its upper end up to, not including, its
            // lower end, so that a corner between two edges counts once.
            if ((a.y <= fy && fy < b.y) || (b.y <= fy && fy < a.y))
                xs.push_back(a.x + (fy - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        // Sorted crossings pair up as enter/leave (even-odd rule), so a self-crossing polygon
        // leaves its doubly covered parts unfilled.
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Only pixels between the two crossings are filled, rounded inwards, and a crossing
            // within 1e-7 of a whole number counts as that pixel. A division that gives
            // 2.9999999999 still covers pixel 3.
            const double from = std::ceil(xs[i] - 1e-7), to = std::floor(xs[i + 1] + 1e-7);
            // Skips spans wholly left or right of the canvas, and empty spans such as crossings at
            // 2.3 and 2.7, which give from 3 and to 2.
            if (to < double(c.x1) || from > double(c.x2) || from > to) continue;
            c.fillSpan(int64_t(std::max(from, double(c.x1))), int64_t(std::min(to, double(c.x2))), y);
        }
    }
}

}  // namespace detail

void GetViewSettings(ViewPortType& viewPort) {
    const auto& v = state().viewPort;
    viewPort = {v.x1, v.y1, v.x2, v.y2, v.clip};
}

// Paints the viewport, limited to the screen, with the low four bits of the background colour,
// whatever the clip flag. The current position is reset even when not in graphics mode.
void ClearViewPort() {
    const auto& v = state().viewPort;
    if (display::isGraphicsMode()) {
        const int x1 = std::max(v.x1, 0), x2 = std::min(v.x2, display::width() - 1);
        const int y1 = std::max(v.y1, 0), y2 = std::min(v.y2, display::height() - 1);
        if (x1 <= x2 && y1 <= y2) {
            for (int y = y1; y <= y2; ++y) std::memset(display::row(y) + x1, state().bkColor & 15, size_t(x2 - x1) + 1);
            // Passes one past the last cleared row.
            display::markDirty(y1, y2 + 1);
        }
    }
    MoveTo(0, 0);
}

// Discards the current viewport in favour of the full screen with clipping on, then clears it.
void ClearDevice() {
    state().viewPort = {0, 0, state().maxX, state().maxY, true};
    ClearViewPort();
}

void GetFillSettings(FillSettingsType& settings) {
    settings.pattern = state().fillPattern;
    settings.color = state().fillColor;
}

// Copies exactly eight pattern bytes and switches to the user pattern. The colour is masked, so 18
// becomes 2.
void SetFillPattern(const FillPatternType& pattern, int color) {
    std::memcpy(state().userFill, pattern.data(), 8);
    state().fillPattern = FillPattern::UserFill;
    state().fillColor = color & 15;
}

// Returns the stored user pattern even when another fill pattern is selected.
void GetFillPattern(FillPatternType& pattern) { std::memcpy(pattern.data(), state().userFill, 8); }

// All outline edges go into one pixel set, so shared corners are painted once; under XOR, a corner
// drawn twice would cancel out. The depth edges run up and to the right: depth 10 moves 10 right
// and 7 up.
void Bar3D(int x1, int y1, int x2, int y2, int depth, bool top) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    Bar(x1, y1, x2, y2);
    detail::Canvas c;
    const int64_t ax1 = x1 + c.originX, ay1 = y1 + c.originY, ax2 = x2 + c.originX, ay2 = y2 + c.originY;
    detail::PixelSet set;
    set.addLine(c, ax1, ay1, ax2, ay1, true);
    set.addLine(c, ax2, ay1, ax2, ay2, true);
    set.addLine(c, ax2, ay2, ax1, ay2, true);
    set.addLine(c, ax1, ay2, ax1, ay1, true);
    if (depth > 0) {
        // Integer division truncates: depth 10 gives 30 / 4 = 7.
        const int64_t d = depth, dy = int64_t(depth) * 3 / 4;
        set.addLine(c, ax2, ay2, ax2 + d, ay2 - dy, true);
        set.addLine(c, ax2 + d, ay2 - dy, ax2 + d, ay1 - dy, true);
        if (top) {
            set.addLine(c, ax2, ay1, ax2 + d, ay1 - dy, true);
            set.addLine(c, ax2 + d, ay1 - dy, ax1 + d, ay1 - dy, true);
            set.addLine(c, ax1 + d, ay1 - dy, ax1, ay1, true);
        }
    }
    set.paint(c, state().color, state().writeMode);
}

// The outline is closed from the last point back to the first. With two points fillPolygon draws
// nothing and only the doubled line appears, painted once.
void FillPoly(int count, const PointType* points) {
    if (count < 2 || points == nullptr) return;
    detail::Canvas c;
    std::vector<detail::PointF> poly;
    poly.reserve(size_t(count));
    for (int i = 0; i < count; ++i) poly.push_back({double(points[i].x + c.originX), double(points[i].y + c.originY)});
    detail::fillPolygon(c, poly);
    detail::PixelSet set;
    for (int i = 0; i < count; ++i) {
        const PointType& a = points[i];
        const PointType& b = points[(i + 1) % count];
        set.addLine(c, a.x + c.originX, a.y + c.originY, b.x + c.originX, b.y + c.originY, true);
    }
    set.paint(c, state().color, state().writeMode);
}

// Floods from the seed across pixels not equal to border & 15, row span by row span, staying
// inside the canvas. If the seed is on the border colour, nothing is filled. Spans are only
// painted after the search, so the search sees the screen as it was.
void FloodFill(int x, int y, int border) {
    detail::Canvas c;
    const int64_t sx = x + c.originX, sy = y + c.originY;
    if (!c.inside(sx, sy)) return;
    const uint8_t stop = uint8_t(border & 15);
    const int64_t w = c.x2 - c.x1 + 1, h = c.y2 - c.y1 + 1;
    // One flag per canvas pixel keeps a pixel from being taken into two spans.
    std::vector<uint8_t> visited(size_t(w * h), 0);
    auto open = [&](int64_t px, int64_t py) {
        return !visited[size_t((py - c.y1) * w + (px - c.x1))] && display::row(int(py))[px] != stop;
    };
    struct Span {
        int64_t xa, xb, y;
    };
    std::vector<Span> spans;
    std::vector<std::pair<int64_t, int64_t>> seeds{{sx, sy}};
    while (!seeds.empty()) {
        auto [px, py] = seeds.back();
        seeds.pop_back();
        // A seed can be covered by a span found after it was pushed.
        if (!open(px, py)) continue;
        int64_t xa = px, xb = px;
        while (xa > c.x1 && open(xa - 1, py)) --xa;
        while (xb < c.x2 && open(xb + 1, py)) ++xb;
        std::fill_n(visited.begin() + (py - c.y1) * w + (xa - c.x1), xb - xa + 1, uint8_t(1));
        spans.push_back({xa, xb, py});
        // Pushes one seed for each run of open pixels directly above and below the span.
        for (int64_t ny : {py - 1, py + 1}) {
            if (ny < c.y1 || ny > c.y2) continue;
            bool inRun = false;
            for (int64_t nx = xa; nx <= xb; ++nx) {
                const bool o = open(nx, ny);
                if (o && !inRun) seeds.push_back({nx, ny});
                inRun = o;
            }
        }
    }
    for (const Span& s : spans) c.fillSpan(s.xa, s.xb, s.y);
}

}  // namespace platform::graphics
