// The calendar accessory: a window showing one month as a grid of day numbers with
// today's date highlighted; '+' / Down or the up mark step to the next month, '-' / Up
// or the down mark to the previous one (holding the mouse on a mark repeats).
#pragma once

#include <cstdint>

#include "views/view.h"
#include "views/window.h"

namespace ks {

class Stream;

// 0 for Sunday up to 6 for Saturday, for a date with month 1-12. Every year divisible
// by 4 counts as a leap year here too (the formula shifts the year at March).
int dayOfWeek(int day, int month, int year);

// The years a calendar shows: the header has four columns for the year.
constexpr uint16_t minCalendarYear = 1;
constexpr uint16_t maxCalendarYear = 9999;

class CalendarView : public View {
public:
    uint16_t year = 0;
    uint16_t month = 0;  // 1-12
    uint16_t days = 0;   // days of the shown month, set by draw
    uint16_t curYear = 0;
    uint16_t curMonth = 0;
    uint16_t curDay = 0;

    // Shows today's month.
    explicit CalendarView(const Rect& bounds);
    // The view fields, today's date from the clock, then year and month. A year outside
    // minCalendarYear..maxCalendarYear or a month outside 1-12 puts the stream in error.
    explicit CalendarView(Stream& s);

    void draw() override;
    void handleEvent(Event& e) override;

    // One month on or back; the calendar stays within its years.
    void nextMonth();
    void previousMonth();

    void store(Stream& s) const;

private:
    void readToday();
};

// A 22 x 10 window (cyan) around a CalendarView; it moves and closes but does not
// resize or zoom.
class CalendarWindow : public Window {
public:
    CalendarWindow();
    explicit CalendarWindow(Stream& s) : Window(s) {}
};

}  // namespace ks
