// The system timer: clock, BIOS tick count, hook chain, date and time of day.
#include "platform/timer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "platform/pump_hooks.h"

namespace platform::timer {

namespace {

constexpr uint64_t MicrosPerDay = 86400ull * 1000000ull;
// Caps hook calls in one raiseTicks, so a long gap (a large virtual advance, a stalled host) does
// not run thousands of handlers at once.
constexpr uint32_t MaxHookCallsPerPoll = 64;

// The clock, the BIOS tick count and the hook chain.
struct TimerState {
    // When set, elapsed time is virtualElapsed, moved only by advance, instead of the steady
    // clock.
    bool useVirtual = false;
    int64_t startDay = 0;           // days since 1970-01-01 of the starting moment
    uint64_t startMicrosOfDay = 0;  // time of day of the starting moment
    uint64_t virtualElapsed = 0;
    std::chrono::steady_clock::time_point hostStart = std::chrono::steady_clock::now();

    // biosTicks follows the time of day and falls back at midnight; raisedAbsolute counts across
    // days, so the midnight drop is not taken as time running backwards.
    uint32_t biosTicks = 0;       // the count as of the last raiseTicks
    uint64_t raisedAbsolute = 0;  // ticks since the start day's midnight already raised

    // The most recently installed hook; each hook's previous leads to the one installed before it.
    TimerHook* chainHead = nullptr;
};
TimerState machineClock;

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t daysFromCivil(int y, int m, int d) {
    // Counts years from March, so the leap day falls at the end of a year. For 1970-01-01: y =
    // 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int& y, int& m, int& d) {
    // The inverse of daysFromCivil, with the same March-based year and 400-year eras of 146097
    // days.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yoe + era * 400 + (m <= 2));
}

// Microseconds since the start day's midnight.
uint64_t sinceStartMidnight() { return machineClock.startMicrosOfDay + elapsedMicroseconds(); }

uint64_t absoluteTicks(uint64_t micros) {
    // Whole days times TicksPerDay, plus the day's count, so the result keeps rising past
    // midnight.
    uint64_t days = micros / MicrosPerDay;
    return days * TicksPerDay + ticksForTimeOfDay(micros % MicrosPerDay);
}

}  // namespace

uint32_t ticks() { return machineClock.biosTicks; }

uint32_t ticksForTimeOfDay(uint64_t micros) {
    // micros < 8.64e10, times 1193182 stays below 2^63.
    uint64_t t = micros * TickNumerator / (uint64_t(TickDenominator) * 1000000ull);
    // The clamp keeps the last moments of a day from reaching TicksPerDay.
    if (t >= TicksPerDay) t = TicksPerDay - 1;
    return uint32_t(t);
}

Date getDate() {
    uint64_t micros = sinceStartMidnight();
    // The start day plus the whole days elapsed since its midnight.
    int64_t day = machineClock.startDay + int64_t(micros / MicrosPerDay);
    int y, m, d;
    civilFromDays(day, y, m, d);
    Date out;
    out.year = uint16_t(y);
    out.month = uint8_t(m);
    out.day = uint8_t(d);
    // Day 0 gives 11 % 7 = 4, Thursday, counting Sunday as 0.
    out.dayOfWeek = uint8_t(((day % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    return out;
}

TimeOfDay getTime() {
    // Only the time within the current day counts; the date comes from getDate.
    uint64_t micros = sinceStartMidnight() % MicrosPerDay;
    TimeOfDay t;
    uint64_t s = micros / 1000000;
    t.hour = uint8_t(s / 3600);
    t.minute = uint8_t(s / 60 % 60);
    t.second = uint8_t(s % 60);
    t.hundredths = uint8_t(micros / 10000 % 100);
    return t;
}

void installHook(TimerHook& hook) {
    // A second install is a no-op, so a hook can never appear twice in the chain.
    if (hook.installed) return;
    hook.previous = machineClock.chainHead;
    hook.installed = true;
    machineClock.chainHead = &hook;
}

void removeHook(TimerHook& hook) {
    if (!hook.installed) return;
    // Walking the links by pointer unlinks the head and a middle hook the same way; hooks
    // installed later then lead past the removed one.
    for (TimerHook** p = &machineClock.chainHead; *p; p = &(*p)->previous) {
        if (*p == &hook) {
            *p = hook.previous;
            break;
        }
    }
    hook.previous = nullptr;
    hook.installed = false;
}

void passOn(TimerHook& hook) {
    // A handler hands the tick on by calling passOn on its own hook, which runs the hook installed
    // before it.
    TimerHook* next = hook.previous;
    if (next && next->handler) next->handler(*next);
}

bool parseMoment(const std::string& text, Moment& out) {
    int y, mo, d, h, mi, s;
    char tail;
    // Only the exact form YYYY-MM-DDTHH:MM:SS (19 characters) passes.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != 't') ||
        text[13] != ':' || text[16] != ':')
        return false;
    // The digits are checked first because %d would also accept signs and spaces.
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18})
        if (text[i] < '0' || text[i] > '9') return false;
    // The length is fixed at 19, so the trailing %c is never filled and exactly 6 fields are
    // expected.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%*c%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) return false;
    if (y < 1980 || y > 2099 || mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || s > 59) return false;
    static const int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    int days = monthDays[mo - 1] + (mo == 2 && leap ? 1 : 0);
    // The month's length, with February 29 only in leap years, rejects days such as the 30th of
    // February.
    if (d > days) return false;
    out = {y, mo, d, h, mi, s};
    return true;
}

void startClock(const Moment& start, bool virtualClock) {
    machineClock.useVirtual = virtualClock;
    machineClock.startDay = daysFromCivil(start.year, start.month, start.day);
    machineClock.startMicrosOfDay =
        (uint64_t(start.hour) * 3600 + uint64_t(start.minute) * 60 + uint64_t(start.second)) * 1000000ull;
    machineClock.virtualElapsed = 0;
    machineClock.hostStart = std::chrono::steady_clock::now();
    // Starting raisedAbsolute at the starting moment keeps the first raiseTicks from calling hooks
    // for every tick since midnight.
    machineClock.raisedAbsolute = absoluteTicks(machineClock.startMicrosOfDay);
    machineClock.biosTicks = ticksForTimeOfDay(machineClock.startMicrosOfDay);
}

bool startClockFromEnvironment(bool virtualClock) {
    const char* now = std::getenv("KSDEMO_NOW");
    Moment m;
    // An empty variable counts as unset.
    if (now && *now && parseMoment(now, m)) {
        startClock(m, virtualClock);
        return true;
    }
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    m = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
         local.tm_hour,        local.tm_min,     std::min(local.tm_sec, 59)};
    startClock(m, virtualClock);
    // False only when the variable was set but could not be parsed and local time was used
    // instead.
    return !(now && *now);
}

bool isVirtualClock() { return machineClock.useVirtual; }

void advance(uint64_t microseconds) {
    // On the host clock time only passes by itself, so the call does nothing.
    if (machineClock.useVirtual) machineClock.virtualElapsed += microseconds;
}

uint64_t elapsedMicroseconds() {
    if (machineClock.useVirtual) return machineClock.virtualElapsed;
    auto d = std::chrono::steady_clock::now() - machineClock.hostStart;
    return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(d).count());
}

uint64_t microsecondsToNextTick() {
    const uint64_t micros = sinceStartMidnight() % MicrosPerDay;
    // The count following the current one; rounding up below gives the first microsecond at which
    // it is reached.
    const uint64_t next = uint64_t(ticksForTimeOfDay(micros)) + 1;
    // The first moment whose tick count is next (rounded up); the count stays at the
    // day's last value until midnight.
    const uint64_t denominator = uint64_t(TickDenominator) * 1000000ull;
    const uint64_t at = next >= TicksPerDay
                            ? MicrosPerDay
                            : std::min((next * denominator + TickNumerator - 1) / TickNumerator, MicrosPerDay);
    // At least 1 is returned, so a caller always waits a little.
    return at > micros ? at - micros : 1;
}

uint64_t microsecondsToTicks(uint32_t n) {
    // No ticks to wait for means no wait.
    if (n == 0) return 0;
    const uint64_t micros = sinceStartMidnight();
    const uint64_t target = absoluteTicks(micros) + n;
    // The first moment whose count is the target's (rounded up): its day, then the tick
    // within the day (the day's last count lasts until midnight).
    const uint64_t denominator = uint64_t(TickDenominator) * 1000000ull;
    // The target count is split into its day and its tick within the day; the tick is turned into
    // microseconds, rounded up.
    const uint64_t at =
        target / TicksPerDay * MicrosPerDay + (target % TicksPerDay * denominator + TickNumerator - 1) / TickNumerator;
    return at > micros ? at - micros : 1;
}

void raiseTicks() {
    uint64_t micros = sinceStartMidnight();
    uint64_t now = absoluteTicks(micros);
    // The visible count is updated on every call, including when no new tick has passed.
    machineClock.biosTicks = ticksForTimeOfDay(micros % MicrosPerDay);
    if (now <= machineClock.raisedAbsolute) return;
    uint64_t owed = now - machineClock.raisedAbsolute;
    machineClock.raisedAbsolute = now;
    // Ticks beyond the cap are dropped, not carried to the next call, since raisedAbsolute already
    // counts them.
    if (owed > MaxHookCallsPerPoll) owed = MaxHookCallsPerPoll;
    for (uint64_t i = 0; i < owed; ++i)
        if (TimerHook* head = machineClock.chainHead; head && head->handler) head->handler(*head);
}

void delay(unsigned ms) {
    const PumpHooks& pump = pumpHooks;
    pump.poll();
    // On the virtual clock the whole delay passes at once, followed by one delayStep.
    if (isVirtualClock()) {
        advance(uint64_t(ms) * 1000);
        pump.delayStep();
    } else {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            auto now = std::chrono::steady_clock::now();
            if (now >= end) break;
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
            // Sleeping in slices of at most PacingIntervalMs lets delayStep run between them
            // during a long delay.
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min<long long>(left, PacingIntervalMs)));
            pump.delayStep();
        }
        pump.poll();
    }
    pump.delayDone();
}

}  // namespace platform::timer
