// ksdemo: parses the host options, starts the screen and the event handling and runs
// the program.
//
// For now the program shows a plain screen that reports the last key and mouse event,
// and ends on Alt-X.
#include <cstdio>
#include <string>
#include <vector>

#include "driver/draw_buffer.h"
#include "driver/event.h"
#include "driver/format_text.h"
#include "driver/globals.h"
#include "driver/keyboard.h"
#include "driver/mouse.h"
#include "driver/screen.h"
#include "driver/startup.h"
#include "driver/sys_error.h"
#include "platform/display.h"
#include "platform/dos.h"
#include "platform/host.h"

namespace {

using namespace ks;

constexpr uint16_t AltX = 0x2D00;

// Writes one row of the screen buffer from a draw buffer.
void putRow(int row, const DrawBuffer& b) {
    std::copy_n(b.begin(), screenWidth, screenBuffer + row * screenWidth);
}

void drawLine(int row, int col, const std::string& text, uint8_t attr) {
    DrawBuffer b;
    std::copy_n(screenBuffer + row * screenWidth, screenWidth, b.begin());
    putText(std::span(b).subspan(col, screenWidth - col), text, attr);
    putRow(row, b);
}

void drawScreen() {
    lockScreenUpdate();
    DrawBuffer b;
    fillCells(b, ' ', 0x70, screenWidth);
    putText(std::span(b).subspan(1), "ksdemo", 0x70);
    putRow(0, b);
    fillCells(b, 0xB0, 0x71, screenWidth);
    for (int r = 1; r < screenHeight - 1; ++r) putRow(r, b);
    fillCells(b, ' ', 0x70, screenWidth);
    putHotText(std::span(b).subspan(1), "~Alt-X~ Exit", makeHotAttr(0x70, 0x74));
    putRow(screenHeight - 1, b);
    drawLine(2, 2, "Key:   none            ", 0x1F);
    drawLine(3, 2, "Mouse: none                           ", 0x1F);
    unlockScreenUpdate();
}

const char* kindName(uint16_t what) {
    switch (what) {
    case EventKind::MouseDown: return "Down";
    case EventKind::MouseUp: return "Up";
    case EventKind::MouseMove: return "Move";
    case EventKind::MouseAuto: return "Auto";
    default: return "?";
    }
}

void showEvent(const Event& e) {
    lockScreenUpdate();
    if (e.what == EventKind::KeyDown) {
        const FormatParam p[] = {e.keyDown.keyCode};
        drawLine(2, 2, formatText("Key:   %04x            ", p), 0x1F);
    } else {
        const FormatParam p[] = {kindName(e.what), e.mouse.where.x, e.mouse.where.y, e.mouse.buttons,
                                 e.mouse.doubleClick};
        drawLine(3, 2, formatText("Mouse: %-4s %3d,%-3d buttons %d double %d ", p), 0x1F);
    }
    unlockScreenUpdate();
}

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

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    // A graphics start-up failure is reported before any window opens, so the screen
    // is started first, on the adapter and the parameters the program will see.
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
    installCursorBlinkHook();
    if (!openScreen(error)) {  // again, now that the host runs: a fresh graphics screen
        std::printf("%s\n", error.c_str());
        std::fflush(stdout);
        return 1;
    }
    initEvents();
    initSysError();
    drawScreen();

    for (;;) {
        Event e;
        getMouseEvent(e);
        if (e.what == EventKind::Nothing) getKeyEvent(e);
        if (e.what == EventKind::Nothing) {
            platform::host::idleWait();
        } else if (e.what == EventKind::KeyDown && e.keyDown.keyCode == AltX) {
            break;
        } else {
            showEvent(e);
        }
        blinkCursor();
    }

    doneSysError();
    doneEvents();
    removeCursorBlinkHook();
    platform::host::shutdown();  // the exit dumps show the graphics screen
    closeScreen();
    return 0;
}
