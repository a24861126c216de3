// Program: the group over the whole screen at the top of the view tree. It owns the
// desktop, the status line and the menu bar, runs the main event loop, shows the status
// line every key and press first, selects windows with Alt+digit and ends on Quit. It
// also offers the guarded ways to open views: approveView, openWindow and runDialog.
#pragma once

#include <cstdint>

#include "views/group.h"

namespace ks {

class Window;

// The application palette: a length byte (127) and the entries 1-127 (the desktop, the
// menus and status line, three window schemes and three dialog schemes).
constexpr int appPaletteSize = 127;
extern const uint8_t appPaletteEntries[appPaletteSize];

class Program : public Group {
public:
    // Steps that need no virtual hook: application := this, the group over the screen,
    // the state, and the screen buffer as the draw buffer. The most derived constructor
    // then calls initProgram, which runs the hooks.
    Program();
    // Destroys the desktop, the menu bar and the status line; application := none.
    ~Program() override;

    // Runs initScreen, initDesktop, initStatusLine and initMenuBar and inserts the
    // desktop, the status line and the menu bar (the menu bar in front). Only the first
    // call does anything.
    void initProgram();

    void shutDown() override;
    void getEvent(Event& e) override;
    Palette getPalette() const override;
    void handleEvent(Event& e) override;
    void putEvent(Event& e) override;

    // ---- new slots ----

    // Status line follows the focus; a changed command set is broadcast.
    virtual void idle();
    virtual void initDesktop();
    virtual void initMenuBar();
    virtual void initScreen();
    virtual void initStatusLine();
    // Called by approveView when memory runs low; nothing here.
    virtual void outOfMemory();
    // The main loop, until Quit.
    virtual void run();
    // The screen took another size (the terminal it shows in was resized; getEvent
    // notices): the program takes the new size, the desktop, menu bar and status line
    // follow it, the windows keep their places relative to the desktop.
    virtual void screenResized();

    // p, or none when memory is low (p is destroyed, outOfMemory called) or p is not
    // valid (p is destroyed). None stays none.
    View* approveView(View* p);
    // Inserts the window into the desktop when it is approved and the desktop lets the
    // focus go; otherwise none (the window is destroyed).
    Window* openWindow(Window* p);
    // Runs the dialog modally on the desktop with the data record (if any) in and out;
    // Command::Cancel for a refused dialog. The dialog is destroyed.
    uint16_t runDialog(View* p, void* data);

protected:
    // Sees each event getEvent fetched from the driver or the pushed-back place before
    // the status line previews it; may turn it into Nothing. Nothing happens here.
    virtual void filterEvent(Event& e);

    // The desktop, the menu bar and the status line go (each if there is one).
    void doneProgram();

private:
    bool programBuilt_ = false;
};

}  // namespace ks
