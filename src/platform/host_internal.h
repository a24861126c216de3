// What the pieces of the host share: its state, the end of a headless run and the
// geometry helpers of the presenter. Private to src/platform.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/host.h"

namespace platform::host {

extern Options hostOptions;
extern std::string hostProgramName;
extern std::unique_ptr<Backend> backend;
extern bool suspended;
extern bool inPoll;
extern bool exitOutputsWritten;
// Whether the script was done at the end of the last delay: a loop of the program's own
// that delays between its key tests is then waiting for input that will never come.
extern bool scriptDoneAtDelay;
extern bool started;
extern std::chrono::steady_clock::time_point lastPresent;
constexpr auto MinPresentInterval = std::chrono::milliseconds(16);
extern bool pacedIdleRequested;  // the idle step asked for a short wait
extern bool shownPointer;  // the service's pointer as last presented
extern int16_t shownX, shownY;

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
