// The pump: host events become the machine's interrupts at poll points; presenting the
// frame and the idle wait.
#include "platform/host.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "platform/display.h"
#include "platform/host_internal.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/pump_hooks.h"
#include "platform/recorder.h"
#include "platform/script.h"
#include "platform/script_player.h"
#include "platform/timer.h"

namespace platform::host {

namespace {

void raiseAltX() {
    uint8_t shift = keyboard::shiftState();
    keyboard::KeyStroke s;
    s.key = {0x2D, false};
    s.shift = uint8_t(shift | keyboard::ShiftFlag::Alt);
    s.code = 0x2D00;
    keyboard::raiseKeyInterrupt(s);
    s.release = true;
    s.code = 0;
    s.shift = shift;
    keyboard::raiseKeyInterrupt(s);
}

// What an attempt to present found.
enum class Frame {
    Unchanged,  // nothing new to show
    Presented,  // a changed frame was shown
    Held,       // a changed frame waits: the last one went out less than the interval ago
};

Frame presentIfChanged(bool force) {
    if (!hostState.backend || hostState.suspended) {
        display::clearDirty();
        return Frame::Unchanged;
    }
    // Anything new to show: display memory, palette or mode, or the service's pointer.
    bool pointer = mouse::pointerVisible();
    int16_t px = mouse::x(), py = mouse::y();
    bool pointerChanged =
        pointer != hostState.shownPointer || (pointer && (px != hostState.shownX || py != hostState.shownY));
    if (!display::isDirty() && !pointerChanged) return Frame::Unchanged;
    auto now = std::chrono::steady_clock::now();
    if (!force && now - hostState.lastPresent < MinPresentInterval) return Frame::Held;
    hostState.shownPointer = pointer;
    hostState.shownX = px;
    hostState.shownY = py;
    // The backend knows where it drew the pointer last and refreshes those rows too.
    int first = display::isDirty() ? display::dirtyFirstRow() : 0;
    int end = display::isDirty() ? display::dirtyEndRow() : 0;
    hostState.backend->present(first, end);
    display::clearDirty();
    hostState.lastPresent = now;
    return Frame::Presented;
}

}  // namespace

void poll() {
    if (hostState.inPoll) return;
    hostState.inPoll = true;
    timer::raiseTicks();
    if (hostState.backend && !hostState.suspended) {
        std::vector<HostEvent> events;
        hostState.backend->collect(events);
        // Keys first (in order), then the mouse.
        for (const auto& e : events) {
            if (e.kind == HostEvent::Kind::Key) {
                keyboard::KeyStroke s;
                s.key = {e.scan, e.extended};
                s.release = e.release;
                s.shift = e.shift;
                s.code = e.code;
                keyboard::raiseKeyInterrupt(s);
            } else if (e.kind == HostEvent::Kind::Quit) {
                raiseAltX();
            } else if (e.kind == HostEvent::Kind::Expose) {
                display::markAllDirty();
            }
            if (e.kind != HostEvent::Kind::Mouse && e.kind != HostEvent::Kind::Wheel) recorder::record(e);
        }
        for (size_t i = 0; i < events.size(); ++i) {
            const auto& e = events[i];
            if (e.kind == HostEvent::Kind::Wheel) {
                mouse::raiseWheel(e.wheelX, e.wheelY);
                recorder::record(e);
            }
            if (e.kind != HostEvent::Kind::Mouse) continue;
            // A move followed by another move with the same buttons is skipped over (not
            // one before a turn of the wheel, which is reported where the pointer is).
            bool superseded = false;
            for (size_t j = i + 1; j < events.size(); ++j) {
                if (events[j].kind == HostEvent::Kind::Wheel) break;
                if (events[j].kind != HostEvent::Kind::Mouse) continue;
                superseded = events[j].buttons == e.buttons;
                break;
            }
            if (superseded) continue;
            mouse::raiseMouse(e.x, e.y, e.buttons);
            recorder::record(e);
        }
    }
    hostState.inPoll = false;
}

unsigned idleWaitMs(bool animating, uint64_t microsecondsToTick) {
    if (animating) return PacingIntervalMs;
    return unsigned(std::max<uint64_t>((microsecondsToTick + 999) / 1000, 1));
}

void requestPacedIdle() { hostState.pacedIdleRequested = true; }

void idleWait() {
    // On the host clock frames keep to the presenting interval: a frame held back makes
    // this a short wait, after which it goes out. A virtual clock shows every frame.
    const Frame frame = presentIfChanged(timer::isVirtualClock());
    const bool animating = frame != Frame::Unchanged || std::exchange(hostState.pacedIdleRequested, false);
    bool delivered = script::detail::step();
    endIfScriptFailed();
    if (hostState.options.headless && (!script::active() || script::finished())) finishHeadlessRun();
    if (!delivered) {
        // A script's wait ends on the very microsecond of its last tick.
        const uint64_t waitLeft = script::detail::microsecondsToWaitEnd();
        const uint64_t pace = PacingIntervalMs * 1000ull;
        if (timer::isVirtualClock())
            timer::advance(waitLeft ? std::min(waitLeft, pace) : pace);
        else if (hostState.backend && !hostState.suspended)
            hostState.backend->waitEvent(idleWaitMs(animating, timer::microsecondsToNextTick()));
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(PacingIntervalMs));
    }
    poll();
}

void noKeyWaiting() {
    // Only after a delay that found the script done: the event loop's own key test, which
    // comes before its idle step, never ends a run (there the run ends in idleWait, after
    // the idle step, as an empty script or none ends it at the first idle wait).
    if (hostState.started && hostState.options.headless && hostState.scriptDoneAtDelay) finishHeadlessRun();
}

void present() {
    poll();
    presentIfChanged(false);
}

void suspend() {
    if (hostState.suspended) return;
    hostState.suspended = true;
    if (hostState.backend) hostState.backend->hide();
}

void resume() {
    if (!hostState.suspended) return;
    hostState.suspended = false;
    if (hostState.backend) {
        hostState.backend->show();
        std::vector<HostEvent> stale;
        hostState.backend->collect(stale);  // input typed into the window meanwhile is dropped
    }
    display::markAllDirty();
}

namespace {

// A slice of a delay has passed: the script's turn, then a poll point.
void delayStep() {
    script::detail::step();
    endIfScriptFailed();
    poll();
}

void delayDone() { hostState.scriptDoneAtDelay = script::active() && script::finished(); }

// The pump is in force as soon as it is part of the program (tests included).
const bool pumpInstalled = (installPump(), true);

}  // namespace

void installPump() { installPumpHooks({poll, idleWait, noKeyWaiting, delayStep, delayDone, suspend, resume}); }

}  // namespace platform::host
