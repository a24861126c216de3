/*
 * Owns the one HelpState; resetting assigns it, keeping crossRefHandler bound.
 */
#include "help/globals.h"

namespace ks {

HelpState helpState;

void resetHelpState() { helpState = HelpState{}; }

CrossRefHandler& crossRefHandler = helpState.crossRefHandler;

}  // namespace ks
