#include "app/hosted_program.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/application.h"
#include "driver/screen.h"
#include "driver/startup.h"
#include "platform/display.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "platform/recorder.h"
#include "platform/script.h"
#include "views/startup.h"

namespace ks {

namespace {

// Starts the graphics screen ahead of the host: the host options are taken off the
// command line as the host will take them, the adapter is read from the environment.
// Bad host options and an unknown adapter are left for the host's start-up to report.
bool startScreenBeforeHost(int argc, char** argv, std::string& error) {
    std::vector<std::string> args(argv, argv + argc);
    platform::host::Options options;
    std::string optionError;
    if (!platform::host::parseOptions(args, options, optionError)) return true;
    if (!platform::display::configureAdapterFromEnvironment()) return true;
    platform::dos::setParameters(argc > 0 ? argv[0] : "",
                                 std::vector<std::string>(args.begin() + (args.empty() ? 0 : 1), args.end()));
    return openScreen(error);
}

// Adapter over the host's shutdown. Closing SDL's X11 connection can end in an X error:
// SDL wakes its own window through a second connection, and under load that request can
// reach the server after the window was destroyed on the first one. Xlib then exits the
// process from inside SDL_Quit, and during that exit the host's backend is closed a
// second time and crashes (exit code 139 instead of 0). So the program writes the exit
// outputs the host would write (the graphics screen, before the application takes the
// screen back to text mode), destroys the application, and ends without the host's
// teardown: the system frees the window and the connection with the process.
[[noreturn]] void endProgram(Application* app) {
    const platform::host::Options& options = platform::host::options();
    const char* name = platform::host::programName().c_str();
    platform::recorder::finish();  // the input held back (a run of text) into the recording
    if (!options.dumpTextFile.empty() && !platform::script::writeTextDump(options.dumpTextFile))
        std::fprintf(stderr, "%s: cannot write %s\n", name, options.dumpTextFile.c_str());
    if (!options.screenshotFile.empty() && !platform::host::writeScreenshot(options.screenshotFile))
        std::fprintf(stderr, "%s: cannot write %s\n", name, options.screenshotFile.c_str());
    destroy(app);
    std::fflush(nullptr);
    platform::host::restoreTerminal();
    std::_Exit(0);
}

}  // namespace

std::string programNameFrom(const char* argv0) {
    std::string path = argv0 != nullptr ? argv0 : "";
    while (!path.empty() && path.back() == '/') path.pop_back();
    std::string name = path.substr(path.find_last_of('/') + 1);
    return name.empty() ? "kestrel" : name;
}

int startHostedProgram(int argc, char** argv) {
    platform::host::setProgramName(programNameFrom(argc > 0 ? argv[0] : nullptr));
    std::string error;
    if (!startScreenBeforeHost(argc, argv, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!platform::host::startup(argc, argv, error)) {
        std::fprintf(stderr, "%s: %s\n", platform::host::programName().c_str(), error.c_str());
        return 2;
    }
    startDriver();
    startViews();
    return 0;
}

int runHostedProgram(Application* app) {
    if (!app->screenStartError().empty()) {
        platform::host::restoreTerminal();
        std::fprintf(stderr, "%s\n", app->screenStartError().c_str());
        return 1;
    }
    app->run();
    endProgram(app);
}

}  // namespace ks
