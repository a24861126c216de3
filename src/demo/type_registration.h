// Registration of every streamable type of the demonstration, so that the desktop file
// can hold any window the program makes.
#pragma once

namespace ks {

// Registers, in this order, the foundation's collections, the view system's types,
// the menus and status line, the dialog controls, the application's Background and
// Desktop, the help types, the accessories (puzzle, calendar, ASCII chart, calculator)
// and the editors. Each layer's types are registered once, however often this is
// called and whichever of them were registered before.
void registerAllStreamTypes();

}  // namespace ks
