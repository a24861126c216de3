// The calendar: month grids against an independent calendar, stepping by keys, marks
// and auto-repeat, today's highlight under a fixed clock, and the stream form.
#include <chrono>
#include <string>

#include "demo/accessories_registration.h"
#include "demo/calendar.h"
#include "foundation/memory_stream.h"
#include "platform/timer.h"
#include "views/view_test_support.h"

namespace ks {
namespace {

using test::appAttr;

// Cyan window palette: entries 6 and 7 are application entries 21 and 22.
constexpr uint8_t normalAttr = appAttr(21);
constexpr uint8_t todayAttr = appAttr(22);

void setClock(int year, int month, int day) {
    platform::timer::startClock(platform::timer::Moment{year, month, day, 9, 30, 0}, true);
}

// The independent calendar: the Gregorian one of the standard library, with the one
// deliberate difference that every year divisible by 4 has a 29 February.
struct MonthFacts {
    int firstWeekday;  // 0 Sunday
    int days;
};
MonthFacts referenceMonth(int year, int month) {
    using namespace std::chrono;
    const year_month_day first{std::chrono::year(year), std::chrono::month(unsigned(month)), day(1)};
    const int wd = static_cast<int>(weekday(sys_days(first)).c_encoding());
    const year_month_day_last last{std::chrono::year(year), month_day_last(std::chrono::month(unsigned(month)))};
    int days = static_cast<int>(unsigned(last.day()));
    if (month == 2 && year % 4 == 0) days = 29;
    return {wd, days};
}

class CalendarTest : public test::ViewTest {
protected:
    CalendarWindow* window = nullptr;
    CalendarView* view = nullptr;

    void SetUp() override {
        ViewTest::SetUp();
        registerAccessoryTypes();
        setClock(2024, 5, 17);
    }

    void open() {
        window = new CalendarWindow;
        top->insert(window);
        view = dynamic_cast<CalendarView*>(window->current);
        ASSERT_NE(view, nullptr);
    }
    void show(int year, int month) {
        view->year = static_cast<uint16_t>(year);
        view->month = static_cast<uint16_t>(month);
        view->repaint();
    }
    // The view's rows on the screen (the window is at (1, 1), the view at (2, 2)).
    std::string row(int y) const { return text(2 + y, 2, 22); }
    uint8_t dayAttr(int week, int weekday) const { return attr(2 + 3 * weekday + 1, 4 + week); }
    // Where a day number stands in the grid: (week row 0-5, weekday column), or -1.
    std::pair<int, int> find(int day) const {
        const std::string want = (day < 10 ? " " : "") + std::to_string(day);
        for (int w = 0; w < 6; ++w)
            for (int d = 0; d < 7; ++d)
                if (row(2 + w).substr(3 * d, 2) == want) return {w, d};
        return {-1, -1};
    }
    void key(uint16_t code) {
        Event e = Event::key(code);
        top->handleEvent(e);
        lastEvent = e;
    }
    void mouse(uint16_t what, int x, int y) {
        Event e;
        e.what = what;
        e.mouse.buttons = MouseButton::Left;
        e.mouse.where = Point(x, y);
        top->handleEvent(e);
    }
    Event lastEvent;
};

TEST_F(CalendarTest, WindowLayoutAndTodaysMonth) {
    open();
    EXPECT_EQ(window->getBounds(), Rect(1, 1, 23, 11));
    EXPECT_EQ(window->getTitle(80), "Calendar");
    EXPECT_EQ(window->number, 0);
    EXPECT_EQ(window->flags, WindowFlag::Move | WindowFlag::Close);
    EXPECT_EQ(window->growMode, 0);
    EXPECT_EQ(window->palette, static_cast<uint16_t>(WindowPalette::Cyan));
    EXPECT_EQ(view->getBounds(), Rect(1, 1, 21, 9));
    EXPECT_NE(view->eventMask & EventKind::MouseAuto, 0);
    EXPECT_EQ(view->year, 2024);
    EXPECT_EQ(view->month, 5);
    EXPECT_EQ(view->curDay, 17);

    EXPECT_EQ(row(0), "May       2024 \x1E  \x1F ");
    EXPECT_EQ(row(1), "Su Mo Tu We Th Fr Sa");
    // 1 May 2024 was a Wednesday.
    EXPECT_EQ(row(2), "          1  2  3  4");
    EXPECT_EQ(row(3), " 5  6  7  8  9 10 11");
    EXPECT_EQ(row(6), "26 27 28 29 30 31   ");
    EXPECT_EQ(row(7), "                    ");
    EXPECT_EQ(view->days, 31);
    EXPECT_EQ(attr(2, 2), normalAttr);
}

TEST_F(CalendarTest, MonthsMatchAnIndependentCalendar) {
    // The weekday formula over two centuries, every month.
    for (int y = 1901; y <= 2099; ++y)
        for (int m = 1; m <= 12; ++m) ASSERT_EQ(dayOfWeek(1, m, y), referenceMonth(y, m).firstWeekday) << y << "-" << m;

    // Drawn months: where the 1st and the last day stand, and the days counted.
    open();
    struct Case {
        int year, month;
    };
    for (const Case c : {Case{2024, 2}, Case{2023, 2}, Case{1900, 2}, Case{2100, 2}, Case{2000, 2}, Case{2026, 3},
                         Case{2023, 10}, Case{2021, 1}, Case{2022, 12}, Case{1999, 12}, Case{2015, 2}, Case{2020, 8}}) {
        show(c.year, c.month);
        const MonthFacts f = referenceMonth(c.year, c.month);
        EXPECT_EQ(view->days, f.days) << c.year << "-" << c.month;
        EXPECT_EQ(find(1), std::make_pair(0, f.firstWeekday)) << c.year << "-" << c.month;
        const int lastCell = f.firstWeekday + f.days - 1;
        EXPECT_EQ(find(f.days), std::make_pair(lastCell / 7, lastCell % 7)) << c.year << "-" << c.month;
        EXPECT_EQ(find(f.days + 1), std::make_pair(-1, -1)) << c.year << "-" << c.month;
    }
}

TEST_F(CalendarTest, CenturyFebruariesFollowTheDivisibleByFourRule) {
    open();
    show(1900, 2);
    EXPECT_EQ(view->days, 29);  // 28 in the Gregorian calendar
    EXPECT_NE(find(29).first, -1);
    show(2100, 2);
    EXPECT_EQ(view->days, 29);
    show(2023, 2);
    EXPECT_EQ(view->days, 28);
    EXPECT_EQ(find(29).first, -1);
}

TEST_F(CalendarTest, SundayStartAndSixthWeekRow) {
    open();
    show(2023, 10);  // 1 October 2023: a Sunday
    EXPECT_EQ(row(2).substr(0, 2), " 1");
    show(2021, 1);  // 1 January 2021: a Friday, 31 days
    EXPECT_EQ(row(7), "31                  ");
    show(2022, 10);  // 1 October 2022: a Saturday
    EXPECT_EQ(row(7), "30 31               ");
}

TEST_F(CalendarTest, HighlightOnlyInTodaysMonthAndYear) {
    open();
    auto boldCells = [&] {
        int n = 0;
        for (int w = 0; w < 6; ++w)
            for (int d = 0; d < 7; ++d) n += dayAttr(w, d) == todayAttr;
        return n;
    };
    // 17 May 2024: a Friday in the third week row.
    EXPECT_EQ(dayAttr(2, 5), todayAttr);
    EXPECT_EQ(attr(2 + 3 * 5, 4 + 2), todayAttr);
    EXPECT_EQ(boldCells(), 1);
    EXPECT_EQ(dayAttr(2, 4), normalAttr);
    show(2024, 6);
    EXPECT_EQ(boldCells(), 0);
    show(2023, 5);
    EXPECT_EQ(boldCells(), 0);
    show(2024, 5);
    EXPECT_EQ(boldCells(), 1);
}

TEST_F(CalendarTest, KeysStepMonthsAcrossYearsAndTravelOn) {
    open();
    show(2023, 12);
    key('+');
    EXPECT_EQ(view->year, 2024);
    EXPECT_EQ(view->month, 1);
    EXPECT_EQ(row(0).substr(0, 14), "January   2024");
    EXPECT_EQ(lastEvent.what, EventKind::KeyDown);  // not consumed
    key(Key::Up);                                   // back
    EXPECT_EQ(view->year, 2023);
    EXPECT_EQ(view->month, 12);
    key(Key::Down);  // forward
    key(Key::Down);
    EXPECT_EQ(view->month, 2);
    key('-');
    key('-');
    key('-');
    EXPECT_EQ(view->year, 2023);
    EXPECT_EQ(view->month, 11);
    EXPECT_EQ(row(0).substr(0, 14), "November  2023");
    key('x');  // other keys change nothing
    EXPECT_EQ(view->month, 11);
    EXPECT_EQ(lastEvent.what, EventKind::KeyDown);
}

TEST_F(CalendarTest, MarksStepByClickAndRepeatWhileHeld) {
    open();
    // The up mark is at view column 15, the down mark at 18 (screen x + 2, y + 2).
    show(2024, 11);
    mouse(EventKind::MouseDown, 17, 2);
    EXPECT_EQ(view->month, 12);
    mouse(EventKind::MouseAuto, 17, 2);
    EXPECT_EQ(view->year, 2025);
    EXPECT_EQ(view->month, 1);
    mouse(EventKind::MouseAuto, 17, 2);
    mouse(EventKind::MouseAuto, 17, 2);
    EXPECT_EQ(view->month, 3);
    EXPECT_EQ(row(0).substr(0, 14), "March     2025");

    mouse(EventKind::MouseDown, 20, 2);
    for (int i = 0; i < 3; ++i) mouse(EventKind::MouseAuto, 20, 2);
    EXPECT_EQ(view->year, 2024);
    EXPECT_EQ(view->month, 11);

    // Elsewhere on the header or the grid: nothing.
    for (const Point p : {Point(16, 2), Point(19, 2), Point(2, 2), Point(17, 3), Point(20, 5)})
        mouse(EventKind::MouseDown, p.x, p.y);
    EXPECT_EQ(view->month, 11);
}

TEST_F(CalendarTest, UnselectedCalendarIgnoresKeysAndMarks) {
    open();
    view->setState(StateFlag::Selected, false);
    Event e = Event::key('+');
    view->handleEvent(e);
    e.what = EventKind::MouseAuto;
    e.mouse.where = Point(17, 2);
    view->handleEvent(e);
    EXPECT_EQ(view->month, 5);
}

TEST_F(CalendarTest, StreamKeepsTheMonthAndHighlightsTheLoadingDay) {
    open();
    show(2023, 5);
    MemoryStream s;
    s.put(window);
    ASSERT_TRUE(s.ok());

    // The view record, then year and month, and nothing else.
    MemoryStream viewOnly;
    viewOnly.put(view);
    ASSERT_EQ(viewOnly.bytes().size(), 2u + 22u + 4u);
    EXPECT_EQ(viewOnly.bytes()[0] | viewOnly.bytes()[1] << 8, TypeId::CalendarView);
    EXPECT_EQ(viewOnly.bytes()[24] | viewOnly.bytes()[25] << 8, 2023);
    EXPECT_EQ(viewOnly.bytes()[26] | viewOnly.bytes()[27] << 8, 5);

    destroy(window);
    setClock(2023, 5, 3);
    s.seek(0);
    auto* loaded = s.get<CalendarWindow>();
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(s.ok());
    top->insert(loaded);
    view = dynamic_cast<CalendarView*>(loaded->current);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->year, 2023);
    EXPECT_EQ(view->month, 5);
    EXPECT_EQ(view->curDay, 3);
    EXPECT_EQ(loaded->flags, WindowFlag::Move | WindowFlag::Close);
    // 3 May 2023: a Wednesday in the first week row.
    EXPECT_EQ(find(3), std::make_pair(0, 3));
    EXPECT_EQ(dayAttr(0, 3), todayAttr);
}

// Only a damaged file holds a year the header cannot show or a month that does not
// exist: loading it puts the stream in error, and the view still draws today's month.
TEST_F(CalendarTest, LoadingRefusesADateOutsideTheCalendar) {
    struct Case {
        uint16_t year, month;
        bool accepted;
    };
    const Case cases[] = {
        {0, 1, false},     {65535, 12, false}, {10000, 1, false}, {2024, 0, false},
        {2024, 13, false}, {1, 1, true},       {9999, 12, true},  {2024, 2, true},
    };
    for (const Case& c : cases) {
        CalendarView v(Rect(0, 0, 20, 8));
        v.year = c.year;
        v.month = c.month;
        MemoryStream s;
        v.store(s);
        s.seek(0);
        CalendarView loaded(s);
        EXPECT_EQ(s.ok(), c.accepted) << c.year << "-" << c.month;
        EXPECT_EQ(loaded.year, c.accepted ? c.year : 2024) << c.year << "-" << c.month;
        EXPECT_EQ(loaded.month, c.accepted ? c.month : 5) << c.year << "-" << c.month;
    }
}

TEST_F(CalendarTest, SteppingStopsAtTheFirstAndLastYears) {
    open();
    show(1, 2);
    key('-');
    key('-');
    mouse(EventKind::MouseDown, 20, 2);  // the down mark
    EXPECT_EQ(view->year, 1);
    EXPECT_EQ(view->month, 1);
    EXPECT_EQ(row(0), "January      1 \x1E  \x1F ");
    show(9999, 11);
    key(Key::Down);
    key(Key::Down);
    mouse(EventKind::MouseDown, 17, 2);  // the up mark
    EXPECT_EQ(view->year, 9999);
    EXPECT_EQ(view->month, 12);
    EXPECT_EQ(row(0), "December  9999 \x1E  \x1F ");
    key('-');
    EXPECT_EQ(view->month, 11);
}

}  // namespace
}  // namespace ks
