// The disk services: the command interpreter.
#include "platform/dos.h"
#include "platform/dos_internal.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/pump_hooks.h"

namespace platform::dos {

// ---- the command interpreter ----

bool haveTerminal() { return ::isatty(STDIN_FILENO) == 1; }

// Runs an interactive shell as a child process and waits for it to finish. Without a terminal on
// standard input, or when fork fails, it returns InvalidFunction. A child exit status of 127 gives
// FileNotFound; that is also the status of a failed execl.
uint16_t runShell() {
    if (!haveTerminal()) return DosError::InvalidFunction;
    // The shell is chosen as COMSPEC first, then SHELL, then /bin/sh.
    std::string shell = getEnv("COMSPEC");
    if (shell.empty()) shell = getEnv("SHELL");
    if (shell.empty()) shell = "/bin/sh";
    std::string dir;
    if (toHost(fexpand(currentDirectory()), dir) != DosError::None) dir = "/";
    // Pump hooks are suspended and stdio buffers flushed before the fork, so the child does not
    // inherit pending output and write it a second time.
    pumpHooks.suspend();
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGINT, SIG_DFL);
        if (::chdir(dir.c_str()) != 0) {
            // stay where we are
        }
        ::execl(shell.c_str(), shell.c_str(), static_cast<char*>(nullptr));
        // _Exit skips atexit handlers and the flushing of the stdio buffers the child copied from
        // the parent.
        std::_Exit(127);
    }
    uint16_t result = DosError::None;
    if (pid < 0) {
        result = DosError::InvalidFunction;
    } else {
        int status = 0;
        // A wait that a signal interrupts is retried; any other error ends the loop with status
        // still 0.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        if (WIFEXITED(status) && WEXITSTATUS(status) == 127) result = DosError::FileNotFound;
    }
    // Runs on every path after suspend, including a failed fork.
    pumpHooks.resume();
    return result;
}
}  // namespace platform::dos
