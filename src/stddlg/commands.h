// Command numbers of the standard dialogs.
#pragma once

#include <cstdint>

#include "app/commands.h"
#include "driver/event.h"

namespace ks {

namespace Command {
// File dialog.
constexpr uint16_t FileOpen = 800;
constexpr uint16_t FileReplace = 801;
constexpr uint16_t FileClear = 802;
constexpr uint16_t FileInit = 803;
constexpr uint16_t FileFocused = 806;  // broadcast; info = the focused SearchRecord, none for an empty list
// Change-directory dialog (ChangeDir 35 is the application's).
constexpr uint16_t Revert = 805;
// Colour dialog broadcasts; info is a small number unless said otherwise.
constexpr uint16_t ColorForegroundChanged = 71;
constexpr uint16_t ColorBackgroundChanged = 72;
constexpr uint16_t ColorSet = 73;
constexpr uint16_t NewColorItem = 74;  // info = the ColorGroup
constexpr uint16_t NewColorIndex = 75;
constexpr uint16_t SaveColorIndex = 76;
}  // namespace Command

}  // namespace ks
