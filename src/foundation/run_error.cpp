/*
 * Maps run-time error numbers to their text and ends the program. runError restores the terminal,
 * prints one line on standard error and exits with the number as the code. abstractError goes
 * through runError with 211.
 */
#include "foundation/run_error.h"

#include <cstdio>
#include <cstdlib>

#include "platform/host.h"

namespace ks {

const char* runErrorText(int code) {
    switch (code) {
        case RunError::HeapOverflow: return "Heap overflow error";
        case RunError::InvalidPointer: return "Invalid pointer operation";
        case RunError::AbstractCall: return "Call to abstract method";
        case RunError::StreamRegistration: return "Stream registration error";
        case RunError::IndexOutOfRange: return "Collection index out of range";
        case RunError::CollectionOverflow: return "Collection overflow error";
        // Numbers without their own entry get this generic text.
        default: return "Run-time error";
    }
}

void runError(int code) {
    platform::host::restoreTerminal();  // the message goes to the terminal's own screen
    std::fprintf(stderr, "Runtime error %d: %s\n", code, runErrorText(code));
    std::fflush(stderr);
    // std::exit runs atexit handlers and the destructors of static objects before the process
    // ends.
    std::exit(code);
}

void abstractError() { runError(RunError::AbstractCall); }

}  // namespace ks
