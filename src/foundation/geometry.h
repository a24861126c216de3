// Cell coordinates: points and rectangles on the character grid.
#pragma once

#include <algorithm>
#include <cstdint>

namespace ks {

// A position or a size in character cells.
struct Point {
    int16_t x = 0;
    int16_t y = 0;

    constexpr Point() = default;
    constexpr Point(int x_, int y_) : x(static_cast<int16_t>(x_)), y(static_cast<int16_t>(y_)) {}

    constexpr Point& operator+=(Point p) {
        x = static_cast<int16_t>(x + p.x);
        y = static_cast<int16_t>(y + p.y);
        return *this;
    }
    constexpr Point& operator-=(Point p) {
        x = static_cast<int16_t>(x - p.x);
        y = static_cast<int16_t>(y - p.y);
        return *this;
    }
    friend constexpr Point operator+(Point l, Point r) { return l += r; }
    friend constexpr Point operator-(Point l, Point r) { return l -= r; }
    friend constexpr bool operator==(Point l, Point r) { return l.x == r.x && l.y == r.y; }
    friend constexpr bool operator!=(Point l, Point r) { return !(l == r); }
};

// A rectangle of cells: a is the top-left corner (inclusive), b the
// bottom-right corner (exclusive). Operations that can leave it empty reset
// it to all zeros so that every empty rectangle compares equal.
struct Rect {
    Point a;
    Point b;

    constexpr Rect() = default;
    constexpr Rect(int ax, int ay, int bx, int by) : a(ax, ay), b(bx, by) {}
    constexpr Rect(Point a_, Point b_) : a(a_), b(b_) {}

    constexpr void assign(int ax, int ay, int bx, int by) {
        a = Point(ax, ay);
        b = Point(bx, by);
    }
    constexpr void copy(const Rect& r) { *this = r; }

    constexpr void move(int dx, int dy) {
        a.x = static_cast<int16_t>(a.x + dx);
        b.x = static_cast<int16_t>(b.x + dx);
        a.y = static_cast<int16_t>(a.y + dy);
        b.y = static_cast<int16_t>(b.y + dy);
    }

    constexpr void grow(int dx, int dy) {
        a.x = static_cast<int16_t>(a.x - dx);
        b.x = static_cast<int16_t>(b.x + dx);
        a.y = static_cast<int16_t>(a.y - dy);
        b.y = static_cast<int16_t>(b.y + dy);
        checkEmpty();
    }

    constexpr void intersect(const Rect& r) {
        a.x = std::max(a.x, r.a.x);
        a.y = std::max(a.y, r.a.y);
        b.x = std::min(b.x, r.b.x);
        b.y = std::min(b.y, r.b.y);
        checkEmpty();
    }

    // Smallest rectangle holding both; not normalised. (`union` is a C++
    // keyword, hence the capital.)
    constexpr void Union(const Rect& r) {
        a.x = std::min(a.x, r.a.x);
        a.y = std::min(a.y, r.a.y);
        b.x = std::max(b.x, r.b.x);
        b.y = std::max(b.y, r.b.y);
    }

    constexpr bool contains(Point p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }
    constexpr bool equals(const Rect& r) const { return a == r.a && b == r.b; }
    constexpr bool empty() const { return a.x >= b.x || a.y >= b.y; }

    friend constexpr bool operator==(const Rect& l, const Rect& r) { return l.equals(r); }
    friend constexpr bool operator!=(const Rect& l, const Rect& r) { return !l.equals(r); }

private:
    constexpr void checkEmpty() {
        if (empty()) {
            a = Point();
            b = Point();
        }
    }
};

}  // namespace ks
