#include "gfxdemo/globals.h"

namespace ks {

uint16_t demoStep = 0;
bool bitmapCreated = false;
uint16_t bandRows = 10;
uint16_t bitmapRows = 60;
uint16_t nextBand = 0;
LinesView* linesViews = nullptr;
uint16_t idleCountdown = 0;

}  // namespace ks
