// The terminal backend: the screen shown as cells in the terminal the program runs in,
// keys and the mouse read from its escape sequences.
//
// The terminal is taken in raw mode (no echo, no line editing, no signals from Ctrl-C
// or Ctrl-Z: they arrive as keys) on its alternate screen, with the SGR mouse, bracketed
// paste, kitty's key reports and xterm's modifyOtherKeys asked for. Every way out gives
// it back as it was: the backend's close, the exit, and the signals that end the program
// (a handler writes a reset string prepared at start and restores the saved modes with
// async-signal-safe calls, then lets the signal take its course).
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "platform/display.h"
#include "platform/host.h"
#include "platform/host_terminal.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/terminal_input.h"
#include "platform/terminal_output.h"

namespace platform::host {

namespace {

namespace term = platform::terminal;
using Clock = std::chrono::steady_clock;

// What the terminal is asked for while the program shows in it, and what undoes it.
constexpr char EnterModes[] =
    "\x1b[?1049h"                        // the alternate screen
    "\x1b[?7l"                           // no wrap at the last column
    "\x1b[?1000h\x1b[?1002h\x1b[?1006h"  // mouse presses, drags, in the SGR form
    "\x1b[?2004h"                        // bracketed paste
    "\x1b[>1u"                           // kitty: keys told apart (pushed)
    "\x1b[>4;2m";                        // xterm: modifyOtherKeys
constexpr char LeaveModes[] =
    "\x1b[>4m"  // modifyOtherKeys back to the terminal's own
    "\x1b[<u"   // kitty: the pushed mode popped
    "\x1b[?2004l"
    "\x1b[?1006l\x1b[?1002l\x1b[?1000l"
    "\x1b[?7h"
    "\x1b[0m\x1b[0 q\x1b[?25h"  // plain colours, the terminal's own cursor shown
    "\x1b[?1049l";              // back to the main screen

// State the signal handlers reach: set before the handlers are installed, only read
// by them.
struct SavedTerminal {
    struct termios modes;                  // the terminal's own
    struct termios raw;                    // the program's
    volatile std::sig_atomic_t taken = 0;  // raw mode and the modes above are in force
    int wakeWrite = -1;                    // the self-pipe's writing end
    volatile std::sig_atomic_t resized = 0;
    volatile std::sig_atomic_t continued = 0;  // stopped and continued: repaint everything
};
SavedTerminal saved;

void writeAllRaw(const char* p, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(STDOUT_FILENO, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) {
                struct pollfd fd = {STDOUT_FILENO, POLLOUT, 0};
                ::poll(&fd, 1, 100);
                continue;
            }
            return;
        }
        p += w;
        n -= size_t(w);
    }
}

// Async-signal-safe: write() and tcsetattr() only.
void giveBack() {
    if (!saved.taken) return;
    saved.taken = 0;
    writeAllRaw(LeaveModes, sizeof LeaveModes - 1);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved.modes);
}

void wake() {
    if (saved.wakeWrite >= 0) {
        const char c = 'w';
        [[maybe_unused]] ssize_t n = ::write(saved.wakeWrite, &c, 1);
    }
}

// Takes the terminal again after a stop (async-signal-safe).
void retake() {
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved.raw);
    saved.taken = 1;
    writeAllRaw(EnterModes, sizeof EnterModes - 1);
}

// Stopped from outside (SIGTSTP; Ctrl-Z itself is a key): the terminal goes back to the
// shell, and is taken again when the program continues.
void stopSignal(int) {
    const int e = errno;
    const bool wasTaken = saved.taken;
    giveBack();
    ::signal(SIGTSTP, SIG_DFL);
    ::raise(SIGTSTP);
    // Continued.
    struct sigaction sa {};
    sa.sa_handler = stopSignal;
    sa.sa_flags = SA_NODEFER | SA_RESTART;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGTSTP, &sa, nullptr);
    if (wasTaken) retake();
    saved.continued = 1;
    saved.resized = 1;
    wake();
    errno = e;
}

// Continued after a stop the program did not see (SIGSTOP): the shell may have changed
// the terminal's modes meanwhile.
void continueSignal(int) {
    const int e = errno;
    if (saved.taken) retake();
    saved.continued = 1;
    saved.resized = 1;
    wake();
    errno = e;
}

void endingSignal(int sig) {
    giveBack();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void resizeSignal(int) {
    const int e = errno;
    saved.resized = 1;
    wake();
    errno = e;
}

void giveBackAtExit() { giveBack(); }

constexpr int EndingSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGILL};

bool terminalSize(int& columns, int& rows) {
    struct winsize ws {};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 && ::ioctl(STDIN_FILENO, TIOCGWINSZ, &ws) != 0) return false;
    columns = ws.ws_col;
    rows = ws.ws_row;
    return true;
}

class TerminalBackend : public Backend {
public:
    ~TerminalBackend() override { close(); }

    bool open(std::string& error) override {
        if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
            error = "--terminal needs a terminal on standard input and output";
            return false;
        }
        int columns = 0, rows = 0;
        terminalSize(columns, rows);
        if (!term::checkGridSize(columns, rows, error)) return false;
        term::gridForTerminal(columns, rows, columns_, rows_);
        display::setCellScreen(columns_, rows_);

        term::OutputEncoder::Options o;
        o.depth = term::colorDepthFor(std::getenv("COLORTERM"), std::getenv("TERM"));
        encoder_ = term::OutputEncoder(o);
        term::InputParser::Options in;
        const char* t = std::getenv("TERM");
        in.rxvtFunctionKeys = t && std::strncmp(t, "rxvt", 4) == 0;
        parser_ = term::InputParser(in);

        if (::tcgetattr(STDIN_FILENO, &saved.modes) != 0) {
            error = std::string("cannot take the terminal: ") + std::strerror(errno);
            return false;
        }
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
            wakeRead_ = fds[0];
            saved.wakeWrite = fds[1];
        }
        struct sigaction sa {};
        sa.sa_handler = endingSignal;
        sigemptyset(&sa.sa_mask);
        for (int sig : EndingSignals) ::sigaction(sig, &sa, nullptr);
        sa.sa_handler = resizeSignal;
        sa.sa_flags = SA_RESTART;
        ::sigaction(SIGWINCH, &sa, nullptr);
        sa.sa_handler = continueSignal;
        ::sigaction(SIGCONT, &sa, nullptr);
        sa.sa_handler = stopSignal;
        sa.sa_flags = SA_RESTART | SA_NODEFER;
        ::sigaction(SIGTSTP, &sa, nullptr);
        static bool atExitSet = false;
        if (!atExitSet) {
            std::atexit(giveBackAtExit);
            atExitSet = true;
        }
        take();
        open_ = true;
        return true;
    }

    void close() override {
        if (!open_) return;
        open_ = false;
        giveBack();
        display::setCellScreen(0, 0);
        struct sigaction sa {};
        sa.sa_handler = SIG_DFL;
        sigemptyset(&sa.sa_mask);
        for (int sig : EndingSignals) ::sigaction(sig, &sa, nullptr);
        ::sigaction(SIGWINCH, &sa, nullptr);
        ::sigaction(SIGCONT, &sa, nullptr);
        ::sigaction(SIGTSTP, &sa, nullptr);
        if (saved.wakeWrite >= 0) ::close(saved.wakeWrite);
        if (wakeRead_ >= 0) ::close(wakeRead_);
        saved.wakeWrite = wakeRead_ = -1;
    }

    void restoreTerminal() override { giveBack(); }

    void collect(std::vector<HostEvent>& out) override {
        if (!saved.taken) return;
        readInput();
        if (parser_.pending() &&
            Clock::now() - lastInput_ >= std::chrono::milliseconds(term::InputParser::EscapeWaitMs)) {
            events_.clear();
            parser_.timeout(events_);
            queueEvents();
        }
        if (saved.continued) {
            saved.continued = 0;
            encoder_.invalidate();
            parser_.reset();
            out.push_back(HostEvent{HostEvent::Kind::Expose});
        }
        if (saved.resized) {
            saved.resized = 0;
            drainWake();
            int columns = 0, rows = 0;
            std::string message;
            if (terminalSize(columns, rows)) {
                // Below the smallest size the grid stays as it is; the terminal cuts it.
                if (!term::checkGridSize(columns, rows, message)) {
                    columns = std::max(columns, term::MinColumns);
                    rows = std::max(rows, term::MinRows);
                }
                int c = 0, r = 0;
                term::gridForTerminal(columns, rows, c, r);
                encoder_.invalidate();
                if (c != columns_ || r != rows_) {
                    // The driver sets its mode again at the next event it fetches.
                    columns_ = c;
                    rows_ = r;
                    display::setCellScreen(c, r);
                    display::noteCellScreenResized();
                }
                out.push_back(HostEvent{HostEvent::Kind::Expose});
            }
        }
        // Keys only as many as the keyboard's ring takes: the rest waits for the program
        // to read some (a paste or a fast typist must not overflow it).
        // The modifiers of a key stay held until the program has read it (it looks at the
        // shift state then: Shift with a cursor key selects).
        const int free = keyRoom();
        int room = free;
        while (!queue_.empty()) {
            const Queued& q = queue_.front();
            if (q.afterRead && (room < free || !keyboard::bufferEmpty())) break;
            if (q.event.kind == HostEvent::Kind::Key && !q.event.release && q.event.code != 0) {
                if (room <= 0) break;
                --room;
            }
            if (q.pastes) clipboard_ = q.paste;
            out.push_back(q.event);
            queue_.pop_front();
        }
    }

    void waitEvent(unsigned ms) override {
        if (!saved.taken) return;
        // The cursor moves without changing display memory: show it where it is now.
        presentCursor();
        if (!queue_.empty() && keyRoom() > 0 && (!queue_.front().afterRead || keyboard::bufferEmpty())) return;
        int timeout = int(ms);
        if (parser_.pending()) {
            const auto waited =
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastInput_).count();
            timeout = std::clamp(int(term::InputParser::EscapeWaitMs - waited), 0, timeout);
        }
        struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        ::poll(fds, wakeRead_ >= 0 ? 2 : 1, timeout);
    }

    void present(int, int) override {
        if (!saved.taken) return;
        display::TextPlane plane;
        if (!display::textPlane(plane)) return;
        term::buildFrame(plane, frame_);
        writeOut(encoder_.encode(frame_));
        shownCursor_ = frame_.cursor;
    }

    // Around the shell escape: the terminal is the shell's meanwhile.
    void hide() override { giveBack(); }
    void show() override {
        if (!open_) return;
        // A shell that took the terminal's foreground may have left it elsewhere.
        if (::tcgetpgrp(STDIN_FILENO) != ::getpgrp()) {
            sigset_t block, old;
            sigemptyset(&block);
            sigaddset(&block, SIGTTOU);
            ::sigprocmask(SIG_BLOCK, &block, &old);
            ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
            ::sigprocmask(SIG_SETMASK, &old, nullptr);
        }
        take();
        // The terminal may have been resized meanwhile, its signal going to the shell.
        saved.resized = 1;
    }

    void setClipboard(const std::string& utf8) override {
        clipboard_ = utf8;
        if (saved.taken) writeOut(term::clipboardSequence(utf8));
    }
    bool getClipboard(std::string& utf8) override {
        utf8 = clipboard_;
        return !clipboard_.empty();
    }
    bool hasClipboard() override { return !clipboard_.empty(); }

private:
    void take() {
        struct termios& raw = saved.raw;
        raw = saved.modes;
        raw.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
        raw.c_oflag &= ~tcflag_t(OPOST);
        raw.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
        raw.c_cflag &= ~tcflag_t(CSIZE | PARENB);
        raw.c_cflag |= CS8;
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
        saved.taken = 1;
        writeAllRaw(EnterModes, sizeof EnterModes - 1);
        parser_.reset();
        queue_.clear();
        encoder_.invalidate();
        shownCursor_ = {};
    }

    void writeOut(const std::string& bytes) {
        if (!bytes.empty()) writeAllRaw(bytes.data(), bytes.size());
    }

    void drainWake() {
        char buf[64];
        while (wakeRead_ >= 0 && ::read(wakeRead_, buf, sizeof buf) > 0) {}
    }

    // Free slots of the keyboard's ring (it holds at most 15 keys).
    static int keyRoom() {
        const keyboard::KeyBuffer& b = keyboard::keyBuffer();
        const int used = (b.tail - b.head + keyboard::RingSlots) % keyboard::RingSlots;
        return keyboard::RingSlots - 1 - used;
    }

    void readInput() {
        char buf[4096];
        for (;;) {
            struct pollfd fd = {STDIN_FILENO, POLLIN, 0};
            if (::poll(&fd, 1, 0) <= 0 || !(fd.revents & POLLIN)) break;
            const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
            if (n <= 0) {
                if (n < 0 && errno == EINTR) continue;
                if (n == 0 && !hungUp_) {
                    hungUp_ = true;  // the terminal went away: end as the window's close does
                    queue_.push_back({HostEvent{HostEvent::Kind::Quit}});
                }
                break;
            }
            lastInput_ = Clock::now();
            events_.clear();
            parser_.feed(buf, size_t(n), events_);
            queueEvents();
            if (size_t(n) < sizeof buf) break;
        }
    }

    void queueEvents() {
        for (const term::InputEvent& e : events_) {
            switch (e.kind) {
                case term::InputEvent::Kind::Key: queueKey(e.key, e.shift, e.code); break;
                case term::InputEvent::Kind::Mouse: queueMouse(e); break;
                case term::InputEvent::Kind::Paste:
                    // As the window's paste: the text on the clipboard, then Shift+Ins. The
                    // text is put there when the key goes to the program (a long paste comes
                    // in several pieces, each with its own key).
                    queueKey(keyboard::PcKey{0x52, true}, keyboard::ShiftFlag::LeftShift,
                             keyboard::biosKeyCode(keyboard::PcKey{0x52, true}, keyboard::ShiftFlag::LeftShift));
                    queue_[queue_.size() - 2].paste = e.paste;
                    queue_[queue_.size() - 2].pastes = true;
                    break;
            }
        }
    }

    void queueKey(keyboard::PcKey key, uint8_t shift, uint16_t code) {
        HostEvent press{HostEvent::Kind::Key};
        press.scan = key.scan;
        press.extended = key.extended;
        press.shift = shift;
        press.code = code;
        queue_.push_back({press});
        HostEvent release = press;
        release.release = true;
        release.code = 0;
        constexpr uint8_t Held = keyboard::ShiftFlag::AnyShift | keyboard::ShiftFlag::Ctrl | keyboard::ShiftFlag::Alt;
        release.shift = uint8_t(shift & ~Held);
        queue_.push_back({release, (shift & Held) != 0 && code != 0});
    }

    void queueMouse(const term::InputEvent& e) {
        display::TextPlane plane;
        const int cellHeight = display::textPlane(plane) ? plane.cellHeight : 16;
        HostEvent m{HostEvent::Kind::Mouse};
        const int column = std::clamp(e.column, 0, std::max(columns_ - 1, 0));
        const int row = std::clamp(e.row, 0, std::max(rows_ - 1, 0));
        m.x = column * 8 + 4;
        m.y = row * cellHeight + cellHeight / 2;
        using Action = term::InputEvent::MouseAction;
        if (e.action == Action::WheelUp || e.action == Action::WheelDown) {
            m.buttons = buttons_;
            queue_.push_back({m});
            HostEvent w{HostEvent::Kind::Wheel};
            w.wheelY = e.action == Action::WheelUp ? -1 : 1;
            queue_.push_back({w});
            return;
        }
        buttons_ = e.buttons;
        m.buttons = e.buttons;
        queue_.push_back({m});
    }

    void presentCursor() {
        display::TextPlane plane;
        if (!display::textPlane(plane)) return;
        if (plane.cursorVisible == shownCursor_.visible && plane.cursorColumn == shownCursor_.column &&
            plane.cursorRow == shownCursor_.row && plane.cursorLarge == shownCursor_.block)
            return;
        present(0, 0);
    }

    bool open_ = false;
    bool hungUp_ = false;
    int wakeRead_ = -1;
    int columns_ = 0, rows_ = 0;
    term::InputParser parser_;
    term::OutputEncoder encoder_;
    term::Frame frame_;
    term::Frame::Cursor shownCursor_;
    std::vector<term::InputEvent> events_;
    // Events not yet handed to the pump; afterRead: only once the keyboard's ring is
    // empty (the release of a key pressed with modifiers).
    struct Queued {
        Queued(const HostEvent& e, bool after = false) : event(e), afterRead(after) {}
        HostEvent event;
        bool afterRead = false;
        bool pastes = false;  // puts paste on the clipboard as it goes
        std::string paste;
    };
    std::deque<Queued> queue_;
    Clock::time_point lastInput_ = Clock::now();
    uint16_t buttons_ = 0;
    std::string clipboard_;
};

}  // namespace

std::unique_ptr<Backend> makeTerminalBackend() { return std::make_unique<TerminalBackend>(); }

}  // namespace platform::host
