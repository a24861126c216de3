/*
 * Detects the mouse and registers an exit hook, at most once, which stops critical-error handling
 * and then event handling.
 */
#include "driver/startup.h"

#include <cstdlib>

#include "driver/mouse.h"
#include "driver/sys_error.h"

namespace ks {

namespace {

bool exitHookRegistered = false;

void stopAtExit() {
    doneSysError();
    doneEvents();
}

}  // namespace

void startDriver() {
    detectMouse();
    if (!exitHookRegistered) {
        std::atexit(stopAtExit);
        exitHookRegistered = true;
    }
}

}  // namespace ks
