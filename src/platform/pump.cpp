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
    if (!backend || suspended) {
        display::clearDirty();
        return Frame::Unchanged;
    }
    // Anything new to show: display memory, palette or mode, or the service's pointer.
    bool pointer = mouse::pointerVisible();
    int16_t px = mouse::x(), py = mouse::y();
    bool pointerChanged = pointer != shownPointer || (pointer && (px != shownX || py != shownY));
    if (!display::isDirty() && !pointerChanged) return Frame::Unchanged;
    auto now = std::chrono::steady_clock::now();
    if (!force && now - lastPresent < MinPresentInterval) return Frame::Held;
    shownPointer = pointer;
    shownX = px;
    shownY = py;
    // The backend knows where it drew the pointer last and refreshes those rows too.
    int first = display::isDirty() ? display::dirtyFirstRow() : 0;
    int end = display::isDirty() ? display::dirtyEndRow() : 0;
    backend->present(first, end);
    display::clearDirty();
    lastPresent = now;
    return Frame::Presented;
}

}  // namespace

void poll() {
    if (inPoll) return;
    inPoll = true;
    timer::raiseTicks();
    if (backend && !suspended) {
        std::vector<HostEvent> events;
        backend->collect(events);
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
    inPoll = false;
}

unsigned idleWaitMs(bool animating, uint64_t microsecondsToTick) {
    if (animating) return PacingIntervalMs;
    return unsigned(std::max<uint64_t>((microsecondsToTick + 999) / 1000, 1));
}

void requestPacedIdle() { pacedIdleRequested = true; }

void idleWait() {
    // On the host clock frames keep to the presenting interval: a frame held back makes
    // this a short wait, after which it goes out. A virtual clock shows every frame.
    const Frame frame = presentIfChanged(timer::isVirtualClock());
    const bool animating = frame != Frame::Unchanged || std::exchange(pacedIdleRequested, false);
    bool delivered = script::detail::step();
    endIfScriptFailed();
    if (hostOptions.headless && (!script::active() || script::finished())) finishHeadlessRun();
    if (!delivered) {
        // A script's wait ends on the very microsecond of its last tick.
        const uint64_t waitLeft = script::detail::microsecondsToWaitEnd();
        const uint64_t pace = PacingIntervalMs * 1000ull;
        if (timer::isVirtualClock()) timer::advance(waitLeft ? std::min(waitLeft, pace) : pace);
        else if (backend && !suspended) backend->waitEvent(idleWaitMs(animating, timer::microsecondsToNextTick()));
        else std::this_thread::sleep_for(std::chrono::milliseconds(PacingIntervalMs));
    }
    poll();
}

void noKeyWaiting() {
    // Only after a delay that found the script done: the event loop's own key test, which
    // comes before its idle step, never ends a run (there the run ends in idleWait, after
    // the idle step, as an empty script or none ends it at the first idle wait).
    if (started && hostOptions.headless && scriptDoneAtDelay) finishHeadlessRun();
}

void present() {
    poll();
    presentIfChanged(false);
}

void suspend() {
    if (suspended) return;
    suspended = true;
    if (backend) backend->hide();
}

void resume() {
    if (!suspended) return;
    suspended = false;
    if (backend) {
        backend->show();
        std::vector<HostEvent> stale;
        backend->collect(stale);  // input typed into the window meanwhile is dropped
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

void delayDone() { scriptDoneAtDelay = script::active() && script::finished(); }

// The pump is in force as soon as it is part of the program (tests included).
const bool pumpInstalled = (installPump(), true);

}  // namespace

void installPump() {
    installPumpHooks({poll, idleWait, noKeyWaiting, delayStep, delayDone, suspend, resume});
}

}  // namespace platform::host
