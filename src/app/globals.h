// The application shell's named globals: the running program and its three fixed
// children, and the one event pushed back with putEvent. Each is a reference into the
// one AppState, which resetAppState puts back to its start-up values.
#pragma once

#include "driver/event.h"

namespace ks {

class Program;
class Desktop;
class StatusLine;
class MenuView;

// The running program; set first thing in its constructor, none after its destruction.
extern Program*& application;
// The program's desktop, status line and menu bar; each may be none.
extern Desktop*& desktop;
extern StatusLine*& statusLine;
extern MenuView*& menuBar;
// One event pushed back with putEvent; EventKind::Nothing when empty.
extern Event& pendingEvent;

// ---- the state behind the globals ----

struct AppState {
    Program* application = nullptr;
    Desktop* desktop = nullptr;
    StatusLine* statusLine = nullptr;
    MenuView* menuBar = nullptr;
    Event pendingEvent;
    // The history store (app/history.h): its block and the end of the used part.
    uint8_t* historyBlock = nullptr;
    uint16_t historyUsedEnd = 0;
};
extern AppState appState;

// Gives the history block back and puts the shell's globals back to their start-up
// values; a running program belongs to whoever made it.
void resetAppState();

}  // namespace ks
