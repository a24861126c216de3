// The ASCII chart: the grid of 256 characters, cursor movement by keys and by dragging
// the mouse, the report line, and the stream form.
#include <string>

#include "demo/accessories_registration.h"
#include "demo/ascii_chart.h"
#include "foundation/memory_stream.h"
#include "views/view_test_support.h"

namespace ks {
namespace {

using test::appAttr;

// Gray window palette: entry 6 is application entry 29.
constexpr uint8_t chartAttr = appAttr(29);

// Inserts one chart into the top group, then picks out its current child as the grid and searches
// the chart for its report view.
class AsciiChartTest : public test::ViewTest {
protected:
    AsciiChart* chart = nullptr;
    AsciiGrid* grid = nullptr;
    AsciiReport* report = nullptr;

    void SetUp() override {
        ViewTest::SetUp();
        // Also needed for streamCopy in the stream test.
        registerAccessoryTypes();
        chart = new AsciiChart;
        top->insert(chart);
        grid = dynamic_cast<AsciiGrid*>(chart->current);
        report = findReport();
        ASSERT_NE(grid, nullptr);
        ASSERT_NE(report, nullptr);
    }
    AsciiReport* findReport() { return test::findView<AsciiReport>(chart); }
    Event key(uint16_t code) {
        Event e = Event::key(code);
        top->handleEvent(e);
        return e;
    }
    // The cursor is a column and row in the 32×8 grid; the character is row * 32 + column.
    Point at() const { return grid->cursor; }
    // The report line as shown (screen row 10, columns 1-32).
    std::string reportLine() const { return text(10, 1, 33); }
};

TEST_F(AsciiChartTest, LayoutGridAndReport) {
    EXPECT_EQ(chart->getBounds(), Rect(0, 0, 34, 12));
    EXPECT_EQ(chart->getTitle(80), "ASCII Chart");
    EXPECT_EQ(chart->flags, WindowFlag::Move | WindowFlag::Close);
    EXPECT_EQ(chart->palette, static_cast<uint16_t>(WindowPalette::Gray));
    EXPECT_EQ(grid->getBounds(), Rect(1, 1, 33, 9));
    EXPECT_EQ(report->getBounds(), Rect(1, 10, 33, 11));
    EXPECT_NE(grid->options & Option::Framed, 0);
    EXPECT_NE(report->options & Option::Framed, 0);
    EXPECT_TRUE(grid->hasState(StateFlag::Focused | StateFlag::CursorInsert | StateFlag::CursorVisible));

    for (int code = 0; code < 256; ++code) {
        // The chart sits at (0,0) and the grid at (1,1), so code 65 appears at screen column 2,
        // row 3.
        ASSERT_EQ(ch(1 + code % 32, 1 + code / 32), code);
        ASSERT_EQ(attr(1 + code % 32, 1 + code / 32), chartAttr);
    }
    // Row 9 belongs to the frame: the line between the two framed views. The report
    // starts at character 0.
    EXPECT_EQ(text(9, 1, 33), std::string(32, '\xC4'));
    EXPECT_EQ(at(), Point(0, 0));
    // The length is given explicitly because the embedded NUL would otherwise end the literal.
    EXPECT_EQ(reportLine(), std::string("  Char: \0 Decimal:   0 Hex: 00  ", 32));
    EXPECT_EQ(attr(1, 10), chartAttr);
}

TEST_F(AsciiChartTest, ReportLinesForAAndCharacterTen) {
    EXPECT_EQ(key('A').what, EventKind::Nothing);
    // 65 = 2 * 32 + 1, so column 1, row 2.
    EXPECT_EQ(at(), Point(1, 2));
    EXPECT_EQ(report->asciiChar, 65);
    EXPECT_EQ(reportLine(), "  Char: A Decimal:  65 Hex: 41  ");
    key(Key::CtrlEnter);  // Ctrl+Enter: character 10
    EXPECT_EQ(at(), Point(10, 0));
    EXPECT_EQ(reportLine(), "  Char: \n Decimal:  10 Hex: 0A  ");
}

TEST_F(AsciiChartTest, HomeEndAndArrowsWithoutWrapping) {
    key(Key::End);
    EXPECT_EQ(at(), Point(31, 7));
    EXPECT_EQ(report->asciiChar, 255);
    // At the last cell the arrows stop and do not wrap.
    key(Key::Right);
    key(Key::Down);
    EXPECT_EQ(at(), Point(31, 7));
    EXPECT_EQ(report->asciiChar, 255);
    key(Key::Home);
    EXPECT_EQ(at(), Point(0, 0));
    EXPECT_EQ(report->asciiChar, 0);
    key(Key::Left);
    key(Key::Up);
    EXPECT_EQ(at(), Point(0, 0));
    key(Key::Right);
    key(Key::Right);
    key(Key::Down);
    // Row 1, column 2 gives 1 * 32 + 2 = 34.
    EXPECT_EQ(at(), Point(2, 1));
    EXPECT_EQ(report->asciiChar, 34);
    key(Key::Left);
    key(Key::Up);
    EXPECT_EQ(at(), Point(1, 0));
    EXPECT_EQ(reportLine().substr(10, 15), "Decimal:   1 He");
}

TEST_F(AsciiChartTest, TypedCharactersLandOnTheirCell) {
    // Only the low byte counts: 0x11E0 lands on 0xE0 = 224, which is column 0, row 7.
    for (uint16_t code : {uint16_t('0'), uint16_t('z'), uint16_t(0x11E0), uint16_t('~'), uint16_t(' ')}) {
        key(code);
        const int c = code & 0xFF;
        EXPECT_EQ(at(), Point(c % 32, c / 32)) << c;
        EXPECT_EQ(report->asciiChar, c);
    }
    key(Key::End);
    EXPECT_EQ(key(Key::F1).what, EventKind::Nothing);  // F1: character 0, consumed
    EXPECT_EQ(at(), Point(0, 0));
}

TEST_F(AsciiChartTest, DraggingFollowsTheMouseAndStopsAtTheLastCellInside) {
    // The moves pass (40, 4), outside the grid.
    Event e = pressOn(top, {3, 1}, {{6, 2}, {12, 4}, {40, 4}, {12, 15}}, {40, 15});
    EXPECT_EQ(e.what, EventKind::Nothing);
    EXPECT_TRUE(top->script.empty());
    EXPECT_EQ(at(), Point(11, 3));
    EXPECT_EQ(report->asciiChar, 32 * 3 + 11);
    EXPECT_EQ(reportLine(), "  Char: k Decimal: 107 Hex: 6B  ");

    // A press outside the grid moves nothing until the mouse enters it.
    top->mouse(EventKind::MouseMove, 34, 5);
    top->mouse(EventKind::MouseMove, 32, 5);
    top->mouse(EventKind::MouseUp, 32, 5);
    e.what = EventKind::MouseDown;
    e.mouse.where = Point(33, 5);
    grid->handleEvent(e);
    EXPECT_EQ(at(), Point(31, 4));
    // The press loop used up every queued mouse event.
    EXPECT_TRUE(top->script.empty());
}

TEST_F(AsciiChartTest, StreamRestoresCursorAndReportSeparately) {
    key('A');
    MemoryStream reportBytes;
    reportBytes.put(report);
    // 2 bytes of type id, a 22-byte view record and 4 bytes of character; byte 24 is the low byte,
    // 65.
    ASSERT_EQ(reportBytes.bytes().size(), 2u + 22u + 4u);
    EXPECT_EQ(reportBytes.bytes()[24], 65);

    auto* loaded = test::streamCopy(chart);
    ASSERT_NE(loaded, nullptr);
    destroy(chart);
    top->insert(loaded);
    // Takes the grid from the loaded chart, since the old pointer died with the original chart.
    grid = dynamic_cast<AsciiGrid*>(loaded->current);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(at(), Point(1, 2));
    EXPECT_EQ(reportLine(), "  Char: A Decimal:  65 Hex: 41  ");
    EXPECT_EQ(loaded->palette, static_cast<uint16_t>(WindowPalette::Gray));
    chart = loaded;
}

}  // namespace
}  // namespace ks
