// The script player's side of the pump (for the host layer's files only).
#pragma once

namespace platform::script::detail {

// Called at every waiting point (idle wait, a key read that waits, a delay). Finishes
// the current command when its input has been consumed and delivers the next ones.
// Returns true when new input was delivered.
bool step();

// Forgets the player's state (tests).
void reset();

}  // namespace platform::script::detail
