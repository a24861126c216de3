// The application shell's named globals: the running program and its three fixed
// children, and the one event pushed back with putEvent.
#pragma once

#include "driver/event.h"

namespace ks {

class Program;
class Desktop;
class StatusLine;
class MenuView;

// The running program; set first thing in its constructor, none after its destruction.
extern Program* application;
// The program's desktop, status line and menu bar; each may be none.
extern Desktop* desktop;
extern StatusLine* statusLine;
extern MenuView* menuBar;
// One event pushed back with putEvent; EventKind::Nothing when empty.
extern Event pendingEvent;

}  // namespace ks
