// Command numbers of the application shell: the standard File, Edit and Window menu
// commands. Those below 256 can be disabled.
#pragma once

#include <cstdint>

#include "driver/event.h"

namespace ks {

namespace Command {
// Edit commands (the editors act on them).
constexpr uint16_t Cut = 20;
constexpr uint16_t Copy = 21;
constexpr uint16_t Paste = 22;
constexpr uint16_t Undo = 23;
constexpr uint16_t Clear = 24;
// Arranging the desktop's windows.
constexpr uint16_t Tile = 25;
constexpr uint16_t Cascade = 26;
// File commands.
constexpr uint16_t New = 30;
constexpr uint16_t Open = 31;
constexpr uint16_t Save = 32;
constexpr uint16_t SaveAs = 33;
constexpr uint16_t SaveAll = 34;
constexpr uint16_t ChangeDir = 35;
constexpr uint16_t DosShell = 36;
constexpr uint16_t CloseAll = 37;
}  // namespace Command

}  // namespace ks
