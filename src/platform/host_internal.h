// What the pieces of the host share: its state, the end of a headless run and the
// geometry helpers of the presenter. Private to src/platform.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/host.h"

namespace platform::host {

// The host's state.
struct HostState {
    Options options;
    std::string programName = "kestrel";
    std::unique_ptr<Backend> backend;
    bool suspended = false;
    bool inPoll = false;
    bool exitOutputsWritten = false;
    // Whether the script was done at the end of the last delay: a loop of the program's
    // own that delays between its key tests is then waiting for input that will never come.
    bool scriptDoneAtDelay = false;
    bool started = false;
    std::chrono::steady_clock::time_point lastPresent;
    bool pacedIdleRequested = false;  // the idle step asked for a short wait
    bool shownPointer = false;        // the service's pointer as last presented
    int16_t shownX = 0, shownY = 0;
};
extern HostState hostState;
constexpr auto MinPresentInterval = std::chrono::milliseconds(16);

// Puts the pump's hooks in force (the keyboard, mouse, timer and disk services reach
// the pump through them).
void installPump();

void writeExitOutputs();
[[noreturn]] void finishHeadlessRun();
void endIfScriptFailed();

// r cut to a screen of w x h pixels.
PixelRect clipped(PixelRect r, int w, int h);
// Screen pixels [x0, x0 + n) of row y through colors, with the pointer composited.
void screenLine(int y, int x0, int n, bool graphics, const uint32_t colors[16], bool pointer, int pointerX,
                int pointerY, uint32_t* line);

}  // namespace platform::host
