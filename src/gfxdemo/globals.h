// The graphics demonstrations' named globals. The bitmap itself (bitmapMemory and its
// sizes) is shared with the screen driver and lives in driver/globals.h.
#pragma once

#include <cstdint>

namespace ks {

class LinesView;

// ---- the graphics demonstration ----

// The number of the next step to run (0 to 24; 25 after the last).
extern uint16_t& demoStep;

// ---- the mono bitmap ----

// Whether createBitmap has made the bitmap.
extern bool& bitmapCreated;

// ---- the Lines windows ----

// The height of one view's band in cell rows: 10.
extern uint16_t& bandRows;
// The bitmap's height in cell rows: 60.
extern uint16_t& bitmapRows;
// The band the next LinesView gets.
extern uint16_t& nextBand;
// The existing LinesViews, newest first.
extern LinesView*& linesViews;
// Idle calls left before the animation goes on after the mouse was used.
extern uint16_t& idleCountdown;

// ---- the state behind the globals ----

struct GfxDemoState {
    uint16_t demoStep = 0;
    bool bitmapCreated = false;
    uint16_t bandRows = 10;
    uint16_t bitmapRows = 60;
    uint16_t nextBand = 0;
    LinesView* linesViews = nullptr;
    uint16_t idleCountdown = 0;
    // The memory block under the bitmap, taken by createBitmap.
    void* bitmapBlock = nullptr;
};
extern GfxDemoState gfxDemoState;

// Gives the bitmap's memory back and puts the graphics demonstrations' globals back to
// their start-up values. The driver's view of the bitmap (bitmapMemory and its sizes)
// goes with resetDriverState.
void resetGfxDemoState();

}  // namespace ks
