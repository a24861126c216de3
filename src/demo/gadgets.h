// The clock and heap gadgets: one-line views that the demonstration puts straight into
// the program, in front of the menu bar and the status line. The clock shows the time of
// day as HH:MM:SS, the heap view the free bytes of the heap; the application's idle step
// updates both, and each redraws only when what it shows has changed.
#pragma once

#include <cstdint>
#include <string>

#include "views/view.h"

namespace ks {

class HeapView : public View {
public:
    int32_t oldMem = 0;  // the value last drawn

    explicit HeapView(const Rect& bounds);

    void draw() override;
    // Repaints when the free memory changed.
    void update();
};

class ClockView : public View {
public:
    struct DateTime {
        uint16_t year, month, day, hour, minute, second;
    };

    uint8_t refresh = 1;  // seconds between updates
    DateTime lastTime;
    std::string timeStr;  // at most 10 characters

    explicit ClockView(const Rect& bounds);

    void draw() override;

    // ---- new slots ----

    // "09:05:30": each value as two digits.
    virtual std::string formatTimeStr(uint16_t hour, uint16_t minute, uint16_t second);
    // Reads the time of day and redraws when the second moved on by refresh or more.
    virtual void update();
};

}  // namespace ks
