/*
 * Runs the top of the view tree over the whole screen. initProgram calls the init hooks in a fixed
 * order and inserts the views they built. getEvent takes a pushed-back event first, then the
 * mouse, then the keyboard, and goes idle when there is nothing. Every fetched event passes
 * through filterEvent, and the status line then gets a first look at presses. doneProgram,
 * shutDown and the destructor take the owned views down. approveView, openWindow and runDialog
 * destroy any view they refuse, so callers must not touch it after a null or Cancel result.
 */
#include "app/program.h"

#include "app/desktop.h"
#include "app/globals.h"
#include "app/menu_view.h"
#include "app/status_line.h"
#include "driver/globals.h"
#include "driver/key_map.h"
#include "driver/keyboard.h"
#include "driver/mouse.h"
#include "foundation/memory.h"
#include "platform/display.h"
#include "platform/host.h"
#include "views/globals.h"
#include "views/window.h"

namespace ks {

// clang-format off
const uint8_t appPaletteEntries[appPaletteSize] = {
    // 1: desktop; 2-7: menus and status line
    0x71, 0x70, 0x78, 0x74, 0x20, 0x28, 0x24,
    // 8-15: blue window
    0x17, 0x1F, 0x1A, 0x31, 0x31, 0x1E, 0x71, 0x1F,
    // 16-23: cyan window
    0x37, 0x3F, 0x3A, 0x13, 0x13, 0x3E, 0x21, 0x3F,
    // 24-31: gray window
    0x70, 0x7F, 0x7A, 0x13, 0x13, 0x70, 0x7F, 0x7E,
    // 32-63: gray dialog
    0x70, 0x7F, 0x7A, 0x13, 0x13, 0x70, 0x70, 0x7F, 0x7E, 0x20, 0x2B, 0x2F, 0x78, 0x2E, 0x70, 0x30,
    0x3F, 0x3E, 0x1F, 0x2F, 0x1A, 0x20, 0x72, 0x31, 0x31, 0x30, 0x2F, 0x3E, 0x31, 0x13, 0x38, 0x00,
    // 64-95: blue dialog
    0x17, 0x1F, 0x1A, 0x71, 0x71, 0x1E, 0x17, 0x1F, 0x1E, 0x20, 0x2B, 0x2F, 0x78, 0x2E, 0x10, 0x30,
    0x3F, 0x3E, 0x70, 0x2F, 0x7A, 0x20, 0x12, 0x31, 0x31, 0x30, 0x2F, 0x3E, 0x31, 0x13, 0x38, 0x00,
    // 96-127: cyan dialog
    0x37, 0x3F, 0x3A, 0x13, 0x13, 0x3E, 0x30, 0x3F, 0x3E, 0x20, 0x2B, 0x2F, 0x78, 0x2E, 0x30, 0x70,
    0x7F, 0x7E, 0x1F, 0x2F, 0x1A, 0x20, 0x32, 0x31, 0x71, 0x70, 0x2F, 0x7E, 0x71, 0x13, 0x38, 0x00,
};
// clang-format on

namespace {

// The palette string the program answers: a length byte and the entries.
const uint8_t* programPalette() {
    // Byte 0 is the length, 127, which fits the byte. The entries are copied on the first call
    // only. The array is static so the pointer handed to Palette stays valid.
    static uint8_t p[1 + appPaletteSize] = {appPaletteSize};
    static bool filled = false;
    if (!filled) {
        for (int i = 0; i < appPaletteSize; ++i) p[i + 1] = appPaletteEntries[i];
        filled = true;
    }
    return p;
}

}  // namespace

Program::Program() : Group(Rect(0, 0, screenWidth, screenHeight)) {
    application = this;
    state = StateFlag::Visible | StateFlag::Selected | StateFlag::Focused | StateFlag::Modal | StateFlag::Exposed;
    options = 0;
    buffer = screenBuffer;
}

void Program::initProgram() {
    // The guard makes every call after the first a no-op, so the hooks and the inserts run once.
    if (programBuilt_) return;
    programBuilt_ = true;
    // The hooks run before any insert, so each view exists by then. The menu bar is inserted last,
    // after the desktop and the status line, which puts it in front.
    initScreen();
    initDesktop();
    initStatusLine();
    initMenuBar();
    if (desktop != nullptr) insert(desktop);
    if (statusLine != nullptr) insert(statusLine);
    if (menuBar != nullptr) insert(menuBar);
}

void Program::doneProgram() {
    // Each pointer is cleared before its view goes, so nothing reaches a view half gone.
    if (Desktop* d = desktop) {
        desktop = nullptr;
        destroy(d);
    }
    if (MenuView* m = menuBar) {
        menuBar = nullptr;
        destroy(m);
    }
    if (StatusLine* s = statusLine) {
        statusLine = nullptr;
        destroy(s);
    }
}

// After shutDown has run doneProgram, all three pointers are null, so this call destroys nothing a
// second time.
Program::~Program() {
    doneProgram();
    // The global is cleared only while it still names this program.
    if (application == this) application = nullptr;
}

void Program::shutDown() {
    doneProgram();
    Group::shutDown();
}

Palette Program::getPalette() const { return programPalette(); }

// Only one event is held, so a second put before the next getEvent overwrites the first.
void Program::putEvent(Event& e) { pendingEvent = e; }

void Program::getEvent(Event& e) {
    // A resize is handled before the next event is fetched, so the events that follow see the new
    // size.
    if (platform::display::takeCellScreenResize()) screenResized();
    if (pendingEvent.what != EventKind::Nothing) {
        e = pendingEvent;
        pendingEvent.what = EventKind::Nothing;
    } else {
        getMouseEvent(e);
        if (e.what == EventKind::Nothing) {
            getKeyEvent(e);
            if (e.what == EventKind::Nothing) {
                idle();
                // The host presents the frame and waits a moment for input, so that an
                // idle program uses almost no processor time.
                platform::host::idleWait();
            }
        }
    }
    filterEvent(e);
    // The status line sees every key press. It sees a mouse press only when the first visible
    // subview under the point that findFirst returns is the status line itself.
    if (statusLine != nullptr) {
        if (e.what == EventKind::KeyDown) {
            statusLine->handleEvent(e);
        } else if (e.what == EventKind::MouseDown) {
            const Point where = e.mouse.where;
            View* v =
                findFirst([&](View* p) { return (p->state & StateFlag::Visible) != 0 && p->containsPoint(where); });
            if (v == statusLine) statusLine->handleEvent(e);
        }
    }
}

void Program::handleEvent(Event& e) {
    if (e.what == EventKind::KeyDown) {
        // For Alt+3, c is '3', and the desktop is sent SelectWindowNum with 3 carried in the
        // pointer. The key event is cleared only when some view answers with a non-null result.
        const uint8_t c = altKeyChar(e.keyDown.keyCode);
        if (c >= '1' && c <= '9') {
            if (message(desktop, EventKind::BroadcastEvent, Command::SelectWindowNum,
                        reinterpret_cast<void*>(static_cast<uintptr_t>(c - '0'))) != nullptr)
                clearEvent(e);
        }
    }
    Group::handleEvent(e);
    // Quit is checked after the group has dispatched the event, so a subview that clears it first
    // keeps the program running.
    if (e.what == EventKind::CommandEvent && e.message.command == Command::Quit) {
        endModal(Command::Quit);
        clearEvent(e);
    }
}

void Program::idle() {
    if (statusLine != nullptr) statusLine->update();
    // The flag is reset only after the broadcast has gone out.
    if (commandSetChanged) {
        message(this, EventKind::BroadcastEvent, Command::CommandSetChanged, nullptr);
        commandSetChanged = false;
    }
}

void Program::initScreen() { shadowSize = Point(2, 1); }

void Program::initDesktop() {
    // On an 80x25 screen the extent (0,0,80,25) becomes (0,1,80,24). This leaves the top and
    // bottom rows for the menu bar and the status line.
    Rect r = getExtent();
    r.a.y = static_cast<int16_t>(r.a.y + 1);
    r.b.y = static_cast<int16_t>(r.b.y - 1);
    desktop = new Desktop(r);
}

void Program::filterEvent(Event&) {}

void Program::initMenuBar() {}
void Program::initStatusLine() {}
void Program::outOfMemory() {}

void Program::run() { execute(); }

// The buffer is taken again before the bounds change, so the redraw goes to the current screen
// buffer.
void Program::screenResized() {
    buffer = screenBuffer;
    applyBounds(Rect(0, 0, screenWidth, screenHeight));
    redraw();
}

View* Program::approveView(View* p) {
    if (p == nullptr) return nullptr;
    // Low memory is tested before validity, so a view is never asked valid() once memory is low.
    if (lowMemory()) {
        destroy(p);
        outOfMemory();
        return nullptr;
    }
    if (!p->valid(Command::Valid)) {
        destroy(p);
        return nullptr;
    }
    return p;
}

Window* Program::openWindow(Window* p) {
    // A refused view was already destroyed inside approveView. Only a desktop that will not
    // release the focus leads to the destroy below.
    if (approveView(p) == nullptr) return nullptr;
    if (desktop != nullptr && desktop->valid(Command::ReleasedFocus)) {
        desktop->insert(p);
        return p;
    }
    destroy(p);
    return nullptr;
}

uint16_t Program::runDialog(View* p, void* data) {
    if (approveView(p) == nullptr) return Command::Cancel;
    if (data != nullptr) p->setData(data);
    // With no desktop, the dialog runs modally on the program itself.
    const uint16_t result = desktop != nullptr ? desktop->runModal(p) : runModal(p);
    // The record is written back only for a result other than Cancel. The dialog is destroyed
    // afterwards whatever the result.
    if (result != Command::Cancel && data != nullptr) p->getData(data);
    destroy(p);
    return result;
}

}  // namespace ks
