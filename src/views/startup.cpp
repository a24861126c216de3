#include "views/startup.h"

#include <cstdlib>

#include "driver/screen.h"

namespace ks {

void startViews() {
    static bool started = false;
    if (started) return;
    started = true;
    installCursorBlinkHook();
    std::atexit([] { removeCursorBlinkHook(); });
}

}  // namespace ks
