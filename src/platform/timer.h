// The system timer: the BIOS tick count, the timer interrupt's hook chain, the date and
// the time of day, and a millisecond delay.
//
// The clock is a starting moment (the host's local time at start-up, or the moment
// KSDEMO_NOW=YYYY-MM-DDTHH:MM:SS names) plus the time elapsed since. A window run takes
// the elapsed time from the host's monotonic clock; a headless run uses a virtual clock
// that advances only by delays, waits and the idle pacing interval, so that it repeats
// exactly.
//
// Ticks are raised at poll points only: each tick that passed since the last poll point
// calls the timer hook chain once, newest hook first.
#pragma once

#include <cstdint>
#include <string>

namespace platform::timer {

// 1193182 / 65536 ticks a second: 18.2065.
constexpr uint32_t TickNumerator = 1193182;
constexpr uint32_t TickDenominator = 65536;
// Ticks in a day: the count wraps to 0 at midnight.
constexpr uint32_t TicksPerDay = 0x1800B0;

// The BIOS tick count (0040:006C): elapsed time since midnight x 1193182 / 65536, as of
// the last poll point. Reading it is not a poll point.
uint32_t ticks();

// Calendar date and time of day of the clock (the run time's GetDate / GetTime).
struct Date {
    uint16_t year;
    uint8_t month;      // 1-12
    uint8_t day;        // 1-31
    uint8_t dayOfWeek;  // 0 Sunday .. 6 Saturday
};
struct TimeOfDay {
    uint8_t hour;        // 0-23
    uint8_t minute;      // 0-59
    uint8_t second;      // 0-59
    uint8_t hundredths;  // 0-99
};
Date getDate();
TimeOfDay getTime();

// Waits ms milliseconds; a poll point (events are collected, ticks raised). On the
// virtual clock the clock simply moves on by ms.
void delay(unsigned ms);
// The longest single wait of a delay, and the idle wait while something animates.
constexpr unsigned PacingIntervalMs = 10;

// The timer interrupt chain. A hook's handler runs once per tick; it hands the tick on
// to the hooks installed before it with passOn (the BIOS's own step, which ends the
// chain, does nothing more: the tick count is kept by the clock).
struct TimerHook {
    void (*handler)(TimerHook& self) = nullptr;
    void* context = nullptr;        // free for the owner
    TimerHook* previous = nullptr;  // set by installHook
    bool installed = false;         // set by installHook, cleared by removeHook
};
// Puts the hook in front of the chain (installing an installed hook does nothing).
void installHook(TimerHook& hook);
// Takes the hook out of the chain wherever it is.
void removeHook(TimerHook& hook);
// Calls the next older hook of the chain, if any.
void passOn(TimerHook& hook);

// ---- clock control (host start-up, the pump, tests) ----

// Parses "YYYY-MM-DDTHH:MM:SS" (a valid calendar date, year 1980-2099). Returns false
// for anything else.
struct Moment {
    int year, month, day, hour, minute, second;
};
bool parseMoment(const std::string& text, Moment& out);

// Starts the clock at a moment (microseconds after it count as elapsed time).
// virtualClock: elapsed time advances only through advance(); otherwise it follows the
// host's monotonic clock. Resets the tick bookkeeping: no ticks are owed afterwards.
void startClock(const Moment& start, bool virtualClock);
// Starts the clock from KSDEMO_NOW if set and valid, else from the host's local time.
// Returns false when KSDEMO_NOW is set but invalid (the host time is used then).
bool startClockFromEnvironment(bool virtualClock);
bool isVirtualClock();
// Moves the virtual clock on (ignored on the host clock).
void advance(uint64_t microseconds);
// Microseconds elapsed since the starting moment.
uint64_t elapsedMicroseconds();

// Brings the tick count up to the clock and calls the hook chain once for each tick
// that passed (at most 64 calls; a longer gap, such as after the shell escape, is
// skipped over). Called by the pump at every poll point.
void raiseTicks();

// Microseconds until the tick count moves on (at least 1).
uint64_t microsecondsToNextTick();
// Microseconds until n more ticks have passed: to the moment the count moves on for the
// nth time (0 for n = 0).
uint64_t microsecondsToTicks(uint32_t n);

// The tick count for a time of day given in microseconds since midnight.
uint32_t ticksForTimeOfDay(uint64_t microsecondsSinceMidnight);

}  // namespace platform::timer
