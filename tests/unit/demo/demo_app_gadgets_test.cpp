// The clock and heap gadgets: the time format, redrawing only when the second changes
// (the first update always draws, the wrap from 59 to 0 too), and the heap count's field.
#include <gtest/gtest.h>

#include "demo/gadgets.h"
#include "foundation/memory.h"
#include "platform/timer.h"
#include "views/view_test_support.h"

namespace ks {
namespace {

using test::ViewTest;

class CountingClock : public ClockView {
public:
    int draws = 0;
    using ClockView::ClockView;
    void draw() override {
        ++draws;
        ClockView::draw();
    }
};

class GadgetTest : public ViewTest {
protected:
    // Fixes the clock at 17 May 2024 at the given time, so each test starts from a known second.
    void startAt(int h, int m, int s) {
        platform::timer::startClock(platform::timer::Moment{2024, 5, 17, h, m, s}, true);
    }
    // The milliseconds are multiplied by 1000 before they reach advance, which takes thousandths
    // of a millisecond.
    static void advanceMs(uint64_t ms) { platform::timer::advance(ms * 1000); }
};

TEST_F(GadgetTest, TimeIsTwoDigitsEach) {
    ClockView c(Rect(0, 0, 9, 1));
    EXPECT_EQ(c.formatTimeStr(9, 5, 30), "09:05:30");
    EXPECT_EQ(c.formatTimeStr(23, 59, 0), "23:59:00");
    EXPECT_EQ(c.formatTimeStr(0, 0, 7), "00:00:07");
}

TEST_F(GadgetTest, ClockRedrawsOncePerSecondIncludingTheWrap) {
    startAt(9, 30, 58);
    auto* c = new CountingClock(Rect(71, 0, 80, 1));
    top->insert(c);
    // Inserting the clock can already draw it, so later counts are taken relative to this one.
    const int afterInsert = c->draws;
    c->update();  // the first update always draws
    EXPECT_EQ(c->draws, afterInsert + 1);
    EXPECT_EQ(text(0, 71, 80), "09:30:58 ");
    EXPECT_EQ(attr(71, 0), test::appAttr(2));
    // 500 ms after 09:30:58 the second is still 58, so update must not draw.
    advanceMs(500);
    c->update();
    EXPECT_EQ(c->draws, afterInsert + 1);
    // 500 + 600 = 1100 ms past 58 reaches 59, the second draw; another 1000 ms makes 2100 ms,
    // which wraps to 09:31:00 and gives the third draw.
    advanceMs(600);
    c->update();
    EXPECT_EQ(text(0, 71, 80), "09:30:59 ");
    advanceMs(1000);
    c->update();  // 59 -> 0
    EXPECT_EQ(c->draws, afterInsert + 3);
    EXPECT_EQ(text(0, 71, 80), "09:31:00 ");
}

TEST_F(GadgetTest, HeapCountIsRightAlignedAndAWiderNumberIsCutOnTheRight) {
    auto* h = new HeapView(Rect(70, 29, 79, 30));
    top->insert(h);
    const std::string count = std::to_string(memAvail());
    // The count must fit the nine columns, or the expected padding of 9 - size spaces would be
    // negative.
    ASSERT_LT(count.size(), 9u);
    EXPECT_EQ(text(29, 70, 79), std::string(9 - count.size(), ' ') + count);
    EXPECT_EQ(h->oldMem, static_cast<int32_t>(memAvail()));

    // A three-column view keeps the leading three digits, so a wide count loses its low digits.
    auto* narrow = new HeapView(Rect(0, 29, 3, 30));
    top->insert(narrow);
    const std::string now = std::to_string(memAvail());
    EXPECT_EQ(text(29, 0, 3), now.substr(0, 3));
}

TEST_F(GadgetTest, HeapViewRepaintsOnlyWhenTheCountChanged) {
    auto* h = new HeapView(Rect(70, 29, 79, 30));
    top->insert(h);
    const int32_t shown = h->oldMem;
    // With no allocation in between, update keeps the shown value; the 4096-byte block lowers
    // memAvail, so the next update records the smaller count, and freeing the block afterwards
    // restores the heap.
    h->update();
    EXPECT_EQ(h->oldMem, shown);
    void* p = getMem(4096);
    h->update();
    EXPECT_EQ(h->oldMem, static_cast<int32_t>(memAvail()));
    EXPECT_LT(h->oldMem, shown);
    freeMem(p);
}

}  // namespace
}  // namespace ks
