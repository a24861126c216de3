// The start and the end of every program built on Kestrel: the host options of the
// command line (the window, --terminal or --headless, --script, --snap-dir, --screenshot,
// --dump-text), the graphics screen, the driver and the view system are started in the
// order the framework needs, the application is built and run, and the exit outputs
// are written when it ends. A program's main is then one line:
//
//     int main(int argc, char** argv) { return ks::runApplication<MyApp>(argc, argv); }
//
// Exit codes: 0 after Quit (or when a headless run's script is done), 1 when the
// graphics screen cannot start (the message goes to standard output), 2 when the host
// options or the environment cannot be used (the message goes to standard error).
#pragma once

#include <string>

namespace ks {

class Application;

// Everything before the application is built: the program's name (for messages and the
// window's title) from argv[0], the graphics screen, the host (options, clock, drives,
// script, window or headless), the driver's and the view system's own start. Returns 0
// when the program can go on; otherwise the exit code to end with, its message already
// printed.
int startHostedProgram(int argc, char** argv);

// Runs a built application until Quit and ends the process with exit code 0: the text
// dump and the screenshot the host options ask for are written, the application is
// destroyed, and the process ends without the host's teardown (see the source for why).
// Returns 1 without running when the application's screen could not start.
int runHostedProgram(Application* app);

// The program's name as its messages give it: the file name of argv0 ("hello" for
// "/usr/bin/hello"), or "kestrel" when there is none.
std::string programNameFrom(const char* argv0);

// startHostedProgram, then a new T (a class derived from Application, built with new as
// every view is), then runHostedProgram.
template <class T>
int runApplication(int argc, char** argv) {
    if (int code = startHostedProgram(argc, argv); code != 0) return code;
    return runHostedProgram(new T);
}

}  // namespace ks
