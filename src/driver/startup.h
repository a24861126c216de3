// The driver's own start, run once before the application is built.
#pragma once

namespace ks {

// Detects the mouse (buttonCount) and arranges that the critical-error handling and
// then the event handling are shut down when the program exits, however it exits.
void startDriver();

}  // namespace ks
