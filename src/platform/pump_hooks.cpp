// The pump hooks and the machine's own behaviour without a pump.
#include "platform/pump_hooks.h"

#include <chrono>
#include <thread>

#include "platform/timer.h"

namespace platform {

namespace {

void nothing() {}

// Waits one pacing interval. A virtual clock is advanced by that interval in microseconds
// (milliseconds times 1000) rather than slept through.
void idleWithoutPump() {
    if (timer::isVirtualClock())
        timer::advance(timer::PacingIntervalMs * 1000ull);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(timer::PacingIntervalMs));
    // Runs after either branch, so the ticks of the interval just passed are raised.
    timer::raiseTicks();
}

}  // namespace

PumpHooks machineOnlyHooks() {
    return {timer::raiseTicks, idleWithoutPump, nothing, timer::raiseTicks, nothing, nothing, nothing};
}

// Holds the same hooks as machineOnlyHooks. Being constinit, they are in force before any dynamic
// initialization, so early poll points find non-null hooks.
constinit PumpHooks pumpHooks = {timer::raiseTicks, idleWithoutPump, nothing, timer::raiseTicks,
                                 nothing,           nothing,         nothing};

void installPumpHooks(const PumpHooks& hooks) { pumpHooks = hooks; }

}  // namespace platform
