/*
 * Shows one month of the calendar and steps it from month to month. CalendarView keeps the shown
 * year and month, plus today's date read from the platform clock when it is built. draw finds the
 * weekday of the first with dayOfWeek, then writes the header, the weekday names and six rows of
 * day numbers, three columns each. handleEvent acts only while the view is selected: it moves the
 * month through nextMonth or previousMonth, which stop at minCalendarYear and maxCalendarYear, and
 * then repaints. The stream constructor reads year and month in the order store writes them.
 */
#include "demo/calendar.h"

#include <algorithm>
#include <span>
#include <string>

#include "foundation/stream.h"
#include "foundation/type_ids.h"
#include "platform/timer.h"

namespace ks {

namespace {

// February has 28 days here; draw adds the leap day.
constexpr uint8_t DaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

constexpr const char* MonthNames[12] = {"January   ", "February  ", "March     ", "April     ",
                                        "May       ", "June      ", "July      ", "August    ",
                                        "September ", "October   ", "November  ", "December  "};

// The year as the runtime writes it right-aligned in `width` columns (wider numbers
// take the room they need).
std::string rightAligned(long value, size_t width) {
    std::string s = std::to_string(value);
    // Pads only: 7 in width 2 gives " 7", while 12345 in width 4 stays "12345".
    if (s.size() < width) s.insert(0, width - s.size(), ' ');
    return s;
}

// Copies text into the row from column x, cut at the row's end.
void putAt(std::span<Cell> row, int x, std::string_view text, uint8_t attr) {
    // Text starting past the row is dropped, so a narrow view loses its right-hand columns.
    if (x < 0 || x >= static_cast<int>(row.size())) return;
    putText(row.subspan(static_cast<size_t>(x)), text, attr);
}

}  // namespace

int dayOfWeek(int day, int month, int year) {
    // Signed 16-bit arithmetic, division truncating toward zero.
    int16_t m = static_cast<int16_t>(month);
    int16_t y = static_cast<int16_t>(year);
    // January and February count as months 11 and 12 of the year before, so the leap day falls at
    // the end of the shifted year.
    if (m < 3) {
        m = static_cast<int16_t>(m + 10);
        y = static_cast<int16_t>(y - 1);
    } else {
        m = static_cast<int16_t>(m - 2);
    }
    const int16_t century = static_cast<int16_t>(y / 100);
    const int16_t yr = static_cast<int16_t>(y % 100);
    const int16_t dw = static_cast<int16_t>(
        static_cast<int16_t>((26 * m - 2) / 10 + day + yr + yr / 4 + century / 4 - 2 * century) % 7);
    // The remainder of a negative sum is negative. For 1 March 2000: m=1, y=2000, century 20, yr
    // 0, so 2+1+0+0+5-40 = -32, and -32 % 7 = -4, giving 3 (Wednesday).
    return dw < 0 ? dw + 7 : dw;
}

CalendarView::CalendarView(const Rect& bounds) : View(bounds) {
    options |= Option::Selectable;
    eventMask |= EventKind::MouseAuto;
    readToday();
    year = curYear;
    month = curMonth;
    repaint();
}

CalendarView::CalendarView(Stream& s) : View(s) {
    readToday();
    year = s.readUInt16();
    month = s.readUInt16();
    // A year the header cannot show in its four columns, or a month outside 1-12, comes
    // only from a damaged file: the stream is put in error, so the window is refused.
    if (year < minCalendarYear || year > maxCalendarYear || month < 1 || month > 12) {
        s.error(StreamStatus::GetError, static_cast<int16_t>(TypeId::CalendarView));
        year = curYear;
        month = curMonth;
    }
}

void CalendarView::readToday() {
    const platform::timer::Date d = platform::timer::getDate();
    curYear = d.year;
    curMonth = d.month;
    curDay = d.day;
}

void CalendarView::store(Stream& s) const {
    View::store(s);
    s.writeUInt16(year);
    s.writeUInt16(month);
}

void CalendarView::nextMonth() {
    // Stepping past December of maxCalendarYear would give a year the four-column header cannot
    // show.
    if (year >= maxCalendarYear && month >= 12) return;  // December of the last year stays
    ++month;
    if (month > 12) {
        ++year;
        month = 1;
    }
}

void CalendarView::previousMonth() {
    if (year <= minCalendarYear && month <= 1) return;  // January of year 1 stays
    --month;
    if (month < 1) {
        --year;
        month = 12;
    }
}

void CalendarView::draw() {
    const uint8_t color = static_cast<uint8_t>(getColor(6));
    const uint8_t boldColor = static_cast<uint8_t>(getColor(7));
    // Day number of the first cell. If the first is a Wednesday (3), this is -2, so three cells
    // stay blank and day 1 lands in column 9.
    int current = 1 - dayOfWeek(1, month, year);
    // Uses the same every-fourth-year leap rule as dayOfWeek.
    days = static_cast<uint16_t>(DaysInMonth[month - 1] + ((year % 4 == 0 && month == 2) ? 1 : 0));

    const int width = std::min<int>(size.x, maxViewWidth);
    DrawBuffer b;
    const std::span<Cell> row(b.data(), static_cast<size_t>(std::max(width, 0)));

    fillCells(row, ' ', color, row.size());
    std::string header = MonthNames[month - 1];
    header += rightAligned(year, 4);
    header += " \x1E  \x1F";
    // The ten-column month name and the four-column year put the two marks at columns 15 and 18,
    // the points handleEvent tests.
    putAt(row, 0, header, color);
    writeLine(0, 0, width, 1, b.data());

    fillCells(row, ' ', color, row.size());
    putAt(row, 0, "Su Mo Tu We Th Fr Sa", color);
    writeLine(0, 1, width, 1, b.data());

    // Six rows of seven cells are enough: at most six blank cells plus 31 days makes 37.
    for (int i = 2; i <= 7; ++i) {
        fillCells(row, ' ', color, row.size());
        for (int j = 0; j <= 6; ++j) {
            if (current < 1 || current > days) {
                putAt(row, 3 * j, "   ", color);
            } else {
                const bool today = year == curYear && month == curMonth && current == curDay;
                putAt(row, 3 * j, rightAligned(current, 2), today ? boldColor : color);
            }
            ++current;
        }
        writeLine(0, i, width, 1, b.data());
    }
}

void CalendarView::handleEvent(Event& e) {
    View::handleEvent(e);
    if ((state & StateFlag::Selected) == 0) return;
    if (e.what == EventKind::MouseDown || e.what == EventKind::MouseAuto) {
        const Point p = toLocal(e.mouse.where);
        if (p == Point(15, 0)) {
            nextMonth();
            repaint();
        } else if (p == Point(18, 0)) {
            previousMonth();
            repaint();
        }
    } else if (e.what == EventKind::KeyDown) {
        if (e.keyDown.charCode() == '+' || e.keyDown.keyCode == Key::Down)
            nextMonth();
        else if (e.keyDown.charCode() == '-' || e.keyDown.keyCode == Key::Up)
            previousMonth();
        repaint();
    }
}

CalendarWindow::CalendarWindow() : Window(Rect(1, 1, 23, 11), "Calendar", 0) {
    // Only these two flags are cleared, so the window can still move and close.
    flags &= static_cast<uint8_t>(~(WindowFlag::Grow | WindowFlag::Zoom));
    growMode = 0;
    palette = static_cast<uint16_t>(WindowPalette::Cyan);
    Rect r = getExtent();
    // Shrinking the extent by one cell keeps the view inside the window frame.
    r.grow(-1, -1);
    insert(new CalendarView(r));
}

}  // namespace ks
