/*
 * ApplicationServices starts the memory, screen, event, system-error and history services in its
 * constructor and stops them in the reverse order in its destructor. Application builds on those
 * services and on Program. Its destructor runs doneProgram before the base destructors, so the
 * services are still running while the program part shuts down. The shell escape and a terminal
 * resize stop and restart the event and error services around a fresh openScreen.
 */
#include "app/application.h"

#include "app/commands.h"
#include "app/desktop.h"
#include "app/globals.h"
#include "app/history.h"
#include "driver/draw_buffer.h"
#include "driver/mouse.h"
#include "driver/screen.h"
#include "driver/sys_error.h"
#include "foundation/memory.h"
#include "platform/dos.h"
#include "platform/host.h"

namespace ks {

ApplicationServices::ApplicationServices() {
    initMemory();
    // A failed open that left no message still gets one, so screenError is non-empty whenever the
    // screen failed to open.
    if (!openScreen(screenError) && screenError.empty()) screenError = "Graphics error";
    initEvents();
    initSysError();
    initHistory();
}

ApplicationServices::~ApplicationServices() {
    doneHistory();
    doneSysError();
    doneEvents();
    closeScreen();
    doneMemory();
}

Application::Application() : ApplicationServices(), Program() {}

Application::~Application() {
    // The program's part goes first, while the services below still run.
    doneProgram();
}

Rect Application::getTileRect() { return desktop != nullptr ? desktop->getExtent() : Rect(0, 0, 0, 0); }

void Application::tile() {
    if (desktop != nullptr) desktop->tile(getTileRect());
}

void Application::cascade() {
    if (desktop != nullptr) desktop->cascade(getTileRect());
}

void Application::writeShellMsg() { writeConsole("Type EXIT to return...\n"); }

void Application::shellUnavailable() {}

void Application::dosShell() {
    // Without a terminal the interpreter would have nowhere to talk to the user.
    if (!platform::dos::haveTerminal()) {
        shellUnavailable();
        return;
    }
    // Error handling and events stop before the screen closes and memory shrinks. After the shell
    // they are restored in the opposite order: memory first, then screen, events and error
    // handling.
    doneSysError();
    doneEvents();
    closeScreen();
    shrinkForShell();
    platform::host::suspend();  // the terminal is the shell's from here on
    writeShellMsg();
    platform::dos::runShell();
    growAfterShell();
    std::string error;
    openScreen(error);
    initEvents();
    initSysError();
    // The terminal the screen is shown in may have been resized meanwhile.
    if (size != Point(screenWidth, screenHeight))
        Program::screenResized();
    else
        redraw();
}

void Application::screenResized() {
    doneSysError();
    doneEvents();
    // Any openScreen error is discarded here, as it is in dosShell.
    std::string error;
    openScreen(error);
    initEvents();
    initSysError();
    Program::screenResized();
}

void Application::handleEvent(Event& e) {
    // Program handles the event first; the commands below act only if it is still a command event
    // afterwards, and each is cleared once handled.
    Program::handleEvent(e);
    if (e.what != EventKind::CommandEvent) return;
    switch (e.message.command) {
        case Command::Tile:
            tile();
            clearEvent(e);
            break;
        case Command::Cascade:
            cascade();
            clearEvent(e);
            break;
        case Command::DosShell:
            dosShell();
            clearEvent(e);
            break;
        default: break;
    }
}

}  // namespace ks
