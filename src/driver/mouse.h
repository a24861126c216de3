// Mouse input: the mouse handler's queue of button changes, the translation of the
// queue and the current state into mouse events (presses, releases, moves, auto-repeat
// and double clicks), and on the VESA screens the pointer the driver draws itself.
#pragma once

#include <cstdint>

#include "driver/event.h"

namespace ks {

// Resets the mouse service: with a mouse the pointer goes to (0, 0) and buttonCount
// takes the number of buttons; without one buttonCount is 0. Returns buttonCount.
uint8_t detectMouse();
// Starts the event handling (nothing without a mouse): empties the queue, takes the
// current state, installs the handler, shows the pointer and sets the pointer's
// ranges to the screen.
void initEvents();
// Stops it: hides the service's pointer and removes the handler.
void doneEvents();
// Whether the handler is installed.
bool eventsInstalled();

// Counted show and hide of the pointer (hiding twice needs showing twice).
void showMouse();
void hideMouse();

// The next mouse event, or Nothing (all fields 0).
void getMouseEvent(Event& e);

// The queue of button changes holds this many entries; later ones are lost.
constexpr int mouseQueueSize = 16;
// Entries waiting in the queue.
int mouseQueueCount();

// ---- for the screen driver ----

// Whether the driver draws the pointer (VESA screens with a mouse).
bool softwarePointer();
// The pointer's busy flag: the screen driver holds it while it paints, so that the
// mouse handler does not move the pointer meanwhile (the handler skips the move).
void takePointer();
void releasePointer();
// Whether the software pointer is drawn, and its pixel position.
bool pointerDrawn();

// The mouse handler as the mouse service calls it (events, buttons, pixel position).
void mouseHandler(uint16_t events, uint16_t buttons, int16_t x, int16_t y);

// Forgets the event handling and the software pointer for tests: nothing installed or
// queued, the pointer hidden and not drawn (a VESA screen of an earlier test leaves it
// marked drawn, as the program's own end does).
void resetMouseForTests();

}  // namespace ks
