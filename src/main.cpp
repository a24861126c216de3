// ksdemo: parses the host options, starts the machine and runs the demonstration.
//
// A graphics start-up failure is reported before any window opens: the screen is started
// once on the adapter and the parameters the program will see, and the program prints
// the graphics library's message and exits with code 1.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "demo/demo_app.h"
#include "driver/screen.h"
#include "driver/startup.h"
#include "platform/display.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "platform/script.h"
#include "views/startup.h"

namespace {

using namespace ks;

// Starts the graphics screen ahead of the host: the host options are taken off the
// command line as the host will take them, the adapter is read from the environment.
// Bad host options are left for the host's start-up to report.
bool startScreenBeforeHost(int argc, char** argv, std::string& error) {
    std::vector<std::string> args(argv, argv + argc);
    platform::host::Options options;
    std::string optionError;
    if (!platform::host::parseOptions(args, options, optionError)) return true;
    platform::display::configureAdapterFromEnvironment();
    platform::dos::setParameters(argc > 0 ? argv[0] : "", std::vector<std::string>(args.begin() + (args.empty() ? 0 : 1), args.end()));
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
[[noreturn]] void endProgram(DemoApp* app) {
    const platform::host::Options& options = platform::host::options();
    if (!options.dumpTextFile.empty() && !platform::script::writeTextDump(options.dumpTextFile))
        std::fprintf(stderr, "ksdemo: cannot write %s\n", options.dumpTextFile.c_str());
    if (!options.screenshotFile.empty() && !platform::host::writeScreenshot(options.screenshotFile))
        std::fprintf(stderr, "ksdemo: cannot write %s\n", options.screenshotFile.c_str());
    destroy(app);
    std::fflush(nullptr);
    std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    if (!startScreenBeforeHost(argc, argv, error)) {
        std::printf("%s\n", error.c_str());
        std::fflush(stdout);
        return 1;
    }
    if (!platform::host::startup(argc, argv, error)) {
        std::fprintf(stderr, "ksdemo: %s\n", error.c_str());
        return 2;
    }
    startDriver();
    startViews();

    auto* app = new DemoApp;
    if (!app->screenStartError().empty()) {
        std::printf("%s\n", app->screenStartError().c_str());
        std::fflush(stdout);
        return 1;
    }
    app->run();
    endProgram(app);
}
