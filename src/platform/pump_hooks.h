// The machine's way up to the host's pump. The keyboard, the mouse, the timer and the
// disk services call these hooks at their poll points and waits, so that they depend
// on nothing above them. The pump installs its own hooks (from its start, and again at
// host start-up); until then a poll point only raises the timer ticks that passed and
// an idle wait lets one pacing interval go by.
#pragma once

namespace platform {

struct PumpHooks {
    void (*poll)();          // a poll point: host events become interrupts
    void (*idleWait)();      // the program waits for input (a key read finds none)
    void (*noKeyWaiting)();  // the key-waiting test found no key
    void (*delayStep)();     // a slice of a delay has passed (the script's turn, then a poll point)
    void (*delayDone)();     // a delay has ended
    void (*suspend)();       // the shell escape: the window goes away ...
    void (*resume)();        // ... and comes back
};

// The hooks in force (never null).
extern PumpHooks pumpHooks;
// Installs the pump's hooks.
void installPumpHooks(const PumpHooks& hooks);
// The hooks of a machine without a pump.
PumpHooks machineOnlyHooks();

}  // namespace platform
