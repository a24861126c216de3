// The help subsystem's named globals: references into the one HelpState.
#pragma once

#include <cstdint>

namespace ks {

class Stream;

// Writes the target of a cross reference when a topic is stored, in place
// of the plain 16-bit context. None (the initial value) means no handler:
// the cross references are written as they are.
using CrossRefHandler = void (*)(Stream& s, uint16_t ref);
extern CrossRefHandler& crossRefHandler;

// ---- the state behind the globals ----

struct HelpState {
    CrossRefHandler crossRefHandler = nullptr;
};
extern HelpState helpState;

// Puts the help subsystem's globals back to their start-up values.
void resetHelpState();

}  // namespace ks
