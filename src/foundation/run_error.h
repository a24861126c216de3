// Run-time errors: failures the program cannot continue from. The program
// stops with the error number as its exit code after one line on standard
// error, the way the original run time ended a program.
#pragma once

namespace ks {

namespace RunError {
constexpr int HeapOverflow = 203;        // an ordinary allocation the heap cannot satisfy
constexpr int InvalidPointer = 204;      // freeing something the heap never handed out
constexpr int AbstractCall = 211;        // an operation a class left abstract was called
constexpr int StreamRegistration = 212;  // a stream type id registered twice, or id 0
constexpr int IndexOutOfRange = 213;     // collection index out of range
constexpr int CollectionOverflow = 214;  // collection full and not allowed to grow
}  // namespace RunError

// The one-line text printed for a run-time error number.
const char* runErrorText(int code);

// Writes "Runtime error <code>: <text>" to standard error and ends the
// program with exit code <code> (exit handlers run, as the run time's exit
// procedures did).
[[noreturn]] void runError(int code);

// Called by operations a class leaves abstract: run-time error 211.
[[noreturn]] void abstractError();

}  // namespace ks
