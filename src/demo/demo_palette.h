// The demonstration's live palette: the application palette (entries 1-127) followed by
// eight entries for the help window (128-135). The colour dialog edits it in place and
// the desktop file saves and restores it.
#pragma once

#include <cstdint>

namespace ks {

constexpr int demoPaletteSize = 135;

// The palette string: a length byte (135) and the entries. Always the same array.
uint8_t* demoPalette();
// Puts the entries back to their starting values.
void resetDemoPalette();

}  // namespace ks
