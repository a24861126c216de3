// The system timer on the virtual clock: tick count, date and time, hook chain.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/timer.h"

namespace tm_ = platform::timer;

namespace {

// One second in microseconds, the unit of advance and elapsedMicroseconds.
constexpr uint64_t Second = 1000000;

// Fails the calling test if the text does not parse, and then returns a zeroed Moment.
tm_::Moment at(const char* text) {
    tm_::Moment m{};
    EXPECT_TRUE(tm_::parseMoment(text, m)) << text;
    return m;
}

// The count is elapsed seconds since midnight times 1193182/65536 (about 18.2065 per second),
// rounded down: 1 s gives 18, 5 s gives 91.03, so 91.
TEST(Timer, TicksAreElapsedTimeSinceMidnightTimes1193182Over65536) {
    // Restarting the clock sets the count from the new time of day, without any advance.
    tm_::startClock(at("2024-05-17T00:00:00"), true);
    EXPECT_EQ(tm_::ticks(), 0u);
    tm_::advance(Second);
    // The count is only brought up to date by raiseTicks, so it is called after each advance.
    tm_::raiseTicks();
    EXPECT_EQ(tm_::ticks(), 18u);  // 18.2065
    tm_::advance(4 * Second);
    tm_::raiseTicks();
    EXPECT_EQ(tm_::ticks(), 91u);  // 5 s = 91.03
    tm_::startClock(at("2024-05-17T01:00:00"), true);
    EXPECT_EQ(tm_::ticks(), 65543u);  // 3600 s = 65543.3
    tm_::startClock(at("2024-05-17T12:00:00"), true);
    EXPECT_EQ(tm_::ticks(), 786521u);  // 43200 s = 786521.3
    // The last microsecond of the day is still the day's last count, TicksPerDay - 1.
    EXPECT_EQ(tm_::ticksForTimeOfDay(86399ull * Second + 999999), tm_::TicksPerDay - 1);
}

// The idle wait sleeps exactly until the tick count moves on: not a microsecond less.
TEST(Timer, TheTimeToTheNextTickEndsAtTheTick) {
    for (const char* start : {"2024-05-17T00:00:00", "2024-05-17T09:30:00", "2024-05-17T23:59:59"}) {
        tm_::startClock(at(start), true);
        for (int step = 0; step < 40; ++step) {
            tm_::raiseTicks();
            const uint32_t before = tm_::ticks();
            // Must return the exact distance: one microsecond less leaves the count unchanged, the
            // full wait moves it on by one.
            const uint64_t wait = tm_::microsecondsToNextTick();
            ASSERT_GE(wait, 1u);
            // One tick is 54925.4 microseconds; the day's last count lasts until midnight.
            ASSERT_LE(wait, before == tm_::TicksPerDay - 1 ? 180000u : 54926u) << start;
            tm_::advance(wait - 1);
            tm_::raiseTicks();
            ASSERT_EQ(tm_::ticks(), before) << start << " step " << step;
            tm_::advance(1);
            tm_::raiseTicks();
            ASSERT_EQ(tm_::ticks(), (before + 1) % tm_::TicksPerDay) << start << " step " << step;
            // Moves on by 0 up to 39 x 7919 µs so that waits are measured from many points inside
            // a tick; before is read after raiseTicks, so crossing several ticks here does no
            // harm.
            tm_::advance(uint64_t(step) * 7919);  // somewhere inside the next tick
        }
    }
}

// A script's wait of n ticks ends on the microsecond the count has moved on n times,
// across midnight too.
TEST(Timer, TheTimeToNTicksEndsOnTheNthTick) {
    // Starting at 23:59:58, 18 and 40 ticks cross midnight (two seconds are about 36 ticks), where
    // the count wraps to 0.
    for (const char* start : {"2024-05-17T09:30:00", "2024-05-17T23:59:58"}) {
        for (uint32_t n : {1u, 2u, 18u, 40u}) {
            tm_::startClock(at(start), true);
            // At most 40 x 1013 = 40520 µs, less than one tick of about 54925 µs.
            tm_::advance(n * 1013);  // somewhere inside the first tick
            tm_::raiseTicks();
            uint32_t expected = tm_::ticks();
            // The count n ticks on, wrapping at TicksPerDay.
            for (uint32_t i = 0; i < n; ++i) expected = (expected + 1) % tm_::TicksPerDay;
            const uint64_t wait = tm_::microsecondsToTicks(n);
            tm_::advance(wait - 1);
            tm_::raiseTicks();
            ASSERT_NE(tm_::ticks(), expected) << start << " n " << n;
            tm_::advance(1);
            tm_::raiseTicks();
            ASSERT_EQ(tm_::ticks(), expected) << start << " n " << n;
        }
    }
    EXPECT_EQ(tm_::microsecondsToTicks(0), 0u);
}

TEST(Timer, TheVirtualClockMovesOnlyWhenAdvanced) {
    tm_::startClock(at("2024-05-17T09:30:00"), true);
    EXPECT_TRUE(tm_::isVirtualClock());
    uint32_t t = tm_::ticks();
    tm_::raiseTicks();
    EXPECT_EQ(tm_::ticks(), t);
    EXPECT_EQ(tm_::elapsedMicroseconds(), 0u);
    // Delay takes milliseconds: 1000 moves the clock on by one second, so 18 ticks.
    tm_::delay(1000);  // a delay moves it on by its length
    EXPECT_EQ(tm_::elapsedMicroseconds(), Second);
    EXPECT_EQ(tm_::ticks(), t + 18);
}

TEST(Timer, DateAndTimeRunOnFromTheStartingMoment) {
    // Two seconds before midnight; 3.25 s later it is 00:00:01.25 on 29 February, Thursday.
    tm_::startClock(at("2024-02-28T23:59:58"), true);
    auto d = tm_::getDate();
    EXPECT_EQ(d.year, 2024);
    EXPECT_EQ(d.month, 2);
    EXPECT_EQ(d.day, 28);
    // Day of week counts from 0 for Sunday, so Wednesday is 3.
    EXPECT_EQ(d.dayOfWeek, 3);  // Wednesday
    tm_::advance(3 * Second + 250000);
    d = tm_::getDate();
    auto t = tm_::getTime();
    EXPECT_EQ(d.month, 2);
    EXPECT_EQ(d.day, 29);  // a leap year
    EXPECT_EQ(d.dayOfWeek, 4);
    EXPECT_EQ(t.hour, 0);
    EXPECT_EQ(t.minute, 0);
    EXPECT_EQ(t.second, 1);
    EXPECT_EQ(t.hundredths, 25);
    tm_::raiseTicks();
    // 1.25 s x 18.2065 = 22.76, rounded down to 22: the count starts over at midnight.
    EXPECT_EQ(tm_::ticks(), 22u);  // 1.25 s after midnight: the count started again
}

TEST(Timer, MomentsAreParsedStrictly) {
    tm_::Moment m;
    EXPECT_TRUE(tm_::parseMoment("2024-05-17T09:30:00", m));
    EXPECT_EQ(m.year, 2024);
    EXPECT_EQ(m.minute, 30);
    EXPECT_TRUE(tm_::parseMoment("2000-02-29T23:59:59", m));
    // Rejected: 29 February outside a leap year, month 13, a space separator, hour 24, a year
    // before 1980, a one-digit month, a trailing zone letter, empty text and words.
    for (const char* bad : {"2023-02-29T10:00:00", "2024-13-01T10:00:00", "2024-05-17 09:30:00", "2024-05-17T24:00:00",
                            "1979-12-31T10:00:00", "2024-5-17T09:30:00", "2024-05-17T09:30:00Z", "", "tomorrow"})
        EXPECT_FALSE(tm_::parseMoment(bad, m)) << bad;
}

TEST(Timer, KsdemoNowFixesTheStart) {
    ::setenv("KSDEMO_NOW", "2030-01-02T03:04:05", 1);
    // Starts the clock at the moment in KSDEMO_NOW and reports whether it parsed.
    EXPECT_TRUE(tm_::startClockFromEnvironment(true));
    auto d = tm_::getDate();
    auto t = tm_::getTime();
    EXPECT_EQ(d.year, 2030);
    EXPECT_EQ(d.day, 2);
    EXPECT_EQ(t.hour, 3);
    EXPECT_EQ(t.second, 5);
    EXPECT_EQ(tm_::ticks(), tm_::ticksForTimeOfDay((3 * 3600 + 4 * 60 + 5) * Second));
    ::setenv("KSDEMO_NOW", "not a time", 1);
    EXPECT_FALSE(tm_::startClockFromEnvironment(true));
    ::unsetenv("KSDEMO_NOW");
}

// Reached from a hook through its context pointer: counts calls and decides whether the hook hands
// the tick on.
struct Counter {
    int calls = 0;
    bool passOn = true;
};

void countingHook(tm_::TimerHook& self) {
    auto* c = static_cast<Counter*>(self.context);
    ++c->calls;
    // Forwarding calls the hook installed before this one; not forwarding stops the chain there.
    if (c->passOn) tm_::passOn(self);
}

TEST(Timer, HooksAreCalledOncePerTickAndPassItOn) {
    tm_::startClock(at("2024-05-17T08:00:00"), true);
    Counter olderCount, newerCount;
    tm_::TimerHook older{countingHook, &olderCount}, newer{countingHook, &newerCount};
    tm_::installHook(older);
    // The newest hook is called first and reaches the older one only through passOn.
    tm_::installHook(newer);
    uint32_t t0 = tm_::ticks();
    tm_::advance(Second);
    tm_::raiseTicks();
    int passed = int(tm_::ticks() - t0);
    EXPECT_EQ(passed, 18);
    EXPECT_EQ(newerCount.calls, passed);
    EXPECT_EQ(olderCount.calls, passed);
    newerCount.passOn = false;
    t0 = tm_::ticks();
    tm_::advance(3 * Second);
    tm_::raiseTicks();
    passed += int(tm_::ticks() - t0);
    EXPECT_EQ(newerCount.calls, passed);
    // The older hook stays at its first 18 calls because the newer one stopped handing ticks on.
    EXPECT_EQ(olderCount.calls, 18);  // not handed on
    // The older hook can go first; the newer one keeps running.
    tm_::removeHook(older);
    t0 = tm_::ticks();
    tm_::advance(Second);
    tm_::raiseTicks();
    passed += int(tm_::ticks() - t0);
    EXPECT_EQ(newerCount.calls, passed);
    EXPECT_EQ(olderCount.calls, 18);
    // A long gap (the shell escape) does not flood the hooks.
    tm_::advance(3600 * Second);
    tm_::raiseTicks();
    // One hour is tens of thousands of ticks, yet one raiseTicks calls the hooks at most 64 times.
    EXPECT_EQ(newerCount.calls, passed + 64);
    tm_::removeHook(newer);
    tm_::advance(Second);
    tm_::raiseTicks();
    // Once removed, the hook is called no more.
    EXPECT_EQ(newerCount.calls, passed + 64);
}

}  // namespace
