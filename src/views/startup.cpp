#include "views/startup.h"

#include <cstdlib>

#include "driver/screen.h"

namespace ks {

void startViews() {
    // Installing the installed hook does nothing; after a reset of the driver this puts
    // it back.
    installCursorBlinkHook();
    static bool exitHookRegistered = false;
    if (exitHookRegistered) return;
    exitHookRegistered = true;
    std::atexit([] { removeCursorBlinkHook(); });
}

}  // namespace ks
