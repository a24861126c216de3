// The host: start-up, shutdown and the end of headless runs.
#include "platform/host.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/display.h"
#include "platform/dos.h"
#include "platform/host_internal.h"
#include "platform/keyboard.h"
#include "platform/recorder.h"
#include "platform/script.h"
#include "platform/script_player.h"
#include "platform/timer.h"

namespace platform::host {

HostState hostState;

void writeExitOutputs() {
    if (hostState.exitOutputsWritten) return;
    hostState.exitOutputsWritten = true;
    recorder::finish();
    if (!hostState.options.dumpTextFile.empty() && !script::writeTextDump(hostState.options.dumpTextFile))
        std::fprintf(stderr, "%s: cannot write %s\n", hostState.programName.c_str(),
                     hostState.options.dumpTextFile.c_str());
    if (!hostState.options.screenshotFile.empty() && !writeScreenshot(hostState.options.screenshotFile))
        std::fprintf(stderr, "%s: cannot write %s\n", hostState.programName.c_str(),
                     hostState.options.screenshotFile.c_str());
}

[[noreturn]] void finishHeadlessRun() {
    writeExitOutputs();
    std::fflush(nullptr);
    if (hostState.backend) hostState.backend->close();
    std::_Exit(0);
}

namespace {

void shutdownAtExit() { shutdown(); }

}  // namespace

// A script that stopped at a command it could not deliver (a mouse position off the
// screen) ends the run as a script that cannot be read does: its line on standard
// error, nothing else written, exit code 2.
void endIfScriptFailed() {
    if (script::failed().empty()) return;
    std::fprintf(stderr, "ksdemo: %s: %s\n", hostState.options.scriptFile.c_str(), script::failed().c_str());
    std::fflush(nullptr);
    if (hostState.backend) hostState.backend->close();
    std::_Exit(2);
}

bool startup(int argc, char** argv, std::string& error) {
    std::vector<std::string> args(argv, argv + argc);
    Options opts;
    if (!parseOptions(args, opts, error)) return false;
    hostState.options = opts;
    hostState.exitOutputsWritten = false;  // a new run writes its own dump and screenshot at the end

    std::vector<std::string> params(args.begin() + (args.empty() ? 0 : 1), args.end());
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string exePath = n > 0 ? std::string(exe, size_t(n)) : (argc > 0 ? argv[0] : "");

    if (!display::configureAdapterFromEnvironment()) {
        error = "KSDEMO_ADAPTER must be vga, ega or none, not \"" + dos::getEnv("KSDEMO_ADAPTER") + "\"";
        return false;
    }
    if (!timer::startClockFromEnvironment(opts.headless)) {
        error = "KSDEMO_NOW must look like 2024-05-17T09:30:00";
        return false;
    }
    std::string msg;
    if (!dos::configureDrivesFromEnvironment(&msg)) {
        error = "KSDEMO_DRIVES: " + msg;
        return false;
    }
    dos::setParameters(exePath, params);
    keyboard::installBreakSignalHandler();
    // A write beyond the file size limit then fails with EFBIG, which the disk services
    // report, instead of the signal ending the program with the text unsaved.
    std::signal(SIGXFSZ, SIG_IGN);

    if (!opts.scriptFile.empty()) {
        std::vector<script::Command> commands;
        if (!script::loadFile(opts.scriptFile, commands, error)) {
            error = opts.scriptFile + ": " + error;
            return false;
        }
        script::load(std::move(commands));
    }

    int scale = 0;
    if (!parseScale(std::getenv("KSDEMO_SCALE"), scale)) {
        error = "KSDEMO_SCALE must be a whole number from 1 to 8";
        return false;
    }
    hostState.backend = opts.headless   ? makeHeadlessBackend()
                        : opts.terminal ? makeTerminalBackend()
                                        : makeSdlBackend(scale);
    if (!hostState.backend->open(error)) {
        // Without a window the program runs in the terminal it was started from.
        const bool inTerminal = !opts.headless && !opts.terminal && ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO);
        hostState.backend = inTerminal ? makeTerminalBackend() : nullptr;
        if (hostState.backend) error.clear();
        if (!hostState.backend || !hostState.backend->open(error)) {
            hostState.backend.reset();
            return false;
        }
    }
    if (!opts.recordFile.empty() && !recorder::start(opts.recordFile, error)) {
        hostState.backend->close();
        hostState.backend.reset();
        return false;
    }
    installPump();
    hostState.started = true;
    hostState.scriptDoneAtDelay = false;
    hostState.lastPresent = std::chrono::steady_clock::now();
    std::atexit(shutdownAtExit);
    return true;
}

void shutdown() {
    if (!hostState.started) return;
    hostState.started = false;
    writeExitOutputs();
    if (hostState.backend) hostState.backend->close();
    hostState.backend.reset();
}

void restoreTerminal() {
    if (hostState.backend) hostState.backend->restoreTerminal();
}

}  // namespace platform::host
