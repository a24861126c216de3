// The graphics library: the 16 palette entries, held in the display's palette registers.
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/graphics_state.h"

namespace platform::graphics {

using detail::state;

// The register count, MaxColors + 1, so valid indices run from 0 to MaxColors.
int GetPaletteSize() { return MaxColors + 1; }

void GetPalette(PaletteType& palette) {
    palette.size = uint8_t(MaxColors + 1);
    // Reads the live registers, so any change made by SetPalette or SetAllPalette shows up here.
    for (int i = 0; i <= MaxColors; ++i) palette.colors[i] = int8_t(display::paletteRegister(i));
}

void GetDefaultPalette(PaletteType& palette) {
    palette.size = uint8_t(MaxColors + 1);
    for (int i = 0; i <= MaxColors; ++i) palette.colors[i] = int8_t(display::standardPalette[i]);
}

void SetAllPalette(const PaletteType& palette) {
    // A size above MaxColors + 1 is cut down to it, and a size of 0 changes no register.
    const int n = palette.size > MaxColors + 1 ? MaxColors + 1 : palette.size;
    // A negative entry leaves its register as it is; any other entry keeps only its low 6 bits, so
    // 70 sets 6.
    for (int i = 0; i < n; ++i)
        if (palette.colors[i] >= 0) display::setPaletteRegister(i, uint8_t(palette.colors[i] & 63));
}

void SetPalette(int index, int color) {
    // On bad input no register changes and Error is recorded in result.
    if (index < 0 || index > MaxColors || color < 0 || color > 63) {
        state().result = GraphError::Error;
        return;
    }
    display::setPaletteRegister(index, uint8_t(color));
}

}  // namespace platform::graphics
