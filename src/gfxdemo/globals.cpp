/*
 * Keeps the graphics demonstrations' state in one struct and binds each named global to a field of
 * it by reference, so one reset restores them all.
 */
#include "gfxdemo/globals.h"

#include "foundation/memory.h"

namespace ks {

GfxDemoState gfxDemoState;

void resetGfxDemoState() {
    // Freed first, because the assignment below drops the only pointer to the block.
    freeMem(gfxDemoState.bitmapBlock);
    gfxDemoState = GfxDemoState{};
}

uint16_t& demoStep = gfxDemoState.demoStep;
bool& bitmapCreated = gfxDemoState.bitmapCreated;
uint16_t& bandRows = gfxDemoState.bandRows;
uint16_t& bitmapRows = gfxDemoState.bitmapRows;
uint16_t& nextBand = gfxDemoState.nextBand;
LinesView*& linesViews = gfxDemoState.linesViews;
uint16_t& idleCountdown = gfxDemoState.idleCountdown;

}  // namespace ks
