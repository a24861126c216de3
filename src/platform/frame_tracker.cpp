// What the window shows, so that a frame repaints only what differs from the last one.
#include "platform/host.h"

#include <algorithm>
#include <cstring>

#include "platform/display.h"
#include "platform/host_internal.h"

namespace platform::host {

namespace {

uint64_t word(const uint8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// The bytes [first, end) of two rows of n bytes that differ, eight at a time where they
// agree; the rows must differ somewhere.
void differingSpan(const uint8_t* now, const uint8_t* was, int n, int& first, int& end) {
    int a = 0;
    while (a + 8 <= n && word(now + a) == word(was + a)) a += 8;
    while (now[a] == was[a]) ++a;
    int b = n;
    while (b - 8 >= a && word(now + b - 8) == word(was + b - 8)) b -= 8;
    while (now[b - 1] == was[b - 1]) --b;
    first = a;
    end = b;
}

// The changed groups of eight pixels of row y (w pixels; the changes lie within [a, b)),
// as runs; a run takes in one unchanged group between two changed ones (painting it
// costs less than starting another run).
void changedRuns(const uint8_t* now, const uint8_t* was, int w, int y, int a, int b, std::vector<PixelRun>& runs) {
    constexpr int Group = 8;
    const size_t firstRun = runs.size();
    for (int x = a - a % Group; x < b; x += Group) {
        const int n = std::min(Group, w - x);
        const bool same = n == Group ? word(now + x) == word(was + x) : std::memcmp(now + x, was + x, size_t(n)) == 0;
        if (same) continue;
        if (runs.size() > firstRun && x - (runs.back().x + runs.back().w) <= Group)
            runs.back().w = x + n - runs.back().x;
        else
            runs.push_back({x, y, n});
    }
}

// The changed rows of [firstRow, endRow), compared with what was shown (which takes
// the new pixels), gathered into bands: rows a few apart share one rectangle as wide as
// their changes together. With runs, also the changed pixels row by row.
void gatherBands(std::vector<uint8_t>& shown, int w, int firstRow, int endRow, std::vector<PixelRect>& rects,
                 std::vector<PixelRun>* runs) {
    constexpr int MergeGap = 8;
    PixelRect band;
    int bandEnd = -1;  // row after the band's last changed row
    for (int y = firstRow; y < endRow; ++y) {
        const uint8_t* now = display::row(y);
        uint8_t* was = &shown[size_t(y) * size_t(w)];
        if (std::memcmp(now, was, size_t(w)) == 0) continue;
        int a, b;
        differingSpan(now, was, w, a, b);
        if (runs) changedRuns(now, was, w, y, a, b, *runs);
        std::memcpy(was + a, now + a, size_t(b - a));
        if (bandEnd >= 0 && y - bandEnd < MergeGap) {
            int x1 = std::max(band.x + band.w, b);
            band.x = std::min(band.x, a);
            band.w = x1 - band.x;
            band.h = y + 1 - band.y;
        } else {
            if (bandEnd >= 0) rects.push_back(band);
            band = {a, y, b - a, 1};
        }
        bandEnd = y + 1;
    }
    if (bandEnd >= 0) rects.push_back(band);
}

// The rows of r as runs.
void rowsOf(const PixelRect& r, std::vector<PixelRun>& runs) {
    for (int y = r.y; y < r.y + r.h; ++y) runs.push_back({r.x, y, r.w});
}

// Many small pieces cost more in calls than one rectangle around them all.
void limitPieces(std::vector<PixelRect>& rects) {
    constexpr size_t MaxRects = 16;
    if (rects.size() <= MaxRects) return;
    PixelRect all = rects.front();
    for (const auto& r : rects) {
        if (r.empty()) continue;
        int x1 = std::max(all.x + all.w, r.x + r.w), y1 = std::max(all.y + all.h, r.y + r.h);
        all.x = std::min(all.x, r.x);
        all.y = std::min(all.y, r.y);
        all.w = x1 - all.x;
        all.h = y1 - all.y;
    }
    rects.assign(1, all);
}

}  // namespace

bool FrameTracker::update(int firstRow, int endRow, bool pointer, int pointerX, int pointerY,
                          std::vector<PixelRect>& rects, std::vector<PixelRun>* runs) {
    rects.clear();
    if (runs) runs->clear();
    const int w = frameWidth(), h = frameHeight();
    const bool graphics = display::isGraphicsMode();
    const uint16_t mode = display::currentMode();
    uint8_t palette[16];
    for (int i = 0; i < 16; ++i) palette[i] = display::paletteRegister(i);
    const bool whole =
        !valid_ || mode != mode_ || w != width_ || h != height_ || std::memcmp(palette, palette_, sizeof palette) != 0;
    const bool pointerMoved = pointer != pointer_ || (pointer && (pointerX != pointerX_ || pointerY != pointerY_));
    if (!whole && pointerMoved) {
        if (pointer_) rects.push_back(clipped({pointerX_, pointerY_, 16, 16}, w, h));
        if (pointer) rects.push_back(clipped({pointerX, pointerY, 16, 16}, w, h));
        if (runs)
            for (const PixelRect& r : rects) rowsOf(r, *runs);
    }
    pointer_ = pointer;
    pointerX_ = pointerX;
    pointerY_ = pointerY;
    if (whole) {
        valid_ = true;
        mode_ = mode;
        width_ = w;
        height_ = h;
        std::memcpy(palette_, palette, sizeof palette);
        shown_.assign(size_t(w) * size_t(h), 0);
        if (graphics)
            for (int y = 0; y < h; ++y) std::memcpy(&shown_[size_t(y) * size_t(w)], display::row(y), size_t(w));
        rects.push_back({0, 0, w, h});
        return true;
    }
    if (!graphics) return false;  // text mode shows black, which never changes
    gatherBands(shown_, w, std::max(firstRow, 0), std::min(endRow, h), rects, runs);
    limitPieces(rects);
    std::erase_if(rects, [](const PixelRect& r) { return r.empty(); });
    return false;
}

}  // namespace platform::host
