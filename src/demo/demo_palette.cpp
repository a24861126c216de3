#include "demo/demo_palette.h"

#include "app/program.h"

namespace ks {

namespace {

// The help window: frame passive, active, icons, scroll bar page and controls, normal
// text, cross reference, selected cross reference.
constexpr uint8_t helpEntries[demoPaletteSize - appPaletteSize] = {0x37, 0x3F, 0x3A, 0x13, 0x13, 0x30, 0x3E, 0x1E};

uint8_t palette[1 + demoPaletteSize];
bool filled = false;

}  // namespace

void resetDemoPalette() {
    palette[0] = demoPaletteSize;
    for (int i = 0; i < appPaletteSize; ++i) palette[1 + i] = appPaletteEntries[i];
    for (int i = 0; i < demoPaletteSize - appPaletteSize; ++i) palette[1 + appPaletteSize + i] = helpEntries[i];
    filled = true;
}

uint8_t* demoPalette() {
    if (!filled) resetDemoPalette();
    return palette;
}

}  // namespace ks
