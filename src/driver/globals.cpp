/*
 * Defines the driver's single DriverState object and binds each named global to one of its fields,
 * except ctrlBreakHit, which refers to the platform keyboard flag. resetDriverState takes down the
 * hooks and handlers first and then assigns a fresh DriverState in place.
 */
#include "driver/globals.h"

#include "driver/keyboard.h"
#include "driver/mouse.h"
#include "driver/screen.h"
#include "driver/state.h"
#include "driver/sys_error.h"
#include "platform/keyboard.h"

namespace ks {

DriverState driverState;

void resetDriverState() {
    // Teardown comes before the reset because doneEvents returns early unless the mouse state
    // still says installed, so resetting first would leave the service handler in place.
    doneSysError();
    removeKeyboardHook();
    doneEvents();
    removeCursorBlinkHook();
    // Assignment keeps the object's address, so the references below stay bound to its fields.
    driverState = DriverState{};
}

uint16_t& positionalEvents = driverState.positionalEvents;
uint16_t& focusedEvents = driverState.focusedEvents;
CommandSet& commandSet = driverState.commandSet;
bool& commandSetChanged = driverState.commandSetChanged;

uint8_t& screenWidth = driverState.screenWidth;
uint8_t& screenHeight = driverState.screenHeight;
uint8_t& fontHeight = driverState.fontHeight;
Rect& screenRect = driverState.screenRect;
int16_t& maxPixelX = driverState.maxPixelX;
int16_t& maxPixelY = driverState.maxPixelY;
Cell*& screenBuffer = driverState.screenBuffer;
Cell*& shownCells = driverState.shownCells;
uint16_t& screenLock = driverState.screenLock;
bool& vesaScreen = driverState.vesaScreen;

uint8_t& shadowAttr = driverState.shadowAttr;

uint8_t*& bitmapMemory = driverState.bitmapMemory;
uint16_t& bitmapWidth = driverState.bitmapWidth;
uint16_t& bitmapHeight = driverState.bitmapHeight;
uint16_t& bitmapCellCount = driverState.bitmapCellCount;
uint8_t& bitmapCellAttr = driverState.bitmapCellAttr;

uint8_t& buttonCount = driverState.buttonCount;
bool& mouseReverse = driverState.mouseReverse;
uint16_t& doubleDelay = driverState.doubleDelay;
uint16_t& repeatDelay = driverState.repeatDelay;
bool& mouseMoved = driverState.mouseMoved;
Point& mouseWhere = driverState.mouseWhere;

volatile std::sig_atomic_t& ctrlBreakHit = platform::keyboard::ctrlBreakHit;

}  // namespace ks
