// TextPoint: a column and a line of an editor's text. A full buffer holds 65,521 lines
// and a line of tabs reaches far beyond column 32,767, so both are 32-bit, unlike the
// 16-bit cell coordinates of the screen.
#pragma once

#include <cstdint>

#include "foundation/geometry.h"

namespace ks {

struct TextPoint {
    int32_t x = 0;
    int32_t y = 0;

    constexpr TextPoint() = default;
    constexpr TextPoint(int32_t x_, int32_t y_) : x(x_), y(y_) {}
    // Any cell position is a text position too.
    constexpr TextPoint(Point p) : x(p.x), y(p.y) {}

    friend constexpr bool operator==(TextPoint l, TextPoint r) { return l.x == r.x && l.y == r.y; }
    friend constexpr bool operator!=(TextPoint l, TextPoint r) { return !(l == r); }
};

}  // namespace ks
