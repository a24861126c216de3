#include "driver/globals.h"

#include "driver/event.h"
#include "platform/keyboard.h"

namespace ks {

uint16_t positionalEvents = EventKind::MouseEvents | EventKind::MouseWheel;
uint16_t focusedEvents = EventKind::KeyDown | EventKind::CommandEvent;

namespace {
constexpr CommandSet initialCommands() {
    CommandSet s = CommandSet::all();
    for (uint16_t c : {Command::Close, Command::Zoom, Command::Resize, Command::Next, Command::Prev}) s.disableCmd(c);
    return s;
}
}  // namespace

CommandSet commandSet = initialCommands();
bool commandSetChanged = false;

uint8_t screenWidth = 0;
uint8_t screenHeight = 0;
uint8_t fontHeight = 16;
Rect screenRect;
int16_t maxPixelX = 0;
int16_t maxPixelY = 0;
Cell* screenBuffer = nullptr;
Cell* shownCells = nullptr;
uint16_t screenLock = 0;
bool vesaScreen = false;

uint8_t shadowAttr = 0x08;

uint8_t* bitmapMemory = nullptr;
uint16_t bitmapWidth = 0;
uint16_t bitmapHeight = 0;
uint16_t bitmapCellCount = 0;
uint8_t bitmapCellAttr = 0;

uint8_t buttonCount = 0;
bool mouseReverse = false;
uint16_t doubleDelay = 8;
uint16_t repeatDelay = 8;
bool mouseMoved = false;
Point mouseWhere;

volatile std::sig_atomic_t& ctrlBreakHit = platform::keyboard::ctrlBreakHit;

}  // namespace ks
