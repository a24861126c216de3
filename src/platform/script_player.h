// The script player's side of the pump (for the host layer's files only).
#pragma once

#include <cstdint>

namespace platform::script::detail {

// Called at every waiting point (idle wait, a key read that waits, a delay). Finishes
// the current command when its input has been consumed and delivers the next ones.
// Returns true when new input was delivered.
bool step();

// How long the `wait` being played has still to run, in microseconds; 0 when none is.
// The virtual clock's idle step stops there, so that a wait ends on its last tick.
uint64_t microsecondsToWaitEnd();

// Forgets the player's state (tests).
void reset();

}  // namespace platform::script::detail
