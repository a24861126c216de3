/*
 * HeapView and ClockView each fill a DrawBuffer row in colour 2 and write it as the view's single
 * line. Each update compares the current reading with what was last drawn and repaints only when
 * it differs: oldMem for the heap, the second for the clock.
 */
#include "demo/gadgets.h"

#include <algorithm>
#include <cstring>

#include "driver/draw_buffer.h"
#include "foundation/memory.h"
#include "platform/timer.h"

namespace ks {

HeapView::HeapView(const Rect& bounds) : View(bounds) {}

void HeapView::draw() {
    // oldMem is set while drawing, so update compares against the value actually on screen.
    oldMem = static_cast<int32_t>(memAvail());
    const int w = std::clamp<int>(size.x, 0, maxViewWidth);
    std::string s = std::to_string(oldMem);
    // Right-aligned in a field as wide as the view; a wider number is written in full
    // and the view's width cuts it on the right.
    if (static_cast<int>(s.size()) < w) s.insert(0, static_cast<size_t>(w) - s.size(), ' ');
    DrawBuffer b;
    const uint8_t c = static_cast<uint8_t>(getColor(2));
    fillCells(b, ' ', c, static_cast<size_t>(w));
    putText(std::span<Cell>(b.data(), static_cast<size_t>(w)), s, c);
    writeLine(0, 0, w, 1, b.data());
}

void HeapView::update() {
    if (static_cast<int32_t>(memAvail()) != oldMem) repaint();
}

ClockView::ClockView(const Rect& bounds) : View(bounds) {
    refresh = 1;
    // Filling lastTime with 0xFF bytes makes its second 0xFFFF. The first update then computes
    // t.second + 1 (for example 30 gives 31), which is at least refresh, so the clock draws at
    // once.
    std::memset(&lastTime, 0xFF, sizeof lastTime);
}

void ClockView::draw() {
    const int w = std::clamp<int>(size.x, 0, maxViewWidth);
    DrawBuffer b;
    const uint8_t c = static_cast<uint8_t>(getColor(2));
    fillCells(b, ' ', c, static_cast<size_t>(w));
    putText(std::span<Cell>(b.data(), static_cast<size_t>(w)), timeStr, c);
    writeLine(0, 0, w, 1, b.data());
}

std::string ClockView::formatTimeStr(uint16_t hour, uint16_t minute, uint16_t second) {
    auto two = [](uint16_t v) {
        std::string s = std::to_string(v);
        return s.size() == 1 ? "0" + s : s;
    };
    return two(hour) + ":" + two(minute) + ":" + two(second);
}

void ClockView::update() {
    const platform::timer::TimeOfDay t = platform::timer::getTime();
    // The difference is unsigned, so it survives the minute wrapping: second 2 after second 59
    // gives 65479, and the clock redraws.
    if (static_cast<uint16_t>(t.second - lastTime.second) < refresh) return;
    lastTime.hour = t.hour;
    lastTime.minute = t.minute;
    lastTime.second = t.second;
    timeStr = formatTimeStr(t.hour, t.minute, t.second).substr(0, 10);
    repaint();
}

}  // namespace ks
